// Quadratic calibration: y = k0 + k1·x + k2·x².
#pragma once

#include "ZIVADataCalibration.h"

class ZIVADataCalibQuad : public ZIVADataCalibration
{
public:
    using ZIVADataCalibration::ZIVADataCalibration;

    double CalibrateData(double raw, bool reverse, double offset) override;
    std::int32_t GetNotesIndex() override;
};
