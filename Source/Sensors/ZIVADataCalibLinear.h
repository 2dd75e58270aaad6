// Linear calibration: y = k0 + k1·x + offset, readings outside finite legal
// limits rejected.
#pragma once

#include "ZIVADataCalibration.h"

class ZIVADataCalibLinear : public ZIVADataCalibration
{
public:
    using ZIVADataCalibration::ZIVADataCalibration;

    double CalibrateData(double raw, bool reverse, double offset) override;
    double UnCalibrateData(std::int32_t sensorType, double value, bool reverse, double offset) override;
    // Moves k0 so that the reading becomes 0; returns the new k0.
    double ZeroCalibration(double reading, bool reverse) override;
    // An intercept of 0 is fine, a slope of 0 is not.
    bool IsZeroCoefficientValueOK(std::int32_t n) override;
    std::int32_t GetCoefficientLabelIndex() override;
    std::int32_t GetNotesIndex() override;
    // One point (keeps the slope) or two.
    std::wstring CheckCalibrationPoints(const CalibrationPoints& points) override;
    std::int32_t CalibrateToPoints(const CalibrationPoints& points, const std::wstring& units) override;
};
