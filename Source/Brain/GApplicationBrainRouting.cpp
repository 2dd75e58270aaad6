// GApplicationBrain: the routing of numbered messages. Each id is looked up
// once: the ids the brain carries out itself, then the fixed sets that go to
// one top-level object, then everything else to all of them in turn.
#include "GApplicationBrain.h"

#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GMainWindow.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPalmImport.h"
#include "GPreferences.h"
#include "GQZTStream.h"
#include "GReplayWindow.h"
#include "GSourceServer.h"
#include "GTIImport.h"
#include "GTemporaryObjects.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "STextImportRequest.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVASource.h"

#include <exception>
#include <initializer_list>
#include <unordered_map>
#include <utility>

namespace
{
// These numbers serve twice: TopLevel looks an object up by the number as its ID and then requires
// GetType to give the same number. The document hands 5 to its GStdObject constructor, so
// kDocumentID and that argument have to change together.
const int kAcquisitionControllerID = 4;
const int kDocumentID = 5;
const int kDataWorldID = 6;
const int kMainWindowID = 7;
const int kReplayWindowID = 9;
const int kSourceServerID = 13;
const int kTemporaryObjectsID = 14;
// Unlike the numbers above, this is no object ID. It is only a filter for GetOnlineDUDSourceIDs,
// which ImportFromTarvik uses to pick the sources it disconnects.
const int kTarvikSourceType = 32;

// Where an id goes.
enum class ERoute
{
    // The answer of RouteOf for an id that is not in the table; no span is ever entered under it.
    kDefault,
    kBrain,
    kDocument,
    kCurrentPage,
    kDataWorld,
    kMainWindow,
    kController
};

// Ids and inclusive ranges of ids.
using IdSpan = std::pair<int, int>;

// Both ends of a span are included, so {10, 12} enters 10, 11 and 12. emplace leaves an existing
// entry alone: when spans of two routes overlap, the route added first keeps the id, and the order
// of the Add calls in RouteTable therefore matters.
void Add(std::unordered_map<int, ERoute>& table, ERoute route, std::initializer_list<IdSpan> spans)
{
    for (const IdSpan& span : spans)
        for (int id = span.first; id <= span.second; ++id)
            table.emplace(id, route);
}

IdSpan One(int id)
{
    return {id, id};
}

// The table is built on the first call by the lambda that is invoked in place, and C++ runs that
// initialization once even if several threads arrive together. It is const from then on, so
// lookups need no lock and the reference stays good between calls.
const std::unordered_map<int, ERoute>& RouteTable()
{
    static const std::unordered_map<int, ERoute> table = []
    {
        std::unordered_map<int, ERoute> t;
        // The brain's own ids come first: an id is routed once.
        Add(t, ERoute::kBrain,
            {{Msg::kQuit, Msg::kUnused2},
             {Msg::kAllocateEmergencyReserve, Msg::kShowAnalysisBoxes},
             One(Msg::kDebugTrace),
             {Msg::kSetCursor, Msg::kGetDataWorld},
             One(Msg::kGetDocument),
             One(Msg::kFileNew),
             One(Msg::kAutoSave),
             One(Msg::kEditPreferences),
             One(Msg::kNewDefaultExperiment),
             {Msg::kImportCalculator, Msg::kExportCSV},
             {Msg::kStartReplay, Msg::kStopReplay},
             {Msg::kReplayTimeOffset, Msg::kResumeReplay},
             One(Msg::kGetDataBrowser),
             One(Msg::kGetReplayWindow),
             One(Msg::kAutoscaleCommand),
             One(Msg::kAutoscaleFromZero),
             One(Msg::kDeviceConnectionsChanged),
             One(Msg::kCollectionStopped),
             One(Msg::kSensorsChanged),
             {Msg::kAutoSaveTick, Msg::kDeleteAutoSaveFile},
             One(Msg::kGetSourceServer),
             {Msg::kImportText, Msg::kImportHandheld},
             One(Msg::kGetMainWindow),
             One(Msg::kGetTemporaryObjects),
             One(Msg::kUndo),
             One(Msg::kRedo),
             {Msg::kNudgeUp, Msg::kNudgeRight},
             One(Msg::kPostLiveReadoutAdvise),
             One(Msg::kInvalidateCurrentPage),
             One(Msg::kUserQuit)});
        // Spans follow the numeric values of their ends, not the names. An id inserted between
        // kSave and kSaveAs goes to the document without an edit here, while one numbered outside
        // all the spans falls to the default routing.
        Add(t, ERoute::kDocument,
            {{Msg::kIsDocumentModified, Msg::kClearDocumentModified},
             One(Msg::kOpenDocument),
             {Msg::kSave, Msg::kSaveAs},
             {Msg::kPrint, Msg::kPrintFromCommandLine},
             One(Msg::kEditFileSettings),
             One(Msg::kPrintOptions),
             {Msg::kPrintDataTable, Msg::kPrintGraphs},
             One(Msg::kAutoscale),
             One(Msg::kGetCurrentPage),
             One(Msg::kLayOutDefaultPage),
             {Msg::kPreviousPage, Msg::kDeletePage},
             One(Msg::kWriteBlock),
             One(Msg::kEditMathConstants),
             One(Msg::kDataSetDeleted)});
        // Message returns 0 for these ids whatever the page answers. An id whose sender needs the
        // return value does not belong in this set; a result can only travel back through the data
        // pointer.
        Add(t, ERoute::kCurrentPage,
            {{Msg::kCut, Msg::kPaste},
             {Msg::kClear, Msg::kSelectAll},
             {Msg::kStrikeRows, Msg::kInsertCharacter},
             One(Msg::kShowWaitingText),
             One(Msg::kGraphSelectionChanged),
             One(Msg::kEditGraphOptions),
             {Msg::kEditFFTGraphOptions, Msg::kEditHistogramOptions},
             {Msg::kExamineOn, Msg::kManualCurveFit},
             {Msg::kInterpolateOn, Msg::kZoomOut},
             {Msg::kExamineMoved, Msg::kExamineRow},
             {Msg::kEditConstantOptions, Msg::kEditMeterOptions},
             {Msg::kSelectNextObject, Msg::kSelectPreviousObject},
             {Msg::kEditPageOptions, Msg::kFullRedraw},
             {Msg::kSetTableActive, Msg::kUnused452},
             {Msg::kSelect, Msg::kDeselectAll},
             {Msg::kConstrainToPage, Msg::kIsPredictionOn},
             One(Msg::kUnused574),
             {Msg::kStartLocalEdit, Msg::kUnused592},
             One(Msg::kKey)});
        Add(t, ERoute::kDataWorld,
            {{Msg::kNewDataSet, Msg::kEditColumns},
             {Msg::kUnused68, Msg::kSortDataSet},
             One(Msg::kClearAllData),
             One(Msg::kDeleteDataObjects),
             One(Msg::kShowDataSet)});
        Add(t, ERoute::kMainWindow,
            {One(Msg::kGetBrowserSelection),
             One(Msg::kSetBrowserSelection),
             {Msg::kRefreshBrowser, Msg::kForgetBrowserDataSets},
             {Msg::kToggleBrowser, Msg::kDataSetsChanged},
             {Msg::kShowToolbar, Msg::kUpdateMainWindow},
             One(Msg::kInvalidateMainWindow)});
        Add(t, ERoute::kController,
            {{Msg::kStartCollection, Msg::kIsCollecting},
             {Msg::kWantLiveReadouts, Msg::kToggleLiveReadouts},
             One(Msg::kStoreLatestRun),
             One(Msg::kRemoteSetup),
             {Msg::kRestartLiveReadouts, Msg::kPauseLiveReadouts},
             {Msg::kDevicePlugged, Msg::kDeviceUnplugged},
             {Msg::kSetUpCollection, Msg::kSwitchUnits},
             {Msg::kCalibrate, Msg::kShowSensorInformation},
             {Msg::kStartHeatPulses, Msg::kZeroSensors},
             // The interfaces' last error values: the controller asks its
             // sources once (every top-level object would reach them twice).
             One(Msg::kShowTarvikErrors)});
        return t;
    }();
    return table;
}

// An id that is missing from the table is no error: it gets the default routing, so a new message
// meant for all top-level objects needs no entry.
ERoute RouteOf(int message)
{
    const auto& table = RouteTable();
    const auto found = table.find(message);
    return found == table.end() ? ERoute::kDefault : found->second;
}

// Gives null both when nothing has the ID and when the object found is of another type, so an
// unrelated object that holds one of these numbers is not mistaken for a top-level one. Callers
// have to be ready for null.
GStdObject* TopLevel(int id)
{
    GStdObject* object = GStdObject::GetObjectPtrFromID(id);
    return object && object->GetType() == id ? object : nullptr;
}

// Stores the object into the pointer that data points to; -1 for null data.
template <typename T> int StorePointer(void* data, T* object)
{
    // The cast from void* is unchecked, so the sender must pass the address of a pointer of the
    // very type that the matching getter returns. A null object is stored as null and still
    // answers 0: a sender has to test the pointer, not just the return value.
    if (!data)
        return -1;
    *static_cast<T**>(data) = object;
    return 0;
}

// The order of the default routing, and of passing down the object trees.
const int kRouteOrder[] = {kDataWorldID, kDocumentID, kMainWindowID, kSourceServerID, kTemporaryObjectsID};
// Differs from kRouteOrder in two ways: the source server comes before the main window, and the
// acquisition controller is in the list. RouteToTopLevelObjects leaves the controller out of its
// loop because it sends to it separately.
const int kTreeOrder[] = {kDataWorldID,  kDocumentID,         kSourceServerID,
                          kMainWindowID, kTemporaryObjectsID, kAcquisitionControllerID};
} // namespace

