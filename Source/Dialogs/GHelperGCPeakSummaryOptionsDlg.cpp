/*
 * Runs the options dialog of the peak summary table on a borrowed record. Initialize fills the
 * controls from it, a click on a kind button writes the kind of precision straight into it, and
 * OnOK reads the precision back. Without a record the handlers that would change it do nothing and
 * OnOK returns false.
 */
#include "GHelperGCPeakSummaryOptionsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GHelperOptionsDlgSteps.h"
#include "SGCPeakIntegralSummaryOptions.h"

void GHelperGCPeakSummaryOptionsDlg::Initialize(GXPlatformWindow* window,
                                                SGCPeakIntegralSummaryOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    // The order matters: the shared steps take the first ID as decimal places and the second as
    // significant figures.
    mKindIDs = {kDecimalPlacesID, kSignificantFiguresID};
    if (!mOptions)
        return;
    GHelperOptionsDlgSteps::FillPrecision(mPlatformDialog, kPrecisionComboID, mKindIDs, mOptions->precision,
                                          mOptions->applyPrecision, mOptions->applyPrecisionDecimal,
                                          mOptions->precisionDecimal);
}

void GHelperGCPeakSummaryOptionsDlg::OnKind(int clickedID)
{
    if (mOptions)
        GHelperOptionsDlgSteps::OnKindClicked(mPlatformDialog, kPrecisionComboID, mKindIDs, clickedID,
                                              &mOptions->applyPrecision, &mOptions->applyPrecisionDecimal,
                                              &mOptions->precisionDecimal);
}

void GHelperGCPeakSummaryOptionsDlg::OnDecimalPlaces()
{
    OnKind(kDecimalPlacesID);
}

void GHelperGCPeakSummaryOptionsDlg::OnSignificantFigures()
{
    OnKind(kSignificantFiguresID);
}

void GHelperGCPeakSummaryOptionsDlg::OnAppearance()
{
    GHelperOptionsDlgSteps::EditAppearance(mOptions);
}

bool GHelperGCPeakSummaryOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    // Only the precision is left to read, as OnKind stored its kind at the click.
    GHelperOptionsDlgSteps::ReadPrecision(mPlatformDialog, kPrecisionComboID, &mOptions->precision,
                                          &mOptions->applyPrecision);
    return true;
}

void GHelperGCPeakSummaryOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
