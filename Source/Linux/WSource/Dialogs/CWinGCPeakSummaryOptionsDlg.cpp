/*
 * Connects the two number-format choices and the appearance control to the logic held by the
 * shared base, which receives the template and the record.
 */
#include "CWinGCPeakSummaryOptionsDlg.h"

#include "SGCPeakIntegralSummaryOptions.h"

CWinGCPeakSummaryOptionsDlg::CWinGCPeakSummaryOptionsDlg(SGCPeakIntegralSummaryOptions* options)
    : CWinHelperOptionsDlgBase(Logic::kTemplateID, options)
{
    OnClicked(Logic::kDecimalPlacesID, [this] { mLogic.OnDecimalPlaces(); });
    OnClicked(Logic::kSignificantFiguresID, [this] { mLogic.OnSignificantFigures(); });
    OnClicked(Logic::kAppearanceID, [this] { mLogic.OnAppearance(); });
}
