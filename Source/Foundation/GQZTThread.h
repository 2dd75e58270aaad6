// A worker thread built from plain callbacks and a user-data pointer, the
// thread priority levels, and the operating-system mutexes of the system.
#pragma once

#include "CObject.h"

#include <atomic>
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
    // A thread still running is stopped first, and waited for. It must not be
    // deleted from its own callbacks.
    ~GQZTThread() override;
    GQZTThread(const GQZTThread&) = delete;
    GQZTThread& operator=(const GQZTThread&) = delete;

    // Creates the OS thread at the priority of the level; false when it could
    // not be created or was started before.
    bool OSStart(int priorityLevel);
    // The thread body; returns the loop callback's last result.
    int Main();
    // Asks the loop to end and waits for the worker to end, also when it was
    // asked to stop before (from its own callbacks, say). Returns at once for
    // a thread that was never started or has been waited for. Called from the
    // thread's own callbacks it only asks: the loop ends at its next check.
    void Stop();

    // The owner's requests, served on the worker between two passes.
    void SetStopRequest() { mStopRequest = true; }
    bool IsStopRequest() const { return mStopRequest; }
    void SetStartRequest() { mStartRequest = true; }
    bool IsStartRequest() const { return mStartRequest; }
    bool IsRunning() const { return mRunning; }
    bool IsQuitting() const { return mQuit; }
    // Asks the loop to end without waiting for it (Stop waits).
    void RequestQuit() { mQuit = true; }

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
    static void OSThreadEntry(GQZTThread* thread);

    LoopCallback mLoop;
    RequestCallback mStop;
    RequestCallback mStart;
    BeginEndCallback mBegin;
    BeginEndCallback mEnd;
    void* mUserData;
    const bool mRunOnce;

    // Whether the calling thread runs this thread's body.
    bool IsCallingFromBody() const;

    // Guards mThread: creating it, and joining it from one of the owner's
    // threads; the worker itself never takes it.
    std::mutex mThreadLock;
    std::thread mThread;
    // A worker exists that has not been joined.
    std::atomic<bool> mHasWorker{false};
    std::atomic<bool> mStarted{false};
    std::atomic<bool> mQuit;
    std::atomic<bool> mRunning{true};
    std::atomic<bool> mStartRequest{false};
    std::atomic<bool> mStopRequest{false};
    // The OS priority this thread runs at (kOSPriority... values).
    std::atomic<int> mOSPriority{kOSPriorityNormal};
    // The worker's kernel thread id, once it runs; 0 before.
    std::atomic<int> mOSThreadID{0};
};
