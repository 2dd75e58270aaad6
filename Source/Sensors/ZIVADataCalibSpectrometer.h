// Spectrometer absorbance: A = 2 − log10(100·x / reference), at most 3, the
// reference being the full-scale intensity of the spectrometer.
#pragma once

#include "ZIVADataCalibration.h"

class ZIVASpectrometerSource;

class ZIVADataCalibSpectrometer : public ZIVADataCalibration
{
public:
    explicit ZIVADataCalibSpectrometer(const SCalibrationRecord& record);

    // Its value is never negated on reverse.
    double CalibrateData(double raw, bool reverse, double offset) override;
    double UnCalibrateData(std::int32_t sensorType, double value, bool reverse, double offset) override;
    // A spectrometer source is followed; any other source (or none) leaves
    // the last reference intensity.
    void SetSource(ZIVASource* source) override;
    std::int32_t GetNotesIndex() override;

private:
    double ReferenceIntensity() const;

    ZIVASpectrometerSource* mSource = nullptr;
    double mReferenceIntensity = 4095.0;
};
