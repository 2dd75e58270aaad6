/*
 * Routes the integral box's controls to the logic's handlers.
 */
#include "CWinHelperIntegralOptionsDlg.h"

#include "SGUIHelperDataDlgOptions.h"

CWinHelperIntegralOptionsDlg::CWinHelperIntegralOptionsDlg(SGUIHelperDataDlgOptions* options)
    : CWinHelperOptionsDlgBase(Logic::kTemplateID, options)
{
    OnClicked(Logic::kDecimalPlacesID, [this] { mLogic.OnDecimalPlaces(); });
    OnClicked(Logic::kSignificantFiguresID, [this] { mLogic.OnSignificantFigures(); });
    OnClicked(Logic::kAppearanceID, [this] { mLogic.OnAppearance(); });
    // The two check boxes can start undecided, so they use the three-state connection, which
    // settles the box before its handler runs.
    OnTriStateClicked(Logic::kShowOnGraphID, [this] { mLogic.OnShowOnGraph(); });
    OnTriStateClicked(Logic::kEntireRangeID, [this] { mLogic.OnEntireRange(); });
}
