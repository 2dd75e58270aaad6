// The application object: its stacks and counts, handing work to the main
// thread, the application-error dialog, the command line, the start-up of
// the brain with its document, the key routing and the single instance.
#include "BrainFixture.h"
#include "CTarnCommandLineInfo.h"
#include "CWinAppErrorDlg.h"
#include "CWinChildView.h"
#include "CWinInstanceServer.h"
#include "CWinMainFrame.h"
#include "CWinSmartRichEdit.h"
#include "CWinTarn.h"
#include "ChildProcess.h"
#include "GDeviceIDs.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GFileRef.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "GUtils.h"
#include "ModalDialogs.h"
#include "PlatformInstanceLock.h"
#include "PlatformPrinter.h"
#include "SGAppErrorDlgOptions.h"
#include "SimulatedUSBKit.h"
#include "TestFolder.h"
#include "ZIVABrain.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocalSocket>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The tests share this one process-wide object and it outlives each of them, so whatever a test
// pushes, sets or starts on it has to be undone before the next one runs. The pointer is not
// checked here; the first test asserts that it is set.
CWinTarn& App()
{
    return *CWinTarn::GetApp();
}

// Matches only a child that exits by itself with this code; one that dies by a signal does not
// count as the fatal error expected.
const auto kFatal = ::testing::ExitedWithCode(GUtils::kFatalErrorExitCode);

} // namespace

TEST(Application, StartsWithTheProgramFolderAndTheInterfaceLanguage)
{
    ASSERT_NE(CWinTarn::GetApp(), nullptr);
    EXPECT_TRUE(App().InitInstance());
    EXPECT_EQ(App().GetApplicationFolder(), GUtils::OSGetExecutableFolder());
    EXPECT_EQ(App().GetLanguageISO(), L"en-US");
    EXPECT_TRUE(CWinTarn::IsMainThread());
    EXPECT_TRUE(App().IsInitialised());
    // InitInstance left the flag set. It is put back by hand, since the application object lives
    // on into the following tests.
    App().SetInitialised(false);
}

TEST(Application, DialogIDStackIsAStack)
{
    EXPECT_EQ(App().GetTopDialogID(), 0);
    App().PushInDialogID(2930);
    // Zero is also the answer for an empty stack, so pushing it on top of 2930 shows that it takes
    // a place of its own: the top reads 0 while the count is 2, and one pop uncovers 2930.
    App().PushInDialogID(0);
    EXPECT_EQ(App().GetTopDialogID(), 0);
    EXPECT_EQ(App().GetDialogIDCount(), 2);
    App().PopInDialogID();
    EXPECT_EQ(App().GetTopDialogID(), 2930);
    App().PopInDialogID();
    EXPECT_EQ(App().GetDialogIDCount(), 0);
}

TEST(Application, PoppingAnEmptyDialogStackOrBoxCountIsFatal)
{
    // In this style the child starts the test binary afresh and runs just this test, instead of
    // going on from a fork of a process that may already have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The last argument is a pattern looked for in what the child writes to stderr, so the message
    // has to name the method. The pop happens in the child, and the stack of the test program
    // stays as it was.
    EXPECT_EXIT(App().PopInDialogID(), kFatal, "CWinTarn::PopInDialogID");
    EXPECT_EXIT(App().PopInAMessageBox(), kFatal, "CWinTarn::PopInAMessageBox");
}

TEST(Application, WorkIsHandedToTheMainThreadAndRunsThere)
{
    // A default-made id stands for no thread, so the comparisons below cannot pass by chance if
    // the work never ran.
    std::thread::id ranOn;
    std::thread::id served;
    std::thread::id worker;
    bool handed = false;
    // The main thread has to process events while the worker waits for the hand-over. With a plain
    // join, as in the test of dropped work below, the same call runs into its time limit.
    RunOnWorkerWithEvents(
        [&]
        {
            worker = std::this_thread::get_id();
            handed = CWinTarn::RunOnMainThread(
                [&]
                {
                    ranOn = std::this_thread::get_id();
                    // This has to be read inside the work: the id of the served thread is set just
                    // while the main thread runs it, and is back to no thread once it has ended,
                    // as checked below.
                    served = CWinTarn::GetThreadServedByMainThread();
                },
                1000);
        });
    EXPECT_TRUE(handed);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(served, worker);
    EXPECT_EQ(CWinTarn::GetThreadServedByMainThread(), std::thread::id());

    // On the main thread it runs at once.
    bool ran = false;
    // A limit of 0 ms leaves no time for a queued request to be taken, so success here means that
    // the call ran the work directly.
    EXPECT_TRUE(CWinTarn::RunOnMainThread([&] { ran = true; }, 0));
    EXPECT_TRUE(ran);
}

TEST(Application, AnExceptionOfHandedWorkReachesTheCaller)
{
    bool caught = false;
    RunOnWorkerWithEvents(
        [&]
        {
            // The throw happens on the main thread, but the catch stands in the worker, around the
            // call that handed the work over. The test passes only if the exception is carried
            // across to the waiting thread instead of ending in the event loop.
            try
            {
                CWinTarn::RunOnMainThread([] { throw std::runtime_error("from the main thread"); }, 1000);
            }
            catch (const std::runtime_error&)
            {
                caught = true;
            }
        });
    EXPECT_TRUE(caught);
}

