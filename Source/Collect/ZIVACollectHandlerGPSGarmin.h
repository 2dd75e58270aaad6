// The collection of a Garmin GPS receiver, which starts its position reports when prepared and around live readouts. Polled: once per sample period on the host's
// millisecond tick the source refreshes its location, which becomes one point
// of five values (latitude, longitude, altitude, speed, direction), one per
// GPS sensor of the source.
#pragma once

#include "ZIVACollectHandler.h"

#include <cstdint>

class ZIVACollectHandlerGPSGarmin : public ZIVACollectHandler
{
public:
    explicit ZIVACollectHandlerGPSGarmin(ZIVASource* source);
    ~ZIVACollectHandlerGPSGarmin() override;

    // 0 with the worker started; -1 when the device is not open.
    int PrepareForStart() override;
    // The receiver's data timer restarts, then the base's start.
    void StartCollection() override;
    // The base's, then the receiver's own live reports start or stop.
    void StartLiveReadouts() override;
    void StopLiveReadouts() override;
    // 0 when no point was due or the location was refreshed; -1 when the
    // refresh failed (the point is stored with missing values).
    int DoRetrieveData() override;
    bool IsPolledCollection() override { return true; }

    std::uint32_t GetPointsTaken() const { return mPointsTaken; }

private:
    std::uint32_t mStartTick = 0;
    std::uint32_t mPointsTaken = 0;
};
