// The main-window model: its utility windows and where each message goes,
// the toolbar messages and the motion-detector count, interface windows made
// by source type, cascaded, shown, hidden, arranged and deleted with their
// sources.
#include "BrainDoubles.h"
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "TestDeviceSource.h"

#include "AssertionTesting.h"
#include "CWinFloatingDlg.h"
#include "GDataBrowser.h"
#include "GDrawing.h"
#include "GMessenger.h"
#include "GUtils.h"
#include "GVideoCaptureWindow.h"
#include "GVideoSyncWindow.h"
#include "TestBrains.h"
#include "ZIVABrightwingSource.h"
#include "ZIVAInterface.h"
#include "ZIVASource.h"
#include "ZIVATarvikSource.h"
#include "ZIVAWattsUpSource.h"
#include "ZIVAWrenSource.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Strings = std::vector<std::string>;

// The Tarvik's window serves only a Tarvik source.
constexpr int kTarvikSourceType = 32;
// Its window shows only over a source of its own family.
constexpr int kBrightwingSourceType = 41;

// Turns a rectangle into text with its edges in the order left, top, right, bottom, so that
// GIntRect(0, 100, 200, 200) reads "(0, 100, 200, 200)". Comparing these texts needs no equality
// operator or printer for GIntRect, and a failure shows all four edges of both sides.
std::string Describe(const GIntRect& rect)
{
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
           std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + ")";
}

// A macro and not a function, so that a failure names the line of the test that used it and the
// test can still append its own text with <<.
#define EXPECT_RECT(expected, actual) EXPECT_EQ(Describe(expected), Describe(actual))

// An interface window with a real floating dialog that records its messages.
class TestInterface : public Recording<ZIVAInterface>
{
public:
    TestInterface(SBrainLog& log, std::string name, GStdObject* parent, int sourceID)
        : Recording<ZIVAInterface>(log, std::move(name), parent, sourceID)
    {
        // A virtual call in a constructor runs the version of the class under construction, here
        // the override below. The dialog therefore exists before the window is put in the model.
        OSInitialize();
    }
    bool OSInitialize() override { return OSCreateInterfaceDialog(); }
};

// The model with recording utility windows, a client area the test sets and
// its platform hooks written into the log.
class TestMainWindow : public Recording<GMainWindow>
{
public:
    // The tag picks the base constructor that leaves the utility windows out, and the body puts
    // the recording ones in their place. The capture window stays out until MakeCaptureWindow,
    // because some tests depend on its absence.
    TestMainWindow(SBrainLog& log, GStdObject* parent)
        : Recording<GMainWindow>(log, "MainWindow", parent, EWithoutUtilityWindows{})
    {
        // Each double is stored twice: the model's own pointer makes the messages reach it, and
        // the typed pointer beside it gives the tests its mAnswers and mOnMessage. Both must name
        // the same object, or a test would set answers on a window that the model never asks.
        mDataBrowser = browser = new Recording<GDataBrowser>(log, "DataBrowser", this);
        mReplayWindow = replay = new Recording<GReplayWindow>(log, "ReplayWindow", this);
        mVideoSyncWindow = sync = new Recording<GVideoSyncWindow>(log, "VideoSyncWindow", this);
    }
    // A test that reads capture has to call this first, since the pointer is null until then.
    void MakeCaptureWindow()
    {
        mVideoCaptureWindow = capture = new Recording<GVideoCaptureWindow>(mLog, "CaptureWindow", this);
    }
    // Reads the field anew at each call, so a test may change the client area between two messages
    // and the next placement uses the new one.
    GIntRect OSGetClientRect() override { return client; }
    // The three hooks below write plain texts such as "invalidate" or "refresh 8" into one shared
    // list. Tests compare these texts exactly, so their wording and their order are part of what
    // is checked.
    void OSInvalidate() override { mLog.lifecycle.push_back("invalidate"); }
    void OSRefreshToolbars(int toolbar) override
    {
        mLog.lifecycle.push_back("refresh " + std::to_string(toolbar));
    }
    void OSRebuildToolbars(int toolbar) override
    {
        mLog.lifecycle.push_back("rebuild " + std::to_string(toolbar));
    }