TEST(Application, WorkTheMainThreadDoesNotTakeInTimeIsDropped)
{
    // The expected values differ from the starting ones where it matters: handed begins as true,
    // so false must come from the call. The counter is atomic because the work may be run by a
    // thread other than the one that made it.
    std::atomic<int> runs{0};
    bool handed = true;
    std::thread worker([&] { handed = CWinTarn::RunOnMainThread([&] { ++runs; }, 20); });
    worker.join(); // the main thread processes no events meanwhile
    EXPECT_FALSE(handed);
    // A request left in the queue after its 20 ms would run here and raise the count. That must
    // not happen, because the caller has returned by then and what its work refers to may be gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

TEST(AppErrorDialog, ShowsMessageAndDetailsAndClosesItselfWithoutUserInterface)
{
    SGAppErrorDlgOptions options;
    options.message = L"An internal error";
    options.info = L"Details: none";
    options.report = L"/nonexistent/report.txt";
    // With the interface off the call returns true without waiting for anybody, and the dialog ID
    // stack is balanced again afterwards.
    EXPECT_TRUE(GDialogs::DoAppErrorDlg(&options));
    EXPECT_EQ(App().GetDialogIDCount(), 0);

    ScopedUserInterface ui(true);
    std::wstring text;
    // Starts at -1 because 0 is what an empty stack answers; a callback that never ran can thus be
    // told from a dialog without an ID.
    int top = -1;
    bool hasReportButton = false;
    // The callback is set up before the dialog is raised, since DoAppErrorDlg returns only after
    // the dialog has closed. The callback does the closing itself, and notes what it needs while
    // the dialog and its ID still exist.
    WhenModalShows(
        [&](QWidget* dialog)
        {
            top = App().GetTopDialogID();
            // Child widgets are found by their object names, which are the control numbers as
            // text. The label 1388 holds message and info joined by a line break, and the button
            // 1423 is there as a report path was given.
            text = dialog->findChild<QLabel*>(QStringLiteral("1388"))->text().toStdWString();
            hasReportButton = dialog->findChild<QPushButton*>(QStringLiteral("1423")) != nullptr;
            PressKey(dialog, Qt::Key_Escape);
        });
    // Escape gives false, where the run without user interface above gave true.
    EXPECT_FALSE(GDialogs::DoAppErrorDlg(&options));
    EXPECT_EQ(text, L"An internal error\nDetails: none");
    EXPECT_EQ(top, 2899);
    EXPECT_TRUE(hasReportButton);
}

TEST(AppErrorDialog, RaisedOnAWorkerItIsShownOnTheMainThread)
{
    SGAppErrorDlgOptions options;
    options.message = L"An internal error";
    bool shown = false;
    bool onMain = false;
    ScopedUserInterface ui(true);
    WhenModalShows(
        [&](QWidget* dialog)
        {
            // Checks both the thread the widget belongs to and the thread this callback runs on;
            // the error itself was raised on the worker.
            onMain = dialog->thread() == QThread::currentThread() && CWinTarn::IsMainThread();
            qobject_cast<QDialog*>(dialog)->accept();
        });
    RunOnWorkerWithEvents([&] { shown = GDialogs::DoAppErrorDlg(&options); });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(onMain);
}

// --- Start-up ---

namespace
{
TEST(CommandLine, TheLanguageOptionIsTakenAndTheParameterStillReadAsUsual)
{
    // With a slash, Lang= is an option and nothing else. Without one, "Lang=de" sets the language
    // and is still taken as the file name, so the command becomes FileOpen. Of two files the first
    // counts: "a.tvrk", "b.tvrk" opens a.tvrk. The print flag works before or after the file, in
    // either case and with slash or dash, but without a file the command stays FileNew. A slash at
    // the start does not make "/srv/lab/a.tvrk" an option.
    const struct
    {
        std::vector<std::wstring> arguments;
        std::wstring language;
        std::wstring file;
        CTarnCommandLineInfo::ShellCommand command;
    } cases[] = {
        {{L"/Lang=DEU"}, L"DEU", L"", CTarnCommandLineInfo::FileNew},
        {{L"Lang=de"}, L"de", L"Lang=de", CTarnCommandLineInfo::FileOpen},
        {{L"/Lang=de", L"a.tvrk"}, L"de", L"a.tvrk", CTarnCommandLineInfo::FileOpen},
        {{L"a.tvrk", L"b.tvrk"}, L"", L"a.tvrk", CTarnCommandLineInfo::FileOpen},
        {{L"/p", L"a.tvrk"}, L"", L"a.tvrk", CTarnCommandLineInfo::FilePrint},
        {{L"a.tvrk", L"-P"}, L"", L"a.tvrk", CTarnCommandLineInfo::FilePrint},
        {{L"/log", L"-noUI"}, L"", L"", CTarnCommandLineInfo::FileNew},
        {{L"/srv/lab/a.tvrk", L"/p"}, L"", L"/srv/lab/a.tvrk", CTarnCommandLineInfo::FilePrint},
        // An empty argument names no document, and leaves the next its place.
        {{L""}, L"", L"", CTarnCommandLineInfo::FileNew},
        {{L"/p", L""}, L"", L"", CTarnCommandLineInfo::FileNew},
        {{L"", L"a.tvrk", L"/p"}, L"", L"a.tvrk", CTarnCommandLineInfo::FilePrint},
    };
    for (const auto& c : cases)
    {
        // The trace takes the first argument, so a case needs at least one, even if it is an empty
        // string.
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.arguments.front()));
        CTarnCommandLineInfo info;
        info.ParseCommandLine(c.arguments);
        EXPECT_EQ(c.language, info.mRequestedLanguage);
        EXPECT_EQ(c.file, info.mFileName);
        EXPECT_EQ(c.command, info.mShellCommand);
    }
}

