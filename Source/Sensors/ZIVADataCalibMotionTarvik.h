// Motion detector on the Tarvik interface, which counts echo times in steps
// of 1.6 microseconds.
#pragma once

#include "ZIVADataCalibMotion.h"

class ZIVADataCalibMotionTarvik : public ZIVADataCalibMotion
{
public:
    using ZIVADataCalibMotion::ZIVADataCalibMotion;

    double CalibrateData(double raw, bool reverse, double offset) override;
    double UnCalibrateData(std::int32_t sensorType, double value, bool reverse, double offset) override;
};