    Recording<GDataBrowser>* browser;
    Recording<GReplayWindow>* replay;
    Recording<GVideoSyncWindow>* sync;
    Recording<GVideoCaptureWindow>* capture = nullptr;
    // The client area until a test sets another: 700 wide and 500 high from the origin.
    GIntRect client{0, 0, 700, 500};
};

// The real top-level objects, with the model and the controller as doubles.
class MainWindowFactory : public TopLevelObjects
{
public:
    explicit MainWindowFactory(SBrainLog& log)
        : TopLevelObjects(kDataWorld | kSourceServer | kTemporaryObjects | kDocument), mLog(log)
    {
    }
    // The brain calls this while it is being built. The new model goes to the brain, and the
    // factory keeps a second pointer to it for the fixture.
    GMainWindow* CreateMainWindow(GApplicationBrain& brain) const override
    {
        return model = new TestMainWindow(mLog, &brain);
    }
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new TestDUDBrain; }

    // Mutable because the creating methods are const. Both pointers are null until MakeBrain has
    // run, so nothing may follow them before that.
    mutable TestMainWindow* model = nullptr;
    mutable TestDUDBrain* controller = nullptr;

private:
    SBrainLog& mLog;
};

class MainWindowModel : public BrainFixture
{
protected:
    // MakeBrain has to run before the next two initializers, because it is the call that fills the
    // factory's model and controller pointers they follow.
    MainWindowModel()
        : mBrain(MakeBrain(mFactory)), mModel(*mFactory.model), mController(*mFactory.controller)
    {
        // Building the brain may already have queued messages and written to the log. Emptying all
        // three here lets a test compare whole lists and count the queue from zero.
        GMessenger::ClearPendingMessages();
        mLog.messages.clear();
        mLog.lifecycle.clear();
    }
    // The body of a destructor runs before the members are destroyed, so the log, the factory and
    // the sources still exist while the brain and its windows go.
    ~MainWindowModel() override { DeleteBrain(); }

    // A device source of the type that the controller knows. The Wren's
    // window checks that it shows a Wren: that one is a real, offline Wren.
    ZIVASource& AddSource(int type)
    {
        // The types named here get a real source class; every other number, such as 36 or 40, gets
        // a TestDeviceSource that merely reports that type.
        if (type == ZIVAWrenSource::kSourceType)
            mSources.push_back(std::make_unique<ZIVAWrenSource>(nullptr));
        else if (type == kTarvikSourceType)
            mSources.push_back(std::make_unique<ZIVATarvikSource>(nullptr));
        else if (type == ZIVAWattsUpSource::kSourceType)
            mSources.push_back(std::make_unique<ZIVAWattsUpSource>(nullptr));
        else if (type == kBrightwingSourceType)
            mSources.push_back(std::make_unique<ZIVABrightwingSource>(nullptr));
        else
            mSources.push_back(std::make_unique<TestDeviceSource>(type, nullptr));
        // The controller receives a plain pointer while mSources keeps the ownership. The returned
        // reference stays good when the vector grows, because the vector moves the owning pointers
        // and not the sources.
        mController.AddSource(mSources.back().get());
        return *mSources.back();
    }
    // The controller made the source: the brain hears 543.
    ZIVAInterface* Announce(ZIVASource& source)
    {
        // The message carries the address of a source ID, so the ID needs a variable of its own.
        // The result is null if no window was made, which callers check before they use it.
        int id = source.GetID();
        EXPECT_EQ(0, mBrain.Message(543, &id));
        return mModel.GetDUDInterface(id);
    }
    // A source and its recording interface window, put in the model directly.
    TestInterface& AddTestInterface(const std::string& name, std::map<int, int> answers = {})
    {
        // Source type 32, so each call also adds a real Tarvik source to the controller. Message
        // 543 is not sent, so no window of the program's own is made for it.
        ZIVASource& source = AddSource(32);
        auto* window = new TestInterface(mLog, name, &mModel, source.GetID());
        // The answers are in place before the window joins the model, so the first message it can
        // get from there already finds them. A message without an entry is answered with 0.
        window->mAnswers = std::move(answers);
        // The tests expect windows added this way to receive messages in the order of the calls,
        // although the second argument is 0 each time.
        mModel.InsertObject(window, 0, false);
        return *window;
    }

