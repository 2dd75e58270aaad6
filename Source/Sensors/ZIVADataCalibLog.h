// Logarithmic calibration: y = k0 + k1·ln x.
#pragma once

#include "ZIVADataCalibration.h"

class ZIVADataCalibLog : public ZIVADataCalibration
{
public:
    using ZIVADataCalibration::ZIVADataCalibration;

    double CalibrateData(double raw, bool reverse, double offset) override;
    std::int32_t GetNotesIndex() override;
    // The curve through two points.
    std::int32_t CalibrateToPoints(const CalibrationPoints& points, const std::wstring& units) override;
};
