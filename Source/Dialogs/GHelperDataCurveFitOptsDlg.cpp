/*
 * Edits the record of a curve-fit box through controls whose numbers come from a table given at
 * construction, so a derived dialog can run the same code on another template. Initialize fills
 * the controls, the handlers raise apply flags as the user clicks, and OnOK reads the values into
 * the record. Initialize has to run first: without a record OnOK refuses and the switch handlers
 * do nothing.
 */
#include "GHelperDataCurveFitOptsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GHelperOptionsDlgSteps.h"
#include "GTextUtils.h"
#include "GUIHelperDataCurveFit.h"

void GHelperDataCurveFitOptsDlg::Initialize(GXPlatformWindow* window,
                                            SGUIHelperDataCurveFitDlgOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    // Set before the record is tested, so the pair of kind buttons is known even when no record
    // was given.
    mKindIDs = {mIDs.decimalPlaces, mIDs.significantFigures};
    if (!mOptions)
        return;
    // applyDecimal serves as both flag arguments, so the number and its kind are shown as known or
    // as undecided together.
    GHelperOptionsDlgSteps::FillPrecision(mPlatformDialog, mIDs.precisionCombo, mKindIDs, mOptions->precision,
                                          mOptions->applyDecimal, mOptions->applyDecimal, mOptions->decimal);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, mIDs.uncertainty, mOptions->applyUncertainty,
                                 mOptions->uncertainty);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, mIDs.showOnGraph, mOptions->applyVisible,
                                 mOptions->visible);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, mIDs.entireRange, mOptions->applyEntireRange,
                                 mOptions->entireRange);
    // Both conditions are needed: the table must ask for it and the record must report the
    // uncertainty as unavailable. The linear-fit table has false here, so its box is not disabled.
    if (mIDs.disablesUncertainty && mOptions->uncertaintyUnavailable)
        GDialogs::OSEnableControl(mPlatformDialog, mIDs.uncertainty, false);
}

void GHelperDataCurveFitOptsDlg::OnKind(int clickedID)
{
    if (!mOptions)
        return;
    // Both flag pointers lead to the same applyDecimal, so a change made through one is seen
    // through the other.
    GHelperOptionsDlgSteps::OnKindClicked(mPlatformDialog, mIDs.precisionCombo, mKindIDs, clickedID,
                                          &mOptions->applyDecimal, &mOptions->applyDecimal,
                                          &mOptions->decimal);
}

void GHelperDataCurveFitOptsDlg::OnDecimalPlaces()
{
    OnKind(mIDs.decimalPlaces);
}

void GHelperDataCurveFitOptsDlg::OnSignificantFigures()
{
    OnKind(mIDs.significantFigures);
}

void GHelperDataCurveFitOptsDlg::OnPrecisionChosen()
{
    if (mOptions)
        mOptions->applyPrecision = true;
}

void GHelperDataCurveFitOptsDlg::OnAppearance()
{
    GHelperOptionsDlgSteps::EditAppearance(mOptions);
}

void GHelperDataCurveFitOptsDlg::OnShowOnGraph()
{
    // A click settles the flag only; the state of the box is read in OnOK. The other two switches
    // work the same way.
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, mIDs.showOnGraph, &mOptions->applyVisible);
}

void GHelperDataCurveFitOptsDlg::OnUncertainty()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, mIDs.uncertainty, &mOptions->applyUncertainty);
}

void GHelperDataCurveFitOptsDlg::OnEntireRange()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, mIDs.entireRange, &mOptions->applyEntireRange);
}

bool GHelperDataCurveFitOptsDlg::OnOK()
{
    if (!mOptions)
        return false;
    bool checked = false;
    // Only the decimal-places button is asked. With neither button checked the kind is stored as
    // false, and applyDecimal, which OnOK does not change, still tells whether that kind was
    // decided.
    GDialogs::OSIsButtonChecked(mPlatformDialog, mIDs.decimalPlaces, &checked);
    mOptions->decimal = checked;
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, mIDs.precisionCombo, &text);
    mOptions->precision = GTextUtils::ConvertStringToInteger(text);
    // The switches hand over flag and value together, so a box left undecided can be told apart
    // from a cleared one.
    GDialogs::OSGetTriStateCheck(mPlatformDialog, mIDs.showOnGraph, &mOptions->applyVisible,
                                 &mOptions->visible);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, mIDs.uncertainty, &mOptions->applyUncertainty,
                                 &mOptions->uncertainty);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, mIDs.entireRange, &mOptions->applyEntireRange,
                                 &mOptions->entireRange);
    return true;
}

void GHelperDataCurveFitOptsDlg::OnHelp()
{
    // The topic comes from the ID table, so the linear-fit dialog opens its own page without
    // overriding this method.
    GHelp::OSDisplayHTMLHelpPage(mIDs.helpTopic);
}
