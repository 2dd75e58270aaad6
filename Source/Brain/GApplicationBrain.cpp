// GApplicationBrain: construction, destruction, the accessors and the
// platform-independent hooks. The routing of messages is in
// GApplicationBrainRouting.cpp.
#include "GApplicationBrain.h"

#include "GDataWorld.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GException.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GMainWindow.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GReplayWindow.h"
#include "GSourceServer.h"
#include "GTemporaryObjects.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GTopLevelObjectFactory.h"
#include "GUIMoviePlayer.h"
#include "GUIObject.h"
#include "GUtilityWindow.h"
#include "GUtils.h"
#include "GXColor.h"
#include "GXDrawingContext.h"
#include "PlatformDeviceLibraries.h"
#include "ZIVABrain.h"
#include "ZIVASource.h"
#include "ZIVASpectrometerSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <sstream>

// Both statics are filled near the end of the constructor. The destructor sets the handle back to
// 0 after closing the library and leaves the start time as it was.
std::uint32_t GApplicationBrain::sRKIOHandle = 0;
std::uint32_t GApplicationBrain::sStartTime = 0;

namespace
{
// Device listener threads ask whether a brain is there before they post to
// it, while the main thread may be taking it down.
std::atomic<GApplicationBrain*> sAppBrain{nullptr};

// The top-level objects are single-instance objects: their ID is their type code.
const int kDocumentID = 5;
const int kDataWorldID = 6;
const int kMainWindowID = 7;
const int kReplayWindowID = 9;
const int kSourceServerID = 13;
const int kTemporaryObjectsID = 14;

// ZUZI_RKIO_TRACE_SEVERITY texts and the library's trace thresholds.
struct STraceSeverity
{
    const wchar_t* text;
    int level;
};
// The constructor compares the setting with these texts exactly, case included. A text that
// matches no row, such as "High" with a capital, leads to no SetTraceLevel call and leaves the
// library's own threshold in place.
const STraceSeverity kTraceSeverities[] = {{L"lowest", 1}, {L"low", 10}, {L"medium", 50}, {L"high", 100}};
} // namespace

// --- Free accessors ---

GApplicationBrain* GetAppBrain()
{
    return sAppBrain;
}

GPreferences* GetAppPrefs()
{
    GUtils::Assert(sAppBrain != nullptr, __FILE__, "GetAppPrefs", __LINE__);
    // The atomic is loaded once into a local, so that the null test and the call use the same
    // pointer even if the main thread clears sAppBrain in between. The other free accessors do the
    // same.
    GApplicationBrain* brain = sAppBrain;
    GPreferences* prefs = brain ? brain->GetPreferences() : nullptr;
    GUtils::Assert(prefs != nullptr, __FILE__, "GetAppPrefs", __LINE__);
    return prefs;
}

ZIVABrain* GetDUDBrain(bool required)
{
    GApplicationBrain* brain = sAppBrain;
    ZIVABrain* controller = brain ? brain->GetDUDBrainPtr() : nullptr;
    // A caller that can do without a controller passes false and tests the result for null.
    // Passing true makes a missing controller an internal error.
    if (required)
        GUtils::Assert(controller != nullptr, __FILE__, "GetDUDBrain", __LINE__);
    return controller;
}

GPage* GetCurrentPage(bool required)
{
    if (required)
        GUtils::Assert(sAppBrain != nullptr, __FILE__, "GetCurrentPage", __LINE__);
    GApplicationBrain* brain = sAppBrain;
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (required)
        GUtils::Assert(page != nullptr, __FILE__, "GetCurrentPage", __LINE__);
    return page;
}

// --- Construction ---

