#include "ZIVACommon.h"

#include "SCalibrationRecord.h"
#include "SSensorRecord.h"

bool ZIVACommon::FindCalibrationRecordByUnits(const SSensorRecord& sensor, SCalibrationRecord* record,
                                              const std::wstring& units)
{
    if (units.empty())
        return false;
    for (const SCalibrationRecord& calibration : sensor.calibrations)
    {
        if (calibration.units != units)
            continue;
        if (record)
            *record = calibration;
        return true;
    }
    return false;
}
