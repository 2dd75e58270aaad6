#include "GHelperStatisticsOptionsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GHelperOptionsDlgSteps.h"
#include "GUtils.h"
#include "SGUIHelperDataDlgOptions.h"

void GHelperStatisticsOptionsDlg::Initialize(GXPlatformWindow* window, SGUIHelperDataDlgOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    mKindIDs = {kDecimalPlacesID, kSignificantFiguresID};
    if (!mOptions)
        return;
    GHelperOptionsDlgSteps::FillPrecision(mPlatformDialog, kPrecisionComboID, mKindIDs, mOptions->precision,
                                          mOptions->applyPrecision, mOptions->applyPrecisionDecimal,
                                          mOptions->precisionDecimal);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kShowOnGraphID, mOptions->applyVisible, mOptions->visible);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kEntireRangeID, mOptions->applyUseEntireRange,
                                 mOptions->useEntireRange);
}

void GHelperStatisticsOptionsDlg::OnDecimalPlaces()
{
    if (mOptions && !GUtils::GetStatisticsPrecisionOverride())
        GHelperOptionsDlgSteps::OnKindClicked(mPlatformDialog, kPrecisionComboID, mKindIDs, kDecimalPlacesID,
                                              &mOptions->applyPrecision, &mOptions->applyPrecisionDecimal,
                                              &mOptions->precisionDecimal);
}

void GHelperStatisticsOptionsDlg::OnSignificantFigures()
{
    if (mOptions && !GUtils::GetStatisticsPrecisionOverride())
        GHelperOptionsDlgSteps::OnKindClicked(mPlatformDialog, kPrecisionComboID, mKindIDs,
                                              kSignificantFiguresID, &mOptions->applyPrecision,
                                              &mOptions->applyPrecisionDecimal, &mOptions->precisionDecimal);
}

void GHelperStatisticsOptionsDlg::OnAppearance()
{
    GHelperOptionsDlgSteps::EditAppearance(mOptions);
}

void GHelperStatisticsOptionsDlg::OnShowOnGraph()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kShowOnGraphID, &mOptions->applyVisible);
}

void GHelperStatisticsOptionsDlg::OnEntireRange()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kEntireRangeID, &mOptions->applyUseEntireRange);
}

bool GHelperStatisticsOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    if (!GUtils::GetStatisticsPrecisionOverride())
    {
        bool checked = false;
        GDialogs::OSIsButtonChecked(mPlatformDialog, kDecimalPlacesID, &checked);
        mOptions->precisionDecimal = checked;
        GHelperOptionsDlgSteps::ReadPrecision(mPlatformDialog, kPrecisionComboID, &mOptions->precision,
                                              &mOptions->applyPrecision);
    }
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kShowOnGraphID, &mOptions->applyVisible,
                                 &mOptions->visible);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kEntireRangeID, &mOptions->applyUseEntireRange,
                                 &mOptions->useEntireRange);
    return true;
}

void GHelperStatisticsOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
