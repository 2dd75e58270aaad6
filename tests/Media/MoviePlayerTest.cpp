// The movie player on generated movies, its thread running for real: the
// test steps the millisecond tick the thread reads and waits for the
// thread's passes.
#include "MovieFixture.h"

#include "GMessenger.h"
#include "GPage.h"
#include "GQZTThread.h"
#include "GTimeUtils.h"
#include "GUIMoviePlayer.h"
#include "PlatformMovie.h"
#include "SMoviePlayback.h"
#include "ScopedFakeClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// 30 frames, one every 512 of 12,800 time units (25 per second).
class MoviePlayer : public MovieFixture
{
protected:
    void SetUp() override
    {
        MovieSpec spec;
        spec.container = "mp4";
        mMovie = Insert(Movie("play.mp4", spec));
        ASSERT_NE(nullptr, mMovie);
        ASSERT_NE(nullptr, mMovie->player);
        ASSERT_EQ(12800, mMovie->timeScale);
        mBrain.mOnMessage = [this](int message, void* data)
        {
            if (message == 180 && data)
                mAnnounced.push_back(*static_cast<double*>(data));
        };
    }
    void TearDown() override { mBrain.mOnMessage = nullptr; }

    static double Frame(int n) { return 512.0 * n; }
    GUIMoviePlayer& Player() { return *mMovie->player; }
    SMoviePlayback& Record() { return Player().GetPlayback(); }

    std::int32_t State()
    {
        GQZTThread::OSLockMutex(Record().mutex);
        const std::int32_t state = Record().playState;
        GQZTThread::OSReleaseMutex(Record().mutex);
        return state;
    }

    // Waits (at most a generous while) until the condition holds.
    static bool WaitFor(const std::function<bool()>& condition)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Until the thread has made two more passes: one of them began after
    // the call.
    bool WaitForFullPass()
    {
        const std::uint64_t from = Record().passes;
        return WaitFor([&] { return Record().passes >= from + 2; });
    }
    bool WaitForState(std::int32_t state)
    {
        return WaitFor([&] { return State() == state; });
    }

    GUIQuickTimeMovie* mMovie = nullptr;
    std::vector<double> mAnnounced;
};

std::wstring TrailingNumber(const std::wstring& name)
{
    const std::size_t digits = name.find_last_not_of(L"0123456789") + 1;
    return name.substr(digits);
}

TEST_F(MoviePlayer, TwoPlayersNameTheirMutexesWithConsecutiveNumbersOfThisProcess)
{
    GUIQuickTimeMovie* second = Insert(Movie("second.mp4"));
    ASSERT_NE(nullptr, second);
    const std::wstring first = Player().GetMutexName();
    const std::wstring next = second->player->GetMutexName();
    EXPECT_EQ(0u, first.find(L"DunmarPro3-MovieMutex"));
    EXPECT_EQ(std::stoi(TrailingNumber(first)) + 1, std::stoi(TrailingNumber(next)));
    // The process id sits between prefix and number.
    EXPECT_NE(std::wstring::npos, first.find(std::to_wstring(::getpid()) + L"-"));
}

TEST_F(MoviePlayer, PlayingFromTheEndRewindsAndAnnouncesTheOffset)
{
    mMovie->SetTimeOffset(0.25);
    mMovie->SetCurrentTimeValue(mMovie->GetDurationTimeValue());
    ASSERT_TRUE(mMovie->IsAtEnd());
    Player().Play(0, false);
    EXPECT_EQ(0.0, mMovie->GetCurrentTimeValue());
    EXPECT_EQ(std::vector<double>{0.25}, mAnnounced);
    ASSERT_TRUE(WaitForState(kMoviePlayPlaying));
    // The media layer plays from there at the movie's speed.
    EXPECT_EQ(0x10000, mMovie->movie->GetRate());
}

