// Look-ups shared by the controller, the sensors, the calibration panels and
// the sensor catalogue: which calibration of a sensor's list fits. Each
// copies what it finds into the caller's record and changes no list.
#pragma once

#include <string>

struct SCalibrationRecord;
struct SSensorRecord;

class ZIVACommon
{
public:
    // The first calibration of the sensor's list whose units equal the text
    // exactly, copied out when a record is given; false for an empty text
    // or when none has those units.
    static bool FindCalibrationRecordByUnits(const SSensorRecord& sensor, SCalibrationRecord* record,
                                             const std::wstring& units);
};
