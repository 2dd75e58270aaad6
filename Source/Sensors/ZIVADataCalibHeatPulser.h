// Heat pulser: the value is the reading itself.
#pragma once

#include "ZIVADataCalibration.h"

class ZIVADataCalibHeatPulser : public ZIVADataCalibration
{
public:
    using ZIVADataCalibration::ZIVADataCalibration;

    double CalibrateData(double raw, bool reverse, double offset) override;
    double UnCalibrateData(std::int32_t sensorType, double value, bool reverse, double offset) override;
    std::int32_t GetNotesIndex() override;
};
