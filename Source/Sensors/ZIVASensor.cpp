#include "ZIVASensor.h"

#include <algorithm>

ZIVASensor::ZIVASensor() = default;

ZIVASensor::~ZIVASensor() = default;

int ZIVASensor::GetPrimaryColumnID() const
{
    return mColumnIDs.empty() ? 0 : mColumnIDs.front();
}

bool ZIVASensor::GetCurrentCalibrationRecord(SCalibrationRecord* record) const
{
    if (!mCalibration)
        return false;
    if (record)
        *record = *mCalibration;
    return true;
}

void ZIVASensor::SetCurrentCalibration(const SCalibrationRecord& record)
{
    mCalibration = std::make_unique<SCalibrationRecord>(record);
}

std::wstring ZIVASensor::GetCalibrationDescription() const
{
    return mCalibration ? mCalibration->units : std::wstring();
}

std::wstring ZIVASensor::GetCurrentUnits() const
{
    if (mUnitConversionIndex >= 0 && static_cast<std::size_t>(mUnitConversionIndex) < mUnitConversions.size())
        return mUnitConversions[static_cast<std::size_t>(mUnitConversionIndex)].toUnits;
    return mCalibration ? mCalibration->prettyUnits : std::wstring();
}

std::vector<std::wstring> ZIVASensor::GetUnitChoices() const
{
    std::vector<std::wstring> choices;
    for (const SUnitRecord& entry : mUnitConversions)
        if (std::find(choices.begin(), choices.end(), entry.toUnits) == choices.end())
            choices.push_back(entry.toUnits);
    return choices;
}
