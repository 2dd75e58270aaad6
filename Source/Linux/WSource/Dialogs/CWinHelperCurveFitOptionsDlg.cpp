/*
 * Routes the curve-fit controls to the logic's handlers, using the control IDs that the logic
 * supplies.
 */
#include "CWinHelperCurveFitOptionsDlg.h"

#include "GUIHelperDataCurveFit.h"

// The template ID comes from the static kIDs because the base's arguments are evaluated before
// mLogic exists; the body can then ask mLogic itself.
CWinHelperCurveFitOptionsDlg::CWinHelperCurveFitOptionsDlg(SGUIHelperDataCurveFitDlgOptions* options)
    : CWinHelperOptionsDlgBase(Logic::kIDs.templateID, options)
{
    const auto& ids = mLogic.GetIDs();
    OnClicked(ids.decimalPlaces, [this] { mLogic.OnDecimalPlaces(); });
    OnClicked(ids.significantFigures, [this] { mLogic.OnSignificantFigures(); });
    OnClicked(ids.appearance, [this] { mLogic.OnAppearance(); });
    OnTriStateClicked(ids.showOnGraph, [this] { mLogic.OnShowOnGraph(); });
    OnTriStateClicked(ids.uncertainty, [this] { mLogic.OnUncertainty(); });
    OnTriStateClicked(ids.entireRange, [this] { mLogic.OnEntireRange(); });
    OnChosen(ids.precisionCombo, [this] { mLogic.OnPrecisionChosen(); });
}
