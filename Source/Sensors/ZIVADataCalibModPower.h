// Modified power calibration: y = k0·k1^x.
#pragma once

#include "ZIVADataCalibration.h"

class ZIVADataCalibModPower : public ZIVADataCalibration
{
public:
    using ZIVADataCalibration::ZIVADataCalibration;

    double CalibrateData(double raw, bool reverse, double offset) override;
    // No coefficient may be 0.
    bool IsZeroCoefficientValueOK(std::int32_t n) override;
    std::int32_t GetCoefficientLabelIndex() override;
    std::int32_t GetNotesIndex() override;
    // The curve through two points.
    std::int32_t CalibrateToPoints(const CalibrationPoints& points, const std::wstring& units) override;
};
