// The replay window on its dialog: the speed table behind the speed edit and
// scroll bar, starting, pausing, repeating and stopping a replay of a data
// set on the fixture's stepped clock, the data sets it refuses, the menu of
// data sets it offers, and its window commands.
#include "FloatingWindowFixture.h"

#include "GDocument.h"
#include "GMessenger.h"
#include "GReplaySource.h"
#include "GReplayWindow.h"
#include "GSourceServer.h"
#include "ModalDialogs.h"
#include "SReplayRequest.h"

#include <QScrollBar>

#include <cmath>
#include <limits>

namespace
{
using W = GReplayWindow;

// The tests work the window the way its dialog would: a helper or test first changes a control and
// then calls the matching handler itself, so control state and handler call have to come in that
// order.
class ReplayWindow : public FloatingWindowFixture
{
protected:
    GReplayWindow& Window() { return *mBrain.GetReplayWindow(); }
    // Starts at -1, which lies outside the bar's range of 0 to 180, so a read that leaves the
    // variable unwritten can't pass for a real position.
    int Position()
    {
        int position = -1;
        GDialogs::OSGetScrollPosition(mReplay, W::kSpeedScrollBar, &position);
        return position;
    }
    // Sets the edit's text and then calls the handler directly, so the window's speed can be
    // checked right after this returns.
    void TypeSpeed(const std::wstring& text)
    {
        GDialogs::OSSetControlText(mReplay, W::kSpeedEdit, text);
        Window().OnSpeedTextChanged();
    }
    // The seven controls' enabled states, in the window's order.
    std::vector<bool> ControlStates()
    {
        std::vector<bool> states;
        // The order of the IDs fixes what each place in the expected vectors means. For example
        // {true, true, true, true, false, true, true} says that the pause button alone is
        // disabled.
        for (int id : {W::kDataSetCombo, W::kHideDataButton, W::kSpeedEdit, W::kSpeedScrollBar,
                       W::kPauseResumeButton, W::kStartStopButton, W::kRepeatCheck})
            states.push_back(Enabled(mReplay, id));
        return states;
    }
    // Shows the window with the data set chosen.
    void ShowWith(GDataSet* run)
    {
        // The ID is set before Show, so the window comes up with this data set as its choice. A
        // failed ASSERT below leaves this helper but not the test that called it.
        Window().SetDataSetID(run->GetID());
        Window().Show();
        ASSERT_TRUE(Window().OSIsVisible());
    }
    // The replay's next tick.
    void Tick()
    {
        // The source has to exist, since a tick is handed straight to it. Advance the clock before
        // calling this: the tick itself moves no time.
        ASSERT_NE(nullptr, Window().GetReplaySource());
        Window().GetReplaySource()->Message(55, nullptr);
    }
};

TEST_F(ReplayWindow, ItBindsTheMainViewsDialogAndSetsUpItsControls)
{
    ASSERT_EQ(mReplay, Window().GetPlatformWindow());
    EXPECT_FALSE(Window().IsResizable());
    int minimum = -1, maximum = -1, page = -1;
    ASSERT_TRUE(GDialogs::OSGetScrollRange(mReplay, W::kSpeedScrollBar, &minimum, &maximum, &page));
    EXPECT_EQ(0, minimum);
    EXPECT_EQ(180, maximum);
    EXPECT_EQ(8, page);
    // Position 90 is the table index of speed 1.0, so the thumb begins at normal speed.
    EXPECT_EQ(90, Position());
    EXPECT_EQ(L"1.000", Text(mReplay, W::kSpeedEdit));
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_START"), Text(mReplay, W::kStartStopButton));
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_REPLAY_PAUSE"), Text(mReplay, W::kPauseResumeButton));
    // With no replay there is nothing to pause, hence the single false at the fifth place.
    EXPECT_EQ((std::vector<bool>{true, true, true, true, false, true, true}), ControlStates());
    // Hidden, it lists nothing.
    Run(L"Run", {0, 1});
    // The run now exists, yet the combo stays empty because the window has not been shown.
    Window().Message(85, nullptr);
    EXPECT_TRUE(Entries(mReplay, W::kDataSetCombo).empty());
}

TEST_F(ReplayWindow, TheSpeedTableRunsFromAThousandthThroughNormalToItsTop)
{
    ASSERT_EQ(181u, W::kSpeeds.size());
    // Strictly rising speeds give each scroll position its own speed and make a move up the bar a
    // faster replay. The loop stops one short of the end because it looks at i + 1.
    for (int i = 0; i + 1 < W::kSpeedCount; ++i)
        ASSERT_LT(W::kSpeeds[i], W::kSpeeds[i + 1]) << i;
    EXPECT_EQ(0.001, W::kSpeeds[0]);
    EXPECT_EQ(0.0242, W::kSpeeds[39]);
    EXPECT_EQ(1.0, W::kSpeeds[90]);
    EXPECT_EQ(184.11, W::kSpeeds[141]);
    EXPECT_EQ(46150.0, W::kSpeeds[180]);
    EXPECT_EQ(0, W::SpeedToIndex(0.001));
    // A speed between two entries takes the lower index: 0.9999 is just under entry 90, which is
    // 1.0, and so yields 89.
    EXPECT_EQ(89, W::SpeedToIndex(0.9999));
    EXPECT_EQ(90, W::SpeedToIndex(1.0));
    EXPECT_EQ(179, W::SpeedToIndex(46149.0));
    // The top speed is the exception. It yields 181, one past the last valid index 180, so the
    // result must not be used to index the table unchecked.
    EXPECT_EQ(181, W::SpeedToIndex(46150.0));
}

TEST_F(ReplayWindow, TypedSpeedsAreClampedToTheTableAndMoveTheScrollBar)
{
    // One row holds the typed text, the speed after clamping, that speed's index and the replay
    // rate derived from it.
    struct Case
    {
        const wchar_t* typed;
        double speed;
        int index;
        // The rate is the speed divided by 1000, so 2.5 becomes 0.0025. The top speed departs from
        // this: 46150 has the rate 1.0, not 46.15.
        double rate;
    };
    // Zero, a negative number and text that is no number end at the lowest speed, and a number
    // above the table ends at the highest. 2.5 is in range and stays 2.5, although the table entry
    // at its index is 2.474.
    const Case cases[] = {
        {L"0", 0.001, 0, 0.000001},
        {L"letters", 0.001, 0, 0.000001},
        {L"-3", 0.001, 0, 0.000001},
        {L"2.5", 2.5, 107, 0.0025},
        {L"100000", 46150.0, 181, 1.0},
    };
    for (const Case& c : cases)
    {
        // Copying wide characters one by one into a narrow string works here because the typed
        // texts are plain ASCII.
        SCOPED_TRACE(testing::Message() << std::string(c.typed, c.typed + std::wcslen(c.typed)));
        TypeSpeed(c.typed);
        EXPECT_DOUBLE_EQ(c.speed, Window().GetSpeed());
        EXPECT_EQ(c.index, W::SpeedToIndex(Window().GetSpeed()));
        EXPECT_DOUBLE_EQ(c.rate, W::GetRateFromSpeed(Window().GetSpeed()));
        // The edit keeps what was typed.
        EXPECT_EQ(c.typed, Text(mReplay, W::kSpeedEdit));
    }
    // 181 is beyond the bar: it stands at its last reachable position.
    auto* bar = qobject_cast<QScrollBar*>(CWinDialogTemplate::FindControl(mReplay, W::kSpeedScrollBar));
    // The cast gives null if the control is missing or is no QScrollBar, and the next line
    // dereferences it.
    ASSERT_NE(nullptr, bar);
    // The expected value is read from the Qt bar itself instead of being written as 180 or 181.
    EXPECT_EQ(bar->maximum(), Position());
    TypeSpeed(L"0");
    EXPECT_EQ(0, Position());
}

TEST_F(ReplayWindow, TheScrollBarWritesItsSpeedAndADocumentsSpeedMovesTheThumb)
{
    GDialogs::OSSetScrollPosition(mReplay, W::kSpeedScrollBar, 120);
    // The handler takes the speed from the table at the thumb's position, here entry 120 with
    // 10.31, and writes it with five decimals. UpdateSpeedControls below writes three.
    Window().OnSpeedScroll();
    EXPECT_EQ(L"10.31000", Text(mReplay, W::kSpeedEdit));
    EXPECT_DOUBLE_EQ(10.31, Window().GetSpeed());
    GDialogs::OSSetScrollPosition(mReplay, W::kSpeedScrollBar, 90);
    Window().OnSpeedScroll();
    EXPECT_EQ(L"1.00000", Text(mReplay, W::kSpeedEdit));
    EXPECT_DOUBLE_EQ(1.0, Window().GetSpeed());

    // As the document reads its speed and repeat flag.
    Window().SetSpeed(2.5);
    Window().SetLoop(true);
    // The two setters come first. This call then carries the stored speed and repeat flag to the
    // edit, the bar and the check box.
    Window().UpdateSpeedControls();
    EXPECT_EQ(L"2.500", Text(mReplay, W::kSpeedEdit));
    // 2.5 falls between entries 107 and 108, so the thumb stands at 107 while the edit still shows
    // the exact speed and not the entry's 2.474.
    EXPECT_EQ(107, Position());
    EXPECT_DOUBLE_EQ(2.474, W::kSpeeds[107]);
    EXPECT_TRUE(Checked(mReplay, W::kRepeatCheck));
}

TEST_F(ReplayWindow, ADocumentsSpeedThatIsNoUsableNumberIsClampedToTheTable)
{
    // NaN compares false with every number, so a clamp made of plain less-than and greater-than
    // tests could let it through. It is expected to land on the lowest speed.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const std::pair<double, double> cases[] = {
        {nan, 0.001}, {0.0, 0.001}, {-4.0, 0.001}, {1e300, 46150.0}, {infinity, 46150.0}, {0.125, 0.125},
    };
    for (const auto& [stored, speed] : cases)
    {
        Window().SetSpeed(stored);
        EXPECT_DOUBLE_EQ(speed, Window().GetSpeed()) << stored;
        const double rate = W::GetRateFromSpeed(Window().GetSpeed());
        // Whatever was stored, the resulting rate has to be finite and above zero, so that a
        // replay can move forward.
        EXPECT_TRUE(std::isfinite(rate) && rate > 0.0) << stored;
    }
}

