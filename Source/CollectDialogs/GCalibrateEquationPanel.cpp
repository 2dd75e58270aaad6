#include "GCalibrateEquationPanel.h"

#include "GCalibrateDlg.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SCalibrateDlgData.h"
#include "ZIVACommon.h"
#include "ZIVADataCalibration.h"
#include "ZIVASensor.h"

#include <cmath>
#include <string>

namespace
{
constexpr int kSteinhartHart = 12;
constexpr int kCatalogueStorage = 2;
} // namespace

void GCalibrateEquationPanel::Initialize(GXPlatformWindow* page, SCalibrateDlgData* data)
{
    mPlatformDialog = page;
    mData = data;
    InitControlIDs();
}

void GCalibrateEquationPanel::InitControlIDs()
{
    mCoefficientEditIDs = {2543, 2544, 2545, 2546, 2547};
    mCoefficientLabelIDs = {2561, 2562, 2563, 2564, 2565};
}

void GCalibrateEquationPanel::SetControls()
{
    if (!mData || !mData->sensor)
        return;
    GDialogs::OSSetControlText(mPlatformDialog, kNameID, mData->sensor->GetPrependedName(true, false));
    GCalibrateDlg::FillCalibrationList(mPlatformDialog, kCalibrationComboID, mData);
    SetEquationControls();
}

void GCalibrateEquationPanel::SetEquationControls()
{
    const SCalibrationRecord* record = GCalibrateDlg::CurrentCalibration(mData);
    if (!record)
    {
        // Nothing to show or apply.
        GDialogs::OSEnableControl(mPlatformDialog, kApplyID, false);
        GDialogs::OSEnableControl(mPlatformDialog, kHintID, false);
        return;
    }
    std::wstring description = ZIVADataCalibration::GetStaticCalibrationCoefficientNotes(*record);
    if (mData->sensor->GetSensorMapRecord().reverseSupported)
        description += GTextUtils::GetStringByKey(L"ZUZI_CALIB_REVERSE_INFO");
    GDialogs::OSSetControlText(mPlatformDialog, kDescriptionID, description);
    const int n = static_cast<int>(ZIVADataCalibration::GetNumCoefficients(record->equationType));
    GUtils::Assert(n < 6, __FILE__, "GCalibrateEquationPanel::SetEquationControls", __LINE__);
    GDialogs::OSSetControlText(mPlatformDialog, kUnitsID, record->prettyUnits);
    const std::size_t count = record->coefficients.size();
    for (int i = 0; i < kCoefficientRows; ++i)
    {
        const auto row = static_cast<std::size_t>(i);
        const bool shown =
            i < n && ZIVADataCalibration::IsStaticCalibrationCoefficientDisplayable(*record, i);
        if (shown)
        {
            GDialogs::OSSetControlText(mPlatformDialog, mCoefficientLabelIDs[row],
                                       ZIVADataCalibration::GetStaticCalibrationCoefficientNName(*record, i));
            const double value = row < count ? record->coefficients[row] : 0.0;
            GDialogs::OSSetControlText(mPlatformDialog, mCoefficientEditIDs[row],
                                       GTextUtils::ConvertNumberToString(value, 7, 0, false));
        }
        GDialogs::OSShowControl(mPlatformDialog, mCoefficientLabelIDs[row], shown);
        GDialogs::OSShowControl(mPlatformDialog, mCoefficientEditIDs[row], shown);
    }
    GDialogs::OSEnableControl(mPlatformDialog, kApplyID, false);
    GDialogs::OSEnableControl(mPlatformDialog, kHintID, false);
}

void GCalibrateEquationPanel::OnChangeCalibration()
{
    if (GCalibrateDlg::ChooseCalibration(mPlatformDialog, kCalibrationComboID, mData))
        SetEquationControls();
}

void GCalibrateEquationPanel::InsertSymbol(int editID, int symbolIndex)
{
    GXPlatformDlg::InsertSymbol(editID, symbolIndex);
    OnFieldChanged();
}

