/*
 * Runs a restartable timer whose ticks become messages to its target.
 */
#include "GQZTTimer.h"

#include "GStdObject.h"

int GQZTTimer::sNextTimerID = 4096;

GQZTTimer::~GQZTTimer()
{
    Stop();
}

void GQZTTimer::Initialize(int intervalMs, GStdObject* target, int message, void* data)
{
    mInterval = intervalMs;
    mTarget = target;
    mMessage = message;
    mData = data;
    mState = kStopped;
}

int GQZTTimer::Start()
{
    Stop();
    // The counter is shared by all timers: the first start gets 4096, the next 4097.
    mTimerID = sNextTimerID;
    OSStartTimer();
    ++sNextTimerID;
    mState = kRunning;
    return mTimerID;
}

void GQZTTimer::Stop()
{
    // Id 0 means not started, so a repeated Stop skips OSStopTimer.
    if (mTimerID != 0)
        OSStopTimer();
    mTimerID = 0;
    mState = kStopped;
}

void GQZTTimer::OSTimerFired()
{
    if (mTarget)
        mTarget->Message(mMessage, mData);
}
