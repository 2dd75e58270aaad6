// The application brain's start-up and end: the order in which it makes and
// deletes its top-level objects, what it reads and sets while it starts (the
// sensor set-up mode, the device library's trace threshold, the main
// window's placement and caption, the current directory), the accessors,
// reading a document as the brain's own object, its trace, running out of
// memory, and what its end leaves in the temporary folder.
#include "BrainDoubles.h"
#include "BrainFixture.h"

#include "AssertionTesting.h"
#include "CWinTarn.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "PlatformDeviceLibraries.h"
#include "TestBrains.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Strings = std::vector<std::string>;

// The device libraries as the brain uses them.
class RecordingRKIO : public PlatformRKIO
{
public:
    // Installed for as long as it lives; the destructor puts null in its place. A test makes it
    // before the brain and deletes the brain before it goes, or the opening or closing call would
    // miss the log.
    RecordingRKIO() { Install(this); }
    ~RecordingRKIO() override { Install(nullptr); }
    std::uint32_t Open() override
    {
        calls.push_back("open");
        // 0x5150 is 20816 in decimal, which is how std::to_string writes the handle into the
        // "level" and "close" entries.
        return 0x5150;
    }
    void Close(std::uint32_t handle) override { calls.push_back("close " + std::to_string(handle)); }
    void SetTraceLevel(std::uint32_t handle, int level) override
    {
        calls.push_back("level " + std::to_string(handle) + " " + std::to_string(level));
    }
    Strings calls;
};

class RecordingHGPS : public PlatformHGPS
{
public:
    RecordingHGPS() { Install(this); }
    ~RecordingHGPS() override { Install(nullptr); }
    void Open() override { calls.push_back("open"); }
    void Close() override { calls.push_back("close"); }
    Strings calls;
};

// Traces written while it lives.
class TraceCapture
{
public:
    // One stream is set at a time: a second capture takes the traces over from the first, and when
    // it ends the stream is null, not the first one again.
    TraceCapture() { GUtils::SetDebugDumpStream(&mText); }
    ~TraceCapture() { GUtils::SetDebugDumpStream(nullptr); }
    std::wstring Text() const { return mText.str(); }

private:
    std::wostringstream mText;
};

// Another instance of the program, as far as the single-instance lock goes:
// a shared lock of its own on the application's temporary folder.
class OtherInstance
{
public:
    // An flock belongs to the open file description, so this separate open counts as another
    // holder even though it is made in the same process. Shared locks exist side by side; an
    // exclusive lock cannot be had while this one is held.
    explicit OtherInstance(const std::wstring& folder)
        : mFd(::open(GTextUtils::ConvertWideToNarrow(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        EXPECT_NE(-1, mFd);
        EXPECT_EQ(0, ::flock(mFd, LOCK_SH));
    }
    // Closing the only descriptor also releases the lock.
    ~OtherInstance() { ::close(mFd); }
    // A copy would close the same descriptor twice.
    OtherInstance(const OtherInstance&) = delete;
    OtherInstance& operator=(const OtherInstance&) = delete;

private:
    int mFd;
};

class BrainLifecycle : public BrainFixture
{
protected:
    // The doubles write into the log until they are deleted.
    ~BrainLifecycle() override { DeleteBrain(); }

    // The log is declared before the factory, which keeps a reference to it. Both are destroyed
    // before the base fixture's destructor runs, so a deletion of the brain left to the base would
    // come too late for the doubles.
    SBrainLog mLog;
    RecordingFactory mFactory{mLog};
};
} // namespace

// Two orders are pinned here besides that of deletion: the document is made fifth, yet message 187
// reaches it second, before the main-window model. The order of making therefore says nothing
// about the order of routing.
TEST_F(BrainLifecycle, MakesAndDeletesTheTopLevelObjectsInTheirOrders)
{
    GApplicationBrain& brain = MakeBrain(mFactory);
    EXPECT_EQ((Strings{"create DataWorld", "create MainWindow", "create SourceServer",
                       "create TemporaryObjects", "create Document", "create Controller"}),
              mLog.lifecycle);
    // The main-window model refreshes once the controller exists.
    EXPECT_EQ(
        (Strings{"DataWorld", "Document", "MainWindow", "SourceServer", "TemporaryObjects", "Controller"}),
        mLog.Receivers(187));

    EXPECT_EQ(&brain, GetAppBrain());
    EXPECT_EQ(2, brain.GetID());
    EXPECT_EQ(1, brain.GetBroadcastCount()) << "broadcasts resume at the end of the start-up";
    EXPECT_EQ(mFactory.mDataWorld, brain.GetDataWorld());
    EXPECT_EQ(mFactory.mDataWorld, GApplicationBrain::GetRequiredAccessToDataWorld());
    EXPECT_EQ(mFactory.mMainWindow, brain.GetMainWindow());
    EXPECT_EQ(mFactory.mSourceServer, brain.GetSourceServer());
    EXPECT_EQ(mFactory.mTemporaryObjects, brain.GetTemporaryObjects());
    EXPECT_EQ(mFactory.mDocument, brain.GetDocument());
    EXPECT_EQ(mFactory.mController, GetDUDBrain(true));
    EXPECT_EQ(4, mFactory.mController->GetID());
    EXPECT_EQ(brain.GetPreferences(), GetAppPrefs());
    EXPECT_TRUE(brain.HasEmergencyReserve());
    EXPECT_EQ(GApplicationBrain::kEmergencyReserveSize, 10240u);
    EXPECT_EQ(60000, brain.GetAutoSaveTimer().GetInterval());
    EXPECT_EQ(GQZTTimer::kStopped, brain.GetAutoSaveTimer().GetState()) << "set up, not started";
    EXPECT_FALSE(brain.GetDocument()->IsModified());
    EXPECT_EQ(nullptr, brain.GetCurrentPage()) << "the document has no page yet";
    EXPECT_EQ(nullptr, GetCurrentPage(false));

    // Drops the "create" entries, so that the comparison below holds the deletions alone.
    mLog.lifecycle.clear();
    // The suffixes are worked out in each double's destructor, which runs before that of the real
    // class. The bare "delete Controller" thus means that GetDUDBrain already gave null before the
    // controller itself began to go.
    DeleteBrain();
    // Only the main-window model, deleted first, still finds the brain and
    // the controller.
    EXPECT_EQ((Strings{"delete MainWindow (brain) (controller)", "delete Controller", "delete DataWorld",
                       "delete Document", "delete SourceServer", "delete TemporaryObjects"}),
              mLog.lifecycle);
    EXPECT_EQ(nullptr, GetAppBrain());
    EXPECT_EQ(nullptr, GetDUDBrain(false));
    // The brain has also left the ID table, where a remaining entry would point at a deleted
    // object.
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(2));
}

