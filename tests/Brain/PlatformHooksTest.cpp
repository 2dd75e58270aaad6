// The application brain's platform end: quitting in two phases, keeping the
// computer awake, the system's sleep and wake-up (logind's locks and
// signal), the diagnostic log switch, the cursors and the redraw gate.
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "ScopedDesktopFolder.h"
#include "TestDeviceSource.h"

#include "AssertionTesting.h"
#include "CWinTarn.h"
#include "GMainWindow.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ModalDialogs.h"
#include "PlatformPower.h"
#include "Registry.h"
#include "ScopedEnvironment.h"
#include "TestBrains.h"
#include "TestFolder.h"
#include "ZIVASource.h"

#include <gtest/gtest.h>

#include <QBitmap>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Strings = std::vector<std::string>;

// The power layer as the program uses it, written into a log; the handler
// of the sleep watch is kept for the test to call.
class RecordingPower : public PlatformPower
{
public:
    // The handler and the log reference are declared before mPrevious, so both are ready when
    // Install makes this object the current power layer. Install hands back the layer it replaces,
    // and the destructor installs that one again, so recorders that nest have to end in the
    // reverse order of their making.
    explicit RecordingPower(Strings& log) : mLog(log), mPrevious(Install(this)) {}
    ~RecordingPower() override { Install(mPrevious); }
    void BlockSleep() override { mLog.push_back("block"); }
    void UnblockSleep() override { mLog.push_back("unblock"); }
    void TakeSleepDelay() override { mLog.push_back("take delay"); }
    void ReleaseSleepDelay() override { mLog.push_back("release delay"); }
    void WatchSleep(std::function<void(bool)> handler) override
    {
        // An empty handler means that the watch ends. It is tested before the move, because a
        // moved-from std::function is left in an unspecified state. The assignment below then also
        // empties mHandler, so a handler that was withdrawn cannot be called afterwards.
        mLog.push_back(handler ? "watch" : "stop watching");
        mHandler = std::move(handler);
    }
    std::function<void(bool)> mHandler;

private:
    Strings& mLog;
    PlatformPower* mPrevious;
};

// A controller that writes what the brain asks of it into the log.
class LoggingController : public TestDUDBrain
{
public:
    explicit LoggingController(Strings& log) : mLog(log) {}
    // Source ID 0 is logged as a stop of all devices, any other ID as a stop of one.
    void StopDUDActivity(int sourceID) override { mLog.push_back(sourceID != 0 ? "stop one" : "stop all"); }
    void SetAppPrefs() override { mLog.push_back("store settings"); }
    void HandleSleepDemand() override
    {
        // The suffix records what the application brain reports at the moment of the call, which
        // lets a test check whether the brain changes its sleeping state before or after it tells
        // the controller.
        mLog.push_back(std::string("controller sleeps") + (IsSleeping() ? " (flag set)" : ""));
    }
    void HandleWakeup() override
    {
        mLog.push_back(std::string("controller wakes") + (IsSleeping() ? " (flag set)" : ""));
    }

private:
    // Without an application brain the system counts as awake, so the controller can also be used
    // with a brain that is not the application's.
    static bool IsSleeping() { return GetAppBrain() && GetAppBrain()->IsSystemSleeping(); }
    Strings& mLog;
};

std::wstring StoredPreference(const std::wstring& name)
{
    return Registry::ReadString(Registry::kCurrentUser,
                                GApplicationBrain::OSGetRegistryRoot() + L"Application", name);
}

// A connected device source whose disconnection is logged, with whether the
// window placement had been written by then.
class LoggedSource : public TestDeviceSource
{
public:
    LoggedSource(int type, Strings& log) : TestDeviceSource(type, nullptr), mLog(log) {}
    void Disconnect() override
    {
        // The entry is written before the base class disconnects, so whatever the disconnection
        // itself causes comes after it in the log. An empty MainWindowState is taken to mean that
        // the placement is not stored yet, so a test that relies on the suffix must start without
        // that preference.
        mLog.push_back("disconnect " + std::to_string(GetID()) +
                       (StoredPreference(L"MainWindowState").empty() ? "" : " (preferences written)"));
        ZIVASource::Disconnect();
    }

private:
    Strings& mLog;
};

