/*
 * Runs the options dialog of a photo-distance box on a borrowed record. Initialize shows the
 * precision and its kind, the two kind buttons meet in OnKind, which updates the record at once,
 * and OnOK reads the kind and the precision back. Without a record nothing is filled or stored.
 */
#include "GHelperPhotoDistanceOptionsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GHelperOptionsDlgSteps.h"
#include "SGUIHelperPhotoDistanceDlgOptions.h"

void GHelperPhotoDistanceOptionsDlg::Initialize(GXPlatformWindow* window,
                                                SGUIHelperPhotoDistanceDlgOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    // Decimal places must come first, since the shared steps tell the kinds apart by position.
    mKindIDs = {kDecimalPlacesID, kSignificantFiguresID};
    if (!mOptions)
        return;
    GHelperOptionsDlgSteps::FillPrecision(mPlatformDialog, kPrecisionComboID, mKindIDs, mOptions->precision,
                                          mOptions->applyPrecision, mOptions->applyPrecisionDecimal,
                                          mOptions->precisionDecimal);
}

// Writes the kind and marks it as decided at the click, then refills the combo, because the
// precisions offered depend on the kind.
void GHelperPhotoDistanceOptionsDlg::OnKind(int clickedID)
{
    if (mOptions)
        GHelperOptionsDlgSteps::OnKindClicked(mPlatformDialog, kPrecisionComboID, mKindIDs, clickedID,
                                              &mOptions->applyPrecision, &mOptions->applyPrecisionDecimal,
                                              &mOptions->precisionDecimal);
}

void GHelperPhotoDistanceOptionsDlg::OnDecimalPlaces()
{
    OnKind(kDecimalPlacesID);
}

void GHelperPhotoDistanceOptionsDlg::OnSignificantFigures()
{
    OnKind(kSignificantFiguresID);
}

void GHelperPhotoDistanceOptionsDlg::OnAppearance()
{
    GHelperOptionsDlgSteps::EditAppearance(mOptions);
}

bool GHelperPhotoDistanceOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    bool checked = false;
    // If neither button is on, the kind is stored as false and applyPrecisionDecimal still tells
    // that it is undecided.
    GDialogs::OSIsButtonChecked(mPlatformDialog, kDecimalPlacesID, &checked);
    mOptions->precisionDecimal = checked;
    GHelperOptionsDlgSteps::ReadPrecision(mPlatformDialog, kPrecisionComboID, &mOptions->precision,
                                          &mOptions->applyPrecision);
    return true;
}

void GHelperPhotoDistanceOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