GApplicationBrain::GApplicationBrain(const GTopLevelObjectFactory& factory) : GStdObject(2, nullptr)
{
    // Broadcasts stay suspended (count 0) until the end of the start-up.
    sAppBrain = this;
    // The reserve is taken before any top-level object is made, because QuitForLackOfMemory counts
    // on having it to give back. The brain is already published at this point, so accessors called
    // by objects under construction find it, though objects not yet made come back as null.
    AllocateEmergencyReserve();
    std::srand(static_cast<unsigned>(GTimeUtils::GetSecondsSince1970()));

    mPreferences = new GPreferences;
    // The tag table is complete before any object is read or written.
    GFileIO::InitTagTypes();
    // Read before the preferences: manual sensor set-up turns automatic set-up
    // of new files off while they are read.
    if (GTextUtils::GetNumberByKey(L"ZUZI_MANUAL_SENSOR_CONFIG", 0) == 1)
        mSensorSetupMode = 1;
    // This needs both steps above: the finished tag table and the sensor set-up mode. The
    // preferences it reads are used further down for the default folder, the window placement and
    // the number locale.
    mPreferences->ReadPreferences();
    GXColor::InitStandardColors();

    // The document is made after the data world, the window model, the source server and the
    // temporary-object holder, and after the screen geometry is known, so its construction can
    // look them up.
    CreateTopLevelObjects(factory);
    GDrawing::InitScreenGeometry();
    gWindowPageRect = GDrawing::GetUsableScreenRect();
    CreateDocument(factory);

    GUtils::OSSetCurrentDirectory(mPreferences->GetDefaultFolderRef());
    // State 2 means maximised and any other value gives the stored rectangle. DoQuit writes the
    // same code, 2 for maximised and 1 otherwise, so the two places must change together.
    OSSetMainWindowPlacement(mPreferences->mMainWindowPosition, mPreferences->mMainWindowState == 2);
    mPreferences->InitializeNumberLocale();

    mCreatedDUDBrain = factory.CreateDUDBrain(*this);
    // Two pointers are kept because SetDUDBrain may lend another controller for a while.
    // mCreatedDUDBrain is the one the destructor deletes, and mDUDBrain is the one in use. It is
    // set before Initialize, so that GetDUDBrain already finds the controller during that call.
    mDUDBrain = mCreatedDUDBrain;
    if (mDUDBrain)
        mDUDBrain->Initialize();

    Message(Msg::kToolbarLayoutChanged, nullptr);

    mLastAutoSaveTime = 0;
    // The returned reference is dropped. The call is made for its effect, which is to have the
    // recovery file's reference rebuilt before autosave can need it.
    GetAutoSaveFileRef();
    mAutoSaveTimer.Initialize(60000, this, Msg::kAutoSaveTick, nullptr);
    if (mDUDBrain)
        mDUDBrain->StartOpenAutoIDFileTimer();

    sRKIOHandle = PlatformRKIO::Get().Open();
    // Taken straight after the library is opened, so that times counted from GetStartTime begin
    // with the device library and not with the start of the program.
    sStartTime = GTimeUtils::GetMilliseconds();
    PlatformHGPS::Get().Open();
    const std::wstring severity = GTextUtils::GetStringByKey(L"ZUZI_RKIO_TRACE_SEVERITY");
    // The texts differ from one another, so at most one row matches: "medium" sets level 50 and
    // the other three rows are passed over.
    for (const STraceSeverity& entry : kTraceSeverities)
        if (severity == entry.text)
            PlatformRKIO::Get().SetTraceLevel(sRKIOHandle, entry.level);

    // Raises the count from 0 to 1 and so lets broadcasts through. It has to stay the last step,
    // since receivers may rely on everything made above.
    ++mBroadcastCount;
}

void GApplicationBrain::CreateTopLevelObjects(const GTopLevelObjectFactory& factory)
{
    try
    {
        // Each result goes into its member at once, so a failure part of the way leaves an exact
        // record of what exists. If CreateSourceServer throws, mDataWorld and mMainWindow are set
        // and the other two are still null, and deleting a null pointer does nothing.
        mDataWorld = factory.CreateDataWorld(*this);
        mMainWindow = factory.CreateMainWindow(*this);
        mSourceServer = factory.CreateSourceServer(*this);
        mTemporaryObjects = factory.CreateTemporaryObjects(*this);
    }
    catch (const std::bad_alloc& exception)
    {
        QuitForLackOfMemory(exception, false);
    }
    if (mMainWindow)
        mMainWindow->OSSetFocus();
}

