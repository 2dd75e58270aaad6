#include "GQZTThread.h"

#include "GUtils.h"

#include <algorithm>

GQZTThread::GQZTThread(LoopCallback loop, RequestCallback stop, RequestCallback start, BeginEndCallback begin,
                       BeginEndCallback end, void* userData, int, bool runOnce)
    : mState(std::make_shared<SState>(loop, stop, start, begin, end, userData, runOnce))
{
}

namespace
{
// The thread whose body runs on this thread, if any.
thread_local const GQZTThread* tBodyOf = nullptr;

class BodyMarker
{
public:
    explicit BodyMarker(const GQZTThread* thread) : mPrevious(tBodyOf) { tBodyOf = thread; }
    ~BodyMarker() { tBodyOf = mPrevious; }
    BodyMarker(const BodyMarker&) = delete;
    BodyMarker& operator=(const BodyMarker&) = delete;

private:
    const GQZTThread* mPrevious;
};
} // namespace

GQZTThread::~GQZTThread()
{
    // Deleted from its own callbacks: the worker cannot wait for itself; it
    // goes on over the state it shares, and ends on its own.
    if (IsCallingFromBody())
    {
        GUtils::Trace(L"A thread was deleted from its own callbacks", __FILE__, "GQZTThread::~GQZTThread",
                      __LINE__);
        std::lock_guard<std::mutex> guard(mThreadLock);
        if (mThread.joinable())
            mThread.detach();
        return;
    }
    // Never leave a worker running on a deleted object: one that does not
    // end in time keeps the shared state and ends on its own.
    if (!Stop())
    {
        std::lock_guard<std::mutex> guard(mThreadLock);
        if (mThread.joinable())
            mThread.detach();
    }
}

bool GQZTThread::IsCallingFromBody() const
{
    return tBodyOf == this;
}

int GQZTThread::Main()
{
    return RunBody(*mState, this);
}

int GQZTThread::RunBody(SState& state, const GQZTThread* body)
{
    const BodyMarker marker(body);
    int result = 0;
    if (state.begin && state.begin(state.userData) == 0)
    {
        GUtils::Assert(false, __FILE__, "GQZTThread::Main", __LINE__);
        state.running = false;
        return result;
    }
    if (state.loop)
    {
        for (;;)
        {
            if (!state.runOnce && state.quit)
                break;
            if (state.stopRequest)
            {
                if (state.stop)
                    state.stop(state.userData);
                state.stopRequest = false;
            }
            if (state.startRequest)
            {
                if (state.start)
                    state.start(state.userData);
                state.startRequest = false;
            }
            result = state.loop(state.userData);
            if (result == -1 || state.runOnce)
                break;
            if (state.quit)
                continue;
            GUtils::Sleep(10);
            GUtils::Sleep(30);
        }
    }
    if (state.end && state.end(state.userData) == 0)
        GUtils::Assert(false, __FILE__, "GQZTThread::Main", __LINE__);
    state.running = false;
    return result;
}

bool GQZTThread::Stop()
{
    mState->quit = true;
    // Asked from its own callbacks: the loop ends at its next check, and
    // whoever stops or deletes the thread afterwards waits for it.
    if (IsCallingFromBody())
        return false;
    // Never started, failed to start, or waited for before: nothing to wait for.
    std::lock_guard<std::mutex> guard(mThreadLock);
    if (!mThread.joinable())
        return true;
    // The worker clears its running flag as the last thing it does; the join
    // after it is immediate.
    const int steps = std::max(0, mStopWaitMs.load()) / 10;
    for (int i = 0; i < steps && mState->running; ++i)
        GUtils::Sleep(10);
    if (mState->running)
    {
        GUtils::Trace(L"A worker did not end in time: it is left to end on its own", __FILE__,
                      "GQZTThread::Stop", __LINE__);
        return false;
    }
    mThread.join();
    mHasWorker = false;
    return true;
}

void GQZTThread::StopAndWait()
{
    while (!Stop() && !IsCallingFromBody())
    {
    }
}

bool GQZTThread::OSLockMutex(OSMutex mutex)
{
    return OSTryLockMutex(mutex, -1);
}
