// What the collections of the two GPS receivers share. Polled: once per
// sample period on the host's millisecond tick the source refreshes its
// location, which becomes one point of five values (latitude, longitude,
// altitude, speed, direction), one per GPS sensor of the source. Each point
// is due a whole number of periods after the first, however late earlier
// steps ran. A point takes only a position the receiver reported since the
// point before: it waits for one until the next point is due, and is then
// held back as unanswered; a receiver that is lost ends the run at its last
// report.
#pragma once

#include "ZIVACollectHandler.h"

#include <cstdint>

class ZIVACollectHandlerGPS : public ZIVACollectHandler
{
public:
    explicit ZIVACollectHandlerGPS(ZIVASource* source);

    // 0 while the run goes on; -1 when the receiver is lost (its trouble
    // reported), which ends the worker without a row for the point.
    int DoRetrieveData() override;
    bool IsPolledCollection() override { return true; }

    std::uint32_t GetPointsTaken() const { return mPointsTaken; }

private:
    std::uint32_t mStartTick = 0;
    std::uint32_t mPointsTaken = 0;
    // The source's count of reported positions at the last point taken.
    std::uint64_t mPositionsTaken = 0;
};
