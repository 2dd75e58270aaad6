#include "ZIVASensor.h"

#include "GTextUtils.h"

#include <algorithm>
#include <string>

ZIVASensor::ZIVASensor() = default;

ZIVASensor::~ZIVASensor() = default;

// Calibration objects come with the sensors' calibrations; until then the
// record is all there is and attaching is all that changes.
void ZIVASensor::InitCalibration(int sourceID)
{
    mSourceID = sourceID;
}

// The sensor has no calibration object yet to pass the flag to, nor a
// source to zero: the flag is all there is.
void ZIVASensor::SetX4Mode(bool x4Mode)
{
    mX4Mode = x4Mode;
}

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

// The source and its channels are not named yet: the long name alone.
std::wstring ZIVASensor::GetPrependedName(bool, bool) const
{
    return mLongName;
}

// Only the conversion in use is chosen (the first from the calibration's
// units to the new units, none when no entry converts so): converting and
// renaming the columns comes with the unit conversions' equations.
void ZIVASensor::SwitchDisplayedUnits(const std::wstring& units)
{
    const std::wstring baseUnits = mCalibration ? mCalibration->prettyUnits : std::wstring();
    mUnitConversionIndex = -1;
    for (std::size_t i = 0; i < mUnitConversions.size(); ++i)
        if (mUnitConversions[i].fromUnits == baseUnits && mUnitConversions[i].toUnits == units)
        {
            mUnitConversionIndex = static_cast<int>(i);
            break;
        }
}

void ZIVASensor::CopyUnitsToDDSField(const std::wstring& units, unsigned char* field, int length)
{
    if (!field || length <= 0)
        return;
    std::string text = GTextUtils::ConvertWideToNarrow(GTextUtils::KeepPrintableAscii(units));
    const std::size_t n = static_cast<std::size_t>(length);
    if (!text.empty())
    {
        if (text.size() + 2 <= n)
            text = "(" + text + ")";
        else if (text.size() + 1 == n)
            text = GTextUtils::GetNarrowStringByKey(L"ZUZI_SPACE") + text;
    }
    for (std::size_t i = 0; i < n; ++i)
        field[i] = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}
