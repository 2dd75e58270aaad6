// The replay source on a clock stepped by hand: configuring, the first
// recorded time, rows coming due at the rate, the end of the replay and
// looping, revealing every row before a save, rate changes and pauses,
// restoring the columns, and columns renamed or deleted meanwhile.
#include "DataTestSupport.h"
#include "SourceTestSupport.h"

#include "GDocument.h"
#include "GMessenger.h"
#include "GReplaySource.h"
#include "GReplayWindow.h"
#include "GSourceServer.h"
#include "GTimeUtils.h"
#include "SColumnRowRange.h"
#include "SReplayRequest.h"
#include "ScopedFakeClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace
{
// The brain as the replay sees it: it records the replay times (480) and the
// column lists of 192 and 193, answers whether the window may be redrawn, and
// hands 177 on as the main-window model would hand it to the replay window.
class ReplayBrain : public TestAppBrain
{
public:
    ReplayBrain() : TestAppBrain(TopLevelObjects::kMainWindow | TopLevelObjects::kTemporaryObjects) {}
    int Message(int message, void* data) override
    {
        // The number is copied at once, as the pointer is only known to be good during the call.
        if (message == 480 && data)
            mTimes.push_back(*static_cast<const double*>(data));
        // A later list under the same message number replaces the earlier one, so a test reads the
        // last list sent.
        if ((message == 192 || message == 193) && data)
            mColumnLists[message] = *static_cast<const std::vector<int>*>(data);
        // The base class handles the message before the hook runs, because the hook may delete the
        // source that is still sending 177.
        const int answer = TestAppBrain::Message(message, data);
        if (message == 177 && mOnFinished)
            mOnFinished();
        return answer;
    }
    bool OSCanUpdateUI() override { return mCanUpdateUI; }
    // Counts since mMessages was last cleared; tests that run several cases in one fixture clear
    // it between them.
    int Count(int message) const
    {
        return static_cast<int>(std::count(mMessages.begin(), mMessages.end(), message));
    }

    bool mCanUpdateUI = true;
    std::vector<double> mTimes;
    std::map<int, std::vector<int>> mColumnLists;
    // Empty unless a test sets it. Message checks for that, since calling an empty std::function
    // throws.
    std::function<void()> mOnFinished;
};

// The replay window's part that the source relies on: its settings, and a
// pause that moves the source's start time on by the time spent paused.
class TestReplayWindow : public GReplayWindow
{
public:
    explicit TestReplayWindow(GStdObject* parent) : GReplayWindow(parent) {}
    // These settings matter for looping: the request for the next round takes its rate from the
    // window's speed, not from the running source.
    void Choose(int dataSetID, double speed, bool loop)
    {
        mDataSetID = dataSetID;
        mSpeed = speed;
        mLoop = loop;
    }
    void Pause()
    {
        mPaused = true;
        mPauseStartTime = GTimeUtils::GetMilliseconds();
    }
    // Must be called after Pause, which stores the moment to count from. Paused at 53000 and
    // resumed at 58000, the start time moves on by 5000, so the source sees no time gone by.
    void Resume(GReplaySource& source)
    {
        source.SetStartTime(source.GetStartTime() + (GTimeUtils::GetMilliseconds() - mPauseStartTime));
        mPaused = false;
    }
};

// Stands in for the acquisition controller (object 4).
class ControllerDouble : public GStdObject
{
public:
    // The object ID 4 is what brings the controller's messages to this double, so it must not
    // change.
    ControllerDouble() : GStdObject(4, nullptr) {}
    int Message(int message, void*) override
    {
        if (message == 300)
            ++mRestarts;
        return 0;
    }
    // Requests to start the live readouts again.
    int mRestarts = 0;
};

// A row range as (column ID, first row, last row, set by a collection).
using Range = std::tuple<int, int, int, bool>;

// Records the row ranges that columns announce.
class RangeListener : public GStdObject
{
public:
    RangeListener() : GStdObject(69, nullptr) {}
    // Keeps two kinds of news apart: 95 carries a range of rows that arrived, while 94 says that a
    // column's data changed as a whole, as when it is emptied or restored.
    int Message(int message, void* data) override
    {
        if (message == 95 && data)
        {
            const auto* range = static_cast<const SColumnRowRange*>(data);
            // The fields are copied out, so the list stays valid after the sender's range is gone.
            mRanges.emplace_back(range->columnID, range->firstRow, range->lastRow, range->fromCollection);
        }
        if (message == 94)
            ++mDataChanged;
        return 0;
    }
    std::vector<Range> mRanges;
    int mDataChanged = 0;
};

std::vector<GCell> Times(std::initializer_list<double> values)
{
    std::vector<GCell> cells;
    for (double value : values)
        cells.push_back(Num(value));
    return cells;
}

// Each value is a product and not a running sum, so rounding errors don't pile up: Steps(100, 0.1)
// runs from 0 to 99 * 0.1.
std::vector<GCell> Steps(int count, double step)
{
    std::vector<GCell> cells;
    for (int i = 0; i < count; ++i)
        cells.push_back(Num(i * step));
    return cells;
}

// A brain with a data world holding the data set "Run 1", a source server,
// the replay window and a stand-in for the acquisition controller, on a fake
// clock.
class ReplaySources : public ::testing::Test
{
protected:
    ReplaySources()
    {
        GFileIO::InitTagTypes();
        // The queue is static and outlives a fixture, so messages left by an earlier test would
        // otherwise be counted by QueuedRestarts.
        GMessenger::ClearPendingMessages();
        mWorld = new GDataWorld(&mBrain);
        mBrain.InsertObject(mWorld, 0, false);
        mDataSet = mWorld->CreateDataSet(L"Run 1");
        mServer = new GSourceServer(&mBrain);
        mBrain.InsertObject(mServer, 0, false);
        mWindow = new TestReplayWindow(&mBrain);
        mBrain.InsertObject(mWindow, 0, false);
        // The brain hands the replay's notifications to the document too.
        mBrain.InsertObject(new GDocument(false), 0, false);
    }
    ~ReplaySources() override
    {
        // The hook goes first because it captures the fixture and acts on the source. Then the
        // source is deleted while the world and the brain still exist, since its deletion restores
        // columns and sends messages. Whatever that queued is cleared last.
        mBrain.mOnFinished = nullptr;
        GStdObject::DeleteChildByID(mServer, mSourceID);
        GMessenger::ClearPendingMessages();
    }

    GColumn* AddColumn(const std::wstring& name, const std::wstring& units, const std::vector<GCell>& cells)
    {
        GColumn* column = mDataSet->AddNewColumn(name, L"", units, false, true);
        Fill(*column, cells);
        // The listener is added after the column is filled, so the test's own filling is not
        // recorded as news from the replay.
        column->AddBroadcastTarget(mListener.GetID());
        return column;
    }

    // A configured source, not started.
    GReplaySource* NewSource(double rate, bool loop = false)
    {
        auto* source = new GReplaySource(mServer);
        mServer->AddSource(source);
        // Stored before configuring, so the destructor also finds a source whose configuration
        // failed.
        mSourceID = source->GetID();
        SReplayRequest request;
        request.dataSetID = mDataSet->GetID();
        request.loop = loop;
        request.rate = rate;
        request.startTime = mClock.Now();
        // The result is kept and not checked here, because one test needs a source that could not
        // be configured.
        mConfigured = source->Configure(&request);
        return source;
    }
    GReplaySource* Start(double rate, bool loop = false)
    {
        GReplaySource* source = NewSource(rate, loop);
        // EXPECT is used because a fatal ASSERT can't stand in a function that returns a value.
        EXPECT_TRUE(mConfigured);
        EXPECT_TRUE(source->GenerateData(nullptr));
        return source;
    }
    // The timer's tick, the given time after the last one.
    void Tick(GReplaySource* source, std::uint32_t milliseconds)
    {
        // The clock moves before the message is sent, as the source works out the replay time from
        // the clock when it handles 55. The tick goes straight to the source, so no real timer
        // takes part.
        mClock.Advance(milliseconds);
        source->Message(55, nullptr);
    }
    // The queued requests to start the replay again.
    static std::vector<SReplayRequest> QueuedRestarts()
    {
        std::vector<SReplayRequest> requests;
        for (const SPendingMessage& record : GMessenger::sPendingMessages)
            if (record.message == 175 && record.target == 2 && record.ownsData && record.data)
                requests.push_back(*static_cast<const SReplayRequest*>(record.data));
        return requests;
    }

    // Declared first, so the fake clock is in place before the brain and the other members are
    // built and goes away after them.
    ScopedFakeClock mClock{50000};
    ReplayBrain mBrain;
    ControllerDouble mController;
    GDataWorld* mWorld;
    GDataSet* mDataSet;
    GSourceServer* mServer;
    TestReplayWindow* mWindow;
    RangeListener mListener;
    int mSourceID = 0;
    bool mConfigured = false;
};

TEST_F(ReplaySources, ConfiguringClonesAndEmptiesTheColumnsAndStoppingGivesThemBack)
{
    const std::vector<GCell> times = Times({0, 1, 2});
    // A text and a struck-out number are included because both would be lost if only plain numbers
    // were kept aside and given back.
    const std::vector<GCell> notes{Num(20), Text(L"cloudy"), Num(22, GCell::kStruckOut)};
    GColumn* time = AddColumn(L"Time", L"s", times);
    GColumn* note = AddColumn(L"Notes", L"°C", notes);

    auto* source = new GReplaySource(mServer);
    mServer->AddSource(source);
    mSourceID = source->GetID();
    EXPECT_TRUE(source->IsCollectingSource());
    // Adding the source sets the window's timer to 35 ms but leaves it stopped; message 489 below
    // starts it.
    EXPECT_EQ(35, mWindow->GetTimer().GetInterval());
    EXPECT_EQ(GQZTTimer::kStopped, mWindow->GetTimer().GetState());

    SReplayRequest request;
    request.dataSetID = mDataSet->GetID();
    // The rate is recorded seconds per millisecond of the clock, so 0.001 replays at the recorded
    // speed.
    request.rate = 0.001;
    request.startTime = mClock.Now();
    // Message 492 answers 0 when the source could be configured and -1 when not.
    ASSERT_EQ(0, source->Message(492, &request));
    const std::vector<int> ids{time->GetID(), note->GetID()};
    EXPECT_EQ(ids, mBrain.mColumnLists[192]);
    EXPECT_EQ(time->GetID(), source->GetTimeColumnID());
    EXPECT_EQ(0u, time->GetNumCells());
    EXPECT_EQ(0u, note->GetNumCells());
    // One message 94 for each of the two emptied columns.
    EXPECT_EQ(2, mListener.mDataChanged);
    // Clones are found by the ID of the column they were made from, not by an ID of their own.
    GColumn* clone = source->GetClonedColumnPtrFromID(note->GetID());
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ(Describe(notes), Describe(clone->GetCells()));
    EXPECT_EQ(L"Notes", clone->GetName());
    EXPECT_EQ(L"°C", clone->GetUnits());
    EXPECT_EQ(nullptr, source->GetClonedColumnPtrFromID(mDataSet->GetID()));

    EXPECT_EQ(0, source->Message(489, nullptr));
    EXPECT_EQ(GQZTTimer::kRunning, mWindow->GetTimer().GetState());
    // At 1.5 s the rows with times 0 and 1 have come and the one with time 2 has not.
    Tick(source, 1500);
    EXPECT_EQ(2u, note->GetNumCells());

    EXPECT_EQ(0, source->Message(491, nullptr));
    EXPECT_EQ(GQZTTimer::kStopped, mWindow->GetTimer().GetState());
    EXPECT_EQ(Describe(times), Describe(time->GetCells()));
    EXPECT_EQ(Describe(notes), Describe(note->GetCells()));
    EXPECT_EQ(ids, mBrain.mColumnLists[193]);
    // Stopping asks the controller once to start the live readouts again.
    EXPECT_EQ(1, mController.mRestarts);

    TraceCapture traces;
    source->DebugTrace();
    EXPECT_NE(std::wstring::npos,
              traces.Text().find(L"Replay source\n   Data set ID: " + std::to_wstring(mDataSet->GetID())));
}

TEST_F(ReplaySources, NothingIsReplayedWithoutAStoredRun)
{
    auto* source = new GReplaySource(mServer);
    mServer->AddSource(source);
    mSourceID = source->GetID();
    SReplayRequest request;
    // An ID that belongs to no data set. The cases after it fail one step later each: no request,
    // no columns, and then a column without any value.
    request.dataSetID = 4711;
    EXPECT_EQ(-1, source->Message(492, &request));
    EXPECT_EQ(-1, source->Message(492, nullptr));
    request.dataSetID = mDataSet->GetID();
    EXPECT_EQ(-1, source->Message(492, &request)); // no columns
    AddColumn(L"Time", L"s", {Blank(), Blank()});
    EXPECT_EQ(-1, source->Message(492, &request)); // nothing but blanks
    // A failed configuration must not announce a column list, or others would act on a replay that
    // never begins.
    EXPECT_EQ(0, mBrain.Count(192));
}

TEST_F(ReplaySources, TheReplayStartsAtTheFirstRecordedTimeWhenItLiesAwayFromZero)
{
    // First times close to zero (-0.2, 0 and 1 s) leave the offset at 0, and the others become the
    // offset in seconds: 2 min gives 120 and 1500 ms gives 1.5. With 1.0 s the first recorded time
    // isn't due at 0.035 s, so only the blank row shows. With 1500 ms the tick stands at 1535 ms,
    // past 1501 and 1502, so all four rows show.
    const struct
    {
        double first;
        const wchar_t* units;
        double offset;
        std::uint32_t revealed; // at the first tick: the blank row goes with the first time
    } cases[] = {
        {0.0, L"s", 0.0, 2}, {100.0, L"s", 100.0, 2}, {-0.2, L"s", 0.0, 2},    {-0.5, L"s", -0.5, 2},
        {1.0, L"s", 0.0, 1}, {2.0, L"min", 120.0, 2}, {1500.0, L"ms", 1.5, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        // The old columns go before the old source, so when the source is deleted there are no
        // columns left for it to restore.
        mDataSet->DeleteAllChildren();
        mBrain.mTimes.clear();
        GStdObject::DeleteChildByID(mServer, mSourceID);
        AddColumn(L"Time", c.units, {Blank(), Num(c.first), Num(c.first + 1), Num(c.first + 2)});
        GReplaySource* source = Start(0.001);
        EXPECT_DOUBLE_EQ(c.offset, source->GetTimeOffset());
        // The first row shows at the first tick, due or not.
        Tick(source, 35);
        ASSERT_EQ(1u, mBrain.mTimes.size());
        // 35 ms at the rate 0.001 is 0.035 s, counted from the offset.
        EXPECT_DOUBLE_EQ(0.035 + c.offset, mBrain.mTimes[0]);
        EXPECT_EQ(c.revealed, source->GetRevealedRows());
    }
}

TEST_F(ReplaySources, AtSpeed1000ATenSecondRunEndsOnTheFirstTickTenMillisecondsIn)
{
    const struct
    {
        double speed;
        double rate;
    } rates[] = {{1, 0.001}, {1000, 1.0}, {46149, 46.149}, {46150, 1.0}, {90000, 1.0}};
    // The rate is the speed divided by 1000 up to 46149. From 46150 on, the request falls back to
    // 1.0, the rate of speed 1000.
    for (const auto& r : rates)
    {
        EXPECT_DOUBLE_EQ(r.rate, GReplayWindow::MakeReplayRequest(7, r.speed, true).rate) << r.speed;
        EXPECT_EQ(0u, GReplayWindow::MakeReplayRequest(7, r.speed, true).startTime);
    }

    GColumn* time = AddColumn(L"Time", L"s", Steps(100, 0.1));
    GColumn* distance = AddColumn(L"Distance", L"m", Steps(100, 2.0));
    GReplaySource* source = Start(GReplayWindow::MakeReplayRequest(mDataSet->GetID(), 1000, false).rate);
    // Nine milliseconds at 1 s each make 9.0 s. A row comes only once the replay time has passed
    // its own time, so row 90, at 9.0 s, has to wait and rows 0 to 89 are out.
    Tick(source, 9);
    EXPECT_EQ(90u, distance->GetNumCells());
    EXPECT_EQ(0, mBrain.Count(177));
    EXPECT_EQ((std::vector<Range>{{time->GetID(), 0, 89, true}, {distance->GetID(), 0, 89, true}}),
              mListener.mRanges);

    // Cleared so that the next check sees only the second tick's ranges, which must begin at row
    // 90, right after the last one announced.
    mListener.mRanges.clear();
    Tick(source, 1);
    EXPECT_EQ(100u, distance->GetNumCells());
    EXPECT_DOUBLE_EQ(198.0, distance->GetValueAt(99));
    EXPECT_EQ(1, mBrain.Count(177));
    EXPECT_EQ((std::vector<Range>{{time->GetID(), 90, 99, true}, {distance->GetID(), 90, 99, true}}),
              mListener.mRanges);
}

TEST_F(ReplaySources, TheEndIsAnnouncedOnEveryTickFromTheLastRowOnAndALoopStartsAgain)
{
    for (bool loop : {false, true})
    {
        SCOPED_TRACE(loop);
        mDataSet->DeleteAllChildren();
        GStdObject::DeleteChildByID(mServer, mSourceID);
        GMessenger::ClearPendingMessages();
        mBrain.mMessages.clear();
        // The speed of 500 differs from the source's own rate of 0.001, so the 0.5 expected below
        // shows where a restart gets its rate.
        mWindow->Choose(mDataSet->GetID(), 500, loop);
        AddColumn(L"Time", L"s", Times({0, 1, 2, 3, 4}));
        GReplaySource* source = Start(0.001, loop);

        Tick(source, 3035);
        // At 3.035 s the times 0 to 3 have passed. One row is missing, so the end isn't announced
        // yet.
        EXPECT_EQ(4u, source->GetRevealedRows());
        EXPECT_EQ(0, mBrain.Count(177));
        Tick(source, 1000); // reveals the fifth row
        EXPECT_EQ(5u, source->GetRevealedRows());
        EXPECT_EQ(1, mBrain.Count(177));
        Tick(source, 35);
        Tick(source, 35);
        // The ticks at 4.035, 4.070 and 4.105 s each announce the end, as the source keeps running
        // until someone stops it. In a loop each of them also queues a restart.
        EXPECT_EQ(3, mBrain.Count(177));

        const std::vector<SReplayRequest> restarts = QueuedRestarts();
        ASSERT_EQ(loop ? 3u : 0u, restarts.size());
        for (const SReplayRequest& request : restarts)
        {
            EXPECT_EQ(mDataSet->GetID(), request.dataSetID);
            EXPECT_TRUE(request.loop);
            EXPECT_DOUBLE_EQ(0.5, request.rate);
        }
        if (loop)
        {
            // The new round is to start at the time of the tick that asked for it, not at the old
            // start time.
            EXPECT_EQ(mClock.Now(), restarts.back().startTime);
        }
    }
}

TEST_F(ReplaySources, BeforeASaveOrWhenAMovieStopsEveryColumnGetsAllItsCells)
{
    const std::vector<GCell> times = Times({0, 1, 2, 3});
    const std::vector<GCell> notes{Text(L"calm"), Num(1, GCell::kStruckOut), Text(L"windy"), Blank()};
    const struct
    {
        const char* name;
        std::function<void(GReplaySource*)> send;
    } cases[] = {
        {"a save, through the application", [](GReplaySource*) { GMessenger::SendMessage(132, nullptr); }},
        {"a movie", [](GReplaySource* source) { source->Message(179, nullptr); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mDataSet->DeleteAllChildren();
        GStdObject::DeleteChildByID(mServer, mSourceID);
        mBrain.mMessages.clear();
        GColumn* time = AddColumn(L"Time", L"s", times);
        GColumn* note = AddColumn(L"Notes", L"", notes);
        GReplaySource* source = Start(0.001);
        Tick(source, 1500);
        // Revealed rows read as numbers meanwhile; a text reads NaN.
        ASSERT_EQ(2u, note->GetNumCells());
        EXPECT_TRUE(std::isnan(note->GetValueAt(0)));
        EXPECT_FALSE(note->IsValidText(0));

        mListener.mRanges.clear();
        // The two ways differ in their route: 132 is sent through the messenger and has to reach
        // the source from there, while 179 is handed to the source itself.
        c.send(source);
        EXPECT_EQ(Describe(times), Describe(time->GetCells()));
        EXPECT_EQ(Describe(notes), Describe(note->GetCells()));
        // The range begins at row 0 although two rows were already out, because those rows change
        // too: their texts and marks replace the bare numbers shown so far.
        EXPECT_EQ((std::vector<Range>{{time->GetID(), 0, 3, true}, {note->GetID(), 0, 3, true}}),
                  mListener.mRanges);
        // Revealing every row completes the replay, so its end is announced as well.
        EXPECT_EQ(1, mBrain.Count(177));
    }
}

TEST_F(ReplaySources, TextCellsReadNaNDuringTheReplayAndComeBackWhenItStops)
{
    // Texts stand between numbers, so the test sees that a text becomes NaN in its own row and
    // doesn't shift the numbers around it.
    const std::vector<GCell> notes{Text(L"calm"), Num(4), Text(L"windy"), Num(5, GCell::kStruckOut)};
    AddColumn(L"Time", L"s", Times({0, 1, 2, 3}));
    GColumn* note = AddColumn(L"Notes", L"", notes);
    GReplaySource* source = Start(0.001);
    Tick(source, 2500);
    ASSERT_EQ(3u, note->GetNumCells());
    EXPECT_TRUE(std::isnan(note->GetValueAt(0)));
    EXPECT_DOUBLE_EQ(4.0, note->GetValueAt(1));
    EXPECT_TRUE(std::isnan(note->GetValueAt(2)));

    mListener.mDataChanged = 0;
    source->StopGeneratingData();
    EXPECT_EQ(Describe(notes), Describe(note->GetCells()));
    // Stopping sends one message 94 for each of the two columns.
    EXPECT_EQ(2, mListener.mDataChanged);
    // Deleting the source restores once more, to the same cells.
    GStdObject::DeleteChildByID(mServer, mSourceID);
    EXPECT_EQ(Describe(notes), Describe(note->GetCells()));
    // One request comes from the stop and one from the deletion, which stops the source again.
    EXPECT_EQ(2, mController.mRestarts);
}

TEST_F(ReplaySources, RateChangesAndPausesKeepTheReplayTimeContinuous)
{
    AddColumn(L"Time", L"s", Steps(20, 1.0));
    GReplaySource* source = Start(0.001);
    Tick(source, 2000);
    source->SetRate(0.002);
    // The time is still 2.0 s and no new time is sent, which is why three times are recorded below
    // and not four.
    Tick(source, 0); // no time has passed since the change
    Tick(source, 1000);
    mWindow->Pause();
    Tick(source, 5000); // paused: nothing happens
    // At 4.0 s the rows 0 to 3 are out. The paused tick adds none, though 5000 ms would be worth
    // another 10 s at the new rate.
    EXPECT_EQ(4u, source->GetRevealedRows());
    mWindow->Resume(*source);
    Tick(source, 1000);
    ASSERT_EQ(3u, mBrain.mTimes.size());
    EXPECT_DOUBLE_EQ(2.0, mBrain.mTimes[0]);
    EXPECT_DOUBLE_EQ(4.0, mBrain.mTimes[1]);
    // One second of the clock after the pause adds 2 s at the doubled rate: 4.0 becomes 6.0, with
    // no jump for the time spent paused.
    EXPECT_DOUBLE_EQ(6.0, mBrain.mTimes[2]);
    EXPECT_EQ(6u, source->GetRevealedRows());

    // The movie player moves the replay time through the offset.
    double movieTime = -3.0;
    // The offset was 0 before; a movie time of -3.0 makes it 3.0, so the sign is turned round.
    source->Message(180, &movieTime);
    EXPECT_DOUBLE_EQ(3.0, source->GetTimeOffset());
}

TEST_F(ReplaySources, RowsWithoutAValidTimeComeWithTheNextRowAndTheLastRowsStillCome)
{
    // The blank, struck-out and text cells give no time of their own, so their rows wait for the
    // next valid one: row 1 comes with time 2, and rows 3 and 4 with time 5. The two blanks at the
    // end have no later time and come with the last valid one, so at 5.010 s all eight rows are
    // out.
    AddColumn(L"Time", L"s",
              {Num(0), Blank(), Num(2), Num(3, GCell::kStruckOut), Text(L"?"), Num(5), Blank(), Blank()});
    GColumn* count = AddColumn(L"Count", L"", Steps(8, 1.0));
    GReplaySource* source = Start(0.001);
    const struct
    {
        std::uint32_t at;
        std::uint32_t revealed;
    } ticks[] = {{1035, 1}, {2035, 3}, {4000, 3}, {5010, 8}};
    std::uint32_t now = 0;
    for (const auto& t : ticks)
    {
        // The table holds times since the start, while Tick takes the step since the last tick,
        // hence the difference.
        Tick(source, t.at - now);
        now = t.at;
        EXPECT_EQ(t.revealed, count->GetNumCells()) << t.at;
        EXPECT_EQ(t.revealed == 8 ? 1 : 0, mBrain.Count(177)) << t.at;
    }
}

TEST_F(ReplaySources, AColumnRenamedDuringTheReplayStillGetsItsRows)
{
    GColumn* time = AddColumn(L"Time", L"s", Times({0, 1, 2, 3}));
    GColumn* height = AddColumn(L"Height", L"m", Times({10, 11, 12, 13}));
    GReplaySource* source = Start(0.001);
    Tick(source, 1500);
    // Renamed in mid-replay: the clones still carry the old names, so matching by name would lose
    // both columns.
    height->SetName(L"Altitude", true);
    time->SetName(L"Clock", true);
    Tick(source, 1000);
    EXPECT_EQ(3u, height->GetNumCells());
    source->StopGeneratingData();
    EXPECT_EQ(4u, height->GetNumCells());
    EXPECT_DOUBLE_EQ(13.0, height->GetValueAt(3));
}

TEST_F(ReplaySources, TheReplayGoesOnWhenItsTimeColumnIsDeleted)
{
    GColumn* time = AddColumn(L"Time", L"s", Times({0, 1, 2}));
    GColumn* height = AddColumn(L"Height", L"m", Times({10, 11, 12}));
    GReplaySource* source = Start(0.001);
    Tick(source, 500);
    // The schedule is read from the time column's clone, so the rows of the other column keep
    // coming at 1.5 and 2.5 s without the original.
    GStdObject::DeleteChildByID(mDataSet, time->GetID());
    Tick(source, 1000);
    EXPECT_EQ(2u, height->GetNumCells());
    Tick(source, 1000);
    EXPECT_EQ(3u, height->GetNumCells());
    EXPECT_EQ(1, mBrain.Count(177));
}

TEST_F(ReplaySources, WithoutATimeCloneTheReplayEndsAndDoesNotLoop)
{
    mWindow->Choose(mDataSet->GetID(), 1, true);
    AddColumn(L"Time", L"s", {Blank()});
    GReplaySource* source = NewSource(0.001, true);
    // The only time is blank, so configuring fails, but the source is started all the same to see
    // how it behaves without clones.
    EXPECT_FALSE(mConfigured);
    source->GenerateData(nullptr);
    Tick(source, 35);
    EXPECT_EQ(1, mBrain.Count(177));
    // Both the window and the request ask for a loop. Queuing a restart here would fail and end
    // again on each round, without stopping.
    EXPECT_TRUE(QueuedRestarts().empty());
}

TEST_F(ReplaySources, TheWindowMayDeleteTheSourceWhenTheReplayEnds)
{
    mWindow->Choose(mDataSet->GetID(), 1, true);
    GColumn* time = AddColumn(L"Time", L"s", Times({0, 1}));
    GReplaySource* source = Start(0.001, true);
    // This runs inside the source's own handling of the tick, so after announcing the end the
    // source must not touch its members any more.
    mBrain.mOnFinished = [this]
    {
        // The source is looked up again by its ID, as it may already be gone if the end is
        // announced a second time.
        if (auto* running = dynamic_cast<GReplaySource*>(GStdObject::GetObjectPtrFromID(mSourceID)))
            running->StopGeneratingData();
        GStdObject::DeleteChildByID(mServer, mSourceID);
    };
    Tick(source, 1035);
    // Checked by ID, because the pointer from Start no longer points to a living object.
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(mSourceID));
    // Both cells are there after the stop and the deletion, each of which restores the columns.
    EXPECT_EQ(2u, time->GetNumCells());
    EXPECT_EQ(1u, QueuedRestarts().size());
}

TEST_F(ReplaySources, WhileTheWindowMayNotBeRedrawnRowsComeButNothingIsAnnounced)
{
    GColumn* time = AddColumn(L"Time", L"s", Times({0, 1}));
    GReplaySource* source = Start(0.001);
    mBrain.mCanUpdateUI = false;
    Tick(source, 1500);
    // The cells are added while redrawing is barred; only the row ranges, the replay time and the
    // end are held back.
    EXPECT_EQ(2u, time->GetNumCells());
    EXPECT_TRUE(mListener.mRanges.empty());
    EXPECT_TRUE(mBrain.mTimes.empty());
    EXPECT_EQ(0, mBrain.Count(177));
    mBrain.mCanUpdateUI = true;
    // No row is left to add, yet this tick announces the end that was held back. That works
    // because the end is checked on each tick and not just when rows come.
    Tick(source, 35);
    EXPECT_EQ(1, mBrain.Count(177));
}
} // namespace
