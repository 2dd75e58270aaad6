/*
 * Runs the options shared by the range boxes on control numbers supplied by the derived dialog.
 * Initialize shows the record, the handlers raise apply flags, and OnOK stores the final values.
 * The precision and its kind have separate flags here, so one can be known while the other is
 * undecided. A derived dialog that reports the precision as imposed keeps the handlers and OnOK
 * from changing it.
 */
#include "GHelperDataRangeOptionsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GHelperOptionsDlgSteps.h"
#include "SGUIHelperDataDlgOptions.h"

void GHelperDataRangeOptionsDlg::Initialize(GXPlatformWindow* window, SGUIHelperDataDlgOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    mKindIDs = {mIDs.decimalPlaces, mIDs.significantFigures};
    if (!mOptions)
        return;
    // An imposed precision is shown as well; the imposed case is tested only where the precision
    // could be changed.
    GHelperOptionsDlgSteps::FillPrecision(mPlatformDialog, mIDs.precisionCombo, mKindIDs, mOptions->precision,
                                          mOptions->applyPrecision, mOptions->applyPrecisionDecimal,
                                          mOptions->precisionDecimal);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, mIDs.showOnGraph, mOptions->applyVisible, mOptions->visible);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, mIDs.entireRange, mOptions->applyUseEntireRange,
                                 mOptions->useEntireRange);
}

void GHelperDataRangeOptionsDlg::OnDecimalPlaces()
{
    // With an imposed precision the click is not passed on, so neither the record's flags nor its
    // kind change.
    if (mOptions && !IsPrecisionImposed())
        GHelperOptionsDlgSteps::OnKindClicked(mPlatformDialog, mIDs.precisionCombo, mKindIDs, mIDs.decimalPlaces,
                                              &mOptions->applyPrecision, &mOptions->applyPrecisionDecimal,
                                              &mOptions->precisionDecimal);
}

void GHelperDataRangeOptionsDlg::OnSignificantFigures()
{
    // The kind clicked is the only difference from the decimal-places handler; the flags and the
    // kind's value are the same three fields.
    if (mOptions && !IsPrecisionImposed())
        GHelperOptionsDlgSteps::OnKindClicked(mPlatformDialog, mIDs.precisionCombo, mKindIDs,
                                              mIDs.significantFigures, &mOptions->applyPrecision,
                                              &mOptions->applyPrecisionDecimal, &mOptions->precisionDecimal);
}

void GHelperDataRangeOptionsDlg::OnAppearance()
{
    GHelperOptionsDlgSteps::EditAppearance(mOptions);
}

void GHelperDataRangeOptionsDlg::OnShowOnGraph()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, mIDs.showOnGraph, &mOptions->applyVisible);
}

void GHelperDataRangeOptionsDlg::OnEntireRange()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, mIDs.entireRange, &mOptions->applyUseEntireRange);
}

bool GHelperDataRangeOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    // When the precision is imposed, the number, the kind and their flags stay as they are in the
    // record, whatever the controls show.
    if (!IsPrecisionImposed())
    {
        bool checked = false;
        GDialogs::OSIsButtonChecked(mPlatformDialog, mIDs.decimalPlaces, &checked);
        mOptions->precisionDecimal = checked;
        // The reader also gets applyPrecision, so the number and its flag are settled in one step.
        // The flag of the kind is not passed and remains as the click handlers left it.
        GHelperOptionsDlgSteps::ReadPrecision(mPlatformDialog, mIDs.precisionCombo, &mOptions->precision,
                                              &mOptions->applyPrecision);
    }
    // Outside the test above on purpose of scope: the switches are stored even when the precision
    // is imposed.
    GDialogs::OSGetTriStateCheck(mPlatformDialog, mIDs.showOnGraph, &mOptions->applyVisible,
                                 &mOptions->visible);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, mIDs.entireRange, &mOptions->applyUseEntireRange,
                                 &mOptions->useEntireRange);
    return true;
}

void GHelperDataRangeOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(mIDs.helpTopic);
}
