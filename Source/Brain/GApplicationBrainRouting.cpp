// GApplicationBrain: the routing of numbered messages. Each id is looked up
// once: the ids the brain carries out itself, then the fixed sets that go to
// one top-level object, then everything else to all of them in turn.
#include "GApplicationBrain.h"

#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GMainWindow.h"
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
const int kAcquisitionControllerID = 4;
const int kDocumentID = 5;
const int kDataWorldID = 6;
const int kMainWindowID = 7;
const int kReplayWindowID = 9;
const int kSourceServerID = 13;
const int kTemporaryObjectsID = 14;
const int kTarvikSourceType = 32;

// Where an id goes.
enum class ERoute
{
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

const std::unordered_map<int, ERoute>& RouteTable()
{
    static const std::unordered_map<int, ERoute> table = []
    {
        std::unordered_map<int, ERoute> t;
        // The brain's own ids come first: an id is routed once.
        Add(t, ERoute::kBrain,
            {{1, 2},   {6, 9},     One(57),    {58, 61},   One(125), One(126),   One(133), One(139),
             One(142), {153, 158}, {175, 178}, {180, 182}, One(189), One(190),   One(242), One(243),
             One(262), One(309),   One(337),   {369, 371}, One(488), {495, 497}, One(540), One(541),
             One(564), One(566),   {596, 599}, One(614),   One(622), One(626)});
        Add(t, ERoute::kDocument,
            {{10, 12},
             One(127),
             {130, 131},
             {136, 137},
             One(140),
             One(160),
             {162, 163},
             One(240),
             One(373),
             One(411),
             {414, 418},
             One(551),
             One(612),
             One(615)});
        Add(t, ERoute::kCurrentPage,
            {{13, 15},
             {20, 24},
             {26, 33},
             One(107),
             One(123),
             One(201),
             {204, 205},
             {212, 227},
             {235, 239},
             {247, 248},
             {376, 396},
             {412, 413},
             {419, 439},
             {451, 452},
             {455, 456},
             {472, 475},
             One(574),
             {586, 592},
             One(595)});
        Add(t, ERoute::kDataWorld, {{62, 66}, {68, 70}, One(72), One(109), One(195)});
        Add(t, ERoute::kMainWindow, {One(117), One(118), {120, 121}, {172, 174}, {184, 186}, One(577)});
        Add(t, ERoute::kController,
            {{269, 273},
             {275, 277},
             One(281),
             One(284),
             {300, 301},
             {316, 317},
             {326, 327},
             {331, 332},
             {361, 363},
             // The interfaces' last error values: the controller asks its
             // sources once (every top-level object would reach them twice).
             One(19)});
        return t;
    }();
    return table;
}

ERoute RouteOf(int message)
{
    const auto& table = RouteTable();
    const auto found = table.find(message);
    return found == table.end() ? ERoute::kDefault : found->second;
}

GStdObject* TopLevel(int id)
{
    GStdObject* object = GStdObject::GetObjectPtrFromID(id);
    return object && object->GetType() == id ? object : nullptr;
}

// Stores the object into the pointer that data points to; -1 for null data.
template <typename T> int StorePointer(void* data, T* object)
{
    if (!data)
        return -1;
    *static_cast<T**>(data) = object;
    return 0;
}

// The order of the default routing, and of passing down the object trees.
const int kRouteOrder[] = {kDataWorldID, kDocumentID, kMainWindowID, kSourceServerID, kTemporaryObjectsID};
const int kTreeOrder[] = {kDataWorldID,  kDocumentID,         kSourceServerID,
                          kMainWindowID, kTemporaryObjectsID, kAcquisitionControllerID};
} // namespace

