// Rotary motion sensor calibration: counts times a scale (angle or distance
// per count, from k0 counts per revolution), less an origin that the first
// reading sets.
#pragma once

#include "ZIVADataCalibration.h"

class ZIVADataCalibRotary : public ZIVADataCalibration
{
public:
    ZIVADataCalibRotary(const SCalibrationRecord& record, bool x4Mode);

    // Recomputes the scale for four-fold resolution or not; the next reading
    // becomes the zero.
    void SetX4Mode(bool x4Mode);

    // Readings pass unchanged (with a trace) while the coefficients give no
    // scale: no k0, k0 = 0, or no k1 (or k1 = 0) for a distance.
    double CalibrateData(double raw, bool reverse, double offset) override;
    double UnCalibrateData(std::int32_t sensorType, double value, bool reverse, double offset) override;
    // With the sensor's reset on collect, every collection starts at zero.
    void PrepareForCollection(const ZIVASensor* sensor) override;
    // Moves the origin by the reading; returns the new origin.
    double ZeroCalibration(double reading, bool reverse) override;
    bool IsZeroCoefficientValueOK(std::int32_t n) override;
    // k1 (the distance per revolution) is not shown for angle calibrations.
    bool IsCalibrationCoefficientDisplayable(std::int32_t n) override;
    std::int32_t GetCoefficientLabelIndex() override;
    std::int32_t GetNotesIndex() override;

    double GetOrigin() const { return mOrigin; }
    double GetScale() const { return mScale; }

private:
    double mOrigin = 0.0;
    double mScale = 0.0;
    bool mTakeOrigin = true;
    bool mScaleUsable = false;
};
