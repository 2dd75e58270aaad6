#include "GSetDistanceLengthDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSetDistanceLengthDlgData.h"

#include <cmath>

namespace
{
constexpr double kMetersPerFoot = 0.3048;
// How near a distance in meters must be to a preset to count as it.
constexpr double kPresetTolerance = 0.00019;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}
} // namespace

bool GSetDistanceLengthDlg::IsMotionCase() const
{
    return mData && mData->calibrationIDName == Text(L"ZUZI_PHOTOGATE_CALIB_MOTION_ID");
}

int GSetDistanceLengthDlg::GetSelection() const
{
    int selection = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kCalibrationID, &selection, true);
    return selection;
}

bool GSetDistanceLengthDlg::IsLastSelected(int selection) const
{
    return selection == static_cast<int>(mChoiceNames.size()) - 1;
}

void GSetDistanceLengthDlg::Initialize(GXPlatformWindow* window, SSetDistanceLengthDlgData* data)
{
    mPlatformDialog = window;
    mData = data;
    if (!mData)
        return;
    const std::wstring meters = Text(L"ZUZI_SENSORMAP_UNITS_METERS");
    const std::wstring feet = Text(L"ZUZI_SENSORMAP_UNITS_FEET");
    GDialogs::OSSetControlText(window, kSensorNameID, mData->sensorName);
    mChoiceNames.clear();
    mChoiceValues.clear();
    mValuesInFeet = mData->units == feet;
    int selection = -1;
    const bool motion = IsMotionCase();
    if (motion)
    {
        const std::wstring separator = Text(L"ZUZI_SPECIAL_QPG_CHAR");
        for (const std::wstring& choice : mData->choices)
        {
            const std::size_t at = separator.empty() ? std::wstring::npos : choice.find(separator);
            mChoiceNames.push_back(choice.substr(0, at));
            // The presets are in meters; the entry without a value stands for
            // the distance given, which is in its units already.
            double value = mData->distance;
            if (at != std::wstring::npos &&
                GTextUtils::TryConvertStringToNumber(choice.substr(at + separator.size()), &value))
                value = mValuesInFeet ? value / kMetersPerFoot : value;
            else
                value = mData->distance;
            mChoiceValues.push_back(value);
        }
        if (mChoiceNames.size() > 1)
        {
            if (mData->units == feet || mData->units == meters)
            {
                const double tolerance = mValuesInFeet ? kPresetTolerance / kMetersPerFoot : kPresetTolerance;
                for (std::size_t i = 0; i + 1 < mChoiceValues.size(); ++i)
                    if (std::fabs(mChoiceValues[i] - mData->distance) < tolerance)
                    {
                        selection = static_cast<int>(i);
                        break;
                    }
            }
            else
                selection = static_cast<int>(mChoiceNames.size()) - 1;
        }
        if (selection < 0)
            selection = static_cast<int>(mChoiceNames.size()) - 1;
        GDialogs::OSSetListContents(window, kCalibrationID, mChoiceNames, std::wstring(), selection, true);
    }
    else
    {
        selection = 0;
        if (!mData->choices.empty())
        {
            mChoiceNames.push_back(mData->choices.front());
            mChoiceValues.push_back(mData->distance);
            GDialogs::OSSetControlText(window, kChoiceLabelID, mData->choices.front() + L":");
        }
    }
    GDialogs::OSShowControl(window, kCalibrationID, motion);
    GDialogs::OSShowControl(window, kChoiceLabelID, !motion);
    SetValueText(mData->distance);

    mUnitNames = {meters, feet};
    const bool userDefined = motion && (mChoiceNames.empty() || IsLastSelected(selection));
    const bool editable = !motion || userDefined;
    if (userDefined || mData->calibrationIDName == Text(L"ZUZI_PHOTOGATE_CALIB_PULSE_ID") ||
        mData->calibrationIDName == Text(L"ZUZI_PHOTOGATE_CALIB_GATE_ID"))
    {
        GDialogs::OSSetControlText(window, kUnitsTextID, mData->units);
        GDialogs::OSSetListContents(window, kUnitsPopupID, mUnitNames, meters, -1, true);
    }
    else
        GDialogs::OSSetListContents(window, kUnitsPopupID, mUnitNames, mData->units, -1, true);
    EnableValue(editable);
    ShowUnitsControls(editable);
}

void GSetDistanceLengthDlg::SetValueText(double value)
{
    GDialogs::OSSetControlText(mPlatformDialog, kValueID,
                               GTextUtils::ConvertNumberToPrecisionString(value, 4, true));
    OnValueChanged();
}

double GSetDistanceLengthDlg::ReadValue() const
{
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kValueID, &text);
    return GTextUtils::ConvertStringToNumber(text);
}

void GSetDistanceLengthDlg::EnableValue(bool editable)
{
    GDialogs::OSEnableControl(mPlatformDialog, kValueID, editable);
}