TEST_F(ReplayWindow, AReplayRunsPausesForTheTimeSpentPausedAndStops)
{
    GDataSet* run = Run(L"Run", {0.0, 0.1, 0.2, 0.3, 0.4, 0.5});
    Run(L"Other", {0.0, 1.0});
    ShowWith(run);
    // Hidden beforehand, so that the visibility check after the start proves that starting shows
    // the data set.
    run->SetVisible(false);
    Window().OnStartStop();
    GReplaySource* source = Window().GetReplaySource();
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(30, source->GetType());
    EXPECT_EQ(mBrain.GetSourceServer(), source->GetParent());
    EXPECT_EQ(run->GetID(), source->GetDataSetID());
    // The start time comes from the stepped clock, which makes the exact comparison possible.
    EXPECT_EQ(mClock.Now(), source->GetStartTime());
    EXPECT_TRUE(run->IsVisible()) << "the replayed data set is shown";
    EXPECT_EQ(0u, run->GetColumn(run->GetTimeColumnID())->GetNumCells()) << "the rows come back in time";
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_STOP"), Text(mReplay, W::kStartStopButton));
    // While a replay runs, the data set combo and the hide button are locked, and the speed can
    // still be changed.
    EXPECT_EQ((std::vector<bool>{false, false, true, true, true, true, true}), ControlStates());

    Window().OnPauseResume();
    EXPECT_TRUE(Window().IsPaused());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_REPLAY_RESUME"), Text(mReplay, W::kPauseResumeButton));
    // Pausing locks the two speed controls as well. Resume, stop and repeat stay available.
    EXPECT_EQ((std::vector<bool>{false, false, false, false, true, true, true}), ControlStates());
    // Kept before the clock moves, because resuming changes the source's start time.
    const std::uint32_t started = source->GetStartTime();
    mClock.Advance(3000);
    Window().OnPauseResume();
    EXPECT_FALSE(Window().IsPaused());
    // Resuming moves the start time on by the length of the pause, here 3000. Time since the start
    // therefore leaves the pause out, and the replay continues where it stood instead of jumping
    // ahead.
    EXPECT_EQ(started + 3000, source->GetStartTime());
    EXPECT_EQ((std::vector<bool>{false, false, true, true, true, true, true}), ControlStates());

    // A speed change reaches the running replay.
    GDialogs::OSSetScrollPosition(mReplay, W::kSpeedScrollBar, 120);
    Window().OnSpeedScroll();
    // Entry 120 is 10.31, which divided by 1000 gives this rate.
    EXPECT_DOUBLE_EQ(0.01031, source->GetRate());

    Window().OnStartStop();
    EXPECT_EQ(nullptr, Window().GetReplaySource());
    EXPECT_EQ(nullptr, mBrain.GetSourceServer()->GetChildPtrFromID(started)) << "the source is gone";
    EXPECT_EQ(0, mBrain.GetSourceServer()->GetChildCount());
    EXPECT_EQ(6u, run->GetColumn(run->GetTimeColumnID())->GetNumCells()) << "the rows are back";
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_START"), Text(mReplay, W::kStartStopButton));
    EXPECT_EQ((std::vector<bool>{true, true, true, true, false, true, true}), ControlStates());
}

