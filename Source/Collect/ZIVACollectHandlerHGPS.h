// The collection of the maker's GPS sensor, whose location record is reset
// when prepared; a refresh that gets no reading ends the run.
#pragma once

#include "ZIVACollectHandlerGPS.h"

class ZIVACollectHandlerHGPS : public ZIVACollectHandlerGPS
{
public:
    explicit ZIVACollectHandlerHGPS(ZIVASource* source);
    ~ZIVACollectHandlerHGPS() override;

    // 0 with the worker started; -1 when the device is not open.
    int PrepareForStart() override;
};