    // Members are initialized in the order of their declaration, and each of the first five needs
    // one before it: the factory takes the log, the brain takes the factory, and the model and the
    // controller come out of the factory once the brain is made. Reordering these lines would read
    // pointers that are not yet set.
    SBrainLog mLog;
    MainWindowFactory mFactory{mLog};
    GApplicationBrain& mBrain;
    TestMainWindow& mModel;
    TestDUDBrain& mController;
    // Holds the sources in the order in which they were added, which a test uses to pick one by
    // its index. They outlive the brain, which the destructor's body deletes first.
    std::vector<std::unique_ptr<ZIVASource>> mSources;
};

// The position and size of a window.
GIntRect Bounds(GUtilityWindow* window)
{
    // A null window gives a default rectangle, so a comparison reports a difference instead of
    // following the null pointer.
    return window ? window->GetBounds() : GIntRect();
}
} // namespace

// Runs on the plain fixture and not on MainWindowModel, because the recording model replaces the
// very windows whose making is checked here.
TEST_F(BrainFixture, TheModelMakesItsUtilityWindowsAndTheCaptureWindowOnce)
{
    GApplicationBrain& brain = Brain();
    GMainWindow* model = brain.GetMainWindow();
    ASSERT_NE(nullptr, model);
    EXPECT_EQ(mFrame.get(), model->GetFrame());
    ASSERT_NE(nullptr, model->GetDataBrowser());
    EXPECT_EQ(8, model->GetDataBrowser()->GetID());
    ASSERT_NE(nullptr, model->GetReplayWindow());
    EXPECT_EQ(model->GetReplayWindow(), brain.GetReplayWindow());
    ASSERT_NE(nullptr, model->GetVideoSyncWindow());
    EXPECT_EQ(10, model->GetVideoSyncWindow()->GetID());
    EXPECT_EQ(model->GetVideoSyncWindow(), brain.GetVideoSyncWindow());
    EXPECT_EQ(0, model->GetChildCount()) << "the utility windows are not children";

    EXPECT_EQ(nullptr, model->GetVideoCaptureWindow());
    EXPECT_FALSE(model->IsVideoCaptureRecording());
    EXPECT_FALSE(model->IsVideoCaptureWithCollection());
    model->EnsureVideoCaptureWindow();
    GVideoCaptureWindow* capture = model->GetVideoCaptureWindow();
    ASSERT_NE(nullptr, capture);
    EXPECT_EQ(15, capture->GetID());
    model->EnsureVideoCaptureWindow();
    EXPECT_EQ(capture, model->GetVideoCaptureWindow());
    EXPECT_FALSE(model->IsVideoCaptureRecording()) << "no capture dialog yet";

    // Two records exist, 0 and 1, both empty at the start with -1 as their ID. Index 2 is the
    // first one out of range and must assert.
    for (int index : {0, 1})
    {
        const SToolbarStruct record = model->GetToolbarStruct(index);
        EXPECT_EQ(-1, record.toolbarID);
        EXPECT_TRUE(record.items.empty());
        EXPECT_FALSE(record.flag);
    }
    EXPECT_ASSERTION(model->GetToolbarStruct(2), "GMainWindow::GetToolbarStruct");
    EXPECT_EQ(0, model->GetCascadeOffset());
}