TEST_F(MoviePlayer, ASynchronisedStartSeeksToTheTimeElapsedAndAnnouncesNothing)
{
    mMovie->SetCurrentTimeValue(Frame(5));
    // A start still to come: from the beginning.
    Player().Play(mClock.Now() + 500, true);
    EXPECT_EQ(0.0, mMovie->GetCurrentTimeValue());
    // Started 200 ms ago at twice the speed: 0.4 s in.
    Player().Stop();
    mMovie->SetReplaySpeed(2.0);
    Player().Play(mClock.Now() - 200, true);
    EXPECT_NEAR(0.4 * 12800, mMovie->GetCurrentTimeValue(), 1e-9);
    EXPECT_TRUE(mAnnounced.empty());
}

TEST_F(MoviePlayer, StoppingWhilePlayingRestsOnTheNextFrameAndWhileStoppedOnlySetsTheState)
{
    mMovie->SetCurrentTimeValue(Frame(3) + 100);
    Player().Stop();
    EXPECT_EQ(Frame(3) + 100, mMovie->GetCurrentTimeValue());
    EXPECT_EQ(kMoviePlayStopped, State());

    Player().Play(0, false);
    ASSERT_TRUE(WaitForState(kMoviePlayPlaying));
    Player().Stop();
    EXPECT_EQ(Frame(4), mMovie->GetCurrentTimeValue());
    EXPECT_EQ(kMoviePlayStopped, State());
    // The thread's next pass stops the media layer.
    ASSERT_TRUE(WaitForFullPass());
    EXPECT_EQ(0, mMovie->movie->GetRate());
}

TEST_F(MoviePlayer, PlayingAdvancesByTheWallTimeAtTheSpeedRedrawsAndStopsAtTheEnd)
{
    mMovie->SetReplaySpeed(2.0);
    Player().Play(0, false);
    ASSERT_TRUE(WaitForState(kMoviePlayPlaying));
    ASSERT_TRUE(WaitForFullPass());
    GMessenger::ClearPendingMessages();
    EXPECT_EQ(0.0, mMovie->GetCurrentTimeValue());

    mClock.Advance(200);
    ASSERT_TRUE(WaitForFullPass());
    EXPECT_NEAR(0.4 * 12800, mMovie->GetCurrentTimeValue(), 1e-9);
    // The redraw waits for the main thread: one request, however many passes.
    EXPECT_TRUE(GMessenger::IsMessagePending(573));

    mClock.Advance(10000);
    ASSERT_TRUE(WaitForState(kMoviePlayStopped));
    EXPECT_EQ(mMovie->GetDurationTimeValue(), mMovie->GetCurrentTimeValue());
}

TEST_F(MoviePlayer, TwoMoviesPlayingTogetherEachKeepTheirSpeed)
{
    GUIQuickTimeMovie* second = Insert(Movie("second.mp4", MovieSpec()));
    ASSERT_NE(nullptr, second);
    ASSERT_EQ(25, second->timeScale);
    Player().Play(0, false);
    second->player->Play(0, false);
    ASSERT_TRUE(WaitForState(kMoviePlayPlaying));
    ASSERT_TRUE(WaitFor([&] { return second->playback->playState == kMoviePlayPlaying; }));
    mClock.Advance(400);
    ASSERT_TRUE(WaitForFullPass());
    const std::uint64_t from = second->playback->passes;
    ASSERT_TRUE(WaitFor([&] { return second->playback->passes >= from + 2; }));
    EXPECT_NEAR(0.4 * 12800, mMovie->GetCurrentTimeValue(), 1e-9);
    EXPECT_NEAR(0.4 * 25, second->GetCurrentTimeValue(), 1e-9);
}

TEST_F(MoviePlayer, FollowingAReplayTheThreadNeitherAdvancesNorRedraws)
{
    mMovie->SetReplayMode(true);
    Player().Play(mClock.Now(), true);
    ASSERT_TRUE(WaitForState(kMoviePlayPlaying));
    ASSERT_TRUE(WaitForFullPass());
    GMessenger::ClearPendingMessages();
    mClock.Advance(200);
    ASSERT_TRUE(WaitForFullPass());
    EXPECT_EQ(0.0, mMovie->GetCurrentTimeValue());
    EXPECT_FALSE(GMessenger::IsMessagePending(573));
}