void GApplicationBrain::CreateDocument(const GTopLevelObjectFactory& factory)
{
    try
    {
        mDocument = factory.CreateDocument(*this);
    }
    catch (const std::bad_alloc& exception)
    {
        QuitForLackOfMemory(exception, true);
    }
    if (mDocument)
    {
        // Making the document may have set its modified flag. A newly started program should not
        // ask to save it, so the flag is cleared before the file name is displayed.
        mDocument->SetModified(false);
        mDocument->OSUpdateUserFileNameDisplay();
    }
}

// The program cannot go on without its top-level objects. It ends with the
// code of a fatal error, so that whoever started it sees the failure.
void GApplicationBrain::QuitForLackOfMemory(const std::exception& exception, bool withDocument)
{
    delete mDataWorld;
    mDataWorld = nullptr;
    delete mMainWindow;
    mMainWindow = nullptr;
    delete mSourceServer;
    mSourceServer = nullptr;
    if (withDocument)
    {
        delete mDocument;
        mDocument = nullptr;
    }
    delete mTemporaryObjects;
    mTemporaryObjects = nullptr;
    GException::ShowExceptionMessage(&exception);
    // Giving back the 10240 bytes just before the message box leaves the heap some room for
    // fetching the text and showing the box.
    ReleaseEmergencyReserve();
    GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_NOT_ENOUGH_MEMORY"));
    // std::exit does not unwind the stack, so the brain's destructor does not run after this. That
    // is why the objects are deleted by hand above.
    std::exit(GUtils::kFatalErrorExitCode);
}

// --- Destruction ---

GApplicationBrain::~GApplicationBrain()
{
    // Live readouts, collections and the sources' workers end while the
    // brain they ask for is still whole: a worker still reading would
    // otherwise meet it half taken apart.
    if (mDUDBrain)
        mDUDBrain->StopAllActivity();
    // Movie threads end before the main-window model is deleted, so none of them is still running
    // while its windows go away.
    GUIMoviePlayer::StopAllThreads();
    // The main-window model still finds the brain; nothing after it does.
    delete mMainWindow;
    mMainWindow = nullptr;
    GApplicationBrain* self = this;
    // Clears the global pointer if it still names this brain, so a brain made since then keeps its
    // place. The exchange needs a variable it can overwrite with the value found, hence the local
    // copy of this.
    sAppBrain.compare_exchange_strong(self, nullptr);

    // The pointer in use is cleared before the delete, so GetDUDBrainPtr gives null while the
    // controller is being destroyed. A controller lent through SetDUDBrain is forgotten here and
    // not deleted, since it belongs to whoever lent it.
    mDUDBrain = nullptr;
    delete mCreatedDUDBrain;
    mCreatedDUDBrain = nullptr;
    delete mDataWorld;
    mDataWorld = nullptr;
    delete mDocument;
    mDocument = nullptr;
    delete mSourceServer;
    mSourceServer = nullptr;
    delete mTemporaryObjects;
    mTemporaryObjects = nullptr;
    ReleaseEmergencyReserve();
    // The preferences go last of the owned objects, after everything that was built with their
    // settings.
    delete mPreferences;
    mPreferences = nullptr;

    // Decided now, not at the start: an instance that runs on keeps its
    // recovery file and captures in the folder, whichever instance began first.
    const std::wstring temporaryFolder = GUtils::OSGetApplicationTemporaryFolder();
    // An empty path means there is no temporary folder and must not reach the delete call. While
    // another instance holds the lock the folder is left alone, because its recovery file may be
    // in there.
    if (!temporaryFolder.empty() && !OSIsAnotherInstanceHoldingLock())
        GFileRef::DeleteFolderContents(temporaryFolder);

    // Device libraries are closed after the controller and the source server are gone, so no
    // source is left to use a closed handle. HGPS and RKIO are closed in the reverse of the order
    // in which they were opened.
    ZIVASpectrometerSource::GHSpecCloseAllSpectrometers();
    PlatformHGPS::Get().Close();
    PlatformRKIO::Get().Close(sRKIOHandle);
    sRKIOHandle = 0;
    GUtils::CloseLogFile();
    // Coming last, this also drops messages posted by the deletions above, whose receivers may no
    // longer exist.
    GMessenger::DeleteAllPendingMessages();
}

// --- Accessors ---

std::wstring GApplicationBrain::GetApplicationName()
{
    // The name is also part of the registry root below, so changing it moves the place where
    // settings are looked for.
    return L"Dunmar Rozo";
}