// Only a setting with the numeric value one selects mode 1: "1.0" counts as "1" does, while "2"
// and "yes" give mode 0. Mode 1 also turns automatic new files off.
TEST_F(BrainLifecycle, ManualSensorSetUpComesFromTheSettingAndOverridesTheStoredPreference)
{
    struct Case
    {
        const char* setting;
        int mode;
        bool automaticNewFiles;
    } cases[] = {{"1", 1, false}, {"2", 0, true}, {"0", 0, true}, {"1.0", 1, false}, {"yes", 0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.setting);
        SetSetting("ZUZI_MANUAL_SENSOR_CONFIG", c.setting);
        // The preference is stored as on in each case, so a false after the start can only come
        // from the setting. Both values are written before MakeBrain, because the brain reads them
        // while it starts.
        StorePreference(L"AutomaticNewFileEnabled", L"1");
        GApplicationBrain& brain = MakeBrain(TopLevelObjects(TopLevelObjects::kNone));
        EXPECT_EQ(c.mode, brain.GetSensorSetupMode());
        EXPECT_EQ(c.automaticNewFiles, brain.GetPreferences()->mAutomaticNewFileEnabled);
        DeleteBrain();
    }
}

TEST_F(BrainLifecycle, TheDeviceLibrariesOpenWithTheTraceThresholdOfTheSetting)
{
    struct Case
    {
        const char* setting;
        // The calls expected by the end of the start-up; the closing call is checked separately
        // after the deletion.
        Strings calls;
    } cases[] = {
        {"lowest", {"open", "level 20816 1"}},
        {"low", {"open", "level 20816 10"}},
        {"medium", {"open", "level 20816 50"}},
        {"high", {"open", "level 20816 100"}},
        {"Low", {"open"}}, // whole and case-sensitive
        {"low ", {"open"}},
        {"", {"open"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.setting);
        // Both doubles live inside the pass and are made before the brain, so each case starts
        // with empty call lists and still sees its own closing calls.
        RecordingRKIO rkio;
        RecordingHGPS hgps;
        SetSetting("ZUZI_RKIO_TRACE_SEVERITY", c.setting);
        // The clock is set before the brain is made, since the start time is taken during the
        // start-up.
        mClock.Set(777);
        MakeBrain(TopLevelObjects(TopLevelObjects::kNone));
        EXPECT_EQ(c.calls, rkio.calls);
        // The handle is kept whether or not a threshold was set: a setting such as "Low" leaves
        // out the level call, not the opening.
        EXPECT_EQ(0x5150u, GApplicationBrain::GetRKIOHandle());
        EXPECT_EQ(777u, GApplicationBrain::GetStartTime());
        EXPECT_EQ(Strings{"open"}, hgps.calls);
        DeleteBrain();
        EXPECT_EQ("close 20816", rkio.calls.back());
        EXPECT_EQ((Strings{"open", "close"}), hgps.calls);
    }
}

TEST_F(BrainLifecycle, TheMainWindowTakesItsStoredPlacementAndTheCaptionShowsTheProgram)
{
    struct Case
    {
        // Left, top, right and bottom: "10 20 410 320" becomes GIntRect(10, 20, 410, 320). In the
        // last case left and right are both 10, so the rectangle has no width and the window is
        // maximised in spite of state 1.
        const wchar_t* position;
        const wchar_t* state;
        int show;
    } cases[] = {
        {L"10 20 410 320", L"1", CWinMainFrame::kShowNormal},
        {L"10 20 410 320", L"2", CWinMainFrame::kShowMaximized},
        {L"", L"1", CWinMainFrame::kShowMaximized}, // no stored rectangle: maximised
        {L"10 20 10 320", L"1", CWinMainFrame::kShowMaximized},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.position) + " state " +
                     GTextUtils::ConvertWideToNarrow(c.state));
        // Position and state go into the preferences before the brain exists, because it places
        // the window while it starts.
        StorePreference(L"MainWindowPosition", c.position);
        StorePreference(L"MainWindowState", c.state);
        GApplicationBrain& brain = MakeBrain();
        GIntRect normal;
        int show = 0;
        mFrame->GetWindowPlacement(&normal, &show);
        EXPECT_EQ(c.show, show);
        // The application's own show command has to agree with the frame's, so that showing the
        // window later does not undo the placement.
        EXPECT_EQ(c.show, CWinTarn::GetApp()->GetInitialShowCommand());
        if (c.show == CWinMainFrame::kShowNormal)
        {
            EXPECT_EQ(GIntRect(10, 20, 410, 320), normal);
        }

        GIntRect read;
        bool maximised = false;
        // Reads the placement back through the brain; only the maximised flag is compared, as the
        // rectangle was already checked on the frame.
        ASSERT_TRUE(brain.OSGetMainWindowPlacement(&read, &maximised));
        EXPECT_EQ(c.show == CWinMainFrame::kShowMaximized, maximised);

        EXPECT_EQ(L"Dunmar Rozo - Untitled", mFrame->GetWindowText());
        // The asterisk is expected at once: no events are processed between the change and the
        // next check.
        brain.GetDocument()->SetModified(true);
        EXPECT_EQ(L"Dunmar Rozo - Untitled*", mFrame->GetWindowText());
        EXPECT_TRUE(brain.IsMainViewActive());
        DeleteBrain();
    }
}