TEST_F(ReplayWindow, DataSetsWithoutRowsOrTimesAreRefusedAndUnknownOnesIgnored)
{
    // This data set has a time column but no rows. The next one has two rows whose times are text,
    // and the two cases get different messages.
    GDataSet* empty = mBrain.GetDataWorld()->CreateDataSet(L"Empty");
    empty->CreateColumn(GTextUtils::GetStringByKey(L"ZUZI_TIME"));
    GDataSet* texts = mBrain.GetDataWorld()->CreateDataSet(L"Labels");
    GColumn* time = texts->CreateColumn(GTextUtils::GetStringByKey(L"ZUZI_TIME"));
    time->SetText(0, L"first");
    time->SetText(1, L"second");
    // Collects the texts of the message boxes, which are compared further down in the order of the
    // refusals.
    ScopedMessageBoxLog boxes;
    for (GDataSet* refused : {empty, texts})
    {
        Window().SetDataSetID(refused->GetID());
        Window().OnStartStop();
        EXPECT_EQ(nullptr, Window().GetReplaySource());
    }
    const std::wstring sub = GTextUtils::GetStringByKey(L"ZUZI_CANT_REPLAY_DATASET_SUB");
    EXPECT_EQ((std::vector<std::wstring>{
                  GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_CANT_REPLAY_DATASET"), sub, L"Empty"),
                  GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_CANT_REPLAY_TEXT_DATASET"), sub,
                                         L"Labels")}),
              boxes.Texts());
    // If both keys gave the same wording, the comparison above could not tell the two reasons
    // apart.
    EXPECT_NE(boxes.Texts()[0], boxes.Texts()[1]);
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_START"), Text(mReplay, W::kStartStopButton));

    // No data set here has this ID. The request is dropped without a message, so the box count
    // stays at two.
    SReplayRequest unknown = W::MakeReplayRequest(987654, 1.0, false);
    Window().Message(175, &unknown);
    EXPECT_EQ(nullptr, Window().GetReplaySource());
    EXPECT_EQ(2u, boxes.Texts().size());
    EXPECT_EQ(0, mBrain.GetSourceServer()->GetChildCount());
}