// Works in two stages: the route decides who handles the id, and only kBrain goes on to the second
// switch. A message the brain is to carry out needs both a table entry and a case below; with the
// entry alone it ends in the default case and answers 0, with the case alone it never gets there.
int GApplicationBrain::Message(int message, void* data)
{
    switch (RouteOf(message))
    {
    case ERoute::kDefault:
        return RouteToTopLevelObjects(message, data);
    case ERoute::kDocument:
    {
        // Having no document is allowed here and answers 0, which the sender cannot tell from a
        // document that answered 0 itself.
        GStdObject* document = TopLevel(kDocumentID);
        return document ? document->Message(message, data) : 0;
    }
    case ERoute::kCurrentPage:
        if (GPage* page = GetCurrentPage())
            page->Message(message, data);
        return 0;
    case ERoute::kDataWorld:
    {
        // The data world is required, so its absence is reported as well as answered with 0. The
        // result of Assert decides the early return and keeps the call below from going through a
        // null pointer.
        GStdObject* world = TopLevel(kDataWorldID);
        if (!GUtils::Assert(world != nullptr, __FILE__, "GApplicationBrain::Message", __LINE__))
            return 0;
        return world->Message(message, data);
    }
    case ERoute::kMainWindow:
    {
        GStdObject* model = TopLevel(kMainWindowID);
        if (!GUtils::Assert(model != nullptr, __FILE__, "GApplicationBrain::Message", __LINE__))
            return 0;
        return model->Message(message, data);
    }
    case ERoute::kController:
    {
        // No assert here, unlike the data world and the main window: without an acquisition
        // controller the message is dropped quietly with the answer 0.
        GStdObject* controller = TopLevel(kAcquisitionControllerID);
        return controller ? controller->Message(message, data) : 0;
    }
    case ERoute::kBrain:
        break;
    }

    switch (message)
    {
    case Msg::kQuit:
        DoQuit();
        return 0;
    case Msg::kUnused2: // nothing sends it
        GUtils::Assert(false, __FILE__, "GApplicationBrain::Message", __LINE__);
        return 0;
    case Msg::kAllocateEmergencyReserve:
        AllocateEmergencyReserve();
        return 0;
    case Msg::kReleaseEmergencyReserve:
        ReleaseEmergencyReserve();
        return 0;
    // Ownership passes to the brain: the object must come from new and the sender must not touch
    // it afterwards. The void pointer has to be made from a std::exception*, since the cast back
    // adjusts no address; the virtual destructor then destroys the derived type properly. Null
    // does nothing.
    case Msg::kDeleteException: // an exception handed over for deletion
        delete static_cast<std::exception*>(data);
        return 0;
    case Msg::kShowAnalysisBoxes:
        // The undo record is made before the message is passed on, so it precedes whatever the
        // receivers change. The brain only adds this step; the message then takes the default
        // routing, and the answer of that routing is dropped.
        RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_ONSHOWHELPERS"), false, false);
        RouteToTopLevelObjects(message, data);
        return 0;
    // One id with two uses: with data, the string pointed to is traced; without data, the brain
    // writes its own debug trace.
    case Msg::kDebugTrace:
        if (data)
            GUtils::Trace(*static_cast<const std::wstring*>(data), nullptr, nullptr, -1);
        else
            DebugTrace();
        return 0;
    case Msg::kSetCursor: // a pointer to the cursor type
        if (data)
            OSSetCursorType(*static_cast<const int*>(data));
        return 0;
    case Msg::kGetDecimalPoint: // the decimal point, into the wide character pointed to
        // The asserts report but do not leave the function, which is why both pointers are tested
        // again before the write. If the preferences are missing, the sender's character stays as
        // it was, so it should be initialized beforehand.
        GUtils::Assert(data != nullptr, __FILE__, "GApplicationBrain::Message", __LINE__);
        GUtils::Assert(mPreferences != nullptr, __FILE__, "GApplicationBrain::Message", __LINE__);
        if (data && mPreferences)
            *static_cast<wchar_t*>(data) = mPreferences->GetDecimalSeparator();
        return 0;
    case Msg::kShowMessageBox:
        if (data)
            GUtils::MessageBoxW(*static_cast<const std::wstring*>(data));
        return 0;
    case Msg::kGetDataWorld:
        return StorePointer(data, GetDataWorld());
    case Msg::kGetDocument:
        return StorePointer(data, GetDocument());
    case Msg::kGetDataBrowser:
        return StorePointer(data, GetDataBrowser());
    case Msg::kGetReplayWindow:
        return StorePointer(data, GetReplayWindow());
    case Msg::kGetSourceServer:
        return StorePointer(data, GetSourceServer());
    case Msg::kGetMainWindow:
        return StorePointer(data, GetMainWindow());
    case Msg::kGetTemporaryObjects:
        return StorePointer(data, GetTemporaryObjects());
    case Msg::kFileNew:
        // Going through Message sends the stop to the data world, the main window and the document
        // in turn, and all of them have handled it before OnFileNew begins.
        Message(Msg::kStopReplay, nullptr); // a running replay stops first
        OnFileNew();
        return 0;
    case Msg::kAutoSave:
        DoAutoSaveToFile();
        return 0;
    case Msg::kEditPreferences:
        OnFileUserPreferences();
        return 0;
    case Msg::kNewDefaultExperiment:
        NewDefaultExperiment();
        return 0;
    case Msg::kImportCalculator:
    {
        const int result = GTIImport::Import(false);
        // -1 is the failure value of the imports; any other result counts as done and has the
        // imported data graphed. The result itself goes back to the sender unchanged.
        if (result != -1)
            EnsureImportIsGraphed(nullptr);
        return result;
    }
    case Msg::kImportTarvik:
        return ImportFromTarvik();
    case Msg::kExportText:
    case Msg::kExportGIS:
    case Msg::kExportCSV:
        return ExportData(message);
    case Msg::kLaunchMap:
        if (ZIVABrain* controller = GetDUDBrain(true))
            controller->GetGoogleMaps()->LaunchGoogleMaps();
        return 0;
    case Msg::kStartReplay:
    case Msg::kReplayFinished:
    case Msg::kStopReplay:
    case Msg::kReplayTimeOffset:
    case Msg::kPauseReplay:
    case Msg::kResumeReplay: // the replay's notifications
    {
        GStdObject* model = TopLevel(kMainWindowID);
        GStdObject* document = TopLevel(kDocumentID);
        GUtils::Assert(model != nullptr, __FILE__, "GApplicationBrain::Message", __LINE__);
        GUtils::Assert(document != nullptr, __FILE__, "GApplicationBrain::Message", __LINE__);
        // All three get the notification whatever they answer, while the default routing stops at
        // the first nonzero answer. TopLevel is asked again for each id, so an object whose
        // absence was just reported is skipped and the others are still told.
        for (int id : {kDataWorldID, kMainWindowID, kDocumentID})
            if (GStdObject* object = TopLevel(id))
                object->Message(message, data);
        return 0;
    }
    case Msg::kReplayLatestRun: // replay the latest run
    {
        GReplayWindow* window = GetReplayWindow();
        if (!GUtils::Assert(window != nullptr, __FILE__, "GApplicationBrain::Message", __LINE__))
            return 0;
        // A replay source that is already set is kept. Otherwise the latest data set is chosen,
        // but only after GetDataSet confirms that it exists, and the menu is rebuilt once the new
        // ID is in place. OnStartStop follows in every case.
        if (!window->GetReplaySource())
            if (GDataWorld* world = GetDataWorld())
                if (world->GetDataSet(world->GetLatestDataSetID()))
                {
                    window->SetDataSetID(world->GetLatestDataSetID());
                    window->RebuildDataSetMenu();
                }
        window->OnStartStop();
        return 0;
    }
    case Msg::kAutoscaleCommand:
    case Msg::kAutoscaleFromZero: // autoscale
        if (GDocument* document = GetDocument())
        {
            // The former setting is read before it is cleared, because it decides whether the main
            // window needs an update afterwards. kAutoscale then goes to the document with a
            // pointer to flag: 0 for the plain command, 1 for autoscaling from zero. The flag
            // lives on the stack, so the receiver may use it only during the call.
            const bool wasOn = document->GetAutoscale();
            document->SetAutoscale(false);
            int flag = message == Msg::kAutoscaleCommand ? 0 : 1;
            Message(Msg::kAutoscale, &flag);
            if (wasOn)
                Message(Msg::kUpdateMainWindow, nullptr);
        }
        return 0;
    // The case and its table entry still have an effect: without the entry, the id would take the
    // default routing and reach the top-level objects.
    case Msg::kDeviceConnectionsChanged: // device connections changed: nothing to do
        return 0;
    case Msg::kCollectionStopped: // a collection stopped
        // The replay window is in neither kRouteOrder nor kTreeOrder, so this explicit list is how
        // it learns that a collection stopped. The answers are ignored and each of the four gets
        // its turn.
        for (int id : {kDocumentID, kReplayWindowID, kMainWindowID, kSourceServerID})
            GMessenger::SendMessageToObject(id, message, data);
        return 0;
    case Msg::kSensorsChanged:
        GMessenger::SendMessageToObject(kMainWindowID, message, data);
        return 0;
    case Msg::kAutoSaveTick:
        CheckForTimeToAutoSave();
        return 0;
    case Msg::kOfferRecoveredDocument:
        HandleAutoSaveFileOnInit();
        return 0;
    case Msg::kDeleteAutoSaveFile:
        DeleteAutoSaveFile();
        return 0;
    case Msg::kImportText:
    case Msg::kImportCSV:
    {
        GSourceServer* server = GetSourceServer();
        if (!GUtils::Assert(server != nullptr, __FILE__, "GApplicationBrain::Message", __LINE__))
            return 0;
        // Used only when the sender gives no request: the import is then recorded for undo. A
        // request that is supplied is passed as it stands, with its own recordUndo. The default
        // lives on the stack, which is enough because the server's Message call ends before this
        // block does.
        STextImportRequest defaultRequest;
        defaultRequest.recordUndo = true;
        const int result = server->Message(message, data ? data : &defaultRequest);
        if (result != -1)
            EnsureImportIsGraphed(nullptr);
        return result;
    }
    case Msg::kImportHandheld:
        GPalmImport::FileImportPalmImport();
        return 0;
    case Msg::kUndo:
        DoAppUndo();
        return 0;
    case Msg::kRedo:
        DoAppRedo();
        return 0;
    case Msg::kNudgeUp:
    case Msg::kNudgeDown:
    case Msg::kNudgeLeft:
    case Msg::kNudgeRight: // to the first selected object, the page itself when nothing is
        return GMessenger::SendMessageToObject(GetFirstSelectedObjectID(), message, data);
    case Msg::kPostLiveReadoutAdvise:
        OSPostDDEAdvise();
        return 0;
    case Msg::kInvalidateCurrentPage:
        if (GPage* page = GetCurrentPage())
            page->OS_XInvalidateAll();
        return 0;
    case Msg::kUserQuit:
        OSPerformUserQuit();
        return 0;
    // Reached by an id that lies inside one of the brain's ranges but has no case of its own.
    default:
        return 0;
    }
}

