// Thermistor calibration (Steinhart-Hart): the thermistor's resistance in a
// divider with a bias resistance on a reference voltage, then
// 1/T = k0 + k1·ln R + k2·(ln R)³, in the record's units ("C", "F", else K).
#pragma once

#include "ZIVADataCalibration.h"

class ZIVADataCalibSteinhartHart : public ZIVADataCalibration
{
public:
    ZIVADataCalibSteinhartHart(const SCalibrationRecord& record, double biasResistance,
                               double referenceVoltage);

    // Not a number unless 0 < raw < the reference voltage. Its value is
    // never negated on reverse.
    double CalibrateData(double raw, bool reverse, double offset) override;
    std::int32_t GetNotesIndex() override;
    // Three points, voltages from 0 to 5 V at least 0.1 V apart and
    // temperatures at least 2 degrees apart.
    std::wstring CheckCalibrationPoints(const CalibrationPoints& points) override;
    // The curve through three points; units are those of the known
    // temperatures ("C", "F" or "K").
    std::int32_t CalibrateToPoints(const CalibrationPoints& points, const std::wstring& units) override;

    double GetBiasResistance() const { return mBiasResistance; }
    double GetReferenceVoltage() const { return mReferenceVoltage; }

private:
    enum class Units
    {
        kKelvin,
        kCelsius,
        kFahrenheit
    };

    double mBiasResistance;
    double mReferenceVoltage;
    // Of the record's units, which do not change: decided once, not per reading.
    Units mUnits = Units::kKelvin;
};