std::wstring GApplicationBrain::OSGetRegistryRoot()
{
    // Built on the first call and kept. C++ guarantees that the initialisation of a local static
    // runs once, even with several threads calling.
    static const std::wstring root = L"Software\\Halvorn Software\\" + GetApplicationName() + L"\\";
    return root;
}

GStdObject* GApplicationBrain::GetTopLevelObject(int type)
{
    GStdObject* object = GetObjectPtrFromID(type);
    // The number serves as both ID and type code. An object that holds ID 6 but reports another
    // type is refused, so a caller cannot receive an unrelated object that took the number.
    return object && object->GetType() == type ? object : nullptr;
}

GDataWorld* GApplicationBrain::GetDataWorld() const
{
    // dynamic_cast turns null into null, so a missing object and one of the wrong class look the
    // same to the caller. The accessors below work the same way.
    return dynamic_cast<GDataWorld*>(GetTopLevelObject(kDataWorldID));
}

GDataWorld* GApplicationBrain::GetRequiredAccessToDataWorld()
{
    GUtils::Assert(sAppBrain != nullptr, __FILE__, "GApplicationBrain::GetRequiredAccessToDataWorld",
                   __LINE__);
    GApplicationBrain* brain = sAppBrain;
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    GUtils::Assert(world != nullptr, __FILE__, "GApplicationBrain::GetRequiredAccessToDataWorld", __LINE__);
    return world;
}

GDocument* GApplicationBrain::GetDocument() const
{
    return dynamic_cast<GDocument*>(GetTopLevelObject(kDocumentID));
}

GMainWindow* GApplicationBrain::GetMainWindow() const
{
    return dynamic_cast<GMainWindow*>(GetTopLevelObject(kMainWindowID));
}

GSourceServer* GApplicationBrain::GetSourceServer() const
{
    return dynamic_cast<GSourceServer*>(GetTopLevelObject(kSourceServerID));
}

GTemporaryObjects* GApplicationBrain::GetTemporaryObjects() const
{
    return dynamic_cast<GTemporaryObjects*>(GetTopLevelObject(kTemporaryObjectsID));
}

GReplayWindow* GApplicationBrain::GetReplayWindow() const
{
    // The brain has no member for this window and does not delete it. The pointer is good only
    // while object 9 exists, so look it up again after anything that may close the window.
    return dynamic_cast<GReplayWindow*>(GetTopLevelObject(kReplayWindowID));
}

std::vector<int> GApplicationBrain::GetShownDataSetIDs() const
{
    GDataWorld* world = GetDataWorld();
    return world ? world->GetShownDataSetIDs() : std::vector<int>();
}

GDataBrowser* GApplicationBrain::GetDataBrowser() const
{
    GMainWindow* model = GetMainWindow();
    return model ? model->GetDataBrowser() : nullptr;
}

GVideoSyncWindow* GApplicationBrain::GetVideoSyncWindow() const
{
    GMainWindow* model = GetMainWindow();
    return model ? model->GetVideoSyncWindow() : nullptr;
}

ZIVAInterface* GApplicationBrain::GetDUDInterface(ZIVASource* source) const
{
    GMainWindow* model = GetMainWindow();
    return model && source ? model->GetDUDInterface(source->GetID()) : nullptr;
}

GPage* GApplicationBrain::GetCurrentPage() const
{
    GDocument* document = GetDocument();
    return document ? document->GetCurrentPage() : nullptr;
}

// The data model's queries ask it whatever the document holds: without a
// current page there is no selection.
GStdObject* GApplicationBrain::GetFirstSelectedObject() const
{
    GPage* page = GetCurrentPage();
    return page ? page->GetFirstSelectedObject() : nullptr;
}

int GApplicationBrain::GetFirstSelectedObjectID() const
{
    GStdObject* object = GetFirstSelectedObject();
    return object ? object->GetID() : 0;
}

bool GApplicationBrain::IsPrintingCurrentPage() const
{
    GPage* page = GetCurrentPage();
    // Printing is inferred from the drawing context: a page whose backgrounds are switched off
    // counts as being printed. Switching them off for ordinary screen drawing would therefore
    // change this answer too.
    return page && !page->GetDrawingContext().mDrawBackgrounds;
}