TEST_F(MainWindowModel, EachMessageReachesTheWindowThatServesIt)
{
    // Has to come before the table of answers below, which takes an address inside the capture
    // window.
    mModel.MakeCaptureWindow();
    struct Case
    {
        const char* what;
        int id;
        std::map<std::string, int> answers;
        Strings receivers;
        int result;
    } cases[] = {
        {"the browser's selection", 117, {{"DataBrowser", 4}}, {"MainWindow", "DataBrowser"}, 4},
        {"the browser's refill", 174, {}, {"MainWindow", "DataBrowser"}, 0},
        {"ending an in-place edit", 581, {}, {"MainWindow", "DataBrowser"}, 0},
        {"the capture window's own", 170, {{"CaptureWindow", 6}}, {"MainWindow", "CaptureWindow"}, 6},
        {"showing the replay window", 173, {{"ReplayWindow", 2}}, {"MainWindow", "ReplayWindow"}, 2},
        {"stopping a replay", 178, {}, {"MainWindow", "ReplayWindow"}, 0},
        {"the replay timer", 180, {}, {"MainWindow", "ReplayWindow"}, 0},
        {"unknown: the browser, the replay window, the capture window in turn",
         900,
         {{"CaptureWindow", 3}},
         {"MainWindow", "DataBrowser", "ReplayWindow", "CaptureWindow"},
         3},
        {"unknown: the first non-zero answer ends the chain",
         900,
         {{"DataBrowser", -2}, {"ReplayWindow", 5}},
         {"MainWindow", "DataBrowser"},
         -2},
    };
    // Leads from the name used in a row to the answers of that double. The tables are changed in
    // place, so the windows answer with what the row says.
    std::map<std::string, std::map<int, int>*> tables = {{"DataBrowser", &mModel.browser->mAnswers},
                                                         {"ReplayWindow", &mModel.replay->mAnswers},
                                                         {"CaptureWindow", &mModel.capture->mAnswers}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The answers are set for this row's ID and erased after it, so that rows sharing an ID
        // stay apart. In the first row with 900 the browser and the replay window answer 0 and the
        // capture window's 3 comes back; in the second the browser's -2 ends the chain, and the 5
        // is never asked for.
        for (const auto& [name, answer] : c.answers)
            (*tables[name])[c.id] = answer;
        mLog.messages.clear();
        EXPECT_EQ(c.result, mModel.Message(c.id, nullptr));
        EXPECT_EQ(c.receivers, mLog.Receivers(c.id));
        for (const auto& [name, answer] : c.answers)
            tables[name]->erase(c.id);
    }
}

TEST_F(MainWindowModel, WithoutTheCaptureWindowItsMessageAnswersZero)
{
    // A trap: if 170 fell through to the chain for unknown messages, the replay window's 9 would
    // come back instead of 0, and its name would stand among the receivers.
    mModel.replay->mAnswers[170] = 9;
    EXPECT_EQ(0, mModel.Message(170, nullptr));
    EXPECT_EQ(Strings{"MainWindow"}, mLog.Receivers(170));
}

TEST_F(MainWindowModel, TheTraceReachesTheBrowserAfterTheModelTracedItself)
{
    std::wostringstream dump;
    GUtils::SetDebugDumpStream(&dump);
    std::wstring tracedBefore;
    // The hook copies the dump at the moment the browser receives 57. Looking at the dump
    // afterwards would show what was traced, but not whether the model's part was there before the
    // browser's turn.
    mModel.browser->mOnMessage = [&](int message, void*)
    {
        if (message == 57)
            tracedBefore = dump.str();
    };
    EXPECT_EQ(0, mModel.Message(57, nullptr));
    // The stream is a local variable, so the global pointer to it has to be reset before the test
    // returns.
    GUtils::SetDebugDumpStream(nullptr);
    EXPECT_EQ((Strings{"MainWindow", "DataBrowser"}), mLog.Receivers(57));
    EXPECT_NE(std::wstring::npos, tracedBefore.find(L" ID: 7 ")) << "the model's own trace came first";
}

TEST_F(MainWindowModel, AnUnknownIdGoesOnWhenTheLastInterfaceWindowAnswersZero)
{
    // The windows answer 4, 0 and, without an entry, 0. The 4 does not stop the round, and the
    // last 0 sends the message on to the browser, whose 8 is the result.
    AddTestInterface("Interface 1", {{900, 4}});
    AddTestInterface("Interface 2", {{900, 0}});
    AddTestInterface("Interface 3");
    mModel.browser->mAnswers[900] = 8;
    EXPECT_EQ(8, mModel.Message(900, nullptr));
    EXPECT_EQ((Strings{"MainWindow", "Interface 1", "Interface 2", "Interface 3", "DataBrowser"}),
              mLog.Receivers(900));

    // The last window's answer counts, whatever the others said.
    mLog.messages.clear();
    // Index 2 is the third window, which had no answer until now. Its 6 ends the chain, so the
    // browser and its 8 are not reached.
    dynamic_cast<TestInterface*>(mModel.GetChildPtrFromIndex(2))->mAnswers[900] = 6;
    EXPECT_EQ(6, mModel.Message(900, nullptr));
    EXPECT_EQ((Strings{"MainWindow", "Interface 1", "Interface 2", "Interface 3"}), mLog.Receivers(900));
}