TEST_F(MoviePlayer, AnotherPageStopsTheMovieAtTheNextPassAndResumeStartsItAgain)
{
    Player().Play(0, false);
    ASSERT_TRUE(WaitForState(kMoviePlayPlaying));
    GPage* other = Document().CreatePage();
    Document().InsertObject(other, 0, false);
    auto show = [this](GPage* page)
    {
        for (int i = 0; i < Document().GetPageCount(); ++i)
            if (Document().GetPagePtr(static_cast<unsigned>(i)) == page)
                Document().SetCurrentPageIndex(i, false);
        ASSERT_EQ(page, Document().GetCurrentPage());
    };
    show(other);
    ASSERT_TRUE(WaitForState(kMoviePlayStopped));

    show(mPage);
    Player().Resume();
    EXPECT_TRUE(WaitForState(kMoviePlayPlaying));
}

TEST_F(MoviePlayer, StepsGoFrameByFrameToTheEndAndNotBeforeTheStart)
{
    Player().StepBackward();
    EXPECT_EQ(0.0, mMovie->GetCurrentTimeValue());
    Player().StepForward();
    EXPECT_EQ(Frame(1), mMovie->GetCurrentTimeValue());
    Player().StepForward();
    Player().StepBackward();
    EXPECT_EQ(Frame(1), mMovie->GetCurrentTimeValue());
    // From the last frame to the end of the movie.
    mMovie->SetCurrentTimeValue(Frame(29));
    Player().StepForward();
    EXPECT_EQ(static_cast<double>(static_cast<std::int32_t>(mMovie->GetDuration() * 12800 + 0.01)),
              mMovie->GetCurrentTimeValue());
    EXPECT_TRUE(mMovie->IsAtEnd());

    // 99 % of the way lies in frame 28 (0.99 x 29 frames): its start.
    Player().SetCurrentTimePercent(99);
    EXPECT_EQ(Frame(28), mMovie->GetCurrentTimeValue());
    Player().Rewind();
    EXPECT_EQ(0.0, mMovie->GetCurrentTimeValue());
}