bool GApplicationBrain::IsUtilityWindowVisible(int id) const
{
    auto* window = dynamic_cast<GUtilityWindow*>(GetObjectPtrFromID(id));
    return window && window->OSIsVisible();
}

GIntRect GApplicationBrain::GetUtilityWindowRect(int id) const
{
    auto* window = dynamic_cast<GUtilityWindow*>(GetObjectPtrFromID(id));
    return window ? window->GetBounds() : GIntRect();
}

void GApplicationBrain::SetUtilityWindowRect(int id, const GIntRect& rect)
{
    auto* window = dynamic_cast<GUtilityWindow*>(GetObjectPtrFromID(id));
    // The empty rectangle that GetUtilityWindowRect gives for a missing window can be handed back
    // here without harm, since its left and right are equal and it is ignored.
    if (window && rect.left != rect.right)
        window->SetBounds(rect);
}

void GApplicationBrain::ShowUtilityWindow(int id, bool show)
{
    GMessenger::SendMessageToObject(id, show ? Msg::kShowWindow : Msg::kHideWindow, nullptr);
}

// --- Emergency reserve ---

void GApplicationBrain::AllocateEmergencyReserve()
{
    // The old block is freed before the new one is requested, so the two are not held together. If
    // the allocation throws, the pointer is null and HasEmergencyReserve tells the truth.
    mEmergencyReserve.reset();
    mEmergencyReserve.reset(new char[kEmergencyReserveSize]);
}

void GApplicationBrain::ReleaseEmergencyReserve()
{
    mEmergencyReserve.reset();
}

// --- Reading a document and the debug trace ---

bool GApplicationBrain::ProcessTag(GFileIO& reader, int tag)
{
    // Lowers the broadcast count for the length of this call and raises it again on every way out,
    // exceptions included. From the running value of 1 it drops to 0, which holds broadcasts back
    // while objects are half read.
    struct Suspended
    {
        int& count;
        explicit Suspended(int& c) : count(c) { --count; }
        ~Suspended() { ++count; }
    } suspended(mBroadcastCount);

    if (tag == GFileIO::kTagDocument)
    {
        GDocument* document = GetDocument();
        if (!GUtils::Assert(document != nullptr, __FILE__, "GApplicationBrain::ProcessTag", __LINE__))
            return false;
        document->ReadFromFile(reader);
        return true;
    }
    // The brain is object 2 whatever a file says.
    if (tag == GFileIO::kTagID)
        return false;
    return GStdObject::ProcessTag(reader, tag);
}

void GApplicationBrain::DebugTrace()
{
    GUtils::Trace(std::wstring(38, L'=') + L"\r", nullptr, nullptr, -1);
    GStdObject::DebugTrace();
    GUtils::Trace(L"", nullptr, nullptr, -1);
    RouteToTopLevelObjects(Msg::kDebugTrace, nullptr);
    GUtils::Trace(GTextUtils::GetStringByKey(L"ZUZI_BLANK") + L"\n", nullptr, nullptr, -1);
}

// --- Undo ---

SUndoRecord GApplicationBrain::MakeUndoRecord(const std::wstring& label, bool includeDataWorld, bool endEdits)
{
    // RecordComboUndo and StepBack have both checked the document before calling, so it is used
    // here without a test. A new caller must do the same.
    GDocument* document = GetDocument();
    SUndoRecord record;
    record.label = label;
    record.includesDataWorld = includeDataWorld;
    record.pageIndex = document->GetCurrentPageIndex();
    // The flag is stored as it stands now, before the change, and StepBack puts it back. Undoing
    // the first change after a save thus makes the document unmodified again.
    record.modified = document->IsModified();
    if (GPage* page = document->GetPageCount() > 0 ? document->GetCurrentPage() : nullptr)
        record.pageRect = page->GetXBounds();
    // Numbers keep every digit a save keeps, whatever the user's locale.
    std::wostringstream stream;
    stream.imbue(GFileNumberFacet::GetFileLocale());
    stream.precision(GFileNumberFacet::GetFileIOPrecision());
    // The nesting depth is shared by all file writing. The snapshot starts from 0 so that its text
    // does not depend on a write in progress, and the old depth is put back for that write
    // afterwards.
    const int depth = GFileIO::sNestingDepth;
    GFileIO::sNestingDepth = 0;
    // The snapshot comes in two parts, the text in the stream and the column cells in
    // record.cells. RestoreUndo needs both from the same record.
    document->CreateUndo(stream, record.cells, includeDataWorld, endEdits);
    GFileIO::sNestingDepth = depth;
    record.text = stream.str();
    return record;
}

