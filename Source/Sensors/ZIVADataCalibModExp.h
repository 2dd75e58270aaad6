// Modified exponential calibration: y = k0·e^(k1/x); a reading of 0 stays 0.
#pragma once

#include "ZIVADataCalibration.h"

class ZIVADataCalibModExp : public ZIVADataCalibration
{
public:
    using ZIVADataCalibration::ZIVADataCalibration;

    double CalibrateData(double raw, bool reverse, double offset) override;
    std::int32_t GetNotesIndex() override;
};
