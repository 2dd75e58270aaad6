/*
 * Edits colour, number format and scientific notation for a group of columns through one shared
 * record. The record pairs settings with flags that tell whether their value is known: Initialize
 * leaves controls without a choice where a flag is off, and the handlers turn flags on when the
 * user acts. OnOK then copies the state of the controls into the record.
 */
#include "GFFTHistColumnOptsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "SColumnDisplayOptions.h"

void GFFTHistColumnOptsDlg::Initialize(GXPlatformWindow* window, SColumnDisplayOptions* record)
{
    mPlatformDialog = window;
    mRecord = record;
    // Filled before the null test, so OnKind has both radio ids even when there is no record.
    mKindGroup = {kDecimalPlacesID, kSignificantFiguresID};
    if (!window || !record)
        return;
    GDialogs::FillColorCombo(window, kColorComboID, false, false);
    if (record->colorSet)
    {
        GDialogs::OSSetColorButtonColor(window, kColorButtonID, record->color);
        GDialogs::SetColorComboSelection(window, kColorComboID, record->color, false, false);
    }
    if (record->decimalPlacesModeSet)
        GDialogs::SetRadioGroup(window, mKindGroup,
                                record->decimalPlacesMode ? kDecimalPlacesID : kSignificantFiguresID);
    // precisionSet decides whether an entry is selected, and the mode decides which numbers the
    // list offers.
    GDialogs::FillPrecisionCombo(window, kPrecisionComboID, GTextUtils::ConvertIntToString(record->precision), false,
                                 record->precisionSet, record->decimalPlacesMode);
    GDialogs::OSSetTriStateCheck(window, kScientificID, record->scientificSet, record->forceScientific);
}

bool GFFTHistColumnOptsDlg::OnOK()
{
    if (!mPlatformDialog || !mRecord)
        return true;
    SColumnDisplayOptions& record = *mRecord;
    // Applied only when the colour is known.
    GDialogs::GetColor(mPlatformDialog, kColorComboID, kColorButtonID, &record.color);

    bool checked = false;
    if (GDialogs::OSIsButtonChecked(mPlatformDialog, kDecimalPlacesID, &checked))
        record.decimalPlacesMode = true;
    else if (GDialogs::OSIsButtonChecked(mPlatformDialog, kSignificantFiguresID, &checked))
        record.decimalPlacesMode = false;
    else
        record.decimalPlacesModeSet = false;

    int selection = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kPrecisionComboID, &selection, true);
    std::wstring text;
    // The number is taken from the entry's text, not its position, because the list starts at 0 or
    // 1 depending on the kind: position 0 means 1 for significant figures. Without a selection the
    // precision and its flags stay as they were.
    if (selection >= 0 && GDialogs::OSGetControlText(mPlatformDialog, kPrecisionComboID, &text))
    {
        record.precisionSet = true;
        // A precision chosen here replaces the automatic one, so that flag is marked as known and
        // switched off.
        record.automaticPrecisionSet = true;
        record.automaticPrecision = false;
        record.precision = GTextUtils::ConvertStringToInteger(text);
    }
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kScientificID, &record.scientificSet, &record.forceScientific);
    return true;
}

void GFFTHistColumnOptsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GFFTHistColumnOptsDlg::OnColorButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kColorComboID, kColorButtonID, false, false);
    if (mRecord)
        mRecord->colorSet = true;
}

void GFFTHistColumnOptsDlg::OnColorCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kColorComboID, kColorButtonID, false, false);
    if (mRecord)
        mRecord->colorSet = true;
}

void GFFTHistColumnOptsDlg::OnDecimalPlaces()
{
    OnKind(true);
}

void GFFTHistColumnOptsDlg::OnSignificantFigures()
{
    OnKind(false);
}

// Choosing a kind settles it for the whole group and rebuilds the precision list, whose first
// entry differs between the two kinds.
void GFFTHistColumnOptsDlg::OnKind(bool decimalPlaces)
{
    GDialogs::SetRadioGroup(mPlatformDialog, mKindGroup, decimalPlaces ? kDecimalPlacesID : kSignificantFiguresID);
    if (!mRecord)
        return;
    mRecord->decimalPlacesModeSet = true;
    mRecord->decimalPlacesMode = decimalPlaces;
    int selection = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kPrecisionComboID, &selection, true);
    std::wstring current;
    // The current text is saved before the refill and offered again as the selection. If nothing
    // was selected, the new list also starts without a choice, so switching the kind does not make
    // up a precision for columns that differ.
    if (selection >= 0)
        GDialogs::OSGetControlText(mPlatformDialog, kPrecisionComboID, &current);
    GDialogs::FillPrecisionCombo(mPlatformDialog, kPrecisionComboID, current, false, selection >= 0, decimalPlaces);
}

void GFFTHistColumnOptsDlg::OnScientificNotation()
{
    // Just the known flag is updated here; whether the box is checked is read in OnOK.
    if (mRecord)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kScientificID, &mRecord->scientificSet);
}