void GApplicationBrain::RecordComboUndo(const std::wstring& label, bool includeDataWorld, bool endEdits)
{
    GDocument* document = GetDocument();
    if (!GUtils::Assert(document != nullptr, __FILE__, "GApplicationBrain::RecordComboUndo", __LINE__))
        return;
    if (GUtils::IsLogging())
        GUtils::WriteToLog(label, __FILE__, "GApplicationBrain::RecordComboUndo", __LINE__);
    // What a restore does to the document is part of the step being undone.
    if (document->IsRestoringUndo())
        return;
    if (UndoLevels() > 0)
    {
        // The push comes first and the trim after it. With a limit of 3 and three records held,
        // the stack grows to 4 and the oldest one is dropped.
        mUndoStack.push_back(MakeUndoRecord(label, includeDataWorld, endEdits));
        TrimUndo();
    }
    // The redo steps lead on from a state that the coming change replaces, so they can no longer
    // be applied.
    ClearRedo();
    // This must follow MakeUndoRecord. Set earlier, the flag would go into the record as modified,
    // and undoing could not bring back an unmodified document.
    document->SetModified(true);
    GMessenger::SendMessage(Msg::kUndoRecorded, nullptr);
}

void GApplicationBrain::DoAppUndo()
{
    // Nothing is trimmed on this side: an undo takes one record from the undo stack and adds one
    // to the redo stack, so the total stays the same.
    StepBack(mUndoStack, mRedoStack, false);
}

void GApplicationBrain::DoAppRedo()
{
    StepBack(mRedoStack, mUndoStack, true);
}

void GApplicationBrain::StepBack(std::deque<SUndoRecord>& from, std::deque<SUndoRecord>& to, bool trimTo)
{
    GDocument* document = GetDocument();
    if (!GUtils::Assert(document != nullptr, __FILE__, "GApplicationBrain::DoAppUndo", __LINE__) ||
        from.empty())
        return;
    GReplayWindow* replay = GetReplayWindow();
    // Restoring may move the replay window, so its rectangle is remembered here and put back at
    // the end.
    const GIntRect replayRect = replay ? replay->GetBounds() : GIntRect();

    // The record leaves its stack before anything else can empty the stacks.
    SUndoRecord record = std::move(from.back());
    from.pop_back();
    // The present state is captured before RestoreUndo overwrites it. It takes the label and the
    // data-world choice of the step being restored: undoing "Delete" leaves a redo record also
    // called "Delete", which the Redo menu then names.
    to.push_back(MakeUndoRecord(record.label, record.includesDataWorld, false));
    if (trimTo)
        TrimUndo();

    std::wistringstream stream(record.text);
    // Moving out the cells leaves the record's other fields intact, so the modified flag, page
    // index and page rectangle can still be read below.
    document->RestoreUndo(&stream, std::move(record.cells), record.includesDataWorld, true);
    // Set after the restore, so that whatever the restore did to the flag is overwritten by the
    // recorded value.
    document->SetModified(record.modified);
    // Showing the page ends in-place edits; those the snapshot brought back
    // (a table's cell) open again.
    std::vector<int> editing;
    // A negative index would turn into a huge unsigned number, so it is raised to 0 first. The IDs
    // are collected before the page is shown, because showing it closes the edits they stand for.
    if (GPage* page = document->GetPagePtr(static_cast<unsigned>(std::max(record.pageIndex, 0))))
        editing = page->GetEditingObjectIDs();
    document->SetCurrentPageIndex(record.pageIndex, true);
    // IDs are kept instead of pointers, so an object that went away while the page was being shown
    // is skipped.
    for (int id : editing)
        if (auto* object = dynamic_cast<GUIObject*>(GetObjectPtrFromID(id)))
            object->ActivateLocalEditInArea(std::wstring());
    // The main window may have another size than when the snapshot was taken. The recorded page
    // rectangle tells the document which size the object positions belong to.
    document->FitObjectsIntoPossibleResizedWindow(record.pageRect);
    if (GPage* page = document->GetPageCount() > 0 ? document->GetCurrentPage() : nullptr)
        page->MarkAllObjectsStale();

    // These are posted, not sent, so they wait until the restored state is complete. Object 2 is
    // the brain itself and object 9 the replay window.
    GMessenger::PostMessageToObject(2, Msg::kRedraw, __func__, __FILE__, __LINE__);
    GMessenger::PostMessageToObject(2, Msg::kSensorsChanged, __func__, __FILE__, __LINE__);
    GMessenger::PostMessageToObject(8, Msg::kDataSetsChanged, __func__, __FILE__, __LINE__);
    GMessenger::PostMessageToObject(9, Msg::kDataSetListChanged, __func__, __FILE__, __LINE__);
    GMessenger::PostMessageToObject(2, Msg::kUpdateMainWindow, __func__, __FILE__, __LINE__);
    // The restore may have deleted the window, so the old pointer is first compared with a fresh
    // lookup and is used only if they match.
    if (replay && GetReplayWindow() == replay)
        replay->SetBounds(replayRect);
}

