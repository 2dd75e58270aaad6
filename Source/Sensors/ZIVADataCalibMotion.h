// Motion detector calibration: the distance of an echo that took the raw
// reading's time (seconds) there and back at the speed of sound in air of
// the user's temperature; in feet for the "MDFT" calibration.
#pragma once

#include "ZIVADataCalibration.h"

class ZIVADataCalibMotion : public ZIVADataCalibration
{
public:
    using ZIVADataCalibration::ZIVADataCalibration;

    double CalibrateData(double raw, bool reverse, double offset) override;
    double UnCalibrateData(std::int32_t sensorType, double value, bool reverse, double offset) override;
    // Changes nothing: the sensor keeps the negated reading as its offset.
    double ZeroCalibration(double reading, bool reverse) override;
    std::int32_t GetNotesIndex() override;
    // There is nothing to fit: answers -1.
    std::int32_t CalibrateToPoints(const CalibrationPoints& points, const std::wstring& units) override;

protected:
    // m/s at the temperature of the preferences, read at every call.
    static double SpeedOfSound();
};