TEST_F(MainWindowModel, CollectionMessagesReachEveryInterfaceWindow)
{
    // The answers are chosen to tell the two rules apart: 280 gives 0 although the first window
    // says 1, and 309 gives the second window's 3 and not the first one's 2.
    AddTestInterface("Interface 1", {{280, 1}, {309, 2}});
    AddTestInterface("Interface 2", {{309, 3}});
    // 280: every window, whatever each answers; the model answers 0.
    EXPECT_EQ(0, mModel.Message(280, nullptr));
    EXPECT_EQ((Strings{"MainWindow", "Interface 1", "Interface 2"}), mLog.Receivers(280));

    // 309: the toolbars first (186), then every window, whose last answer
    // comes back; then the view repaints.
    mLog.messages.clear();
    mLog.lifecycle.clear();
    EXPECT_EQ(3, mModel.Message(309, nullptr));
    // Compares names together with IDs, because the model sends itself 186 while it still handles
    // 309. That inner message is what logs "refresh 8" before the repaint.
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{
                  {"MainWindow", 309}, {"MainWindow", 186}, {"Interface 1", 309}, {"Interface 2", 309}}),
              mLog.messages);
    EXPECT_EQ((Strings{"refresh 8", "invalidate"}), mLog.lifecycle);

    for (int id : {573, 577})
    {
        // Neither ID refreshes a toolbar, so the log must hold the repaint and nothing else.
        mLog.lifecycle.clear();
        EXPECT_EQ(0, mModel.Message(id, nullptr));
        EXPECT_EQ(Strings{"invalidate"}, mLog.lifecycle) << id;
    }
}

TEST_F(MainWindowModel, ToolbarMessagesFollowTheMotionDetectors)
{
    GDocument* document = mBrain.GetDocument();
    ASSERT_NE(nullptr, document);
    ZIVASource& source = AddSource(36);
    mController.AddSensor(source.GetID(), 0, L"TMP");
    // The rows build on each other, since the model keeps its count from one to the next. The flag
    // is set when the count rises, as from 0 to 1 and from 1 to 2, and is otherwise left as it
    // was: going from 2 to 1 keeps true, and staying at 1 keeps false. "MD" and "USB_MD" are
    // counted, "TMP" is not.
    struct Step
    {
        const char* what;
        int message;
        std::vector<const wchar_t*> sensors;
        bool flagBefore;
        int count;
        bool flagAfter;
    } steps[] = {
        {"no motion detector", 186, {L"TMP"}, false, 0, false},
        {"a motion detector connected", 186, {L"TMP", L"MD"}, false, 1, true},
        {"a USB motion detector too", 187, {L"MD", L"USB_MD"}, false, 2, true},
        {"one removed: the count only", 186, {L"USB_MD"}, true, 1, true},
        {"the same count again", 187, {L"MD"}, false, 1, false},
        {"all removed", 186, {}, true, 0, true},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        mController.mSensors.clear();
        for (int i = 0; i < static_cast<int>(s.sensors.size()); ++i)
            mController.AddSensor(source.GetID(), i, s.sensors[static_cast<size_t>(i)]);
        document->SetShowGraphMatchOnToolbar(s.flagBefore);
        // Emptied after the sensors and the flag are set up, so that the log shows what the
        // message itself causes.
        mLog.lifecycle.clear();
        EXPECT_EQ(0, mBrain.Message(s.message, nullptr));
        EXPECT_EQ(s.count, mModel.GetMotionDetectorCount());
        EXPECT_EQ(s.flagAfter, document->GetShowGraphMatchOnToolbar());
        // Message 186 refreshes and 187 rebuilds. With null data both take toolbar 8, while the
        // calls after the loop pass a 3 that replaces it.
        EXPECT_EQ(Strings{(s.message == 186 ? "refresh 8" : "rebuild 8")}, mLog.lifecycle);
    }
    // A toolbar number comes with the message; 184 and 185 change nothing.
    int toolbar = 3;
    mLog.lifecycle.clear();
    mModel.Message(186, &toolbar);
    mModel.Message(187, &toolbar);
    EXPECT_EQ((Strings{"refresh 3", "rebuild 3"}), mLog.lifecycle);
    mLog.lifecycle.clear();
    EXPECT_EQ(0, mBrain.Message(184, nullptr));
    EXPECT_EQ(0, mBrain.Message(185, nullptr));
    EXPECT_FALSE(mModel.IsToolbarShown(8));
    EXPECT_TRUE(mLog.lifecycle.empty());
}