std::size_t GApplicationBrain::UndoLevels() const
{
    // Without preferences the maximum applies. The limit is read anew on each call, so a lowered
    // setting takes effect at the next TrimUndo.
    return mPreferences ? std::min<std::size_t>(mPreferences->mUndoLevels, GPreferences::kMaxUndoLevels)
                        : GPreferences::kMaxUndoLevels;
}

void GApplicationBrain::ClearUndoAndRedo()
{
    mUndoStack.clear();
    mRedoStack.clear();
}

void GApplicationBrain::ClearRedo()
{
    mRedoStack.clear();
}

void GApplicationBrain::MarkUndoRecordsModified()
{
    // After a save the file holds the present state, so every recorded state differs from it. A
    // record still marked unmodified would, once restored, let the document be closed without a
    // question although the file says something else.
    for (SUndoRecord& record : mUndoStack)
        record.modified = true;
    for (SUndoRecord& record : mRedoStack)
        record.modified = true;
}

void GApplicationBrain::DropLastUndoRecord()
{
    if (!mUndoStack.empty())
        mUndoStack.pop_back();
}

void GApplicationBrain::TrimUndo()
{
    // The newest record is at the back, so trimming takes from the front. A limit of 0 empties the
    // stack.
    while (mUndoStack.size() > UndoLevels())
        mUndoStack.pop_front();
}

namespace
{
std::wstring MenuTextNaming(const wchar_t* key, const std::deque<SUndoRecord>& stack)
{
    const std::wstring label = stack.empty() ? GTextUtils::GetStringByKey(L"ZUZI_BLANK") : stack.back().label;
    // The menu text holds a placeholder, itself a text resource, which is replaced by the label.
    // Both must agree in every language, or the label does not appear.
    return GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(key),
                                  GTextUtils::GetStringByKey(L"ZUZI_UNDO_REDO_SUB"), label);
}
} // namespace

std::wstring GApplicationBrain::GetUndoMenuText() const
{
    return MenuTextNaming(L"ZUZI_UNDO", mUndoStack);
}

std::wstring GApplicationBrain::GetRedoMenuText() const
{
    return MenuTextNaming(L"ZUZI_REDO", mRedoStack);
}

// --- Quit ---