TEST_F(ReplayWindow, ARepeatingReplayRestartsByItselfUntilStartStopInTheGap)
{
    GDataSet* run = Run(L"Run", {0.0, 0.1, 0.2});
    ShowWith(run);
    GDialogs::OSSetButtonChecked(mReplay, W::kRepeatCheck, true);
    Window().OnRepeat();
    ASSERT_TRUE(Window().GetLoop());
    Window().OnStartStop();
    // At normal speed the rate is 0.001, so 1000 clock units make 1.0 on the data's time axis,
    // well past the last row at 0.2. The next tick therefore finds the end.
    mClock.Advance(1000);
    Tick();
    // The end: the source is gone and the restart waits in the queue, the
    // window still in its replaying look.
    EXPECT_EQ(nullptr, Window().GetReplaySource());
    // The restart is a queued message and not a direct call, which leaves a gap in which no source
    // exists but the window still counts as replaying.
    EXPECT_TRUE(GMessenger::IsMessagePending(175));
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_STOP"), Text(mReplay, W::kStartStopButton));
    GMessenger::DeliverAllPendingMessages();
    ASSERT_NE(nullptr, Window().GetReplaySource()) << "it started again";
    EXPECT_EQ(0u, run->GetColumn(run->GetTimeColumnID())->GetNumCells());

    mClock.Advance(1000);
    Tick();
    ASSERT_TRUE(GMessenger::IsMessagePending(175));
    // In the gap this has to act as a stop although there is no source. It withdraws the queued
    // restart; left in the queue, the message would start the replay again.
    Window().OnStartStop();
    EXPECT_FALSE(GMessenger::IsMessagePending(175));
    // Emptying the queue proves that nothing left in it brings the replay back.
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(nullptr, Window().GetReplaySource()) << "stopped for good";
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_START"), Text(mReplay, W::kStartStopButton));
    EXPECT_EQ(3u, run->GetColumn(run->GetTimeColumnID())->GetNumCells());
}

