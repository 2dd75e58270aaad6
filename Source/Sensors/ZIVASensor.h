// A sensor on a channel of a device source, with its calibration and the
// display units it can switch between.
#pragma once

#include <string>

struct SCalibrationRecord;

class ZIVASensor
{
public:
    virtual ~ZIVASensor() = default;

    // The units of the unit conversion in use, else of the current calibration.
    std::wstring GetCurrentUnits() const;
    // Copies the current calibration's record when the record is given; false
    // when the sensor has no calibration.
    bool GetCurrentCalibrationRecord(SCalibrationRecord* record) const;
};
