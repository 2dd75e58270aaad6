// The movie's clock on generated movies: the frame rate the user imposes,
// frame search and snapping, following a replay and a graph's examine
// point, and the exchange with the video-sync window.
#include "MovieFixture.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GPreferences.h"
#include "GQZTThread.h"
#include "GReplayWindow.h"
#include "GTextUtils.h"
#include "SExamineInfo.h"
#include "SMoviePlayback.h"
#include "SReplayRequest.h"
#include "SVideoSync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// 30 frames, one every 512 of 12,800 time units (25 per second).
class MovieTime : public MovieFixture
{
protected:
    // The mp4 container gives the movie its time scale of 12,800, on which Frame() and the
    // expected values below rest. When one of the assertions fails here, gtest skips the test
    // body, so the MovieTime tests use mMovie without checking it again.
    void SetUp() override
    {
        MovieSpec spec;
        spec.container = "mp4";
        mMovie = Insert(Movie("clock.mp4", spec));
        ASSERT_NE(nullptr, mMovie);
        ASSERT_EQ(12800, mMovie->timeScale);
    }
    // The start of frame n in time units, not seconds: 12,800 units a second over 25 frames a
    // second is 512 a frame, so Frame(10) is 5120 units or 0.4 s.
    static double Frame(int n) { return 512.0 * n; }

    GUIQuickTimeMovie* mMovie = nullptr;
};

TEST_F(MovieTime, ARateTwiceTheMoviesHalvesItsTimesAndSeeksAtTwiceTheValue)
{
    // The factor is the movie's own rate over the imposed one, 25 / 50 = 0.5. The last frame
    // starts at 29 x 512 = 14,848 units, which is 1.16 s at the movie's own rate and 0.58 s here.
    // The duration in time units does not change, since the factor applies to seconds alone.
    mMovie->SetOverrideFrameRate(50.0);
    EXPECT_DOUBLE_EQ(0.5, mMovie->GetTimeFactor());
    EXPECT_NEAR(0.58, mMovie->GetDuration(), 1e-12);
    EXPECT_NEAR(Frame(29), mMovie->GetDurationTimeValue(), 1e-9);
    mMovie->SetCurrentTimeValue(Frame(10));
    EXPECT_NEAR(0.2, mMovie->GetCurrentTime(), 1e-12);
    for (double s : {0.0, 0.1, 0.25, 0.5})
    {
        // Seconds are given at the imposed rate and divided by the factor: 0.25 s is 0.5 s of the
        // movie's own time, or 6400 units. The largest case, 0.5 s, gives 12,800 units and so
        // stays before the last frame at 14,848.
        EXPECT_TRUE(mMovie->SeekSeconds(s));
        EXPECT_NEAR(2.0 * s * 12800, mMovie->GetCurrentTimeValue(), 1e-9) << s;
    }
    // Back to the movie's own rate.
    mMovie->SetOverrideFrameRate(mMovie->GetNaturalFrameRate());
    EXPECT_DOUBLE_EQ(1.0, mMovie->GetTimeFactor());
    EXPECT_NEAR(1.16, mMovie->GetDuration(), 1e-12);
}

TEST_F(MovieTime, TheFrameIndexWalksFromTheLastAnswerInEitherDirection)
{
    // The order of the questions matters: each search starts from the frame cached by the one
    // before. Asking for 20 and then 5 makes the second one walk backwards.
    EXPECT_EQ(20, mMovie->FrameIndexAtTime(Frame(20)));
    EXPECT_EQ(5, mMovie->FrameIndexAtTime(Frame(5)));
    EXPECT_EQ(Frame(5), mMovie->frameCacheTime);
    EXPECT_EQ(5, mMovie->frameCacheIndex);
    // Between two frame starts, the earlier frame, whichever way the walk
    // went.
    EXPECT_EQ(7, mMovie->FrameIndexAtTime(Frame(7) + 100));
    EXPECT_EQ(20, mMovie->FrameIndexAtTime(Frame(20) + 100));
    EXPECT_EQ(7, mMovie->FrameIndexAtTime(Frame(7) + 100));
    // The cache holds the start of the frame found, 3584, and not the time asked for, 3684.
    EXPECT_EQ(Frame(7), mMovie->frameCacheTime);
    // A time before the first frame gives frame 0 and one past the end gives the last, 29, so
    // callers get a valid index for either.
    EXPECT_EQ(0, mMovie->FrameIndexAtTime(-5));
    EXPECT_EQ(29, mMovie->FrameIndexAtTime(1e12));
}

