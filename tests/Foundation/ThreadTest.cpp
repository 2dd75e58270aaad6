// Worker threads: passes, requests served on the worker, ending, stopping,
// and priority levels.
#include "GQZTThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// What the callbacks saw; shared between the worker and the test.
struct Probe
{
    std::atomic<int> begins{0};
    std::atomic<int> ends{0};
    std::atomic<int> passes{0};
    std::atomic<int> stops{0};
    std::atomic<int> starts{0};
    // Loop counts passes from 1, so -1 matches none of them and the loop runs until something else
    // ends it.
    std::atomic<int> endAfterPasses{-1};
    // -1 lies outside the levels 0 to 4, so it means that no pass has recorded a level yet.
    std::atomic<int> levelInLoop{-1};
    // Guards the two vectors below. The counters are atomic instead, so a test can poll them while
    // the worker runs.
    std::mutex lock;
    std::vector<std::thread::id> callbackThreads;
    std::vector<Clock::time_point> passTimes;

    void Note()
    {
        std::lock_guard<std::mutex> guard(lock);
        callbackThreads.push_back(std::this_thread::get_id());
    }
};

int Begin(void* data)
{
    auto* probe = static_cast<Probe*>(data);
    probe->Note();
    ++probe->begins;
    return 1;
}

int End(void* data)
{
    auto* probe = static_cast<Probe*>(data);
    probe->Note();
    ++probe->ends;
    return 1;
}

// The result steers the worker: the pass number lets it go on, -1 ends it. With endAfterPasses at
// 3 the results are 1, 2, -1.
int Loop(void* data)
{
    auto* probe = static_cast<Probe*>(data);
    probe->Note();
    probe->levelInLoop = GQZTThread::OSGetCurrentThreadPriority();
    {
        // Note has released the lock by now. The mutex is not recursive, so Note must not be
        // called inside this block.
        std::lock_guard<std::mutex> guard(probe->lock);
        // Stored before passes is raised, so whoever sees n passes counted finds at least n times
        // in the vector.
        probe->passTimes.push_back(Clock::now());
    }
    // The new count is kept in a local, so the comparison and the result use the same number.
    const int pass = ++probe->passes;
    return pass == probe->endAfterPasses ? -1 : pass;
}

void OnStop(void* data)
{
    auto* probe = static_cast<Probe*>(data);
    probe->Note();
    ++probe->stops;
}

void OnStart(void* data)
{
    auto* probe = static_cast<Probe*>(data);
    probe->Note();
    ++probe->starts;
}

// Tests the condition before looking at the clock, so a condition that already holds returns
// without sleeping. It runs on the test's thread while the worker is active, so it should read
// atomics or the thread's own queries, not the vectors of Probe.
template <typename Predicate> bool WaitFor(Predicate done)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done())
    {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Stop must come back; a watchdog turns a hang into a failure.
bool StopReturns(GQZTThread& thread)
{
    // launch::async gives Stop a thread of its own; a deferred task would never be started by
    // wait_for. The result of Stop is dropped, so true here says that the call came back, not what
    // it reported.
    auto stopped = std::async(std::launch::async, [&thread] { thread.Stop(); });
    return stopped.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}
} // namespace