class PlatformHooks : public BrainFixture
{
protected:
    ~PlatformHooks() override
    {
        // The body of a destructor runs before the members are destroyed, so calls to the power
        // layer made while a brain is deleted still reach a living mPower and mLog. Qt keeps
        // override cursors on a stack; the loop empties it, so that no cursor is carried over into
        // the next test.
        CWinTarn::GetApp()->DeleteTheApplicationBrain();
        DeleteBrain();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    Strings mLog;
    // Declared after mLog because it holds a reference to it: it is made later and destroyed
    // earlier than the log.
    RecordingPower mPower{mLog};
};
} // namespace

TEST_F(PlatformHooks, SleepIsPreventedExactlyWhileTheCountIsAboveZero)
{
    GApplicationBrain& brain = MakeBrain(TopLevelObjects(TopLevelObjects::kNone));
    // The steps run in order on one brain and each starts from the count the step before left: 0,
    // 1, 2, 1, 0, 0. The system is told when the count rises from 0 to 1 and after each allow that
    // ends at 0, and the count does not drop below 0.
    struct Step
    {
        const char* what;
        bool prevent;
        int count;
        Strings calls;
    } steps[] = {
        {"allowing without preventing still tells the system", false, 0, {"unblock"}},
        {"the first prevent", true, 1, {"block"}},
        {"a second prevent", true, 2, {}},
        {"one allow keeps the system awake", false, 1, {}},
        {"the second allow releases it", false, 0, {"unblock"}},
        {"and once more", false, 0, {"unblock"}},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        // Emptied for each step, so that the comparison below sees the calls of this step alone.
        mLog.clear();
        if (s.prevent)
            brain.PreventSleep();
        else
            brain.AllowSleep();
        EXPECT_EQ(s.count, brain.GetPreventSleepCount());
        EXPECT_EQ(s.calls, mLog);
    }
}

TEST_F(PlatformHooks, TheTestOverrideTurnsSleepPreventionOff)
{
    // The cases fit a setting that is cut to a whole number and counts as on when that is not 0:
    // 1.7 becomes 1 and -2 stays -2, while 0.9 becomes 0 and a word gives no number.
    struct Case
    {
        const char* setting;
        bool overridden;
    } cases[] = {{"1", true}, {"1.7", true}, {"-2", true}, {"0.9", false}, {"0", false}, {"none", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.setting);
        SetSetting("ZUZI_QA_TEST_OVERRIDE_PREVENT_SLEEP", c.setting);
        // Made after the setting is in place and deleted at the end of the case, so each case has
        // a fresh brain whose count starts at 0.
        GApplicationBrain& brain = MakeBrain(TopLevelObjects(TopLevelObjects::kNone));
        mLog.clear();
        brain.PreventSleep();
        brain.PreventSleep();
        EXPECT_EQ(c.overridden ? 0 : 2, brain.GetPreventSleepCount());
        brain.AllowSleep();
        EXPECT_EQ(c.overridden ? 0 : 1, brain.GetPreventSleepCount());
        // Two prevents and one allow take the count through 1 and 2 back to 1, which gives a
        // single "block". With the override the power layer is not called at all, not even by the
        // allow, although an allow at 0 otherwise sends "unblock".
        EXPECT_EQ(c.overridden ? Strings{} : Strings{"block"}, mLog);
        DeleteBrain();
    }
}

TEST_F(PlatformHooks, ASuspendWaitsForTheDevicesAndTheDelayIsTakenAgainOnWakeUp)
{
    CWinTarn* app = CWinTarn::GetApp();
    app->InitTheApplicationBrain();
    GApplicationBrain* brain = GetAppBrain();
    ASSERT_NE(nullptr, brain);
    EXPECT_EQ((Strings{"watch", "take delay"}), mLog);
    // Has to stop the test on failure, since calling an empty std::function throws.
    ASSERT_TRUE(mPower.mHandler);
    LoggingController controller(mLog);
    ScopedDUDBrain useController(&controller);

    mLog.clear();
    mPower.mHandler(true);
    // The delay lock holds the suspend back, so it may be released only after the controller has
    // dealt with the devices. The other way round the computer could sleep while they are still
    // being stopped.
    EXPECT_EQ((Strings{"controller sleeps (flag set)", "release delay"}), mLog);
    EXPECT_TRUE(brain->IsSystemSleeping());

    mLog.clear();
    mPower.mHandler(false);
    // The lock comes first, so that a suspend following at once is held back too. The sleeping
    // flag is still set while the controller wakes and is cleared by the time the handler returns.
    EXPECT_EQ((Strings{"take delay", "controller wakes (flag set)"}), mLog);
    EXPECT_FALSE(brain->IsSystemSleeping());

    mLog.clear();
    app->DeleteTheApplicationBrain();
    EXPECT_EQ((Strings{"stop watching", "release delay"}), mLog);
}

