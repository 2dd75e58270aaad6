/*
 * Runs the options dialog of an integral box on a borrowed record. Initialize shows the precision,
 * its kind and two three-state switches; the click handlers settle whatever was undecided, and
 * OnOK reads the final values back. Each value in the record is paired with an apply flag that
 * tells whether it is decided, and both have to be kept in step.
 */
#include "GHelperIntegralOptionsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GHelperOptionsDlgSteps.h"
#include "SGUIHelperDataDlgOptions.h"

void GHelperIntegralOptionsDlg::Initialize(GXPlatformWindow* window, SGUIHelperDataDlgOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    mKindIDs = {kDecimalPlacesID, kSignificantFiguresID};
    if (!mOptions)
        return;
    GHelperOptionsDlgSteps::FillPrecision(mPlatformDialog, kPrecisionComboID, mKindIDs, mOptions->precision,
                                          mOptions->applyPrecision, mOptions->applyPrecisionDecimal,
                                          mOptions->precisionDecimal);
    // With its apply flag false a switch is undecided, so the flag goes along with the value and
    // the box can show a third state.
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kShowOnGraphID, mOptions->applyVisible, mOptions->visible);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kEntireRangeID, mOptions->applyUseEntireRange,
                                 mOptions->useEntireRange);
}

void GHelperIntegralOptionsDlg::OnDecimalPlaces()
{
    if (mOptions)
        GHelperOptionsDlgSteps::OnKindClicked(mPlatformDialog, kPrecisionComboID, mKindIDs, kDecimalPlacesID,
                                              &mOptions->applyPrecision, &mOptions->applyPrecisionDecimal,
                                              &mOptions->precisionDecimal);
}

void GHelperIntegralOptionsDlg::OnSignificantFigures()
{
    if (mOptions)
        GHelperOptionsDlgSteps::OnKindClicked(mPlatformDialog, kPrecisionComboID, mKindIDs,
                                              kSignificantFiguresID, &mOptions->applyPrecision,
                                              &mOptions->applyPrecisionDecimal, &mOptions->precisionDecimal);
}

void GHelperIntegralOptionsDlg::OnAppearance()
{
    GHelperOptionsDlgSteps::EditAppearance(mOptions);
}

// A click settles an undecided switch. Only the apply flag is passed on here; the value itself is
// read in OnOK.
void GHelperIntegralOptionsDlg::OnShowOnGraph()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kShowOnGraphID, &mOptions->applyVisible);
}

void GHelperIntegralOptionsDlg::OnEntireRange()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kEntireRangeID, &mOptions->applyUseEntireRange);
}

bool GHelperIntegralOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    bool checked = false;
    // With neither kind button on, checked stays false: the kind is stored as false, while
    // applyPrecisionDecimal keeps its earlier state.
    GDialogs::OSIsButtonChecked(mPlatformDialog, kDecimalPlacesID, &checked);
    mOptions->precisionDecimal = checked;
    GHelperOptionsDlgSteps::ReadPrecision(mPlatformDialog, kPrecisionComboID, &mOptions->precision,
                                          &mOptions->applyPrecision);
    // The flag is read back with the value, since a switch nobody clicked may still be undecided.
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kShowOnGraphID, &mOptions->applyVisible,
                                 &mOptions->visible);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kEntireRangeID, &mOptions->applyUseEntireRange,
                                 &mOptions->useEntireRange);
    return true;
}

void GHelperIntegralOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