TEST_F(ReplayWindow, TheMenuOffersAllowableDataSetsAndFollowsRenumberingAndDeletion)
{
    GDataWorld* world = mBrain.GetDataWorld();
    GDataSet* first = Run(L"First", {0, 1});
    GDataSet* histogram = Run(L"Bins", {0, 1});
    histogram->SetHistogram(true);
    GDataSet* fft = Run(L"Spectrum", {0, 1});
    fft->SetFFT(true);
    GDataSet* unlisted = Run(L"Hidden", {0, 1});
    unlisted->SetShowInDataBrowser(false);
    GDataSet* second = Run(L"Second", {0, 1});
    ShowWith(second);
    EXPECT_EQ((std::vector<std::wstring>{L"First", L"Second"}), Entries(mReplay, W::kDataSetCombo));
    // The index counts the filtered entries: Second was created fifth but is the second one
    // offered.
    EXPECT_EQ(1, Selected(mReplay, W::kDataSetCombo));
    EXPECT_FALSE(Window().IsAllowableDataSet(histogram));
    EXPECT_FALSE(Window().IsAllowableDataSet(fft));
    EXPECT_FALSE(Window().IsAllowableDataSet(unlisted));

    // The user picks the first.
    GDialogs::OSSetCurSel(mReplay, W::kDataSetCombo, 0, true);
    Window().OnSelectDataSet();
    EXPECT_EQ(first->GetID(), Window().GetDataSetID());

    // Read from a document, the chosen data set gets a new ID.
    GStdObject::IDPair renumbered{first->GetID(), second->GetID()};
    Window().Message(359, &renumbered);
    EXPECT_EQ(second->GetID(), Window().GetDataSetID());

    // The chosen one goes: the first left is chosen.
    world->DeleteDataSet(L"Second", false);
    EXPECT_EQ((std::vector<std::wstring>{L"First"}), Entries(mReplay, W::kDataSetCombo));
    EXPECT_EQ(first->GetID(), Window().GetDataSetID());
    EXPECT_EQ(0, Selected(mReplay, W::kDataSetCombo));

    // None left: no stale name stays to start a refused replay with.
    first->SetShowInDataBrowser(false);
    // Changing the flag is followed by this message, upon which the window builds its list anew.
    // An ID of 0 and a selection of -1 then stand for no choice.
    Window().Message(148, nullptr);
    EXPECT_EQ(0, Window().GetDataSetID());
    EXPECT_TRUE(Entries(mReplay, W::kDataSetCombo).empty());
    EXPECT_EQ(-1, Selected(mReplay, W::kDataSetCombo));
}

