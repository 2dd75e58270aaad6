// Power calibration: y = k0·x^k1. Its value is never negated on reverse.
#pragma once

#include "ZIVADataCalibration.h"

class ZIVADataCalibPower : public ZIVADataCalibration
{
public:
    using ZIVADataCalibration::ZIVADataCalibration;

    double CalibrateData(double raw, bool reverse, double offset) override;
    std::int32_t GetCoefficientLabelIndex() override;
    std::int32_t GetNotesIndex() override;
};