TEST_F(PlatformHooks, SleepAndWakeUpAreLoggedWhileLogging)
{
    ScopedDesktopFolder folder;

    GApplicationBrain& brain = MakeBrain(TopLevelObjects(TopLevelObjects::kNone));
    const std::wstring path = GUtils::OpenLogFile();
    ASSERT_FALSE(path.empty());
    brain.HandleSleepDemand();
    brain.HandleWakeup();
    // Closed before it is read, so that the whole text is in the file.
    GUtils::CloseLogFile();
    const std::string text = TestFolder::ReadBytes(std::filesystem::path(path));
    // Finds the first mention, which may be the one inside a method's name such as
    // HandleSleepDemand. The order check below therefore compares where sleep and wake-up are
    // first mentioned.
    const auto sleep = text.find("Sleep");
    const auto wakeup = text.find("Wakeup");
    ASSERT_NE(std::string::npos, sleep) << text;
    ASSERT_NE(std::string::npos, wakeup) << text;
    EXPECT_LT(sleep, wakeup);
    EXPECT_NE(std::string::npos, text.find("HandleSleepDemand"));
}

TEST_F(PlatformHooks, QuitDisconnectsEveryDeviceBeforeThePreferencesAreWrittenThenPostsTheQuit)
{
    CWinTarn* app = CWinTarn::GetApp();
    app->InitTheApplicationBrain();
    GApplicationBrain* brain = GetAppBrain();
    ASSERT_NE(nullptr, brain);
    LoggingController controller(mLog);
    ScopedDUDBrain useController(&controller);
    LoggedSource tarvik(32, mLog);
    LoggedSource wren(33, mLog);
    controller.AddSource(&tarvik);
    controller.AddSource(&wren);
    mFrame->SetWindowPlacement(GIntRect(30, 40, 630, 440), CWinMainFrame::kShowNormal);
    mLog.clear();

    // Had the placement been stored before a source was disconnected, that source's entry would
    // end in "(preferences written)". The plain entries expected below thus prove the order, and
    // the stored values checked after them prove that the writing did take place.
    brain->DoQuit();
    // Each source's disconnection stops its own activity through the controller.
    EXPECT_EQ((Strings{"stop all", "store settings", "disconnect " + std::to_string(tarvik.GetID()), "stop one",
                       "disconnect " + std::to_string(wren.GetID()), "stop one"}),
              mLog);
    ASSERT_FALSE(controller.mMessages.empty());
    EXPECT_EQ(581, controller.mMessages.front()) << "in-place edits end first";
    EXPECT_EQ(L"30 40 630 440", StoredPreference(L"MainWindowPosition"));
    EXPECT_EQ(L"1", StoredPreference(L"MainWindowState"));

    EXPECT_EQ(brain, GetAppBrain()) << "the quit message is posted, not sent";
    QCoreApplication::processEvents();
    EXPECT_EQ(nullptr, GetAppBrain());
}