int GApplicationBrain::Message(int message, void* data)
{
    switch (RouteOf(message))
    {
    case ERoute::kDefault:
        return RouteToTopLevelObjects(message, data);
    case ERoute::kDocument:
    {
        GStdObject* document = TopLevel(kDocumentID);
        return document ? document->Message(message, data) : 0;
    }
    case ERoute::kCurrentPage:
        if (GPage* page = GetCurrentPage())
            page->Message(message, data);
        return 0;
    case ERoute::kDataWorld:
    {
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
        GStdObject* controller = TopLevel(kAcquisitionControllerID);
        return controller ? controller->Message(message, data) : 0;
    }
    case ERoute::kBrain:
        break;
    }

    switch (message)
    {
    case 1:
        DoQuit();
        return 0;
    case 2: // nothing sends it
        GUtils::Assert(false, __FILE__, "GApplicationBrain::Message", __LINE__);
        return 0;
    case 6:
        AllocateEmergencyReserve();
        return 0;
    case 7:
        ReleaseEmergencyReserve();
        return 0;
    case 8: // an exception handed over for deletion
        delete static_cast<std::exception*>(data);
        return 0;
    case 9:
        RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_ONSHOWHELPERS"), false, false);
        RouteToTopLevelObjects(message, data);
        return 0;
    case 57:
        if (data)
            GUtils::Trace(*static_cast<const std::wstring*>(data), nullptr, nullptr, -1);
        else
            DebugTrace();
        return 0;
    case 58: // a pointer to the cursor type
        if (data)
            OSSetCursorType(*static_cast<const int*>(data));
        return 0;
    case 59: // the decimal point, into the wide character pointed to
        GUtils::Assert(data != nullptr, __FILE__, "GApplicationBrain::Message", __LINE__);
        GUtils::Assert(mPreferences != nullptr, __FILE__, "GApplicationBrain::Message", __LINE__);
        if (data && mPreferences)
            *static_cast<wchar_t*>(data) = mPreferences->GetDecimalSeparator();
        return 0;
    case 60:
        if (data)
            GUtils::MessageBoxW(*static_cast<const std::wstring*>(data));
        return 0;
    case 61:
        return StorePointer(data, GetDataWorld());
    case 125:
        return StorePointer(data, GetDocument());
    case 189:
        return StorePointer(data, GetDataBrowser());
    case 190:
        return StorePointer(data, GetReplayWindow());
    case 488:
        return StorePointer(data, GetSourceServer());
    case 540:
        return StorePointer(data, GetMainWindow());
    case 541:
        return StorePointer(data, GetTemporaryObjects());
    case 126:
        Message(178, nullptr); // a running replay stops first
        OnFileNew();
        return 0;
    case 133:
        DoAutoSaveToFile();
        return 0;
    case 139:
        OnFileUserPreferences();
        return 0;
    case 142:
        NewDefaultExperiment();
        return 0;
    case 153:
    {
        const int result = GTIImport::Import(false);
        if (result != -1)
            EnsureImportIsGraphed(nullptr);
        return result;
    }
    case 154:
        return ImportFromTarvik();
    case 155:
    case 156:
    case 158:
        return ExportData(message);
    case 157:
        if (ZIVABrain* controller = GetDUDBrain(true))
            controller->GetGoogleMaps()->LaunchGoogleMaps();
        return 0;
    case 175:
    case 177:
    case 178:
    case 180:
    case 181:
    case 182: // the replay's notifications
    {
        GStdObject* model = TopLevel(kMainWindowID);
        GStdObject* document = TopLevel(kDocumentID);
        GUtils::Assert(model != nullptr, __FILE__, "GApplicationBrain::Message", __LINE__);
        GUtils::Assert(document != nullptr, __FILE__, "GApplicationBrain::Message", __LINE__);
        for (int id : {kDataWorldID, kMainWindowID, kDocumentID})
            if (GStdObject* object = TopLevel(id))
                object->Message(message, data);
        return 0;
    }
    case 176: // replay the latest run
    {
        GReplayWindow* window = GetReplayWindow();
        if (!GUtils::Assert(window != nullptr, __FILE__, "GApplicationBrain::Message", __LINE__))
            return 0;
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
    case 242:
    case 243: // autoscale
        if (GDocument* document = GetDocument())
        {
            const bool wasOn = document->GetAutoscale();
            document->SetAutoscale(false);
            int flag = message == 242 ? 0 : 1;
            Message(240, &flag);
            if (wasOn)
                Message(186, nullptr);
        }
        return 0;
    case 262: // device connections changed: nothing to do
        return 0;
    case 309: // a collection stopped
        for (int id : {kDocumentID, kReplayWindowID, kMainWindowID, kSourceServerID})
            GMessenger::SendMessageToObject(id, message, data);
        return 0;
    case 337:
        GMessenger::SendMessageToObject(kMainWindowID, message, data);
        return 0;
    case 369:
        CheckForTimeToAutoSave();
        return 0;
    case 370:
        HandleAutoSaveFileOnInit();
        return 0;
    case 371:
        DeleteAutoSaveFile();
        return 0;
    case 495:
    case 496:
    {
        GSourceServer* server = GetSourceServer();
        if (!GUtils::Assert(server != nullptr, __FILE__, "GApplicationBrain::Message", __LINE__))
            return 0;
        STextImportRequest defaultRequest;
        defaultRequest.recordUndo = true;
        const int result = server->Message(message, data ? data : &defaultRequest);
        if (result != -1)
            EnsureImportIsGraphed(nullptr);
        return result;
    }
    case 497:
        GPalmImport::FileImportPalmImport();
        return 0;
    case 564:
        DoAppUndo();
        return 0;
    case 566:
        DoAppRedo();
        return 0;
    case 596:
    case 597:
    case 598:
    case 599: // to the first selected object, the page itself when nothing is
        return GMessenger::SendMessageToObject(GetFirstSelectedObjectID(), message, data);
    case 614:
        OSPostDDEAdvise();
        return 0;
    case 622:
        if (GPage* page = GetCurrentPage())
            page->OS_XInvalidateAll();
        return 0;
    case 626:
        OSPerformUserQuit();
        return 0;
    default:
        return 0;
    }
}

int GApplicationBrain::RouteToTopLevelObjects(int message, void* data)
{
    int answer = 0;
    for (int id : kRouteOrder)
        if (GStdObject* object = TopLevel(id))
            if ((answer = object->Message(message, data)) != 0)
                break;
    if (GStdObject* controller = TopLevel(kAcquisitionControllerID))
        controller->Message(message, data);
    return answer;
}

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
    StStopDUDActivity pause;
    ZIVABrain* controller = GetDUDBrain(true);
    if (!controller)
        return -1;
    std::vector<int> ids;
    controller->GetOnlineDUDSourceIDs(ids, kTarvikSourceType);
    std::vector<std::pair<int, GPortRef>> ports;
    for (int id : ids)
        if (ZIVASource* source = controller->GetSourceByID(id, false))
        {
            ports.emplace_back(id, source->GetPortRef());
            controller->DisconnectDUDSource(id);
        }

    const int result = GTIImport::Import(true);
    if (result != -1)
        EnsureImportIsGraphed(nullptr);

    // The import may have ended with the controller or a source gone.
    controller = GetDUDBrain(false);
    for (const auto& [id, port] : ports)
        if (ZIVASource* source = controller ? controller->GetSourceByID(id, false) : nullptr)
        {
            source->SetPortRef(port);
            controller->ConnectDUDSource(id);
        }
    return result;
}

int GApplicationBrain::ExportData(int message)
{
    GFileRef file;
    const unsigned kind = message == 158 ? GFileRef::kCSVFileKind : GFileRef::kTextFileKind;
    // The export starts where the last one went, else beside the document
    // (proposed under its name), else where Save As would start, else in the
    // documents folder: the first of them that is there.
    std::vector<std::wstring> folders{mLastExportFolder};
    if (const GDocument* document = GetDocument())
    {
        const GFileRef& saved = document->GetFileRef();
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
    for (const std::wstring& candidate : folders)
        if (!candidate.empty() && GFileRef(candidate, 0).OSIsDirectory())
        {
            folder = candidate;
            break;
        }
    if (!GFileRef::OSUserSelectSaveFile(folder, kind, &file))
        return 0;
    mLastExportFolder = file.GetFolderPath();
    // The program's own text layout is narrow 8-bit text; GIS and CSV files are UTF-8.
    file.SetTextEncoding(message == 155 ? 2 : 1);
    if (!file.OSOpenFStream(GFileRef::kOut, false))
        return 0;
    GDataWorld* world = GetRequiredAccessToDataWorld();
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