TEST_F(MovieTime, SnappingKeepsAFrameStartAndOtherwiseTakesTheNearerStart)
{
    // Frames start every 0.04 s. 0.405 is 0.005 past one start and 0.035 before the next, so it
    // goes back to 0.4, while 0.435 goes on to 0.44. The midpoint 0.02 goes to the later start;
    // 0.019 still falls back to 0.
    const std::pair<double, double> cases[] = {
        {0.4, 0.4}, {0.405, 0.4}, {0.435, 0.44}, {0.0, 0.0}, {0.02, 0.04}, {0.019, 0.0}};
    for (const auto& [seconds, snapped] : cases)
        EXPECT_NEAR(snapped, mMovie->SnapToNearestFrame(seconds), 1e-12) << seconds;
    // Unchanged, not merely close: the time the caller gave.
    EXPECT_EQ(0.4, mMovie->SnapToNearestFrame(0.4));
}

TEST_F(MovieTime, AdvancingStopsAtTheEnd)
{
    mMovie->Advance(0.04);
    EXPECT_NEAR(Frame(1), mMovie->GetCurrentTimeValue(), 1e-9);
    // The speed multiplies the step: 0.04 s at speed 2 is 0.08 s or 1024 units, which takes the
    // movie from 512 to 1536, the start of frame 3.
    mMovie->SetReplaySpeed(2.0);
    mMovie->Advance(0.04);
    EXPECT_NEAR(Frame(3), mMovie->GetCurrentTimeValue(), 1e-9);
    EXPECT_FALSE(mMovie->IsAtEnd());
    mMovie->Advance(10.0);
    EXPECT_EQ(mMovie->GetDurationTimeValue(), mMovie->GetCurrentTimeValue());
    EXPECT_TRUE(mMovie->IsAtEnd());
}

TEST_F(MovieTime, TheShownFrameStartsAtItsStartPlusAMillisecond)
{
    EXPECT_EQ(0.0, mMovie->GetCurrentFrameStartTime());
    // 100 units into frame 10 still gives 5120 / 12,800 = 0.4 s, plus the millisecond. So does the
    // last unit before frame 11, below. Only the very start of the movie, above, is given without
    // the millisecond.
    mMovie->SetCurrentTimeValue(Frame(10) + 100);
    EXPECT_NEAR(0.4 + 0.001, mMovie->GetCurrentFrameStartTime(), 1e-12);
    mMovie->SetCurrentTimeValue(Frame(11) - 1);
    EXPECT_NEAR(0.4 + 0.001, mMovie->GetCurrentFrameStartTime(), 1e-12);
}

TEST_F(MovieTime, TheOverlayWindowStartsAtZeroWithTrailsElseJustBeforeTheFrame)
{
    for (double value : {Frame(10), Frame(10) + 100})
    {
        mMovie->SetCurrentTimeValue(value);
        // Both times get the same value, so this test does not tell which of the two the window is
        // worked out from.
        mMovie->shownTimeValue = value;
        double start = -1.0;
        double end = -1.0;
        mMovie->videoAnalysis.data.showTrails = true;
        mMovie->GetOverlayTimeWindow(&start, &end);
        EXPECT_EQ(0.0, start);
        EXPECT_NEAR(value / 12800, end, 1e-12);
        mMovie->videoAnalysis.data.showTrails = false;
        mMovie->GetOverlayTimeWindow(&start, &end);
        // The window opens one time unit before the frame, at 5119 / 12,800 s, so that a point
        // stamped with the frame's exact start lies inside it. A time 100 units into the frame
        // gives the same opening.
        EXPECT_NEAR((Frame(10) - 1) / 12800, start, 1e-12) << value;
        EXPECT_NEAR(value / 12800, end, 1e-12);
    }
    mMovie->SetCurrentTimeValue(0.0);
    mMovie->shownTimeValue = 0.0;
    double start = -1.0;
    // At the first frame the start is held at 0 and does not become -1 / 12,800. The end may be
    // null when the caller does not want it.
    mMovie->GetOverlayTimeWindow(&start, nullptr);
    EXPECT_EQ(0.0, start);
}