TEST(ThreadTest, RunsPassesServesRequestsOnTheWorkerAndStopsOnce)
{
    Probe probe;
    GQZTThread thread(Loop, OnStop, OnStart, Begin, End, &probe, 0, false);
    ASSERT_TRUE(thread.OSStart(GQZTThread::kPriorityNormal));
    EXPECT_FALSE(thread.OSStart(GQZTThread::kPriorityNormal)) << "a thread is started once";
    ASSERT_TRUE(WaitFor([&] { return probe.passes >= 2; }));

    // This request leaves the worker running: OnStop is called on the worker and the passes go on.
    // Ending the thread is the job of Stop.
    thread.SetStopRequest();
    ASSERT_TRUE(WaitFor([&] { return !thread.IsStopRequest(); }));
    // Read as soon as the flag drops, so the worker may clear the flag only after the callback has
    // run. The start request below relies on the same order.
    EXPECT_EQ(probe.stops, 1);
    thread.SetStartRequest();
    ASSERT_TRUE(WaitFor([&] { return !thread.IsStartRequest(); }));
    EXPECT_EQ(probe.starts, 1);
    const int passesBefore = probe.passes;
    ASSERT_TRUE(WaitFor([&] { return probe.passes > passesBefore; })) << "the loop goes on after requests";

    ASSERT_TRUE(StopReturns(thread));
    EXPECT_FALSE(thread.IsRunning());
    const int passesAtStop = probe.passes;
    EXPECT_EQ(probe.begins, 1);
    EXPECT_EQ(probe.ends, 1);
    // Longer than the 40 ms that the next test requires between passes, so a loop still alive
    // would have time for another pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(probe.passes, passesAtStop) << "no pass after Stop has returned";
    EXPECT_TRUE(StopReturns(thread)) << "a second Stop returns at once";

    // Every callback ran on one thread, and not on this one.
    ASSERT_FALSE(probe.callbackThreads.empty());
    // The vector is read without its lock, which is possible because Stop has ended the worker.
    for (const std::thread::id& id : probe.callbackThreads)
    {
        EXPECT_EQ(id, probe.callbackThreads.front());
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST(ThreadTest, PassesAreSpacedByTheSleepBetweenThem)
{
    Probe probe;
    // Four passes give three gaps to measure. The value is set before the start so that the first
    // pass already sees it.
    probe.endAfterPasses = 4;
    GQZTThread thread(Loop, nullptr, nullptr, nullptr, nullptr, &probe, 0, false);
    ASSERT_TRUE(thread.OSStart(GQZTThread::kPriorityNormal));
    ASSERT_TRUE(WaitFor([&] { return !thread.IsRunning(); }));
    // The worker has ended by itself, but Stop is still called before passTimes is read without
    // the lock.
    ASSERT_TRUE(StopReturns(thread));
    ASSERT_EQ(probe.passTimes.size(), 4u);
    for (size_t i = 1; i < probe.passTimes.size(); ++i)
        EXPECT_GE(probe.passTimes[i] - probe.passTimes[i - 1], std::chrono::milliseconds(40));
}

TEST(ThreadTest, RunOnceRunsTheLoopOnceThenTheEnd)
{
    Probe probe;
    // endAfterPasses stays at -1, so Loop returns 1. The thread therefore ends because of the last
    // argument, not because of the loop's result.
    GQZTThread thread(Loop, OnStop, OnStart, Begin, End, &probe, 0, true);
    ASSERT_TRUE(thread.OSStart(GQZTThread::kPriorityNormal));
    ASSERT_TRUE(WaitFor([&] { return !thread.IsRunning(); })) << "ends by itself";
    ASSERT_TRUE(StopReturns(thread));
    EXPECT_EQ(probe.passes, 1);
    EXPECT_EQ(probe.begins, 1);
    EXPECT_EQ(probe.ends, 1);
}

TEST(ThreadTest, MinusOneEndsTheThreadWithoutStop)
{
    Probe probe;
    probe.endAfterPasses = 3;
    GQZTThread thread(Loop, nullptr, nullptr, Begin, End, &probe, 0, false);
    ASSERT_TRUE(thread.OSStart(GQZTThread::kPriorityNormal));
    ASSERT_TRUE(WaitFor([&] { return !thread.IsRunning(); }));
    EXPECT_EQ(probe.passes, 3);
    // No Stop has been called yet, so the end callback must be finished before IsRunning turns
    // false.
    EXPECT_EQ(probe.ends, 1);
    EXPECT_TRUE(StopReturns(thread));
}

// Main is called directly, without OSStart, so the loop runs on the test's own thread and the
// result can be checked. Both objects share one probe, whose count carries on: the first makes
// pass 1 and returns 1, the second makes pass 2, then pass 3, which matches endAfterPasses and
// gives -1.
TEST(ThreadTest, MainReturnsTheLastLoopResult)
{
    Probe probe;
    GQZTThread once(Loop, nullptr, nullptr, nullptr, nullptr, &probe, 0, true);
    EXPECT_EQ(once.Main(), 1);
    probe.endAfterPasses = 3;
    GQZTThread untilMinusOne(Loop, nullptr, nullptr, nullptr, nullptr, &probe, 0, false);
    EXPECT_EQ(untilMinusOne.Main(), -1);
}

TEST(ThreadTest, StoppingAThreadThatNeverStartedReturnsAtOnce)
{
    Probe probe;
    GQZTThread thread(Loop, nullptr, nullptr, nullptr, nullptr, &probe, 0, false);
    EXPECT_TRUE(StopReturns(thread));
    EXPECT_EQ(probe.passes, 0);
}

// The inner block destroys the thread while its loop is running. The probe lives outside the
// block, so the worker can still use it, and the end count shows that the destructor waited for
// the end callback.
TEST(ThreadTest, DeletingARunningThreadStopsItFirst)
{
    Probe probe;
    {
        GQZTThread thread(Loop, nullptr, nullptr, nullptr, End, &probe, 0, false);
        ASSERT_TRUE(thread.OSStart(GQZTThread::kPriorityNormal));
        ASSERT_TRUE(WaitFor([&] { return probe.passes >= 1; }));
    }
    EXPECT_EQ(probe.ends, 1);
}

namespace
{
// A worker that asks itself to stop from its begin or its loop callback.
struct SelfStopper
{
    // Filled in after construction but before OSStart, because the callbacks use it without a
    // check.
    GQZTThread* thread = nullptr;
    bool fromBegin = false;
    // Set after Stop has returned on the worker, so it also shows that a worker calling Stop does
    // not wait for itself.
    std::atomic<bool> askedItself{false};
    std::atomic<int> ends{0};
};

int StopFromBegin(void* data)
{
    auto* stopper = static_cast<SelfStopper*>(data);
    if (stopper->fromBegin)
    {
        stopper->thread->Stop();
        stopper->askedItself = true;
    }
    return 1;
}

int StopFromLoop(void* data)
{
    auto* stopper = static_cast<SelfStopper*>(data);
    if (!stopper->fromBegin)
    {
        stopper->thread->Stop();
        stopper->askedItself = true;
    }
    return 0;
}

int SlowEnd(void* data)
{
    // Long enough that an owner who does not wait sees no end.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Counted after the sleep, so a count of 1 means that the wait lasted to the end of the
    // callback.
    ++static_cast<SelfStopper*>(data)->ends;
    return 1;
}
} // namespace

TEST(ThreadTest, TheOwnersStopWaitsForAWorkerThatStoppedItself)
{
    // The remainders cover four cases, 50 rounds each: for i = 0, 1, 2, 3 the stop comes from
    // begin, loop, begin, loop, and the owner waits for it in the first two. In the others the
    // owner's Stop may come before the worker's own.
    for (int i = 0; i < 200; ++i)
    {
        SelfStopper stopper;
        stopper.fromBegin = i % 2 == 0;
        auto* thread =
            new GQZTThread(StopFromLoop, nullptr, nullptr, StopFromBegin, SlowEnd, &stopper, 0, false);
        stopper.thread = thread;
        ASSERT_TRUE(thread->OSStart(GQZTThread::kPriorityNormal));
        // Half the time the owner stops while the worker may still be starting.
        if (i % 4 < 2)
        {
            ASSERT_TRUE(WaitFor([&] { return stopper.askedItself.load(); })) << i;
        }
        ASSERT_TRUE(StopReturns(*thread)) << i;
        // The end callback runs exactly once, even when both the worker and the owner call Stop,
        // or when the stop came from the begin callback.
        EXPECT_EQ(stopper.ends, 1) << "Stop returned before the worker ended, round " << i;
        EXPECT_FALSE(thread->IsRunning()) << i;
        delete thread;
        if (HasFailure())
            break;
    }
}

TEST(ThreadTest, DeletingAThreadThatStoppedItselfWaitsForItsWorker)
{
    for (int i = 0; i < 100; ++i)
    {
        SelfStopper stopper;
        stopper.fromBegin = i % 2 == 0;
        auto* thread =
            new GQZTThread(StopFromLoop, nullptr, nullptr, StopFromBegin, SlowEnd, &stopper, 0, false);
        stopper.thread = thread;
        ASSERT_TRUE(thread->OSStart(GQZTThread::kPriorityNormal));
        // The worker's own Stop must have returned first. The delete then meets a thread already
        // told to stop, whose worker may still be in SlowEnd.
        ASSERT_TRUE(WaitFor([&] { return stopper.askedItself.load(); })) << i;
        delete thread;
        EXPECT_EQ(stopper.ends, 1) << "deleted before the worker ended, round " << i;
        if (HasFailure())
            break;
    }
}

TEST(ThreadTest, PriorityLevelsMapToAndFromOSPriorities)
{
    struct Case
    {
        int level;
        int osPriority;
        // Differs from level for values outside 0 to 4: 7 and -1 become the normal priority, which
        // reads back as 1.
        int readBack;
    };
    const Case cases[] = {
        {0, GQZTThread::kOSPriorityBelowNormal, 0},  {1, GQZTThread::kOSPriorityNormal, 1},
        {2, GQZTThread::kOSPriorityAboveNormal, 2},  {3, GQZTThread::kOSPriorityHighest, 3},
        {4, GQZTThread::kOSPriorityTimeCritical, 4}, {7, GQZTThread::kOSPriorityNormal, 1},
        {-1, GQZTThread::kOSPriorityNormal, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GQZTThread::OSConvertPriorityLevel(c.level), c.osPriority) << c.level;
        EXPECT_EQ(GQZTThread::OSConvertOSPriority(GQZTThread::OSConvertPriorityLevel(c.level)), c.readBack)
            << c.level;
    }
    // Several OS priorities share one level, so the way back is not one to one: lowest and idle
    // both read as 0, like below normal.
    EXPECT_EQ(GQZTThread::OSConvertOSPriority(GQZTThread::kOSPriorityLowest), 0);
    EXPECT_EQ(GQZTThread::OSConvertOSPriority(GQZTThread::kOSPriorityIdle), 0);
    EXPECT_EQ(GQZTThread::OSConvertOSPriority(GQZTThread::kOSPriorityError), 0);
    EXPECT_EQ(GQZTThread::OSConvertOSPriority(5), 3);
}

TEST(ThreadTest, TheLevelSetReadsBack)
{
    Probe probe;
    GQZTThread thread(Loop, nullptr, nullptr, nullptr, nullptr, &probe, 0, false);
    EXPECT_EQ(thread.OSGetPriority(), 0) << "no thread: the error value";
    ASSERT_TRUE(thread.OSStart(GQZTThread::kPriorityAboveNormal));
    EXPECT_EQ(thread.OSGetPriority(), 2);
    ASSERT_TRUE(WaitFor([&] { return probe.levelInLoop == 2; })) << "the worker runs at its level";
    // Out of range, so it falls back to normal and reads back as 1. The worker is running, and a
    // later pass must record the new level.
    thread.OSSetPriority(7);
    EXPECT_EQ(thread.OSGetPriority(), 1);
    ASSERT_TRUE(WaitFor([&] { return probe.levelInLoop == 1; }));
    thread.Stop();

    // The calling thread's own level, on a thread of its own.
    std::thread(
        []
        {
            // A new thread starts at the normal level. Changing the level here leaves the thread
            // that runs the tests as it was.
            EXPECT_EQ(GQZTThread::OSGetCurrentThreadPriority(), 1);
            GQZTThread::OSSetCurrentThreadPriority(4);
            EXPECT_EQ(GQZTThread::OSGetCurrentThreadPriority(), 4);
            GQZTThread::OSSetCurrentThreadPriority(0);
            EXPECT_EQ(GQZTThread::OSGetCurrentThreadPriority(), 0);
        })
        .join();
}

namespace
{
// A worker blocked in a read that does not return until the test lets it
// (or, in a build that waits for it without limit, until far past any wait).
struct BlockedReader
{
    std::mutex lock;
    // Serves both directions: the worker announces that it is in the read, and the test announces
    // the release.
    std::condition_variable changed;
    bool released = false;
    bool inRead = false;
    std::atomic<int> ends{0};
};

int BlockInRead(void* data)
{
    auto* reader = static_cast<BlockedReader*>(data);
    std::unique_lock<std::mutex> guard(reader->lock);
    reader->inRead = true;
    reader->changed.notify_all();
    // The wait gives up the lock, so the test can take it and see inRead. The predicate covers
    // spurious wake-ups and a release that came before the wait.
    reader->changed.wait_for(guard, std::chrono::seconds(60), [reader] { return reader->released; });
    return -1;
}

// Uses the reader alone, not the thread object, so it can still run after that object has been
// deleted.
int CountEnd(void* data)
{
    ++static_cast<BlockedReader*>(data)->ends;
    return 1;
}
} // namespace

TEST(ThreadTest, StopWaitsForABlockedWorkerOnlyForItsBound)
{
    // The owner stops, the thread object is deleted, or both: neither waits
    // for the read, and the worker ends on its own once the read returns,
    // without touching the deleted object.
    for (const bool deleteFirst : {false, true})
    {
        BlockedReader reader;
        auto* thread = new GQZTThread(BlockInRead, nullptr, nullptr, nullptr, CountEnd, &reader, 0, false);
        thread->SetStopWaitMs(50);
        ASSERT_TRUE(thread->OSStart(GQZTThread::kPriorityNormal));
        {
            std::unique_lock<std::mutex> guard(reader.lock);
            // Without this wait Stop could arrive before the worker is blocked, and the bound
            // would not be tested.
            ASSERT_TRUE(reader.changed.wait_for(guard, std::chrono::seconds(10), [&] { return reader.inRead; }));
        }
        if (!deleteFirst)
        {
            EXPECT_FALSE(thread->Stop()) << "the worker is still in its read";
            EXPECT_TRUE(thread->IsRunning());
        }
        delete thread;
        EXPECT_EQ(0, reader.ends) << deleteFirst;
        {
            std::lock_guard<std::mutex> guard(reader.lock);
            // Changed under the lock, so the worker cannot miss it between testing the predicate
            // and going to sleep.
            reader.released = true;
        }
        reader.changed.notify_all();
        // Also keeps the reader of this round alive until the worker, which has outlived its
        // thread object, has made its end call.
        EXPECT_TRUE(WaitFor([&] { return reader.ends == 1; })) << deleteFirst;
    }

    // One that ends within the bound is waited for and joined.
    BlockedReader reader;
    GQZTThread thread(BlockInRead, nullptr, nullptr, nullptr, CountEnd, &reader, 0, false);
    thread.SetStopWaitMs(50);
    ASSERT_TRUE(thread.OSStart(GQZTThread::kPriorityNormal));
    {
        std::unique_lock<std::mutex> guard(reader.lock);
        ASSERT_TRUE(reader.changed.wait_for(guard, std::chrono::seconds(10), [&] { return reader.inRead; }));
    }
    // Running out of time is not final: once the read is released and the worker has ended, the
    // same call below returns true.
    EXPECT_FALSE(thread.Stop());
    {
        std::lock_guard<std::mutex> guard(reader.lock);
        reader.released = true;
    }
    reader.changed.notify_all();
    ASSERT_TRUE(WaitFor([&] { return !thread.IsRunning(); }));
    EXPECT_TRUE(thread.Stop());
    EXPECT_EQ(1, reader.ends);
}