// Stops the player's thread on its next look at the tick (the first thing
// a pass does with a start it has read), until let go.
struct TickGate
{
    static std::uint32_t Read()
    {
        if (armed && std::this_thread::get_id() != main)
        {
            caught = true;
            while (armed)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return clock->Now();
    }
    static inline ScopedFakeClock* clock = nullptr;
    static inline std::thread::id main;
    static inline std::atomic<bool> armed{false};
    static inline std::atomic<bool> caught{false};
};

// A stop given while the thread is between reading a start and acting on it
// (on a busy machine that can be a while) stands: the movie is not started.
TEST_F(MoviePlayer, AStopGivenWhileTheThreadTakesUpAStartStands)
{
    ASSERT_TRUE(WaitForFullPass());
    ASSERT_EQ(kMoviePlayStopped, State());
    TickGate::clock = &mClock;
    TickGate::main = std::this_thread::get_id();
    TickGate::caught = false;
    TickGate::armed = true;
    GTimeUtils::SetMillisecondClock(&TickGate::Read);
    Player().Play(0, false);
    const bool caught = WaitFor([] { return TickGate::caught.load(); });
    Player().Stop();
    TickGate::armed = false;
    ASSERT_TRUE(caught);
    ASSERT_TRUE(WaitForFullPass());
    EXPECT_EQ(kMoviePlayStopped, State());
    EXPECT_EQ(0, mMovie->movie->GetRate()) << "the media layer was started";
}

// A stop given while the thread is in a playing pass, between reading the
// state and moving the clock on, stands too: the clock rests on the frame the
// stop chose, however long that pass was, and the media layer stops.
TEST_F(MoviePlayer, AStopGivenDuringAPlayingPassStandsAndTheClockRestsWhereTheStopPutIt)
{
    mMovie->SetCurrentTimeValue(Frame(3) + 100);
    Player().Play(0, false);
    ASSERT_TRUE(WaitForState(kMoviePlayPlaying));
    ASSERT_TRUE(WaitForFullPass());
    TickGate::clock = &mClock;
    TickGate::main = std::this_thread::get_id();
    TickGate::caught = false;
    TickGate::armed = true;
    GTimeUtils::SetMillisecondClock(&TickGate::Read);
    const bool caught = WaitFor([] { return TickGate::caught.load(); });
    Player().Stop();
    const double rested = mMovie->GetCurrentTimeValue();
    // Played on, that pass would move the movie 5 frames.
    mClock.Advance(200);
    TickGate::armed = false;
    ASSERT_TRUE(caught);
    EXPECT_EQ(Frame(4), rested);
    ASSERT_TRUE(WaitForFullPass());
    ASSERT_TRUE(WaitForFullPass());
    EXPECT_EQ(kMoviePlayStopped, State());
    EXPECT_EQ(Frame(4), mMovie->GetCurrentTimeValue());
    EXPECT_EQ(0, mMovie->movie->GetRate());
}

// On a busy machine the thread can hold the mutex for a while (it prerolls
// the movie with it taken): a click on play, stop or resume in that while
// waits for it rather than being lost.
TEST_F(MoviePlayer, APlayStopOrResumeGivenWhileTheMutexIsHeldTakesEffectOnceItIsFree)
{
    GQZTThread::OSMutex other = GQZTThread::OSCreateMutex(Player().GetMutexName());
    ASSERT_NE(nullptr, other);
    struct Case
    {
        const char* name;
        // Run with the mutex free, before: the state the command changes.
        std::function<void()> before;
        std::function<void()> command;
        std::int32_t state;
    };
    auto play = [&] { Player().Play(0, false); };
    auto stop = [&] { Player().Stop(); };
    auto resume = [&] { Player().Resume(); };
    const Case cases[] = {
        {"stop", play, stop, kMoviePlayStopped},
        {"play", stop, play, kMoviePlayStart},
        {"resume", stop, resume, kMoviePlayStart},
    };
    for (const Case& c : cases)
    {
        c.before();
        ASSERT_TRUE(WaitForFullPass());
        const std::int32_t from = State();
        ASSERT_NE(c.state, from) << c.name;
        std::atomic<bool> held{false};
        std::thread holder(
            [&]
            {
                GQZTThread::OSLockMutex(other);
                held = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                GQZTThread::OSReleaseMutex(other);
            });
        ASSERT_TRUE(WaitFor([&] { return held.load(); }));
        c.command();
        holder.join();
        // What the command set (a start may have become playing since).
        const std::int32_t state = State();
        EXPECT_TRUE(state == c.state || (c.state == kMoviePlayStart && state == kMoviePlayPlaying))
            << c.name << ": " << state;
    }
    GQZTThread::OSDestroyMutex(other);
}

TEST_F(MoviePlayer, ShutdownEndsTheThreadAlsoWhileAnotherThreadHoldsTheMutex)
{
    Player().Play(0, false);
    ASSERT_TRUE(WaitForState(kMoviePlayPlaying));
    // Another holder of the same named mutex, through its own handle.
    GQZTThread::OSMutex other = GQZTThread::OSCreateMutex(Player().GetMutexName());
    ASSERT_NE(nullptr, other);
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder(
        [&]
        {
            GQZTThread::OSLockMutex(other);
            held = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            GQZTThread::OSReleaseMutex(other);
        });
    ASSERT_TRUE(WaitFor([&] { return held.load(); }));
    Player().SetShutdownWaitMs(20);
    // The player and its record go: the thread must have ended before.
    mMovie->ResetMedia();
    EXPECT_EQ(nullptr, mMovie->player);
    EXPECT_EQ(nullptr, mMovie->playback);
    release = true;
    holder.join();
    GQZTThread::OSDestroyMutex(other);
}

// The players' threads look the main window up on every pass: the
// application brain ends them before it takes the main window apart.
TEST_F(MoviePlayer, EveryPlayersThreadEndsBeforeTheBrainGoes)
{
    GUIQuickTimeMovie* second = Insert(Movie("second.mp4"));
    ASSERT_NE(nullptr, second);
    ASSERT_TRUE(WaitForFullPass());
    GUIMoviePlayer::StopAllThreads();
    const std::uint64_t first = Record().passes;
    const std::uint64_t other = second->playback->passes;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(first, Record().passes);
    EXPECT_EQ(other, second->playback->passes);
    // The movies still go as before.
    mMovie->ResetMedia();
    EXPECT_EQ(nullptr, mMovie->player);
}
} // namespace
