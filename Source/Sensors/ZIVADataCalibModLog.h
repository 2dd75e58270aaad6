// Modified logarithmic calibration: y = k0 + k1·ln(1/x); a reading of 0 stays 0.
#pragma once

#include "ZIVADataCalibration.h"

class ZIVADataCalibModLog : public ZIVADataCalibration
{
public:
    using ZIVADataCalibration::ZIVADataCalibration;

    double CalibrateData(double raw, bool reverse, double offset) override;
    std::int32_t GetNotesIndex() override;
};