TEST(CommandLine, OnlyOnePairOfEnclosingQuotesLeavesThePath)
{
    // A pair is removed only if the text begins and ends with a quote and these are two different
    // characters. The lone quote therefore stays, and so does a quote without its partner. Quotes
    // inside are part of the name: "/srv/"quoted".tvrk" in quotes loses just the outer two.
    const struct
    {
        std::wstring given;
        std::wstring path;
    } cases[] = {
        {L"\"/srv/lab/a b.tvrk\"", L"/srv/lab/a b.tvrk"},
        {L"/srv/lab/say \"hi\".tvrk", L"/srv/lab/say \"hi\".tvrk"},
        {L"\"/srv/\"quoted\".tvrk\"", L"/srv/\"quoted\".tvrk"},
        {L"\"", L"\""},
        {L"\"a", L"\"a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.path, CWinTarn::RemoveEnclosingQuotes(c.given));
}

// A brain whose document opens (or fails to open) as the test says, and
// which lists what it was asked to open.
class StartBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    int Message(int message, void* data) override
    {
        // Both open messages carry a GFileRef. They are noted and answered here without reaching
        // the base class, so the files named by the tests need not exist, and the answer is
        // whatever the test chose: 0 for opened, -1 for failed.
        if (message == 127 || message == 128)
        {
            const auto* ref = static_cast<const GFileRef*>(data);
            mOpens.push_back({message, ref->GetPath(), ref->IsReadOnly()});
            return sOpenResult;
        }
        // Counted but still passed on, so that the base class goes on to handle the message as
        // usual.
        if (message == 142)
            ++mNewExperiments;
        // The data is a pointer to the key's code. The message ends here, which keeps the page
        // from acting on the key.
        if (message == 595)
        {
            mKeys.push_back(*static_cast<int*>(data));
            return 0;
        }
        return GApplicationBrain::Message(message, data);
    }
    struct Open
    {
        int message;
        std::wstring path;
        bool readOnly;
    };
    std::vector<Open> mOpens;
    int mNewExperiments = 0;
    std::vector<int> mKeys;
    // These are static because the brain is made inside the maker, before a test can get hold of
    // it. They have to be set before Start, and they keep their values from one brain to the next.
    static inline int sOpenResult = 0;
    static inline bool sStartupFile = false;
    static inline std::wstring sStartupFilePath;
};

// The application object starts its own brain, as at the first paint.
class StartUp : public BrainFixture
{
protected:
    StartUp()
    {
        StartBrain::sOpenResult = 0;
        StartBrain::sStartupFile = false;
        // The maker runs when the application object starts its brain, not here, so it sees the
        // values the test has set by then. The preferences have to be filled in before it returns,
        // as the choice of the first document depends on them.
        App().SetBrainMaker(
            []
            {
                auto* brain = new StartBrain(GTopLevelObjectFactory());
                GPreferences* preferences = brain->GetPreferences();
                preferences->mStartupFile = StartBrain::sStartupFile;
                // Set to true so that a start-up file opened by preference can be told from the
                // same file named on the command line, which must open for writing.
                preferences->mStartupFileReadOnly = true;
                preferences->mStartupFileRef = GFileRef(StartBrain::sStartupFilePath, 0);
                return brain;
            });
    }
    ~StartUp() override
    {
        // The application object outlives the fixture, so brain, maker, parameters, active edit
        // and pending messages are taken back here. Otherwise the next test would start with a
        // print request or a document of this one.
        App().DeleteTheApplicationBrain();
        App().SetBrainMaker(nullptr);
        App().ApplyCommandLine({});
        App().ClearActiveRichEdit();
        GMessenger::ClearPendingMessages();
    }
    // The parameters have to be applied first, because starting the brain reads them. The cast
    // needs the maker of this fixture: tests that install a maker for a plain GApplicationBrain
    // call InitTheApplicationBrain themselves. The reference returned ends with
    // DeleteTheApplicationBrain.
    StartBrain& Start(const std::vector<std::wstring>& parameters)
    {
        App().ApplyCommandLine(parameters);
        App().InitTheApplicationBrain();
        return *dynamic_cast<StartBrain*>(GetAppBrain());
    }
};

TEST_F(StartUp, TheNamedDocumentOrTheStartupFileOpensElseANewExperiment)
{
    const std::wstring folder = TemporaryFolder();
    const std::wstring named = folder + L"named.tvrk";
    const std::wstring preferred = folder + L"start.tvrk";
    // Message 127 opens a named file, 128 the start-up file, and 0 stands for no open at all. A
    // named file that is also the start-up file goes as 128 only while that preference is on, and
    // then not read-only. Printing is posted only for a named document that opened: with result -1
    // the start falls back to one new experiment and posts nothing.
    const struct
    {
        const char* name;
        std::vector<std::wstring> parameters;
        bool startupFile;
        int result;
        int message;
        std::wstring path;
        bool readOnly;
        bool printPosted;
        int newExperiments;
    } cases[] = {
        {"named", {named}, false, 0, 127, named, false, false, 0},
        {"named is the start-up file, which is on", {preferred}, true, 0, 128, preferred, false, false, 0},
        {"named is the start-up file, which is off", {preferred}, false, 0, 127, preferred, false, false, 0},
        {"start-up file", {}, true, 0, 128, preferred, true, false, 0},
        {"nothing", {}, false, 0, 0, L"", false, false, 1},
        {"printed", {L"/p", named}, false, 0, 127, named, false, true, 0},
        {"unreadable and printed", {L"/p", named}, false, -1, 127, named, false, false, 1},
        // A launcher's empty argument, or quotes around nothing, is no document.
        {"empty argument", {L""}, true, 0, 128, preferred, true, false, 0},
        {"quotes around nothing, printed", {L"/p", L"\"\""}, true, 0, 128, preferred, true, false, 0},
        {"empty argument, then named", {L"", named}, true, 0, 127, named, false, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartBrain::sStartupFile = c.startupFile;
        StartBrain::sStartupFilePath = preferred;
        StartBrain::sOpenResult = c.result;
        StartBrain& brain = Start(c.parameters);
        if (c.message == 0)
            EXPECT_TRUE(brain.mOpens.empty());
        else
        {
            ASSERT_EQ(1u, brain.mOpens.size());
            EXPECT_EQ(c.message, brain.mOpens[0].message);
            EXPECT_EQ(c.path, brain.mOpens[0].path);
            EXPECT_EQ(c.readOnly, brain.mOpens[0].readOnly);
        }
        EXPECT_EQ(c.printPosted, GMessenger::IsMessagePending(137));
        EXPECT_EQ(c.newExperiments, brain.mNewExperiments);
        // Each round needs a brain with empty lists, and a queue without the last round's message:
        // "printed" leaves 137 pending, which the next case, "unreadable and printed", would
        // otherwise find and fail on.
        App().DeleteTheApplicationBrain();
        GMessenger::ClearPendingMessages();
    }
}

// Writes what the program asks of the USB driver kit, and when the
// acquisition controller stops its readouts and goes, into one log.
std::vector<std::string> sShutdownLog;

class LoggingKit : public SimulatedUSBKit
{
public:
    std::uint32_t WDU_Init(Registration* registration, const MatchEntry& match, AttachCallback attach,
                           DetachCallback detach, void* context) override
    {
        // The real call comes first, because its status decides which line goes into the log.
        const std::uint32_t status = SimulatedUSBKit::WDU_Init(registration, match, attach, detach, context);
        sShutdownLog.push_back(status == kStatusSuccess ? "kit set up" : "kit absent");
        return status;
    }
    void WDU_Uninit(Registration registration) override
    {
        sShutdownLog.push_back("kit shut down");
        SimulatedUSBKit::WDU_Uninit(registration);
    }
};

class LoggingController : public ZIVABrain
{
public:
    ~LoggingController() override { sShutdownLog.push_back("controller deleted"); }
    void StopAllLiveReadouts() override { sShutdownLog.push_back("readouts stopped"); }
};

class LoggingFactory : public GTopLevelObjectFactory
{
public:
    // The brain gets its controller from the factory it was built with, so this is the place where
    // the logging one is slipped in.
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return new LoggingController; }
};

TEST_F(StartUp, TheUSBKitIsSetUpOnceAtStartAndShutDownAfterTheReadoutsStopAndTheBrainIsGone)
{
    // While a kit counts as set up, InitInstance does not set it up again, and the logging kit
    // installed below would then see no registration.
    App().DeleteTheApplicationBrain(); // ends what earlier start-ups set up
    // The start reads the maker's vendor id from the support folder.
    SetSetting("ZUZI_MAKER_USB_VENDOR_ID", "0xFFFE");
    // Cleared first, so that the value checked after the start can only have come from the
    // setting.
    GDeviceIDs::SetMakerUSBVendorID(GDeviceIDs::kNoVendorID);
    // The kit is declared before the scope that installs it and so outlives it. Both are gone
    // before the fixture's destructor runs, which is why the test ends the brain itself while the
    // kit is still there to record it.
    LoggingKit kit;
    ScopedUSBKit installed(kit);
    sShutdownLog.clear();
    App().SetBrainMaker([] { return new GApplicationBrain(LoggingFactory()); });
    EXPECT_TRUE(App().InitInstance());
    EXPECT_EQ(0xFFFE, GDeviceIDs::GetMakerUSBVendorID());
    EXPECT_TRUE(App().InitInstance()) << "a second start-up sets nothing up again";
    App().SetInitialised(false);
    App().InitTheApplicationBrain();
    ASSERT_NE(nullptr, GetAppBrain());
    EXPECT_EQ(std::vector<std::string>{"kit set up"}, sShutdownLog);
    App().DeleteTheApplicationBrain();
    // The second call finds nothing left to end; the log and the registrations below must show
    // each step once.
    App().DeleteTheApplicationBrain();
    EXPECT_EQ((std::vector<std::string>{"kit set up", "readouts stopped", "controller deleted", "kit shut down"}),
              sShutdownLog);
    // Ids are written in decimal in the kit's record, so a vendor id of 0xFFFE appears as "init
    // 65534" followed by the product id.
    const std::string match = "init " + std::to_string(GDeviceIDs::GetMakerUSBVendorID()) + " " +
                              std::to_string(GDeviceIDs::kTarvikProductID);
    EXPECT_EQ((std::vector<std::string>{match, "uninit"}), kit.Registrations())
        << "one match entry, the maker's Tarvik, registered and released";
}

// The program's own settings name no maker's vendor id: the start reads
// none, and the kit, with no device to match, is not started.
TEST_F(StartUp, WithoutTheMakersVendorIdTheUSBKitIsNotStarted)
{
    App().DeleteTheApplicationBrain(); // ends what earlier start-ups set up
    LoggingKit kit;
    ScopedUSBKit installed(kit);
    sShutdownLog.clear();
    App().SetBrainMaker([] { return new GApplicationBrain(LoggingFactory()); });
    EXPECT_TRUE(App().InitInstance());
    EXPECT_EQ(GDeviceIDs::kNoVendorID, GDeviceIDs::GetMakerUSBVendorID());
    App().SetInitialised(false);
    App().InitTheApplicationBrain();
    EXPECT_NE(nullptr, GetAppBrain());
    App().DeleteTheApplicationBrain();
    // The controller's part of the shutdown does not depend on the kit: readouts are stopped and
    // the controller is deleted even though nothing was registered.
    EXPECT_EQ((std::vector<std::string>{"readouts stopped", "controller deleted"}), sShutdownLog);
    EXPECT_TRUE(kit.Registrations().empty());
}

TEST_F(StartUp, WithoutAUSBKitStartUpGoesOn)
{
    App().DeleteTheApplicationBrain(); // ends what earlier start-ups set up
    // The id is given without the 0x prefix here and is still accepted: "kit absent" in the log
    // shows that the kit was asked, which does not happen without a vendor id.
    SetSetting("ZUZI_MAKER_USB_VENDOR_ID", "FFFE");
    LoggingKit kit;
    kit.SetInitStatus(PlatformUSBKit::kStatusAccessDenied);
    ScopedUSBKit installed(kit);
    sShutdownLog.clear();
    App().SetBrainMaker([] { return new GApplicationBrain(LoggingFactory()); });
    EXPECT_TRUE(App().InitInstance());
    App().SetInitialised(false);
    App().InitTheApplicationBrain();
    EXPECT_NE(nullptr, GetAppBrain());
    App().DeleteTheApplicationBrain();
    // A kit that refused to start is not shut down either, so the log has no "kit shut down" line.
    EXPECT_EQ((std::vector<std::string>{"kit absent", "readouts stopped", "controller deleted"}),
              sShutdownLog);
    EXPECT_TRUE(kit.Registrations().empty());
}

TEST_F(StartUp, ARelativePathNamesAFileOfTheFolderTheProgramStartedIn)
{
    // A folder deeper than any fixed buffer of the past.
    std::filesystem::path started = std::filesystem::path(TemporaryFolder()) / "started in";
    // Each round adds a separator and ten characters, "folder1000" to "folder1059", so 60 rounds
    // add 660 and pass the 600 asked for below whatever the temporary folder is called.
    for (int i = 0; i < 60; ++i)
        started /= "folder" + std::to_string(1000 + i);
    ASSERT_GT(started.native().size(), 600u);
    std::filesystem::create_directories(started);
    std::filesystem::current_path(started);
    // The outer quotes are taken off, the inner ones stay in the name, and the rest is joined to
    // the current folder. The file need not exist, as StartBrain answers the open message itself.
    StartBrain& brain = Start({L"\"lab/a \"b\".tvrk\""});
    ASSERT_EQ(1u, brain.mOpens.size());
    EXPECT_EQ((started / "lab/a \"b\".tvrk").wstring(), brain.mOpens[0].path);
}

TEST_F(StartUp, OnlyTheExactLogAndNoUserInterfaceFlagsCount)
{
    // The interface has to be on to begin with, or the first check could not show that the three
    // other spellings were ignored.
    ScopedUserInterface ui(true);
    Start({L"-noUI", L"/NOUI", L"/noui"});
    EXPECT_TRUE(App().IsUIEnabled());
    App().DeleteTheApplicationBrain();
    Start({L"/noUI"});
    EXPECT_FALSE(App().IsUIEnabled());
}

// Lists the keys it is given, typed or as keys that leave the text.
class KeyEdit : public CWinSmartRichEdit
{
public:
    std::vector<int> mKeys;
    void HandleNavigationKey(int key) override { mKeys.push_back(key); }

protected:
    // Lists the key without calling the base class, so the text does not change. Both ways in fill
    // the same list, and the test need not know by which of them a key arrived.
    void keyPressEvent(QKeyEvent* event) override { mKeys.push_back(event->key()); }
};

TEST_F(StartUp, NavigationKeysReachThePageAndEditingKeysTheOpenEdit)
{
    StartBrain& brain = Start({});
    ASSERT_NE(nullptr, brain.GetCurrentPage());
    const struct
    {
        int key;
        int code;
    } navigation[] = {{Qt::Key_Left, 1}, {Qt::Key_Right, 2}, {Qt::Key_Up, 3},
                      {Qt::Key_Down, 4}, {Qt::Key_PageUp, 9}, {Qt::Key_PageDown, 10}};
    std::vector<int> expected;
    for (const auto& c : navigation)
    {
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        // False means that the event goes on its usual way, even though the page has already been
        // sent the code.
        EXPECT_FALSE(App().PreTranslateMessage(&press)) << c.key;
        expected.push_back(c.code);
    }
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // A letter is neither consumed nor turned into a code: the brain's list still holds just the
    // six navigation codes.
    EXPECT_FALSE(App().PreTranslateMessage(&letter));
    EXPECT_EQ(expected, brain.mKeys);

    // An open edit takes Return (unless it keeps it), Escape and Delete.
    KeyEdit edit;
    // Return is consumed only if the edit does not keep it for itself, while Delete is consumed
    // even then. Left is not consumed, and with an edit open it does not reach the page either:
    // the brain's list is compared with the unchanged expected codes afterwards.
    const struct
    {
        int key;
        bool keepsReturn;
        bool consumed;
    } editing[] = {{Qt::Key_Return, false, true}, {Qt::Key_Return, true, false}, {Qt::Key_Escape, false, true},
                   {Qt::Key_Delete, true, true},  {Qt::Key_Left, false, false}};
    std::vector<int> taken;
    for (const auto& c : editing)
    {
        App().SetActiveRichEdit(&edit, c.keepsReturn);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        EXPECT_EQ(c.consumed, App().PreTranslateMessage(&press)) << c.key;
        if (c.consumed)
            taken.push_back(c.key);
    }
    EXPECT_EQ(taken, edit.mKeys);
    EXPECT_EQ(expected, brain.mKeys);
    // The application object holds a pointer to the local edit. With it cleared, Left would again
    // reach the page, so the silence checked below is due to the dialog or the box alone.
    App().ClearActiveRichEdit();

    // With a dialog or a box open, nothing is routed.
    brain.mKeys.clear();
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    App().PushInDialogID(2930);
    EXPECT_FALSE(App().PreTranslateMessage(&left));
    App().PopInDialogID();
    App().PushInAMessageBox();
    EXPECT_FALSE(App().PreTranslateMessage(&left));
    App().PopInAMessageBox();
    EXPECT_TRUE(brain.mKeys.empty());
}

// A printer that writes each job into a PDF file of its own.
class PdfPrinter : public PlatformPrinter
{
public:
    // Install hands back the printer it replaces, which the destructor puts in place again. The
    // folder must end with a separator, since file names are appended to it directly.
    explicit PdfPrinter(std::wstring folder) : mFolder(std::move(folder)), mPrevious(Install(this)) {}
    ~PdfPrinter() override
    {
        Install(mPrevious);
        // The page geometry is kept in GDrawing and not in the printer, so restoring the printer
        // alone would leave it as the job set it.
        GDrawing::SetDefaultPageGeometry();
    }
    // Takes the full range without asking; true tells the caller to go on and print.
    bool ChoosePages(bool, int minPage, int maxPage, int* fromPage, int* toPage) override
    {
        *fromPage = minPage;
        *toPage = maxPage;
        return true;
    }
    QPainter* GetPainter() override { return mPainter.get(); }
    bool StartDoc(const std::wstring&) override
    {
        // The number is worked out before the name is added, so the first job is job1.pdf and the
        // second job2.pdf.
        mFiles.push_back(QString::fromStdWString(mFolder) + QStringLiteral("job%1.pdf").arg(mFiles.size() + 1));
        mWriter = std::make_unique<QPdfWriter>(mFiles.back());
        mPainter = std::make_unique<QPainter>(mWriter.get());
        mSheets = 0;
        // The painter is inactive if the writer could not open its file, and the job then reports
        // that it did not start.
        return mPainter->isActive();
    }
    bool StartPage() override
    {
        // A PDF writer begins with its first page already there, so a new one is asked for from
        // the second sheet on: three sheets call newPage twice. Without the test each file would
        // begin with a blank page.
        if (mSheets++ > 0)
            mWriter->newPage();
        return true;
    }
    bool EndPage() override { return true; }
    void EndDoc() override
    {
        // The painter has to end before the device it paints on is destroyed. The sheet count is
        // left alone, so a test can still read it after the job.
        mPainter.reset();
        mWriter.reset();
    }

    std::vector<QString> mFiles;
    int mSheets = 0;

private:
    std::wstring mFolder;
    PlatformPrinter* mPrevious;
    // Declared before the painter, so that it is destroyed after it if a job is cut short.
    std::unique_ptr<QPdfWriter> mWriter;
    std::unique_ptr<QPainter> mPainter;
};

TEST_F(StartUp, ADocumentToPrintAtStartIsPrintedOnceAtALaterHeartbeat)
{
    PdfPrinter printer(TemporaryFolder());
    StartBrain& brain = Start({L"/p", TemporaryFolder() + L"lab.tvrk"});
    ASSERT_EQ(1u, brain.mOpens.size());
    EXPECT_TRUE(printer.mFiles.empty()) << "nothing prints while the brain starts";
    // The heartbeat is called by hand, so the test does not wait for a real timer. It delivers the
    // print message that the start only posted.
    CWinChildView::OnTimer(CWinChildView::kHeartbeatTimerID);
    ASSERT_EQ(1u, printer.mFiles.size());
    EXPECT_GE(printer.mSheets, 1);
    QFile pdf(printer.mFiles[0]);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    CWinChildView::OnTimer(CWinChildView::kHeartbeatTimerID);
    EXPECT_EQ(1u, printer.mFiles.size()) << "printed once";
}

TEST_F(StartUp, StartUpShowsTheFrameItMadeMaximised)
{
    std::unique_ptr<CWinMainFrame> frame;
    // The application object gets a plain pointer, while the frame stays owned by the test.
    App().SetDocumentTemplate(
        [&frame]
        {
            frame = std::make_unique<CWinMainFrame>();
            return frame.get();
        });
    EXPECT_TRUE(App().InitInstance());
    // The template refers to the local frame pointer and must not stay installed beyond this test.
    App().SetDocumentTemplate(nullptr);
    App().SetInitialised(false);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame.get(), App().GetMainFrame());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isMaximized());
    // The frame made here is destroyed when the test ends, so the application object is pointed
    // back at the fixture's frame, which lives longer.
    App().SetMainFrame(mFrame.get());
}