TEST_F(MainWindowModel, InterfaceWindowsAreMadeBySourceTypeAndGoWithTheirSource)
{
    // Type 40 is left out because it has no window, which the end of the test checks. Types 43 and
    // 44 share one class.
    const std::map<int, std::string> classes = {
        {32, "ZIVATarvikInterface"},       {33, "ZIVAWrenInterface"},
        {34, "ZIVAMiniGCInterface"},       {35, "GDUDUSBDirectTempInterface"},
        {36, "ZIVATyndrelInterface"},      {37, "ZIVAOhausScoutProInterface"},
        {38, "ZIVASpectrometerInterface"}, {39, "GDUDGPSGarminInterface"},
        {41, "ZIVABrightwingInterface"},   {42, "ZIVAProbetrixInterface"},
        {43, "ZIVASolvantaInterface"},     {44, "ZIVASolvantaInterface"},
        {45, "GDUDHGPSInterface"},         {46, "ZIVAWattsUpInterface"},
    };
    // Large enough for the 14 windows to step from 0 to 650 without starting again, as the bottom
    // limit is 2000 - 300 = 1700.
    mModel.client = GIntRect(0, 0, 2000, 2000);
    for (const auto& [type, name] : classes)
    {
        SCOPED_TRACE(name);
        ZIVASource& source = AddSource(type);
        // Empties the queue just before the announcement, so the single entry checked below
        // belongs to this window.
        GMessenger::ClearPendingMessages();
        ZIVAInterface* window = Announce(source);
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(name, window->GetClassName());
        EXPECT_EQ(31, window->GetType());
        EXPECT_EQ(source.GetID(), window->GetSourceID());
        EXPECT_EQ(window->GetID(), source.GetInterfaceWindowID());
        EXPECT_EQ(window, mBrain.GetDUDInterface(&source));
        EXPECT_FALSE(window->OSIsVisible()) << "made hidden";
        // Its controls are refreshed at the next delivery of the queue.
        ASSERT_EQ(1u, GMessenger::sPendingMessages.size());
        EXPECT_EQ(window->GetID(), GMessenger::sPendingMessages.front().target);
        EXPECT_EQ(338, GMessenger::sPendingMessages.front().message);
    }
    EXPECT_EQ(static_cast<int>(classes.size()), mModel.GetChildCount());

    // The source goes: its window with it, then the toolbars refresh.
    ZIVASource& leaving = *mSources[3];
    // Read before the message, because the window is gone afterwards and its ID is needed to show
    // that no object answers to it any more.
    const int windowID = leaving.GetInterfaceWindowID();
    int id = leaving.GetID();
    mLog.lifecycle.clear();
    EXPECT_EQ(0, mBrain.Message(542, &id));
    EXPECT_EQ(nullptr, mModel.GetDUDInterface(id));
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(windowID));
    EXPECT_EQ(static_cast<int>(classes.size()) - 1, mModel.GetChildCount());
    EXPECT_EQ(Strings{"refresh 8"}, mLog.lifecycle);
    // A source without a window: only the refresh.
    EXPECT_EQ(0, mBrain.Message(542, &id));
    EXPECT_EQ(static_cast<int>(classes.size()) - 1, mModel.GetChildCount());

    ZIVASource& control = AddSource(40);
    int controlID = control.GetID();
    // Types without a window class assert when they are announced, and so do 542 and 543 when they
    // come without a source ID.
    EXPECT_ASSERTION(mModel.Message(543, &controlID), "GMainWindow::CreateInterfaceWindow");
    EXPECT_ASSERTION(mModel.Message(543, nullptr), "GMainWindow::Message");
    EXPECT_ASSERTION(mModel.Message(542, nullptr), "GMainWindow::Message");
}