void GSetDistanceLengthDlg::ShowUnitsControls(bool editable)
{
    GDialogs::OSShowControl(mPlatformDialog, kUnitsTextID, editable);
    GDialogs::OSShowControl(mPlatformDialog, kSymbolButtonID, editable);
    GDialogs::OSEnableControl(mPlatformDialog, kUnitsTextID, editable);
    GDialogs::OSShowControl(mPlatformDialog, kUnitsPopupID, !editable);
    GDialogs::OSEnableControl(mPlatformDialog, kUnitsPopupID, !editable);
    mUnitsFromPopup = !editable;
}

void GSetDistanceLengthDlg::OnCalibration()
{
    if (!mData)
        return;
    if (!IsMotionCase())
    {
        EnableValue(true);
        ShowUnitsControls(true);
        return;
    }
    const int selection = GetSelection();
    if (selection < 0 || selection >= static_cast<int>(mChoiceValues.size()))
        return;
    SetValueText(mChoiceValues[selection]);
    const bool last = IsLastSelected(selection);
    if (last)
    {
        // The units of the value shown, so that the value keeps its meaning.
        mUnitsFromPopup = false;
        GDialogs::OSSetControlText(mPlatformDialog, kUnitsTextID, mUnitNames[mValuesInFeet ? 1 : 0]);
    }
    else
    {
        GDialogs::OSSetCurSel(mPlatformDialog, kUnitsPopupID, mValuesInFeet ? 1 : 0, true);
        mUnitsFromPopup = true;
    }
    EnableValue(last);
    ShowUnitsControls(last);
}

void GSetDistanceLengthDlg::OnUnits()
{
    if (!mData)
        return;
    int entry = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kUnitsPopupID, &entry, true);
    if (entry == 0 && mValuesInFeet)
        ConvertValueToMeters();
    else if (entry == 1 && !mValuesInFeet)
        ConvertValueToFeet();
}

void GSetDistanceLengthDlg::ScaleValues(double factor)
{
    const double value = ReadValue();
    if (std::isfinite(value))
        SetValueText(value * factor);
    for (double& choice : mChoiceValues)
        choice *= factor;
}

void GSetDistanceLengthDlg::ConvertValueToFeet()
{
    ScaleValues(1.0 / kMetersPerFoot);
    mData->units = mUnitNames[1];
    mValuesInFeet = true;
}

void GSetDistanceLengthDlg::ConvertValueToMeters()
{
    ScaleValues(kMetersPerFoot);
    mData->units = mUnitNames[0];
    mValuesInFeet = false;
}

void GSetDistanceLengthDlg::OnUnitsText()
{
    if (!mData)
        return;
    std::wstring typed;
    GDialogs::OSGetControlText(mPlatformDialog, kUnitsTextID, &typed);
    if (IsMotionCase() && mUnitNames.size() == 2)
    {
        // The presets follow typed meters or feet, whatever was typed on the way.
        if (!mValuesInFeet && typed == mUnitNames[1])
        {
            for (double& choice : mChoiceValues)
                choice /= kMetersPerFoot;
            mValuesInFeet = true;
        }
        else if (mValuesInFeet && typed == mUnitNames[0])
        {
            for (double& choice : mChoiceValues)
                choice *= kMetersPerFoot;
            mValuesInFeet = false;
        }
        const int selection = GetSelection();
        if (selection >= 0 && selection < static_cast<int>(mChoiceValues.size()) &&
            !IsLastSelected(selection))
            SetValueText(mChoiceValues[selection]);
    }
    mData->units = typed;
}

void GSetDistanceLengthDlg::OnValueChanged()
{
    const double value = ReadValue();
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, std::isfinite(value) && value > 0.0);
}

bool GSetDistanceLengthDlg::OnOK()
{
    if (!mData)
        return false;
    if (mUnitsFromPopup)
    {
        int entry = -1;
        GDialogs::OSGetCurSel(mPlatformDialog, kUnitsPopupID, &entry, true);
        if (entry >= 0 && entry < static_cast<int>(mUnitNames.size()))
            mData->units = mUnitNames[entry];
    }
    else
    {
        std::wstring typed;
        GDialogs::OSGetControlText(mPlatformDialog, kUnitsTextID, &typed);
        if (typed.empty())
        {
            GUtils::MessageBoxW(Text(L"ZUZI_SET_DISTANCE_OR_LENGTH_UNITS_ERROR"));
            GDialogs::OSSetFocus(mPlatformDialog, kUnitsTextID);
            return false;
        }
        mData->units = typed;
    }
    const double value = ReadValue();
    if (!std::isfinite(value) || value <= 0.0)
        return false;
    if (!mUnitsFromPopup && IsMotionCase() && !mUnitNames.empty() && !mChoiceValues.empty() &&
        !mData->units.empty())
    {
        bool known = false;
        for (const std::wstring& name : mUnitNames)
            known = known || name.find(mData->units) != std::wstring::npos;
        if (known)
            for (std::size_t i = 0; i + 1 < mChoiceValues.size(); ++i)
                if (GUtils::IsNearlyEqual(value, mChoiceValues[i]))
                {
                    GUtils::MessageBoxW(Text(L"ZUZI_PHOTOGATE_DISTANCE_INFO"));
                    break;
                }
    }
    mData->distance = value;
    return true;
}

void GSetDistanceLengthDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
