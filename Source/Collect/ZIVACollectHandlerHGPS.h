// The collection of the maker's GPS sensor, whose location record is reset when prepared; a refresh that gets no reading ends the run. Polled: once per sample period on the host's
// millisecond tick the source refreshes its location, which becomes one point
// of five values (latitude, longitude, altitude, speed, direction), one per
// GPS sensor of the source.
#pragma once

#include "ZIVACollectHandler.h"

#include <cstdint>

class ZIVACollectHandlerHGPS : public ZIVACollectHandler
{
public:
    explicit ZIVACollectHandlerHGPS(ZIVASource* source);
    ~ZIVACollectHandlerHGPS() override;

    // 0 with the worker started; -1 when the device is not open.
    int PrepareForStart() override;
    // 0 when no point was due or the location was refreshed; -1 when the
    // refresh failed (the point is stored with missing values).
    int DoRetrieveData() override;
    bool IsPolledCollection() override { return true; }

    std::uint32_t GetPointsTaken() const { return mPointsTaken; }

private:
    std::uint32_t mStartTick = 0;
    std::uint32_t mPointsTaken = 0;
};
