// Geometric calibration: y = k0·x^(k1·x).
#pragma once

#include "ZIVADataCalibration.h"

// Replaces the forward conversion and the notes index; the constructors come from the base class.
class ZIVADataCalibGeometric : public ZIVADataCalibration
{
public:
    using ZIVADataCalibration::ZIVADataCalibration;

    // The offset takes no part in the result.
    double CalibrateData(double raw, bool reverse, double offset) override;
    std::int32_t GetNotesIndex() override;
};