TEST_F(BrainLifecycle, TheDefaultFolderBecomesTheCurrentDirectory)
{
    TestFolder experiments;
    // A stored folder counts once the program of that version has run.
    StorePreference(L"VERSION", GPreferences::OSGetProductVersion());
    StorePreference(L"DefaultFolderRef", experiments.Wide(""));
    MakeBrain(TopLevelObjects(TopLevelObjects::kNone));
    // Compares the directories themselves and not their spelling, so a temporary path that leads
    // through a symbolic link still matches. With the error code, a failure gives false instead of
    // an exception.
    std::error_code ignored;
    EXPECT_TRUE(std::filesystem::equivalent(experiments.Path(), std::filesystem::current_path(), ignored));
}

TEST_F(BrainLifecycle, ADocumentIsReadOnlyFromItsOwnElement)
{
    GApplicationBrain& brain = MakeBrain(mFactory);
    RecordingDocument& document = *mFactory.mDocument;

    // The second ID tag carries 7, the main-window model's ID. A brain that took IDs from the file
    // would take 77 or 7 and lose its entry under 2; the checks below cover the brain's number and
    // both table entries.
    std::wistringstream other(L"<DataWorld>\n<ID>77</ID>\n</DataWorld>\n<ID>7</ID>\n<Visible>1</Visible>\n");
    GFileIO otherReader(other, 0, L"other");
    brain.ReadFromFile(otherReader);
    EXPECT_EQ(0, document.mReads) << "a file whose outer element is not Document";
    EXPECT_EQ(2, brain.GetID()) << "an ID tag in the file does not renumber the brain";
    EXPECT_EQ(&brain, GStdObject::GetObjectPtrFromID(2));
    EXPECT_EQ(mFactory.mMainWindow, GStdObject::GetObjectPtrFromID(7));

    std::wistringstream native(L"<Document>\n<Visible>1</Visible>\n</Document>\n");
    GFileIO reader(native, 0, L"native");
    brain.ReadFromFile(reader);
    EXPECT_EQ(1, document.mReads);
    // The double noted the count during the read: 0 means paused, while -1 would mean that there
    // was no brain to ask. The next line shows the count back at 1.
    EXPECT_EQ(0, document.mBrainBroadcastCountWhileRead) << "the brain's broadcasts wait while it reads";
    EXPECT_EQ(1, brain.GetBroadcastCount());
    EXPECT_FALSE(reader.HasReadError());
}

