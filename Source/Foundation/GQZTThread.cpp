#include "GQZTThread.h"

#include "GUtils.h"

GQZTThread::GQZTThread(LoopCallback loop, RequestCallback stop, RequestCallback start, BeginEndCallback begin,
                       BeginEndCallback end, void* userData, int, bool runOnce)
    : mLoop(loop), mStop(stop), mStart(start), mBegin(begin), mEnd(end), mUserData(userData),
      mRunOnce(runOnce), mQuit(runOnce)
{
}

GQZTThread::~GQZTThread()
{
    // Never leave a worker running on a deleted object.
    Stop();
}

int GQZTThread::Main()
{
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
    // Never started, failed to start, or stopped before: nothing to wait for.
    if (!mThread.joinable())
        return;
    if (mThread.get_id() == std::this_thread::get_id())
    {
        // Asked from its own callbacks: the loop ends at its next check.
        mThread.detach();
        return;
    }
    while (mRunning)
        GUtils::Sleep(10);
    // The body has returned; the OS thread ends right after it.
    mThread.join();
}

bool GQZTThread::OSLockMutex(OSMutex mutex)
{
    return OSTryLockMutex(mutex, -1);
}