TEST_F(StartUp, TheFirstPaintStartsTheBrainOutsideThePaintAndShowsTheStartPage)
{
    // Makes the next OnDraw count as the first one, which is the one that starts the brain.
    CWinChildView::ResetFirstDraw(true);
    mFrame->resize(1000, 600);
    QImage image(10, 10, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        mView->OnDraw(&painter);
    }
    // Still no brain right after the paint: drawing only queues the start, and the event loop
    // carries it out below. The inner scope has ended the painter by then.
    EXPECT_EQ(nullptr, GetAppBrain());
    QCoreApplication::processEvents();
    ASSERT_NE(nullptr, GetAppBrain());
    GPage* page = GetAppBrain()->GetCurrentPage();
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(page->IsPageInfoPending());
    ASSERT_TRUE(CWinChildView::sPageObjectsList);
    EXPECT_EQ(QAbstractItemView::MultiSelection, CWinChildView::sPageObjectsList->selectionMode());
    ASSERT_TRUE(CWinChildView::sSensorsList);
    EXPECT_FALSE(CWinChildView::sSensorsList->isVisible());
    CWinChildView::ResetFirstDraw(true);
}
} // namespace

namespace
{
// The test program is the first instance: it holds the instance lock and
// its server listens.
class SingleInstance : public ::testing::Test
{
protected:
    SingleInstance()
    {
        // The lock is taken afresh on the temporary folder as it is now: an
        // earlier test may have emptied and remade it, which leaves a lock
        // held on the folder that was.
        PlatformInstanceLock::Release();
        // Acquire answers whether another instance holds the lock, so false means that it was
        // obtained here.
        EXPECT_FALSE(PlatformInstanceLock::Acquire());
        EXPECT_TRUE(App().InitInstance());
        App().SetInitialised(false);
    }
    ~SingleInstance() override
    {
        // A test may leave the lock released or the application marked as a second instance.
        // Taking the lock and initialising again makes the test program the first instance for
        // whatever runs next.
        PlatformInstanceLock::Release();
        PlatformInstanceLock::Acquire();
        App().InitInstance();
        App().SetInitialised(false);
    }

