// GColumn: the live-readout texts that device windows show, and whether a
// column shows one.
#include "GColumn.h"

#include "GApplicationBrain.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <cmath>

namespace
{
// Takes null as no motion detector, so GetSensor's result can be passed in unchecked.
bool IsMotionDetector(const ZIVASensor* sensor)
{
    if (!sensor)
        return false;
    const std::wstring idName = sensor->GetIDName();
    return idName == L"MD" || idName == L"USB_MD";
}
} // namespace

// Null without a device brain, so callers must test the result.
ZIVASensor* GColumn::GetSensor() const
{
    ZIVABrain* dudBrain = GetDUDBrain(false);
    return dudBrain ? dudBrain->GetSensorForColumnID(GetID()) : nullptr;
}

bool GColumn::IsPhotogateColumn() const
{
    // Tested first, as it spares other columns the sensor lookup.
    if (!mSensorInputColumn)
        return false;
    const ZIVASensor* sensor = GetSensor();
    return sensor && sensor->GetIDName() == L"QPG";
}

std::wstring GColumn::GetLiveReadoutText()
{
    std::wstring text;
    if (std::isfinite(mLatestValue))
        text = FormatValueString(mLatestValue);
    // A photogate shows a state in place of the number: 1 reads as blocked, 0.5 and below as
    // unblocked, a value that is not finite as unknown. For other columns such a value leaves the
    // text empty.
    if (IsPhotogateColumn())
    {
        if (!std::isfinite(mLatestValue))
            text = GTextUtils::GetStringByKey(L"ZUZI_BLOCKED_STATE_UNKNOWN");
        else if (mLatestValue > 0.5)
            text = GTextUtils::GetStringByKey(L"ZUZI_BLOCKED");
        else
            text = GTextUtils::GetStringByKey(L"ZUZI_UNBLOCKED");
    }
    return text;
}

void GColumn::RebuildLiveReadoutStrings()
{
    const std::wstring value = GetLiveReadoutText();
    // A photogate reserves the room of its state texts, not of the unknown one.
    std::size_t length = value.size();
    if (IsPhotogateColumn() && value == GTextUtils::GetStringByKey(L"ZUZI_BLOCKED_STATE_UNKNOWN"))
        length = GTextUtils::GetStringByKey(L"ZUZI_UNBLOCKED").size();
    // The width grows and never shrinks here, which keeps the readout from jumping as values
    // change. With width 5, a text of 7 characters makes it 8, one to spare.
    if (length > static_cast<std::size_t>(mReadoutWidth))
        mReadoutWidth = static_cast<int>(length) + 1;

    const std::wstring pattern = GTextUtils::GetStringByKey(L"ZUZI_LIVEREADOUT");
    const std::wstring nameSub = GTextUtils::GetStringByKey(L"ZUZI_LIVEREADOUT_NAME_SUB");
    const std::wstring valueSub = GTextUtils::GetStringByKey(L"ZUZI_LIVEREADOUT_VALUE_SUB");
    const std::wstring unitsSub = GTextUtils::GetStringByKey(L"ZUZI_LIVEREADOUT_UNITS_SUB");
    const std::wstring units = GetUnits();
    const std::size_t width = static_cast<std::size_t>(mReadoutWidth);
    // A value of 4 characters in a width of 8 gets 4 spaces, put after the whole line. The test
    // keeps the unsigned subtraction from wrapping when the text is longer than the width, as a
    // photogate's unknown text can be.
    const std::wstring padding(value.size() < width ? width - value.size() : 0, L' ');
    auto line = [&](const std::wstring& name)
    {
        std::wstring text = GTextUtils::ReplaceAll(pattern, nameSub, name);
        text = GTextUtils::ReplaceAll(text, valueSub, value);
        return GTextUtils::ReplaceAll(text, unitsSub, units) + padding;
    };
    mLiveReadoutText = line(mName);
    mShortLiveReadoutText = line(mShortName);
}

std::wstring GColumn::GetLiveReadoutString()
{
    // The flag is shared with GetShortLiveReadoutString. A rebuild makes both texts, so whichever
    // getter is called first may clear it for the two.
    if (mReadoutChanged)
    {
        RebuildLiveReadoutStrings();
        mReadoutChanged = false;
    }
    return mLiveReadoutText;
}

std::wstring GColumn::GetShortLiveReadoutString()
{
    if (mReadoutChanged)
    {
        RebuildLiveReadoutStrings();
        mReadoutChanged = false;
    }
    return mShortLiveReadoutText;
}

// Not a plain getter: for a motion detector's column it first overwrites the column's own setting
// with the shared preference, so a change made through another column shows here.
bool GColumn::GetShowLiveReadout()
{
    if (IsMotionDetector(GetSensor()))
        mShowLiveReadout = GetAppPrefs()->mEnableMDLiveReadouts;
    return mShowLiveReadout;
}

void GColumn::SetShowLiveReadout(bool show)
{
    mShowLiveReadout = show;
    if (!IsMotionDetector(GetSensor()))
        return;
    // One choice covers every motion detector's column.
    GPreferences* prefs = GetAppPrefs();
    // Ends here if the preference already agrees, which spares writing the preferences and telling
    // everyone.
    if (prefs->mEnableMDLiveReadouts == show)
        return;
    prefs->mEnableMDLiveReadouts = show;
    // Saved before the message, so listeners hear of a choice already stored.
    prefs->WritePreferences();
    GMessenger::SendMessage(Msg::kPreferencesChanged, nullptr);
}
