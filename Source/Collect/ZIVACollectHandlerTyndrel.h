// The collection of the Tyndrel USB motion detector. At sample periods of
// the time-base threshold and more the host asks for a live value once per
// period; faster runs take every queued reading, the first point being
// missing. When readings stop for longer than a period plus the trigger
// check delay the detector's status is asked: an answer means the user
// pressed the trigger button, and the run is asked to stop.
#pragma once

#include "ZIVACollectHandlerWrenBase.h"

#include <cstdint>

class ZIVACollectHandlerTyndrel : public ZIVACollectHandlerWrenBase
{
public:
    explicit ZIVACollectHandlerTyndrel(ZIVASource* source);
    ~ZIVACollectHandlerTyndrel() override;

    int DoRetrieveData() override;

    double GetTriggerCheckDelay() const { return mTriggerCheckDelay; }
    double GetTimeBaseThreshold() const { return mTimeBaseThreshold; }

private:
    std::uint32_t mLastActivity = 0;
    std::uint32_t mTyndrelRunStart = 0;
    std::uint32_t mTyndrelPointsTaken = 0;
    double mTriggerCheckDelay = 2.0;
    double mTimeBaseThreshold = 1.0;
};