    // Waits, serving the event loop, until the child ends.
    static int Serve(pid_t child)
    {
        // Blocking in waitpid would not do: the child may be talking to the server in this
        // process, which answers only while events are processed. The result is the child's exit
        // code, or -1 if a signal ended it. A child still running after 20 seconds is killed and
        // then collected.
        int status = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end)
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const pid_t done = ::waitpid(child, &status, WNOHANG);
            if (done == child)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        ::kill(child, SIGKILL);
        return WaitForChild(child);
    }
};

TEST_F(SingleInstance, ASecondInstanceThatSwitchesSendsOneRaiseRequestAndEnds)
{
    CWinInstanceServer* server = App().GetInstanceServer();
    ASSERT_NE(nullptr, server);
    ASSERT_TRUE(server->IsListening());
    // Other tests may have sent requests to the same server, so only the difference counts.
    const int before = server->GetRequestCount("raise");
    // Without user interface the question is answered Yes.
    const pid_t child = StartChild(
        []
        {
            // The child's own instance, not the lock it inherited.
            PlatformInstanceLock::Release();
            // Exit code 0 means that the child saw the other instance and gave way to it, 1 that
            // it started in its own right, and 2 that it gave up without seeing another.
            return App().InitInstance() ? 1 : (App().WasAnotherInstanceRunning() ? 0 : 2);
        });
    EXPECT_EQ(0, Serve(child));
    // The child may have ended before its request has been read here. The loop serves events for
    // at least a second, unless the request comes in sooner.
    for (int i = 0; i < 200 && server->GetRequestCount("raise") == before; ++i)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(before + 1, server->GetRequestCount("raise"));
}