TEST_F(MovieTime, AReplayOfItsDataSetDrivesTheMovieAndOthersOnlyStopIt)
{
    mMovie->SetOverrideFrameRate(50.0);
    mMovie->movieDataSetID = 7;
    mMovie->SetTimeOffset(0.1);
    ASSERT_NE(nullptr, mMovie->playback);
    double t = 0.2;
    // Message 480 carries the replay's time in seconds. No replay has begun, so the movie ignores
    // it and stays at 0.
    mMovie->Message(480, &t);
    EXPECT_EQ(0.0, mMovie->GetCurrentTimeValue());

    SReplayRequest other;
    other.dataSetID = 8;
    other.rate = 0.002;
    mMovie->Message(175, &other);
    EXPECT_FALSE(mMovie->playback->replay);
    EXPECT_EQ(1.0, mMovie->GetReplaySpeed());

    SReplayRequest own = other;
    own.dataSetID = 7;
    mMovie->Message(175, &own);
    EXPECT_TRUE(mMovie->playback->replay);
    // The speed is the request's rate times 1000, over the time factor: 0.002 x 1000 / 0.5 = 4.
    EXPECT_DOUBLE_EQ(4.0, mMovie->GetReplaySpeed());
    mMovie->Message(480, &t);
    // The offset is added before the division by the time factor: (0.1 + 0.2) / 0.5 = 0.6 s of the
    // movie's own time, or 7680 units.
    EXPECT_NEAR(12800 * (0.1 + 0.2) / 0.5, mMovie->GetCurrentTimeValue(), 1e-9);
    const double before = mMovie->GetCurrentTimeValue();
    mMovie->Message(480, nullptr);
    EXPECT_EQ(before, mMovie->GetCurrentTimeValue());

    for (int over : {177, 178})
    {
        // Each pass needs a fresh start, because the message under test ended the replay of the
        // pass before.
        mMovie->Message(175, &own);
        ASSERT_TRUE(mMovie->playback->replay);
        mMovie->Message(over, nullptr);
        EXPECT_FALSE(mMovie->playback->replay) << over;
        // Where the replay's start put the movie (and a stop its frame).
        const double reached = mMovie->GetCurrentTimeValue();
        t = 0.5;
        mMovie->Message(480, &t);
        EXPECT_EQ(reached, mMovie->GetCurrentTimeValue()) << over;
    }
}

TEST_F(MovieTime, TheReplayFlagWaitsTenMillisecondsForThePlayer)
{
    // The added thread stands in for the player by holding the playback's mutex, so that the movie
    // finds it taken.
    GQZTThread::OSMutex mutex = mMovie->playback->mutex;
    ASSERT_NE(nullptr, mutex);
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread player(
        [&]
        {
            GQZTThread::OSLockMutex(mutex);
            held = true;
            while (!release)
                std::this_thread::yield();
            GQZTThread::OSReleaseMutex(mutex);
        });
    // Without this wait SetReplayMode could get the mutex before the other thread does, and the
    // first expectation would fail by chance.
    while (!held)
        std::this_thread::yield();
    // The call has to give up by itself: the mutex is let go only after it returns, so an endless
    // wait would hang the test. Having given up, it leaves the flag as it was.
    mMovie->SetReplayMode(true);
    EXPECT_FALSE(mMovie->playback->replay);
    release = true;
    player.join();
    mMovie->SetReplayMode(true);
    EXPECT_TRUE(mMovie->playback->replay);
}

TEST_F(MovieTime, TheExaminePointOfItsDataSetMovesTheMovieToTheNearestFrame)
{
    mMovie->movieDataSetID = 7;
    mMovie->SetTimeOffset(0.1);
    SExamineInfo info;
    // 0.301 s on the graph plus the offset of 0.1 is 0.401 s in the movie, and the nearest frame
    // start is 0.4 s, frame 10. The first list lacks the movie's data set 7, so that message must
    // move nothing.
    info.x = 0.301;
    info.baseColumnUnits = L"s";
    info.dataSetIDs = {3, 9};
    mMovie->Message(247, &info);
    EXPECT_EQ(0.0, mMovie->GetCurrentTimeValue());
    info.dataSetIDs = {3, 7};
    mMovie->Message(247, &info);
    EXPECT_NEAR(Frame(10), mMovie->GetCurrentTimeValue(), 1e-9);
    // The column's units scale the value: 341 ms plus 0.1 s is 0.441 s, nearest to frame 11 at
    // 0.44 s.
    info.x = 341.0;
    info.baseColumnUnits = L"ms";
    mMovie->Message(247, &info);
    EXPECT_NEAR(Frame(11), mMovie->GetCurrentTimeValue(), 1e-9);
    // Senders that only announce a move give no record.
    mMovie->Message(247, nullptr);
    EXPECT_NEAR(Frame(11), mMovie->GetCurrentTimeValue(), 1e-9);
}