// Offers the message to each object in kRouteOrder until one gives a nonzero answer, and returns
// that answer. If the data world answers 0 and the document 3, the main window, source server and
// temporary objects never see the message and 3 is returned.
int GApplicationBrain::RouteToTopLevelObjects(int message, void* data)
{
    int answer = 0;
    // Each object is looked up just before its turn, so one that an earlier receiver deleted is
    // skipped rather than called through an old pointer.
    for (int id : kRouteOrder)
        if (GStdObject* object = TopLevel(id))
            if ((answer = object->Message(message, data)) != 0)
                break;
    // The controller gets the message even when the loop ended early, and its answer is dropped.
    // An id whose answer must come from the controller belongs under ERoute::kController.
    if (GStdObject* controller = TopLevel(kAcquisitionControllerID))
        controller->Message(message, data);
    return answer;
}

// Passes the message down each object tree in kTreeOrder. No answer stops the walk and the result
// is always 0, so this suits notifications, not questions.
int GApplicationBrain::MessageToTaggedObjects(int message, void* data)
{
    for (int id : kTreeOrder)
        if (GStdObject* object = TopLevel(id))
            object->MessageToTaggedObjects(message, data);
    return 0;
}

int GApplicationBrain::MessageToUntaggedObjects(int message, void* data)
{
    for (int id : kTreeOrder)
        if (GStdObject* object = TopLevel(id))
            object->MessageToUntaggedObjects(message, data);
    return 0;
}

