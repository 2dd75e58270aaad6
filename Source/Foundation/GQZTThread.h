// A worker thread built from plain callbacks and a user-data pointer, the
// thread priority levels, and the operating-system mutexes of the system.
#pragma once

#include "CObject.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class GQZTThread : public CObject
{
public:
    // Called once per pass; -1 ends the thread.
    typedef int (*LoopCallback)(void* userData);
    // Called on the worker when the owner's stop or start request is served.
    typedef void (*RequestCallback)(void* userData);
    // Called once at the beginning or the end of the thread; 0 is fatal.
    typedef int (*BeginEndCallback)(void* userData);

    // A mutex is an opaque handle; null is no mutex.
    typedef void* OSMutex;

    // Priority levels: 0 below normal, 1 normal, 2 above normal, 3 highest, 4 time-critical.
    enum
    {
        kPriorityBelowNormal = 0,
        kPriorityNormal = 1,
        kPriorityAboveNormal = 2,
        kPriorityHighest = 3,
        kPriorityTimeCritical = 4
    };

    // Operating-system priorities that the levels map to and from.
    enum
    {
        kOSPriorityIdle = -15,
        kOSPriorityLowest = -2,
        kOSPriorityBelowNormal = -1,
        kOSPriorityNormal = 0,
        kOSPriorityAboveNormal = 1,
        kOSPriorityHighest = 2,
        kOSPriorityTimeCritical = 15,
        kOSPriorityError = 0x7fffffff
    };

    // The integer argument is not used by the thread.
    GQZTThread(LoopCallback loop, RequestCallback stop, RequestCallback start, BeginEndCallback begin,
               BeginEndCallback end, void* userData, int unused, bool runOnce);
    // How long Stop waits for the worker unless told otherwise: a worker
    // inside a device exchange ends with the exchange's time-out.
    static constexpr int kDefaultStopWaitMs = 10000;

    // A thread still running is stopped first, and waited for as Stop does.
    // A worker that does not end in that time is left to end on its own: it
    // keeps what it runs on (this object's state), and its user data must
    // stay until it has ended. It must not be deleted from its own callbacks.
    ~GQZTThread() override;
    GQZTThread(const GQZTThread&) = delete;
    GQZTThread& operator=(const GQZTThread&) = delete;

    // Creates the OS thread at the priority of the level; false when it could
    // not be created or was started before.
    bool OSStart(int priorityLevel);
    // The thread body; returns the loop callback's last result.
    int Main();
    // Asks the loop to end and waits for the worker to end, also when it was
    // asked to stop before (from its own callbacks, say), for up to the stop
    // wait. True when the worker has ended (or there was none: never started,
    // or waited for before). False, with a trace, for a worker still running
    // when the wait is over (blocked in a device read, say): it goes on until
    // it returns, and a later Stop waits for it again. Called from the
    // thread's own callbacks it only asks (false): the loop ends at its next
    // check.
    bool Stop();
    // Stop, waiting as long as the worker takes (each stop wait past is
    // traced): for an owner that frees what the worker uses next. Called
    // from the thread's own callbacks it only asks, as Stop does.
    void StopAndWait();
    // The longest Stop waits, in milliseconds.
    void SetStopWaitMs(int milliseconds) { mStopWaitMs = milliseconds; }
    // Whether the calling thread runs this thread's body (its callbacks).
    bool IsCallingFromBody() const;

    // The owner's requests, served on the worker between two passes.
    void SetStopRequest() { mState->stopRequest = true; }
    bool IsStopRequest() const { return mState->stopRequest; }
    void SetStartRequest() { mState->startRequest = true; }
    bool IsStartRequest() const { return mState->startRequest; }
    bool IsRunning() const { return mState->running; }
    bool IsQuitting() const { return mState->quit; }
    // Asks the loop to end without waiting for it (Stop waits).
    void RequestQuit() { mState->quit = true; }

    void OSSetPriority(int level);
    int OSGetPriority() const;
    static void OSSetCurrentThreadPriority(int level);
    static int OSGetCurrentThreadPriority();
    static int OSConvertPriorityLevel(int level);
    static int OSConvertOSPriority(int osPriority);
    static void OSYield();

    // --- Mutexes ---
    // An empty name creates a mutex of this process; a named one is shared with
    // every process of the user that creates the same name. Null on failure,
    // except for a named mutex that cannot be had (its lock file belongs to
    // someone else): that handle fails every lock, with a trace.
    static OSMutex OSCreateMutex(const std::wstring& name);
    // Waits up to the time-out (negative: for ever); true when acquired,
    // including from an owner that ended without releasing it. Recursive.
    static bool OSTryLockMutex(OSMutex mutex, int timeoutMs);
    static bool OSLockMutex(OSMutex mutex);
    static bool OSReleaseMutex(OSMutex mutex);
    // Closes the handle and sets it to null.
    static bool OSDestroyMutex(OSMutex& mutex);

private:
    // Everything the worker uses, shared with it so that a worker left to end
    // on its own never runs on a deleted thread object.
    struct SState
    {
        SState(LoopCallback loopCallback, RequestCallback stopCallback, RequestCallback startCallback,
               BeginEndCallback beginCallback, BeginEndCallback endCallback, void* data, bool once)
            : loop(loopCallback), stop(stopCallback), start(startCallback), begin(beginCallback),
              end(endCallback), userData(data), runOnce(once), quit(once)
        {
        }
        const LoopCallback loop;
        const RequestCallback stop;
        const RequestCallback start;
        const BeginEndCallback begin;
        const BeginEndCallback end;
        void* const userData;
        const bool runOnce;
        std::atomic<bool> quit;
        std::atomic<bool> running{true};
        std::atomic<bool> startRequest{false};
        std::atomic<bool> stopRequest{false};
        // The OS priority this thread runs at (kOSPriority... values).
        std::atomic<int> osPriority{kOSPriorityNormal};
        // The worker's kernel thread id, once it runs; 0 before.
        std::atomic<int> osThreadID{0};
    };

    // The body over the state; body identifies the thread object for
    // IsCallingFromBody (compared, never used).
    static int RunBody(SState& state, const GQZTThread* body);
    static void OSThreadEntry(std::shared_ptr<SState> state, const GQZTThread* body);

    const std::shared_ptr<SState> mState;
    std::atomic<int> mStopWaitMs{kDefaultStopWaitMs};

    // Guards mThread: creating it, and joining it from one of the owner's
    // threads; the worker itself never takes it.
    std::mutex mThreadLock;
    std::thread mThread;
    // A worker exists that has not been joined.
    std::atomic<bool> mHasWorker{false};
    std::atomic<bool> mStarted{false};
};