TEST_F(SingleInstance, ASecondInstanceMayRunOnAndAfterAKilledOneTheNextIsFirst)
{
    // Another process holds the lock, as a running instance does.
    int ready[2];
    // The pipe tells the test when to go on: the holder writes one byte after its Acquire call has
    // returned, and the read below blocks until then. The holder then sleeps until it is killed.
    ASSERT_EQ(0, ::pipe(ready));
    const pid_t holder = StartChild(
        [&]
        {
            PlatformInstanceLock::Release();
            PlatformInstanceLock::Acquire();
            const char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            ::pause();
            return 0;
        });
    char byte = 0;
    ASSERT_EQ(1, ::read(ready[0], &byte, 1));
    ::close(ready[0]);
    ::close(ready[1]);

    // The test program gives up its own lock, so that it now plays the part of the second start.
    PlatformInstanceLock::Release();
    {
        // The question is answered No this time, so the start goes on and InitInstance returns
        // true, though another instance is noted as running.
        ScopedMessageBoxLog boxes({false});
        EXPECT_TRUE(App().InitInstance());
        EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_ANOTHER_INSTANCE")}, boxes.Texts());
    }
    EXPECT_TRUE(App().WasAnotherInstanceRunning());

    ::kill(holder, SIGKILL);
    // The system drops a process's lock when the process ends, however it ends. Waiting for the
    // holder makes sure that this has happened before the next start looks for it.
    WaitForChild(holder);
    PlatformInstanceLock::Release();
    EXPECT_TRUE(App().InitInstance());
    EXPECT_FALSE(App().WasAnotherInstanceRunning());
}

