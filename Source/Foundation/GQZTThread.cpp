#include "GQZTThread.h"

#include "GUtils.h"

GQZTThread::GQZTThread(LoopCallback loop, RequestCallback stop, RequestCallback start, BeginEndCallback begin,
                       BeginEndCallback end, void* userData, int, bool runOnce)
    : mLoop(loop), mStop(stop), mStart(start), mBegin(begin), mEnd(end), mUserData(userData),
      mRunOnce(runOnce), mQuit(runOnce)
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
    // Deleted from its own callbacks: the worker cannot wait for itself, and
    // goes on with an object deleted under it.
    if (IsCallingFromBody())
    {
        GUtils::Trace(L"A thread was deleted from its own callbacks", __FILE__, "GQZTThread::~GQZTThread",
                      __LINE__);
        std::lock_guard<std::mutex> guard(mThreadLock);
        if (mThread.joinable())
            mThread.detach();
        return;
    }
    // Never leave a worker running on a deleted object.
    Stop();
}

bool GQZTThread::IsCallingFromBody() const
{
    return tBodyOf == this;
}

int GQZTThread::Main()
{
    const BodyMarker body(this);
    int result = 0;
    if (mBegin && mBegin(mUserData) == 0)
    {
        GUtils::Assert(false, __FILE__, "GQZTThread::Main", __LINE__);
        mRunning = false;
        return result;
    }
    if (mLoop)
    {
        for (;;)
        {
            if (!mRunOnce && mQuit)
                break;
            if (mStopRequest)
            {
                if (mStop)
                    mStop(mUserData);
                mStopRequest = false;
            }
            if (mStartRequest)
            {
                if (mStart)
                    mStart(mUserData);
                mStartRequest = false;
            }
            result = mLoop(mUserData);
            if (result == -1 || mRunOnce)
                break;
            if (mQuit)
                continue;
            GUtils::Sleep(10);
            GUtils::Sleep(30);
        }
    }
    if (mEnd && mEnd(mUserData) == 0)
        GUtils::Assert(false, __FILE__, "GQZTThread::Main", __LINE__);
    mRunning = false;
    return result;
}

void GQZTThread::Stop()
{
    mQuit = true;
    // Asked from its own callbacks: the loop ends at its next check, and
    // whoever stops or deletes the thread afterwards waits for it.
    if (IsCallingFromBody())
        return;
    // Never started, failed to start, or waited for before: nothing to wait for.
    std::lock_guard<std::mutex> guard(mThreadLock);
    if (mThread.joinable())
        mThread.join();
    mHasWorker = false;
}

bool GQZTThread::OSLockMutex(OSMutex mutex)
{
    return OSTryLockMutex(mutex, -1);
}