TEST_F(BrainLifecycle, TheTraceFramesEveryTopLevelObjectsOwn)
{
    GApplicationBrain& brain = MakeBrain(mFactory);
    mLog.messages.clear();
    TraceCapture trace;
    // With null data message 57 writes the full trace; with a string, as further down, it writes
    // that line.
    EXPECT_EQ(0, brain.Message(57, nullptr));
    const std::wstring text = trace.Text();
    // Position 0 means that the text starts with the frame line of 38 equals signs. If the line
    // were absent, find would give npos and the check would print the whole trace.
    EXPECT_EQ(0u, text.find(std::wstring(38, L'=') + L"\r")) << GTextUtils::ConvertWideToNarrow(text);
    EXPECT_NE(std::wstring::npos, text.find(L" ID: 2 ")) << "the brain's own trace";
    EXPECT_EQ(L'\n', text.back());
    EXPECT_EQ(
        (Strings{"DataWorld", "Document", "MainWindow", "SourceServer", "TemporaryObjects", "Controller"}),
        mLog.Receivers(57));

    // Takes the stream over from the first capture, whose text was copied before.
    TraceCapture given;
    std::wstring line = L"a line of its own";
    EXPECT_EQ(0, brain.Message(57, &line));
    EXPECT_NE(std::wstring::npos, given.Text().find(line));
}

TEST_F(BrainLifecycle, RunningOutOfMemoryWhileMakingTheObjectsEndsWithTheFatalErrorCode)
{
    // In this style the child process runs the test again from its start up to the death
    // statement. GoogleTest restores the flag after the test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The log of the child process is lost with it. Its standard error is what the parent can
    // match, so the deletions have to be written there too.
    mLog.echoDeletions = true;
    RecordingFactory atServer(mLog, "SourceServer");
    // The factory throws before it makes the server, so two objects exist by then. The pattern
    // wants them deleted in the order of their making, the data world first, whereas a normal end
    // deletes the main-window model first.
    EXPECT_EXIT(MakeBrain(atServer), ::testing::ExitedWithCode(GUtils::kFatalErrorExitCode),
                "delete DataWorld.*\n.*delete MainWindow");
    // A later failure leaves four objects to delete, again in the order of their making.
    RecordingFactory atDocument(mLog, "Document");
    EXPECT_EXIT(
        MakeBrain(atDocument), ::testing::ExitedWithCode(GUtils::kFatalErrorExitCode),
        "delete DataWorld.*\n.*delete MainWindow.*\n.*delete SourceServer.*\n.*delete TemporaryObjects");
}