// The instance lock lies beside the raise socket, in the user's runtime
// folder: a second start with a temporary folder of its own still finds
// the first instance and raises it; one with a runtime folder of its own is
// the first there, where its lock and its socket lie.
TEST_F(SingleInstance, TheLockAndTheRaiseSocketShareTheRuntimeFolder)
{
    CWinInstanceServer* server = App().GetInstanceServer();
    ASSERT_NE(nullptr, server);
    ASSERT_TRUE(server->IsListening());
    const std::string runtime = PlatformInstanceLock::GetRuntimeFolder();
    EXPECT_EQ(QString::fromStdString(runtime + "dunmar-rozo-instance"), CWinInstanceServer::GetServerPath());
    EXPECT_TRUE(std::filesystem::exists(runtime + "dunmar-rozo-instance.lock"));
    const int before = server->GetRequestCount("raise");

    TestFolder otherTemporary;
    const std::string temporary = otherTemporary.Path().string();
    const pid_t child = StartChild(
        [&]
        {
            PlatformInstanceLock::Release();
            ::setenv("TMPDIR", temporary.c_str(), 1);
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix. Exit code 3 says that the new temporary folder did not take effect, in which
            // case the rest would prove nothing. The variable is changed in the child alone.
            if (GUtils::OSGetApplicationTemporaryFolder().rfind(GTextUtils::ConvertNarrowToWide(temporary),
                                                                0) != 0)
                return 3;
            return App().InitInstance() ? 1 : (App().WasAnotherInstanceRunning() ? 0 : 2);
        });
    EXPECT_EQ(0, Serve(child)) << "another temporary folder still finds the running instance";
    for (int i = 0; i < 200 && server->GetRequestCount("raise") == before; ++i)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(before + 1, server->GetRequestCount("raise"));

    TestFolder otherRuntime;
    // A runtime folder is expected to be open to its owner only, so whatever rights the test
    // folder was made with are replaced.
    std::filesystem::permissions(otherRuntime.Path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    // The separator is added because GetRuntimeFolder ends with one, and the child compares the
    // two texts directly.
    const std::string own = otherRuntime.Path().string() + "/";
    // Each exit code names the check that failed: 1 for another instance found, 2 for the runtime
    // folder or its lock file, 3 for the path of the socket.
    const pid_t alone = StartChild(
        [&]
        {
            PlatformInstanceLock::Release();
            ::setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
            if (PlatformInstanceLock::Acquire())
                return 1;
            if (PlatformInstanceLock::GetRuntimeFolder() != own ||
                !std::filesystem::exists(own + "dunmar-rozo-instance.lock"))
                return 2;
            return CWinInstanceServer::GetServerPath() == QString::fromStdString(own + "dunmar-rozo-instance")
                       ? 0
                       : 3;
        });
    EXPECT_EQ(0, Serve(alone)) << "a runtime folder of its own holds its own first instance";
    // The lone instance found nobody to raise, so the count has not moved since the first child.
    EXPECT_EQ(before + 1, server->GetRequestCount("raise"));
}

TEST_F(SingleInstance, AnotherUserCannotReachTheServer)
{
    if (!IsAdministrator())
        GTEST_SKIP() << "only the administrator's tests can act as another user";
    // Worked out here, as the running instance sees it, and copied into the callback, so the other
    // user tries the very socket this server listens on.
    const std::string path = CWinInstanceServer::GetServerPath().toStdString();
    const int result = RunAsOrdinaryUser(
        [path]
        {
            QLocalSocket socket;
            socket.connectToServer(QString::fromStdString(path));
            // Here a connection is the failure: 1 is returned if the other user got through, and 0
            // if the attempt was refused or timed out.
            return socket.waitForConnected(1000) ? 1 : 0;
        });
    EXPECT_EQ(0, result);
}
} // namespace