// The Tarvik sources let go of their ports for the import and take them back
// afterwards. Disconnecting deletes a source's transport, so each source gets
// its port reference back and is connected anew, with a fresh transport.
int GApplicationBrain::ImportFromTarvik()
{
    // Has to be a named variable: it then lives until the return and spans the import and the
    // reconnecting alike, whereas an unnamed temporary would be destroyed at the end of this
    // statement.
    StStopDUDActivity pause;
    ZIVABrain* controller = GetDUDBrain(true);
    if (!controller)
        return -1;
    // The ids are gathered before anything is disconnected, so the loop below walks a list of its
    // own while the sources change.
    std::vector<int> ids;
    controller->GetOnlineDUDSourceIDs(ids, kTarvikSourceType);
    std::vector<std::pair<int, GPortRef>> ports;
    for (int id : ids)
        if (ZIVASource* source = controller->GetSourceByID(id, false))
        {
            // The port reference is saved before the disconnect, and the pair holds it by value.
            // Swapping the two steps would ask a source for its port after it had let go of it.
            ports.emplace_back(id, source->GetPortRef());
            controller->DisconnectDUDSource(id);
        }

    // A failed import must not return early here: the sources were disconnected above and are
    // reconnected below whatever the result.
    const int result = GTIImport::Import(true);
    if (result != -1)
        EnsureImportIsGraphed(nullptr);

    // The import may have ended with the controller or a source gone.
    controller = GetDUDBrain(false);
    // Sources are found again by ID, since pointers from before the import may be stale. An ID
    // that no longer leads to a source is skipped, and without a controller the loop does nothing.
    for (const auto& [id, port] : ports)
        if (ZIVASource* source = controller ? controller->GetSourceByID(id, false) : nullptr)
        {
            source->SetPortRef(port);
            controller->ConnectDUDSource(id);
        }
    return result;
}