TEST_F(PlatformHooks, AMinimisedWindowIsStoredAsMaximisedAndOpensSo)
{
    {
        GApplicationBrain& brain = MakeBrain();
        mFrame->SetWindowPlacement(GIntRect(50, 60, 450, 360), CWinMainFrame::kShowMinimized);
        brain.DoQuit();
        // The quit message would end the test's brain and frame.
        QCoreApplication::removePostedEvents(mFrame.get());
        EXPECT_EQ(L"50 60 450 360", StoredPreference(L"MainWindowPosition"));
        EXPECT_EQ(L"2", StoredPreference(L"MainWindowState"));
        DeleteBrain();
    }
    // A placement unlike the stored one, so that the rectangle read back below can only have come
    // from the preferences.
    mFrame->SetWindowPlacement(GIntRect(0, 0, 200, 100), CWinMainFrame::kShowNormal);
    {
        GApplicationBrain& brain = MakeBrain();
        GIntRect normal;
        int show = 0;
        mFrame->GetWindowPlacement(&normal, &show);
        EXPECT_EQ(CWinMainFrame::kShowMaximized, show);
        EXPECT_EQ(GIntRect(50, 60, 450, 360), normal);

        // Without a frame the placement cannot be read: the stored one stays.
        CWinTarn::GetApp()->SetMainFrame(nullptr);
        // The frame still exists but the application no longer knows it. If this placement were
        // stored all the same, the position would read "1 2 3 4".
        mFrame->SetWindowPlacement(GIntRect(1, 2, 3, 4), CWinMainFrame::kShowNormal);
        brain.DoQuit();
        QCoreApplication::removePostedEvents(mFrame.get());
        CWinTarn::GetApp()->SetMainFrame(mFrame.get());
        EXPECT_EQ(L"50 60 450 360", StoredPreference(L"MainWindowPosition"));
        EXPECT_EQ(L"2", StoredPreference(L"MainWindowState"));
    }
}

TEST_F(PlatformHooks, TheLogSwitchTellsWhereTheLogGoesAndWhenItCloses)
{
    ScopedDesktopFolder folder;
    // The placeholder stands twice, so the test also shows that every occurrence is replaced and
    // not just the first.
    SetSetting("ZUZI_OPENING_LOGFILE", "Log at %PATH% (and %PATH%)");
    SetSetting("ZUZI_CLOSING_LOGFILE", "Log closed");
    GApplicationBrain& brain = MakeBrain(TopLevelObjects(TopLevelObjects::kNone));

    ScopedMessageBoxLog boxes;
    brain.ToggleLogFile();
    ASSERT_TRUE(GUtils::IsLogging());
    ASSERT_EQ(1u, boxes.Texts().size());
    const std::wstring text = boxes.Texts()[0];
    const std::wstring prefix = L"Log at ";
    ASSERT_EQ(0u, text.find(prefix)) << GTextUtils::ConvertWideToNarrow(text);
    // Cuts out what lies between the prefix and the first " (and ": "Log at P (and P)" gives P.
    // The whole text is then built again from it, which checks the second path as well.
    const std::wstring path = text.substr(prefix.size(), text.find(L" (and ") - prefix.size());
    EXPECT_EQ(L"Log at " + path + L" (and " + path + L")", text);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(path)));
    EXPECT_EQ(folder.Path(), std::filesystem::path(path).parent_path());

    brain.ToggleLogFile();
    EXPECT_FALSE(GUtils::IsLogging());
    EXPECT_EQ((std::vector<std::wstring>{text, L"Log closed"}), boxes.Texts());
}