void GApplicationBrain::DoQuit()
{
    // Every object finishes an in-place edit while everything still exists.
    Message(Msg::kEndLocalEdits, nullptr);

    ZIVABrain* controller = GetDUDBrainPtr();
    if (controller)
    {
        controller->StopDUDActivity(0);
        // The controller's settings have to be in the preferences before WritePreferences runs
        // below.
        controller->SetAppPrefs();
        // The interfaces the next start connects again are the ones connected
        // now: once disconnected below, none would be left to name.
        if (mPreferences)
            mPreferences->mLastGoodAutoOpenPortNames = controller->GetConnectedInterfacesText();
        // The IDs are copied first and each source is looked up when its turn comes, so a
        // disconnection that changes the set of sources does not disturb the loop.
        std::vector<int> ids;
        controller->GetDUDSourceIDs(ids, 0);
        for (int id : ids)
        {
            auto* source = dynamic_cast<ZIVASource*>(GetObjectPtrFromID(id));
            if (GUtils::Assert(source != nullptr, __FILE__, "GApplicationBrain::DoQuit", __LINE__))
                source->Disconnect();
        }
    }

    // A placement the platform cannot tell leaves the stored one.
    GIntRect placement;
    bool maximised = true;
    if (mPreferences && OSGetMainWindowPlacement(&placement, &maximised))
    {
        mPreferences->mMainWindowPosition = placement;
        mPreferences->mMainWindowState = maximised ? 2 : 1;
    }
    // The argument is true when there is no controller, in which case the acquisition settings
    // were not refreshed above.
    if (GUtils::Assert(mPreferences != nullptr, __FILE__, "GApplicationBrain::DoQuit", __LINE__))
        mPreferences->WritePreferences(controller == nullptr);

    // Comes last, because the handler of this message deletes the brain and the preferences must
    // be written by then.
    OSPostQuitToMainWindow();
}

// --- Sleep ---

namespace
{
// Test runs of the program may keep the computer free to sleep.
bool IsSleepPreventionOverridden()
{
    const double value = GTextUtils::GetNumberByKey(L"ZUZI_QA_TEST_OVERRIDE_PREVENT_SLEEP", 0);
    // NaN compares unequal to 0 and would count as set, so values that are not finite are ruled
    // out first. Truncation makes 0.5 count as 0 and 1.5 as 1.
    return std::isfinite(value) && std::trunc(value) != 0;
}
} // namespace

void GApplicationBrain::PreventSleep()
{
    if (IsSleepPreventionOverridden())
        return;
    // The system is told at the step from 0 to 1 only. Two nested pairs of calls give one
    // OSPreventSleep at the first and one OSAllowSleep at the last.
    if (mPreventSleepCount == 0)
        OSPreventSleep();
    ++mPreventSleepCount;
}

void GApplicationBrain::AllowSleep()
{
    if (IsSleepPreventionOverridden())
        return;
    // The count stops at 0, so an extra call cannot cancel a later PreventSleep.
    if (mPreventSleepCount > 0)
        --mPreventSleepCount;
    if (mPreventSleepCount == 0)
        OSAllowSleep();
}

void GApplicationBrain::HandleSleepDemand()
{
    // Set before the controller is called and cleared by HandleWakeup after the controller has
    // returned, so IsSystemSleeping is true throughout both calls.
    mSystemSleeping = true;
    if (ZIVABrain* controller = GetDUDBrainPtr())
        controller->HandleSleepDemand();
    if (GUtils::IsLogging())
        GUtils::WriteToLog(L"Sleep", __FILE__, "GApplicationBrain::HandleSleepDemand", __LINE__);
}

void GApplicationBrain::HandleWakeup()
{
    if (GUtils::IsLogging())
        GUtils::WriteToLog(L"Wakeup", __FILE__, "GApplicationBrain::HandleWakeup", __LINE__);
    if (ZIVABrain* controller = GetDUDBrainPtr())
        controller->HandleWakeup();
    // Cleared last, so device work that checks the flag stays out until the controller has
    // finished its wake-up handling.
    mSystemSleeping = false;
}

// --- Diagnostic log ---

void GApplicationBrain::ToggleLogFile()
{
    if (GUtils::IsLogging())
    {
        // The log is closed before the message box opens, so the file is already free when the
        // user reads the text.
        GUtils::CloseLogFile();
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_CLOSING_LOGFILE"));
        return;
    }
    // A log that cannot be opened has been reported where it failed.
    const std::wstring path = GUtils::OpenLogFile();
    if (path.empty())
        return;
    GUtils::MessageBoxW(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_OPENING_LOGFILE"),
                                               GTextUtils::GetStringByKey(L"ZUZI_OPENING_LOGFILE_SUB"),
                                               path));
}

bool GApplicationBrain::AreMoviesSupported() const
{
    return !GUtils::OSIsWindows9x() && GUtils::OSIsQuickTimeAvailable();
}