// Answers 0 when the user cancels, the file cannot be opened or there is no data world, -1 when
// writing fails, and otherwise whatever the data world answers.
int GApplicationBrain::ExportData(int message)
{
    GFileRef file;
    const unsigned kind = message == Msg::kExportCSV ? GFileRef::kCSVFileKind : GFileRef::kTextFileKind;
    // The export starts where the last one went, else beside the document
    // (proposed under its name), else where Save As would start, else in the
    // documents folder: the first of them that is there.
    std::vector<std::wstring> folders{mLastExportFolder};
    if (const GDocument* document = GetDocument())
    {
        const GFileRef& saved = document->GetFileRef();
        // Only a document with a real file of its own supplies a folder and a proposed name. The
        // name stays in the file reference even if another folder wins: with a last export folder
        // that still exists, the dialog gets that folder together with the document's name.
        if (!saved.GetPath().empty() && !saved.IsUntitled() && !document->IsStationery())
        {
            folders.push_back(saved.GetFolderPath());
            file.SetPath(saved.GetPath());
        }
        folders.push_back(document->GetLastSaveFolder());
    }
    if (GetPreferences())
        folders.push_back(GetPreferences()->GetDocumentsFolder().GetPath());
    std::wstring folder;
    // Empty entries, such as the last export folder before any export, are passed over, as are
    // folders that have since disappeared. If none is left, the dialog gets an empty folder.
    for (const std::wstring& candidate : folders)
        if (!candidate.empty() && GFileRef(candidate, 0).OSIsDirectory())
        {
            folder = candidate;
            break;
        }
    if (!GFileRef::OSUserSelectSaveFile(folder, kind, &file))
        return 0;
    // Remembered as soon as the user has chosen, so the next export starts there even if opening
    // or writing this file fails.
    mLastExportFolder = file.GetFolderPath();
    // The program's own text layout is narrow 8-bit text; GIS and CSV files are UTF-8.
    file.SetTextEncoding(message == Msg::kExportText ? 2 : 1);
    if (!file.OSOpenFStream(GFileRef::kOut, false))
        return 0;
    GDataWorld* world = GetRequiredAccessToDataWorld();
    // The cast to std::wostream* comes before the pointer turns into void*, because the address of
    // a base class can differ from that of the whole stream object. The receiver has to cast back
    // to exactly std::wostream*.
    const int result = world ? world->Message(message, static_cast<std::wostream*>(file.GetStream())) : 0;
    // A file that fails when it is completed (a full disk) was not exported.
    const bool written = !file.GetStream()->fail() && file.CloseFStream();
    file.Clear();
    if (!written)
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_FILE_WRITE_FAILURE"));
        return -1;
    }
    return result;
}
