// The collection of a Garmin GPS receiver, which starts its position reports
// when prepared and around live readouts.
#pragma once

#include "ZIVACollectHandlerGPS.h"

class ZIVACollectHandlerGPSGarmin : public ZIVACollectHandlerGPS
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
};
