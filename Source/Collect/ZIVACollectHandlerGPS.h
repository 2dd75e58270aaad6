// What the collections of the two GPS receivers share. Polled: once per
// sample period on the host's millisecond tick the source refreshes its
// location, which becomes one point of five values (latitude, longitude,
// altitude, speed, direction), one per GPS sensor of the source. Each point
// is due a whole number of periods after the first, however late earlier
// steps ran.
#pragma once

#include "ZIVACollectHandler.h"

#include <cstdint>

class ZIVACollectHandlerGPS : public ZIVACollectHandler
{
public:
    explicit ZIVACollectHandlerGPS(ZIVASource* source);

    // 0 when no point was due or the location was refreshed; -1 when the
    // refresh failed (the point is stored with missing values).
    int DoRetrieveData() override;
    bool IsPolledCollection() override { return true; }

    std::uint32_t GetPointsTaken() const { return mPointsTaken; }

private:
    std::uint32_t mStartTick = 0;
    std::uint32_t mPointsTaken = 0;
};