TEST_F(MainWindowModel, NewInterfaceWindowsStepRightAndDownAndStartAgain)
{
    // The offset passes the client area's bottom edge minus 300 after 200.
    mModel.client = GIntRect(0, 0, 900, 500);
    // The limit is 500 - 300 = 200. An offset equal to it is still used, but the step to 250
    // passes it, and the cascade goes on at 50, not at 0, which the first window alone gets.
    const int expected[] = {0, 50, 100, 150, 200, 50, 100};
    // Each window keeps the size its family made it with.
    int width = -1;
    int height = -1;
    for (int offset : expected)
    {
        SCOPED_TRACE(offset);
        ZIVAInterface* window = Announce(AddSource(33));
        ASSERT_NE(nullptr, window);
        const GIntRect bounds = Bounds(window);
        // The -1 means not yet measured: the first window supplies the size, and each later one
        // must have the same size at its own offset.
        if (width < 0)
        {
            width = bounds.right - bounds.left;
            height = bounds.bottom - bounds.top;
            EXPECT_GT(width, 0);
            EXPECT_GT(height, 0);
        }
        EXPECT_RECT(GIntRect(offset, offset, offset + width, offset + height), bounds);
    }
    // The right edge minus 200 counts as well.
    mModel.client = GIntRect(0, 0, 350, 2000);
    // The limit is now 350 - 200 = 150. The first window moves the offset from 100 to 150, which
    // still fits; the second would move it to 200, so it becomes 50.
    mModel.SetCascadeOffset(100);
    Announce(AddSource(33));
    EXPECT_EQ(150, mModel.GetCascadeOffset());
    Announce(AddSource(33));
    EXPECT_EQ(50, mModel.GetCascadeOffset());
}

