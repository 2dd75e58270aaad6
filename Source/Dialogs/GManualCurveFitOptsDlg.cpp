/*
 * Moves a curve-fit box's options between a borrowed record and six rows of controls, each with a
 * name, a value and an increment. Initialize builds the control ID lists that the other methods
 * index by row, so it must run before them. The record's lists may be shorter than the six rows,
 * and each access is checked for that. Apply flags in the record tell decided settings from
 * undecided ones; the precision handlers set theirs at once, while most values are read back in
 * OnOK.
 */
#include "GManualCurveFitOptsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUIHelperDataCurveFit.h"
#include "GUtils.h"

#include <cmath>

namespace
{
// Coefficients are shown at three significant digits in the general style.
std::wstring Format(double value)
{
    return GTextUtils::ConvertNumberToString(value, 3, 0, false);
}

// Tells whether a list has an entry for the row. A list of 3 accepts rows 0 to 2 and refuses row
// 3, so the loops can run over kRows whatever the list sizes.
template <class T> bool Has(const std::vector<T>& list, int row)
{
    return row >= 0 && static_cast<std::size_t>(row) < list.size();
}
} // namespace

void GManualCurveFitOptsDlg::Initialize(GXPlatformWindow* window, SGUIHelperDataCurveFitDlgOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    mPrecisionModeIDs = {kDecimalPlacesID, kSignificantFiguresID};
    // Cleared first so that a second Initialize does not append a second set of IDs.
    mValueIDs.clear();
    mIncrementIDs.clear();
    mNameIDs.clear();
    for (int row = 0; row < kRows; ++row)
    {
        // The IDs of each kind are consecutive in the template: row 2 has value 2298, increment
        // 2292 and name 2304.
        mValueIDs.push_back(kFirstValueID + row);
        mIncrementIDs.push_back(kFirstIncrementID + row);
        mNameIDs.push_back(kFirstNameID + row);
    }
    // The ID lists are filled before this test, so their getters return full lists even without a
    // record.
    if (!mOptions)
        return;

    // While the mode is undecided neither radio button is selected here.
    if (mOptions->applyDecimal)
        GDialogs::SetRadioGroup(mPlatformDialog, mPrecisionModeIDs,
                                mOptions->decimal ? kDecimalPlacesID : kSignificantFiguresID);
    // The precision stays selected only while its mode is known; significant
    // figures start at 1.
    GDialogs::FillPrecisionCombo(mPlatformDialog, kPrecisionComboID,
                                 GTextUtils::ConvertIntToString(mOptions->precision), true, mOptions->applyDecimal,
                                 mOptions->decimal);

    // The size of applyCoefficient sets how many rows are visible: with 2 entries rows 0 and 1
    // show and rows 2 to 5 are hidden. More than kRows entries show no further rows.
    const int count = static_cast<int>(mOptions->applyCoefficient.size());
    for (int row = 0; row < kRows; ++row)
    {
        const std::size_t r = static_cast<std::size_t>(row);
        GDialogs::OSSetControlText(mPlatformDialog, mNameIDs[r],
                                   Has(mOptions->parameterNames, row) ? mOptions->parameterNames[r] : std::wstring());
        if (Has(mOptions->coefficients, row))
            GDialogs::OSSetControlText(mPlatformDialog, mValueIDs[r], Format(mOptions->coefficients[r]));
        if (Has(mOptions->increments, row))
            GDialogs::OSSetControlText(mPlatformDialog, mIncrementIDs[r], Format(mOptions->increments[r]));
        const bool shown = row < count;
        GDialogs::OSShowControl(mPlatformDialog, mNameIDs[r], shown);
        GDialogs::OSShowControl(mPlatformDialog, mValueIDs[r], shown);
        GDialogs::OSShowControl(mPlatformDialog, mIncrementIDs[r], shown);
    }

    GDialogs::OSSetTriStateCheck(mPlatformDialog, kShowOnGraphID, mOptions->applyVisible, mOptions->visible);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kShowErrorID, mOptions->applyRMSE, mOptions->rmse);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kEntireRangeID, mOptions->applyEntireRange, mOptions->entireRange);
}