TEST_F(ReplayWindow, HideDataHidesTheNamedDataSetAsOneUndoStep)
{
    GDataSet* run = Run(L"Run", {0, 1});
    ShowWith(run);
    // Counted beforehand, because the steps made while setting up are not of interest, just the
    // one that hiding adds.
    const int undos = UndoSteps();
    Window().OnHideDataSet();
    EXPECT_FALSE(run->IsVisible());
    EXPECT_EQ(undos + 1, UndoSteps());
}

TEST_F(ReplayWindow, ACollectionDisablesTheControlsButNotTheWindow)
{
    Window().Message(308, nullptr);
    EXPECT_EQ(std::vector<bool>(7, false), ControlStates());
    // The controls are disabled one by one. Disabling the dialog widget would, in Qt, disable its
    // children too, but would also fail this check.
    EXPECT_TRUE(mReplay->isEnabled());
    Window().Message(309, nullptr);
    EXPECT_EQ(std::vector<bool>(7, true), ControlStates());
    EXPECT_TRUE(mReplay->isEnabled());
}

TEST_F(ReplayWindow, CloseHidesTheWindowForThePageAndTheReplayGoesOn)
{
    GDataSet* run = Run(L"Run", {0.0, 0.1, 0.2});
    // This message toggles: it shows the hidden window here and hides the visible one at the end
    // of the test. The page's own flag has to change along with it.
    Window().Message(173, nullptr);
    EXPECT_TRUE(Window().OSIsVisible());
    EXPECT_TRUE(mPage->IsReplayWindowShown());
    Window().SetDataSetID(run->GetID());
    Window().OnStartStop();
    ASSERT_NE(nullptr, Window().GetReplaySource());
    // Cleared so that the later check shows that closing, and not the setup, marks the document as
    // modified.
    Document().SetModified(false);

    Window().OnClose();
    EXPECT_FALSE(Window().OSIsVisible());
    EXPECT_FALSE(mPage->IsReplayWindowShown());
    EXPECT_TRUE(Document().IsModified());
    EXPECT_NE(nullptr, Window().GetReplaySource()) << "the replay goes on";

    Document().SetModified(false);
    Window().Message(173, nullptr);
    EXPECT_TRUE(Window().OSIsVisible());
    EXPECT_TRUE(mPage->IsReplayWindowShown());
    EXPECT_TRUE(Document().IsModified());
    Window().Message(173, nullptr);
    EXPECT_FALSE(Window().OSIsVisible());
    EXPECT_FALSE(mPage->IsReplayWindowShown());
}
} // namespace

namespace
{
TEST_F(ReplayWindow, ASourceDeletedWithTheDocumentsSourcesIsForgotten)
{
    GDataSet* run = Run(L"Run", {0.0, 0.1, 0.2});
    ShowWith(run);
    Window().OnStartStop();
    ASSERT_NE(nullptr, Window().GetReplaySource());
    // The source goes away through the server and not through the window's stop. The window has to
    // drop its pointer, or it would be left pointing at a deleted object, and the rows have to
    // return as after a normal stop.
    mBrain.GetSourceServer()->DeleteAllSources();
    EXPECT_EQ(nullptr, Window().GetReplaySource());
    EXPECT_EQ(3u, run->GetColumn(run->GetTimeColumnID())->GetNumCells());
    Window().Message(178, nullptr);
    // With the old source forgotten, the same handler starts a replay here instead of stopping
    // one.
    Window().OnStartStop();
    EXPECT_NE(nullptr, Window().GetReplaySource()) << "a new replay starts";
}
} // namespace
