/*
 * Moves the time of a run with each step or clock reading, compares it with the end time, and sets
 * the finished and overrun flags. Init chooses the mode and clears the limits before it calls
 * Reset, so limits and a start time are set after Init.
 */
#include "ZIVARunningTime.h"

#include "GApplicationBrain.h"
#include "GTimeUtils.h"
#include "ZIVABrain.h"

ZIVARunningTime::ZIVARunningTime()
{
    Init(false);
}

void ZIVARunningTime::Init(bool wallClock)
{
    mFirstStep = true;
    mFinished = false;
    mOverran = false;
    mWallClock = wallClock;
    mTime = 0.0;
    mEndTime = -999.9;
    mStepCount = 0;
    mPointCount = 0;
    mMaxPoints = static_cast<std::uint32_t>(-999);
    Reset();
}

// Keeps the time, the limits and the first-step mark: in step mode, a Reset at 2.0 followed by a
// step of 0.5 gives 2.5.
void ZIVARunningTime::Reset()
{
    mFinished = false;
    mOverran = false;
    mStepCount = 0;
    mPointCount = 0;
    mStartTick = GTimeUtils::GetMilliseconds();
}

void ZIVARunningTime::SetStartTime(double seconds)
{
    mTime = seconds;
    mFirstStep = false;
}

bool ZIVARunningTime::IsWaitingForTrigger()
{
    const GApplicationBrain* brain = GetAppBrain();
    const ZIVABrain* controller = brain ? brain->GetDUDBrainPtr() : nullptr;
    return controller && controller->IsTriggerArmed();
}

void ZIVARunningTime::UpdateFromClock()
{
    if (!mWallClock || mFinished)
        return;
    // Unsigned difference: the tick wraps after 49.7 days.
    const std::uint32_t elapsed = GTimeUtils::GetMilliseconds() - mStartTick;
    mTime = elapsed / 1000.0;
    if (mEndTime > 0.0 && !IsWaitingForTrigger())
    {
        if (mTime > mEndTime)
            mTime = mEndTime;
        mFinished = mOverran = mEndTime <= mTime;
    }
}

double ZIVARunningTime::AddTimeStep(double seconds)
{
    if (mWallClock)
    {
        UpdateFromClock();
        return mTime;
    }
    if (mFirstStep)
    {
        mFirstStep = false;
        mTime = 0.0;
    }
    else
        mTime += seconds;
    if (mEndTime > 0.0 && !IsWaitingForTrigger())
    {
        // With an end time of 1.0, steps of 0.5 reach it exactly on the third call and only
        // finish; steps of 0.4 pass it at 1.2 and also overrun.
        mFinished = mEndTime <= mTime;
        mOverran = mFinished && mEndTime < mTime;
    }
    ++mStepCount;
    return mTime;
}

void ZIVARunningTime::AddPoints(std::uint32_t n)
{
    if (mWallClock)
        UpdateFromClock();
    mPointCount += n;
    if (mMaxPoints != 0)
        mFinished = mPointCount >= mMaxPoints;
}