namespace
{
// An older document holding sensors but no interface, opened from the
// command line as the program starts: the controller gives its sensors an
// offline interface while the document opens, and the running program's
// timers settle the set-up, yet the user changed nothing, so the document
// is not modified (closing it asks nothing).
TEST_F(StartUp, AnOlderDocumentWithSensorsButNoInterfaceOpensUnmodified)
{
    App().DeleteTheApplicationBrain();
    // StartBrain answers the open messages without opening anything, so this test puts a plain
    // brain in its place to have the document really read.
    App().SetBrainMaker([] { return new GApplicationBrain(GTopLevelObjectFactory()); });
    const std::string path = GTextUtils::ConvertWideToNarrow(TemporaryFolder()) + "Heat.tvrk";
    // Works on a copy, so the document kept with the tests stays as it is. The environment
    // variable has to name the top of the source tree.
    std::filesystem::copy_file(std::string(std::getenv("DUNMAR_SOURCE_DIR")) +
                                   "/tests/Acquisition/data/OldHeatPulserDocument.tvrk",
                               path, std::filesystem::copy_options::overwrite_existing);
    App().ApplyCommandLine({GTextUtils::ConvertNarrowToWide(path)});
    CWinChildView::ResetFirstDraw(true);
    mFrame->resize(1000, 600);
    QImage image(10, 10, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        mView->OnDraw(&painter);
    }
    QCoreApplication::processEvents();
    GApplicationBrain* brain = GetAppBrain();
    ASSERT_NE(nullptr, brain);
    EXPECT_EQ(L"Heat.tvrk", brain->GetDocument()->GetFileName());
    // The flag could also be set late, by a timer or a message that arrives after the document has
    // opened. Four seconds of events and delivered messages give these the time to do so before it
    // is checked.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < end)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        GMessenger::DeliverAllPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<int> sources;
    // Shows that the sensors did get their interface. Without this the document could be
    // unmodified simply because nothing had been added.
    brain->GetDUDBrainPtr()->GetDUDSourceIDs(sources, 0);
    EXPECT_EQ(1u, sources.size()) << "the sensors' offline interface";
    EXPECT_FALSE(brain->GetDocument()->IsModified());
    CWinChildView::ResetFirstDraw(true);
}
} // namespace