TEST_F(PlatformHooks, EachCursorTypeShowsItsCursor)
{
    auto show = [](int type) -> const QCursor*
    {
        GApplicationBrain::OSSetCursorType(type);
        return QGuiApplication::overrideCursor();
    };
    // The desktop's own cursors where the type is one of the usual pointers.
    struct Standard
    {
        int type;
        Qt::CursorShape shape;
    } standards[] = {
        {1, Qt::SizeFDiagCursor},  {3, Qt::SizeBDiagCursor},     {6, Qt::SizeHorCursor},
        {12, Qt::SizeVerCursor},   {16, Qt::PointingHandCursor}, {17, Qt::ClosedHandCursor},
        {18, Qt::CrossCursor},     {19, Qt::IBeamCursor},        {21, Qt::SizeAllCursor},
        {22, Qt::ForbiddenCursor}, {28, Qt::ForbiddenCursor},    {48, Qt::CrossCursor},
        {49, Qt::WaitCursor},
    };
    for (const Standard& s : standards)
    {
        const QCursor* cursor = show(s.type);
        ASSERT_NE(nullptr, cursor) << s.type;
        EXPECT_EQ(s.shape, cursor->shape()) << s.type;
    }
    // Null means that the override stack is empty, although thirteen other types were shown
    // before.
    EXPECT_EQ(nullptr, show(0)) << "the arrow gives the windows their own cursors back";

    // The drawn ones: 32 x 32 with their hot spots.
    struct Drawn
    {
        int type;
        int x;
        int y;
    } drawn[] = {{8, 15, 16},  {10, 6, 15}, {20, 9, 9},   {23, 0, 0},   {31, 6, 3},   {34, 13, 15},
                 {35, 17, 14}, {36, 2, 2},  {38, 14, 16}, {39, 9, 15},  {40, 22, 15}, {41, 16, 9},
                 {42, 16, 22}, {43, 8, 4},  {44, 14, 14}, {45, 16, 14}, {46, 0, 31},  {47, 15, 9}};
    for (const Drawn& d : drawn)
    {
        const QCursor* cursor = show(d.type);
        ASSERT_NE(nullptr, cursor) << d.type;
        EXPECT_EQ(Qt::BitmapCursor, cursor->shape()) << d.type;
        EXPECT_EQ(QSize(32, 32), cursor->pixmap().size()) << d.type;
        EXPECT_EQ(QPoint(d.x, d.y), cursor->hotSpot()) << d.type;
    }

    // 41 and 50 are one cursor, as are 42 and 51; the two pairs differ.
    auto key = [&](int type) { return show(type)->pixmap().cacheKey(); };
    // Equal cache keys mean that both types share the same pixmap data; two pixmaps drawn
    // separately would have different keys even if they looked alike.
    EXPECT_EQ(key(41), key(50));
    EXPECT_EQ(key(42), key(51));
    EXPECT_NE(key(41), key(42));
    EXPECT_NE(key(30), key(32)) << "the marks tell the column cursors apart";

    // 31 alone is in colour.
    auto coloured = [&](int type)
    {
        const QImage image = show(type)->pixmap().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor pixel = image.pixelColor(x, y);
                // A grey has equal red, green and blue, so (90, 90, 90) does not count and (90,
                // 90, 91) does. Fully transparent pixels are left out because their colour does
                // not show.
                if (pixel.alpha() > 0 && (pixel.red() != pixel.green() || pixel.green() != pixel.blue()))
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(coloured(31));
    EXPECT_FALSE(coloured(30));
    EXPECT_FALSE(coloured(32));

    // 26 and 27 lie between types that have a cursor, 52 follows the highest type used above, and
    // -1 is below them all.
    for (int type : {26, 27, 52, -1})
        EXPECT_ASSERTION(GApplicationBrain::OSSetCursorType(type), "GApplicationBrain::OSSetCursorType");
}

TEST_F(PlatformHooks, TheUserInterfaceMayBeUpdatedOnlyWithAViewAndAPageThatIsDue)
{
    GApplicationBrain& brain = MakeBrain();
    ASSERT_NE(nullptr, brain.GetCurrentPage()) << "the document's first page";
    mClock.Set(9);
    EXPECT_FALSE(brain.OSCanUpdateUI()) << "not more than 9 ms since the page's stamp";
    mClock.Set(10);
    EXPECT_TRUE(brain.OSCanUpdateUI());
    CWinChildView* view = mFrame->GetActiveView();
    // The clock stays at 10, where an update was just allowed, so the missing view alone can
    // account for the refusal.
    mFrame->SetActiveView(nullptr);
    EXPECT_FALSE(brain.OSCanUpdateUI()) << "no active view";
    mFrame->SetActiveView(view);
    DeleteBrain();

    GApplicationBrain& pageless = MakeBrain(TopLevelObjects(TopLevelObjects::kMainWindow));
    EXPECT_FALSE(pageless.OSCanUpdateUI()) << "no document, no page";
    DeleteBrain();

    // The model without a frame is an internal error.
    CWinTarn::GetApp()->SetMainFrame(nullptr);
    GApplicationBrain& frameless = MakeBrain(TopLevelObjects(TopLevelObjects::kMainWindow));
    EXPECT_ASSERTION(frameless.OSCanUpdateUI(), "GApplicationBrain::OSCanUpdateUI");
    DeleteBrain();
    CWinTarn::GetApp()->SetMainFrame(mFrame.get());
}
