// Reciprocal logarithmic calibration: y = 1 / (k0·k1·ln(k2·x)).
#pragma once

#include "ZIVADataCalibration.h"

// Replaces the forward conversion and the notes index, and inherits the constructors of the base
// class.
class ZIVADataCalibReciprocalLog : public ZIVADataCalibration
{
public:
    using ZIVADataCalibration::ZIVADataCalibration;

    double CalibrateData(double raw, bool reverse, double offset) override;
    std::int32_t GetNotesIndex() override;
};
