#include "ZIVASensor.h"

// Sensors carry no calibration yet.
std::wstring ZIVASensor::GetCurrentUnits() const
{
    return std::wstring();
}

bool ZIVASensor::GetCurrentCalibrationRecord(SCalibrationRecord*) const
{
    return false;
}