class MovieSync : public MovieTime
{
protected:
    void SetUp() override
    {
        MovieTime::SetUp();
        GDataWorld* world = mBrain.GetDataWorld();
        mOther = world->CreateDataSet(L"Other");
        mOther->CreateColumn(L"X");
        mRun = world->CreateDataSet(L"Run");
        // The time column is known by its name from the string table, so the test asks for the
        // same key. Only this data set has such a column; the other one must stay out of the list.
        mRun->CreateColumn(GTextUtils::GetStringByKey(L"ZUZI_TIME"));
    }
    GDataSet* mOther = nullptr;
    GDataSet* mRun = nullptr;
};

TEST_F(MovieSync, TheRecordListsDataSetsWithTimeAndPicksTheOnlyOne)
{
    mMovie->SetCurrentTimeValue(Frame(10));
    mMovie->SetTimeOffset(0.25);
    SVideoSync sync;
    mMovie->CreateSVideoSync(sync);
    EXPECT_EQ((std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_NONE"), mRun->GetName()}),
              sync.dataSetNames);
    EXPECT_EQ(mRun->GetName(), sync.dataSetName);
    EXPECT_NEAR(0.4, sync.movieTime, 1e-12);
    // The graph's time is the movie's less the offset: 0.4 - 0.25 = 0.15 s.
    EXPECT_NEAR(0.15, sync.graphTime, 1e-12);
    EXPECT_EQ(1, sync.graphTimeUnits);
    EXPECT_EQ(1, sync.movieTimeUnits);
    EXPECT_EQ(mMovie, sync.movie);
}

TEST_F(MovieSync, ApplyingSetsTheOffsetTheAnalysisThePreferencesAndTheReplayWindow)
{
    SVideoSync sync;
    sync.dataSetName = mRun->GetName();
    // The two times come in different units: unit 1 is seconds and unit 0 milliseconds. The offset
    // is movie time less graph time in seconds, 2.0 - 0.5 = 1.5, and the analysis keeps it with
    // the opposite sign.
    sync.movieTime = 2.0;
    sync.movieTimeUnits = 1;
    sync.graphTime = 500.0;
    sync.graphTimeUnits = 0;
    sync.synchroniseVAData = true;
    sync.useInVideoCapture = true;
    const std::size_t undos = mBrain.mUndoLabels.size();
    mMovie->ApplySVideoSync(sync);
    ASSERT_EQ(undos + 1, mBrain.mUndoLabels.size());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_ONQTSYNCHRONIZATIONOPTIONS"), mBrain.mUndoLabels.back());
    EXPECT_EQ(mRun->GetID(), mMovie->movieDataSetID);
    EXPECT_DOUBLE_EQ(1.5, mMovie->GetTimeOffset());
    EXPECT_TRUE(mMovie->videoAnalysis.data.synchWithMovieOffset);
    EXPECT_DOUBLE_EQ(-1.5, mMovie->videoAnalysis.data.offsetTime);
    GPreferences* preferences = mBrain.GetPreferences();
    EXPECT_TRUE(preferences->mVideoCaptureUseSync);
    EXPECT_DOUBLE_EQ(1.5, preferences->mVideoCaptureSync);
    ASSERT_NE(nullptr, mBrain.GetReplayWindow());
    EXPECT_EQ(mRun->GetID(), mBrain.GetReplayWindow()->GetDataSetID());

    sync.synchroniseVAData = false;
    mMovie->ApplySVideoSync(sync);
    EXPECT_EQ(0.0, mMovie->videoAnalysis.data.offsetTime);

    // A name that is no data set: only the data set changes.
    sync.dataSetName = L"Nowhere";
    // These values would give an offset of 8.5 and turn the preference off. Since the name matches
    // no data set, neither may happen, yet the call still counts as an undo step, the third.
    sync.movieTime = 9.0;
    sync.useInVideoCapture = false;
    mMovie->ApplySVideoSync(sync);
    EXPECT_EQ(0, mMovie->movieDataSetID);
    EXPECT_DOUBLE_EQ(1.5, mMovie->GetTimeOffset());
    EXPECT_TRUE(preferences->mVideoCaptureUseSync);
    EXPECT_EQ(undos + 3, mBrain.mUndoLabels.size());
}
} // namespace