TEST_F(BrainLifecycle, TheTemporaryFolderIsEmptiedOnlyWhenNoOtherInstanceRuns)
{
    const std::filesystem::path folder(TemporaryFolder());
    auto leaveFile = [&] { TestFolder::WriteBytes(folder / "recovery.tvrk", "x"); };

    // Another instance started after this one: its files stay, although this
    // instance saw none at its start.
    MakeBrain(TopLevelObjects(TopLevelObjects::kNone));
    leaveFile();
    {
        // The lock is taken only after the brain has started and is held across its deletion,
        // which is when it has to be noticed.
        OtherInstance other(TemporaryFolder());
        DeleteBrain();
        EXPECT_TRUE(std::filesystem::exists(folder / "recovery.tvrk"));
    }

    // The other instance has ended: everything goes, whatever this instance
    // saw when it started.
    GApplicationBrain& brain = MakeBrain(TopLevelObjects(TopLevelObjects::kNone));
    // The flag claims another instance although no lock is held. The file still goes, so it is the
    // state at the end that counts and not this flag.
    brain.SetAnotherInstanceRunning(true);
    leaveFile();
    DeleteBrain();
    EXPECT_FALSE(std::filesystem::exists(folder / "recovery.tvrk"));
    // Only the contents are removed; the folder itself stays.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(BrainLifecycle, ThePlatformQuitMessageDeletesTheBrainOnceItIsDelivered)
{
    CWinTarn* app = CWinTarn::GetApp();
    app->InitTheApplicationBrain();
    GApplicationBrain* brain = GetAppBrain();
    ASSERT_NE(nullptr, brain);
    // Shown first, so that the hidden window at the end is a result of the quit message.
    mFrame->show();
    brain->OSPostQuitToMainWindow();
    EXPECT_EQ(brain, GetAppBrain()) << "posted, not sent";
    // Delivers the posted message. From here on the local pointer dangles, so only the accessor is
    // asked.
    QCoreApplication::processEvents();
    EXPECT_EQ(nullptr, GetAppBrain());
    EXPECT_FALSE(mFrame->isVisible());
}

TEST_F(BrainLifecycle, TheApplicationStopsAReplayBeforeItDeletesTheBrain)
{
    CWinTarn* app = CWinTarn::GetApp();
    app->InitTheApplicationBrain();
    // A local without a parent, so it is not deleted along with the brain and can still be asked
    // afterwards.
    TestReplayWindow window(mLog, nullptr);
    bool brainAlive = false;
    window.mOnMessage = [&](int message, void*)
    {
        // Notes during message 178 itself whether the brain exists; after the call it would be too
        // late to tell.
        if (message == 178)
            brainAlive = GetAppBrain() != nullptr;
    };
    app->DeleteTheApplicationBrain();
    EXPECT_EQ(Strings{"ReplayWindow"}, mLog.Receivers(178));
    EXPECT_TRUE(brainAlive);
    EXPECT_EQ(nullptr, GetAppBrain());
    // A second call without a brain must be harmless and send nothing: the count of 178 stays at
    // 1.
    app->DeleteTheApplicationBrain();
    EXPECT_EQ(1u, mLog.Receivers(178).size()) << "no brain, nothing to stop";
}

TEST_F(BrainLifecycle, AccessorsOfTheCurrentPageAndTheUtilityWindows)
{
    GApplicationBrain& brain = MakeBrain(mFactory);
    EXPECT_EQ(nullptr, brain.GetFirstSelectedObject()) << "no page, no selection";
    EXPECT_EQ(0, brain.GetFirstSelectedObjectID());
    // With true a missing page is an assertion, where false gives null.
    EXPECT_ASSERTION(GetCurrentPage(true), "GetCurrentPage");

    auto* page = new RecordingPage(mLog, mFactory.mDocument, false);
    mFactory.mDocument->InsertObject(page, 0, false);
    EXPECT_EQ(page, brain.GetCurrentPage());
    EXPECT_EQ(page, GetCurrentPage(true));
    EXPECT_EQ(page->GetID(), brain.GetFirstSelectedObjectID()) << "nothing selected: the page itself";
    EXPECT_FALSE(brain.IsPrintingCurrentPage());
    // A page whose context draws no backgrounds is what the brain takes for one being printed.
    page->GetDrawingContext().mDrawBackgrounds = false;
    EXPECT_TRUE(brain.IsPrintingCurrentPage());

    auto* window = new TestUtilityWindow(mLog, 40, mFactory.mMainWindow);
    // The brain finds utility windows by object ID, not by the type number 40 given above.
    const int id = window->GetID();
    mFactory.mMainWindow->InsertObject(window, 0, false);
    window->mVisible = true;
    window->mBounds = GIntRect(1, 2, 3, 4);
    EXPECT_TRUE(brain.IsUtilityWindowVisible(id));
    EXPECT_EQ(GIntRect(1, 2, 3, 4), brain.GetUtilityWindowRect(id));
    brain.SetUtilityWindowRect(id, GIntRect(5, 6, 5, 9));
    EXPECT_EQ(GIntRect(1, 2, 3, 4), window->mBounds) << "left equal to right is ignored";
    brain.SetUtilityWindowRect(id, GIntRect(5, 6, 7, 9));
    EXPECT_EQ(GIntRect(5, 6, 7, 9), window->mBounds);
    // Objects that are not utility windows.
    EXPECT_FALSE(brain.IsUtilityWindowVisible(page->GetID()));
    // An object of another class gives an empty rectangle, not an error.
    EXPECT_EQ(GIntRect(), brain.GetUtilityWindowRect(page->GetID()));
    // The whole log is compared below, so it is emptied first: showing must send just 164 and
    // hiding just 165, both to the window.
    mLog.messages.clear();
    brain.ShowUtilityWindow(id, true);
    brain.ShowUtilityWindow(id, false);
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"UtilityWindow", 164}, {"UtilityWindow", 165}}),
              mLog.messages);
}