// Choosing a mode also makes it decided. The precision list depends on the mode, so it is filled
// again with the text now in the box passed as the current choice.
void GManualCurveFitOptsDlg::OnPrecisionMode(bool decimalPlaces)
{
    if (!mOptions)
        return;
    GDialogs::SetRadioGroup(mPlatformDialog, mPrecisionModeIDs,
                            decimalPlaces ? kDecimalPlacesID : kSignificantFiguresID);
    mOptions->applyDecimal = true;
    mOptions->decimal = decimalPlaces;
    std::wstring current;
    GDialogs::OSGetControlText(mPlatformDialog, kPrecisionComboID, &current);
    GDialogs::FillPrecisionCombo(mPlatformDialog, kPrecisionComboID, current, true, mOptions->applyDecimal,
                                 mOptions->decimal);
}

void GManualCurveFitOptsDlg::OnDecimalPlaces()
{
    OnPrecisionMode(true);
}

void GManualCurveFitOptsDlg::OnSignificantFigures()
{
    OnPrecisionMode(false);
}

void GManualCurveFitOptsDlg::OnAppearance()
{
    if (!mOptions)
        return;
    // The dialog edits a copy of the base part of the record. It is assigned back only on
    // acceptance, and through a base reference, so the curve-fit fields stay untouched.
    SGUIHelperDlgOptions appearance = *mOptions;
    if (GDialogs::DoAppearanceDlg(kAppearanceKind, &appearance))
        static_cast<SGUIHelperDlgOptions&>(*mOptions) = appearance;
}

bool GManualCurveFitOptsDlg::OnOK()
{
    if (!mOptions)
        return false;
    bool result = true;
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kDecimalPlacesID, &checked);
    // With neither button selected this stores false, but applyDecimal is left alone and still
    // marks the mode as undecided.
    mOptions->decimal = checked;
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kPrecisionComboID, &text);
    mOptions->precision = GTextUtils::ConvertStringToInteger(text);

    // Every row is checked, so each bad entry gets its message; the focus
    // stays on the last one.
    for (int row = 0; row < kRows; ++row)
    {
        const std::size_t r = static_cast<std::size_t>(row);
        if (Has(mOptions->parameterNames, row))
            GDialogs::OSGetControlText(mPlatformDialog, mNameIDs[r], &mOptions->parameterNames[r]);
        if (Has(mOptions->coefficients, row))
        {
            // The string is shared by all the reads, so it is emptied to keep the previous entry's
            // text out of this row.
            text.clear();
            GDialogs::OSGetControlText(mPlatformDialog, mValueIDs[r], &text);
            const double value = GTextUtils::ConvertStringToNumber(text);
            mOptions->coefficients[r] = value;
            // Zero and negative coefficients pass, as only a finite number is asked for; an
            // increment must also be above zero.
            if (Has(mOptions->applyCoefficient, row) && mOptions->applyCoefficient[r] && !std::isfinite(value))
            {
                GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_BAD_USER_PARARMETER"));
                GDialogs::OSSetFocus(mPlatformDialog, mValueIDs[r]);
                result = false;
            }
        }
        // An increment the user did not change is not read back. A stored 0.12345 is shown at
        // three digits but keeps its full value in the record, which reading the box would round.
        if (Has(mOptions->increments, row) && Has(mOptions->applyIncrement, row) && mOptions->applyIncrement[r])
        {
            text.clear();
            GDialogs::OSGetControlText(mPlatformDialog, mIncrementIDs[r], &text);
            const double increment = GTextUtils::ConvertStringToNumber(text);
            // The stored increment is replaced only by a good entry, so a refused one leaves the
            // old value in place.
            if (!std::isfinite(increment) || increment <= 0.0)
            {
                GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_BAD_USER_INCREMENT"));
                GDialogs::OSSetFocus(mPlatformDialog, mIncrementIDs[r]);
                result = false;
            }
            else
                mOptions->increments[r] = increment;
        }
    }

    // The switches are read even when a row was refused; only the return value reports the
    // refusal.
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kShowOnGraphID, &mOptions->applyVisible, &mOptions->visible);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kShowErrorID, &mOptions->applyRMSE, &mOptions->rmse);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kEntireRangeID, &mOptions->applyEntireRange,
                                 &mOptions->entireRange);
    return result;
}

void GManualCurveFitOptsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
