// The elapsed time of a collection that its handler paces itself: either
// the sum of the sample steps it receives or the millisecond clock since
// Reset. It tells when the end time or the point limit is reached. Only the
// handler that owns it uses it, so it has no lock.
#pragma once

#include "CObject.h"

#include <cstdint>

class ZIVARunningTime : public CObject
{
public:
    ZIVARunningTime();

    // Step mode (false) or wall-clock mode; no end time, the point limit
    // that no run reaches; then Reset.
    void Init(bool wallClock);
    // Unfinished, no steps or points counted, the clock's start taken now.
    void Reset();
    // 0 or less: no end time.
    void SetEndTime(double seconds) { mEndTime = seconds; }
    // The next step adds to this time instead of starting at 0.
    void SetStartTime(double seconds);
    // 0: no point limit.
    void SetMaxPoints(std::uint32_t maxPoints) { mMaxPoints = maxPoints; }
    // Wall-clock mode: the time since Reset, held at the end time.
    void UpdateFromClock();
    // The time after the step (in wall-clock mode the clock's time; the step
    // is ignored). The first step of a run sits at time 0.
    double AddTimeStep(double seconds);
    void AddPoints(std::uint32_t n);

    double GetTime() const { return mTime; }
    double GetEndTime() const { return mEndTime; }
    bool IsFinished() const { return mFinished; }
    bool HasOverrun() const { return mOverran; }
    bool IsWallClock() const { return mWallClock; }
    int GetStepCount() const { return mStepCount; }
    std::uint32_t GetPointCount() const { return mPointCount; }
    std::uint32_t GetMaxPoints() const { return mMaxPoints; }

private:
    // While the run waits for its trigger, the time runs on but finishes nothing.
    static bool IsWaitingForTrigger();

    bool mFirstStep = true;
    bool mFinished = false;
    bool mOverran = false;
    bool mWallClock = false;
    std::uint32_t mStartTick = 0;
    double mTime = 0.0;
    double mEndTime = -999.9;
    int mStepCount = 0;
    std::uint32_t mPointCount = 0;
    std::uint32_t mMaxPoints = static_cast<std::uint32_t>(-999);
};