void GCalibrateEquationPanel::OnFieldChanged()
{
    const bool valid = ValidateFields();
    GDialogs::OSEnableControl(mPlatformDialog, kApplyID, valid);
    GDialogs::OSEnableControl(mPlatformDialog, kHintID, valid);
}

bool GCalibrateEquationPanel::ValidatePrettyUnits()
{
    const SCalibrationRecord* record = GCalibrateDlg::CurrentCalibration(mData);
    if (!record || record->equationType != kSteinhartHart)
        return true;
    std::wstring units;
    GDialogs::OSGetControlText(mPlatformDialog, kUnitsID, &units);
    for (const wchar_t* key :
         {L"ZUZI_SENSORMAP_UNITS_CELSIUS", L"ZUZI_SENSORMAP_UNITS_FARENHEIT", L"ZUZI_SENSORMAP_UNITS_KELVIN"})
        if (units == GTextUtils::GetStringByKey(key))
            return true;
    GDialogs::OSSetFocus(mPlatformDialog, kUnitsID);
    return false;
}

bool GCalibrateEquationPanel::ValidateFields()
{
    if (!ValidatePrettyUnits())
        return false;
    const SCalibrationRecord* record = GCalibrateDlg::CurrentCalibration(mData);
    if (!record)
        return false;
    const int n = static_cast<int>(ZIVADataCalibration::GetNumCoefficients(record->equationType));
    for (int i = 0; i < n && i < kCoefficientRows; ++i)
    {
        if (!ZIVADataCalibration::IsStaticCalibrationCoefficientDisplayable(*record, i))
            continue;
        std::wstring text;
        GDialogs::OSGetControlText(mPlatformDialog, mCoefficientEditIDs[static_cast<std::size_t>(i)], &text);
        double value = 0.0;
        if (!GTextUtils::TryConvertStringToNumber(text, &value) || !std::isfinite(value))
            return false;
        if (!ZIVADataCalibration::IsStaticZeroCoefficientValueOK(*record, i) &&
            std::fabs(value) < kSmallestNonZero)
            return false;
    }
    return true;
}

void GCalibrateEquationPanel::OnApply()
{
    const SCalibrationRecord* current = GCalibrateDlg::CurrentCalibration(mData);
    // Apply is never offered without a chosen calibration.
    if (!current)
        return;
    const SCalibrationRecord reference = *current;
    std::vector<double> coefficients = reference.coefficients;
    const int n = static_cast<int>(ZIVADataCalibration::GetNumCoefficients(reference.equationType));
    if (coefficients.size() < static_cast<std::size_t>(n))
        coefficients.resize(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n && i < kCoefficientRows; ++i)
    {
        // A coefficient the equation does not show keeps its value: its
        // hidden edit holds nothing the user typed.
        if (!ZIVADataCalibration::IsStaticCalibrationCoefficientDisplayable(reference, i))
            continue;
        std::wstring text;
        GDialogs::OSGetControlText(mPlatformDialog, mCoefficientEditIDs[static_cast<std::size_t>(i)], &text);
        coefficients[static_cast<std::size_t>(i)] = GTextUtils::ConvertStringToNumber(text);
    }
    std::wstring units;
    GDialogs::OSGetControlText(mPlatformDialog, kUnitsID, &units);

    SCalibrationRecord made = reference;
    if (SCalibrationRecord catalogue; ZIVACommon::GetCalibrationRecordByPrettyUnits(
            mData->sensor->GetSensorMapRecord(), &catalogue, units, reference.idValue, kCatalogueStorage))
    {
        made = catalogue;
        made.coefficients = coefficients;
    }
    else
    {
        made.units = units;
        made.coefficients = coefficients;
        ZIVASensor::FillInCalibrationRecord(mData->sensor->GetSensorMapRecord(), made, &reference);
    }
    GCalibrateDlg::StoreSessionCalibration(mData, made);
    GCalibrateDlg::FillCalibrationList(mPlatformDialog, kCalibrationComboID, mData);
    GDialogs::OSEnableControl(mPlatformDialog, kApplyID, false);
    GDialogs::OSEnableControl(mPlatformDialog, kHintID, false);
    mData->calibrationChanged = true;
}