TEST_F(MainWindowModel, ArrangingPutsTheWindowsInRowsBySourceType)
{
    const GIntRect screen = GDrawing::OSGetScreenRect();
    // The client areas below reach as far as 710 to the right and 520 down, so the screen must be
    // larger than the windows' places.
    ASSERT_GE(screen.right, 720);
    ASSERT_GE(screen.bottom, 520);
    struct Case
    {
        const char* what;
        GIntRect client;
        std::vector<int> types; // in the order the windows are made
        int width;
        int height;
        std::vector<GIntRect> placed; // in the order the windows are made
    } cases[] = {
        {"one row, by type: Tarvik, Brightwing, Wren",
         GIntRect(0, 0, 700, 500),
         {33, 41, 32},
         200,
         100,
         {GIntRect(400, 100, 600, 200), GIntRect(200, 100, 400, 200), GIntRect(0, 100, 200, 200)}},
        {"a second row below the first, at the client area's left",
         GIntRect(10, 20, 710, 520),
         {32, 32, 32, 32},
         300,
         100,
         {GIntRect(10, 120, 310, 220), GIntRect(310, 120, 610, 220), GIntRect(10, 220, 310, 320),
          GIntRect(310, 220, 610, 320)}},
        {"rows past the bottom start 50 further, then back at the top left",
         GIntRect(0, 0, 700, 350),
         {32, 32, 32, 32, 32, 32, 32, 32, 32},
         300,
         150,
         {GIntRect(0, 100, 300, 250), GIntRect(300, 100, 600, 250), GIntRect(50, 150, 350, 300),
          GIntRect(350, 150, 650, 300), GIntRect(100, 200, 400, 350), GIntRect(400, 200, 700, 350),
          GIntRect(0, 0, 300, 150), GIntRect(300, 0, 600, 150), GIntRect(0, 150, 300, 300)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<ZIVAInterface*> windows;
        for (int type : c.types)
        {
            ZIVAInterface* window = Announce(AddSource(type));
            ASSERT_NE(nullptr, window);
            // Shown first, so that its frame counts in its size from the start.
            window->Show();
            // Gives every window of the case the same known size, whatever its family made it
            // with, so that the expected places can be worked out by hand.
            window->SetBounds(GIntRect(0, 0, c.width, c.height));
            windows.push_back(window);
        }
        mModel.client = c.client;
        const int offset = mModel.GetCascadeOffset();
        EXPECT_EQ(0, mBrain.Message(549, nullptr));
        for (size_t i = 0; i < windows.size(); ++i)
        {
            EXPECT_RECT(c.placed[i], Bounds(windows[i])) << "window " << i;
            EXPECT_TRUE(windows[i]->OSIsVisible()) << "window " << i;
        }
        EXPECT_EQ(offset, mModel.GetCascadeOffset()) << "arranging leaves the cascade alone";
        // Removes this case's windows by their sources' IDs. Any left over would be arranged along
        // with those of the next case and shift their places.
        for (ZIVAInterface* window : windows)
        {
            int id = window->GetSourceID();
            mModel.Message(542, &id);
        }
    }
}

TEST_F(MainWindowModel, InterfaceWindowsAreShownAndHiddenBySource)
{
    // The Brightwing's and the Tarvik's windows disable only their controls
    // during a collection.
    ZIVAInterface* first = Announce(AddSource(kBrightwingSourceType));
    ZIVAInterface* second = Announce(AddSource(kTarvikSourceType));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    int id = first->GetSourceID();
    // Message 547 shows and 548 hides, and repeating either changes nothing. Message 546 switches,
    // so it hides the shown window and then shows it again.
    struct Step
    {
        int message;
        bool visible;
    } steps[] = {{547, true}, {547, true}, {546, false}, {546, true}, {548, false}, {548, false}};
    for (const Step& s : steps)
    {
        EXPECT_EQ(0, mBrain.Message(s.message, &id));
        EXPECT_EQ(s.visible, first->OSIsVisible()) << s.message;
    }
    // The second window was never addressed, so a message with one source's ID must have left it
    // hidden.
    EXPECT_FALSE(second->OSIsVisible());

    // 550 hides every source's window.
    int secondID = second->GetSourceID();
    mBrain.Message(547, &id);
    mBrain.Message(547, &secondID);
    EXPECT_EQ(0, mBrain.Message(550, nullptr));
    EXPECT_FALSE(first->OSIsVisible());
    EXPECT_FALSE(second->OSIsVisible());

    // A collection disables the window's controls while it runs.
    const auto identify = [first]
    { return first->GetPlatformWindow()->GetDlgItem(ZIVAInterface::kIdentifyButtonID); };
    // Both lambdas look the control up anew at each call, so the checks before, during and after
    // the collection read its current state.
    const auto forceBox = [first] { return first->GetPlatformWindow()->GetDlgItem(2584); };
    ASSERT_NE(nullptr, forceBox());
    // The controller's state is set before each message, so that 308 arrives during a collection
    // and 309 after it has ended.
    mController.mCollecting = true;
    mModel.Message(308, nullptr);
    EXPECT_FALSE(forceBox()->isEnabled());
    EXPECT_FALSE(identify()->isEnabled());
    mController.mCollecting = false;
    mModel.Message(309, nullptr);
    EXPECT_TRUE(forceBox()->isEnabled());

    // An ID that no source has asserts, and so does a missing one.
    int unknown = 99999;
    EXPECT_ASSERTION(mModel.Message(547, &unknown), "GMainWindow::Message");
    EXPECT_ASSERTION(mModel.Message(546, nullptr), "GMainWindow::Message");
    // A source without a window (an offline one from a document) is passed
    // over when every window is hidden.
    AddSource(33);
    // Shows the first window again, so that the last check proves that 550 still hides it with a
    // windowless source in the list.
    mBrain.Message(547, &id);
    EXPECT_EQ(0, mModel.Message(550, nullptr));
    EXPECT_FALSE(first->OSIsVisible());
}
