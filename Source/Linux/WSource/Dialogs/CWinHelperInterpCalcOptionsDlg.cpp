/*
 * Routes the interpolation calculator's controls to the logic's handlers.
 */
#include "CWinHelperInterpCalcOptionsDlg.h"

#include "GUIHelperDataInterpCalc.h"

CWinHelperInterpCalcOptionsDlg::CWinHelperInterpCalcOptionsDlg(SGUIHelperDataInterpCalcDlgOptions* options)
    : CWinHelperOptionsDlgBase(Logic::kTemplateID, options)
{
    OnChosen(Logic::kCurveFitComboID, [this] { mLogic.OnCurveFitChanged(); });
    // Only typing runs the X and Y handlers, so a value written by code into either field doesn't
    // set them off.
    OnEdited(Logic::kYValueID, [this] { mLogic.OnValueY(); });
    OnEdited(Logic::kXValueID, [this] { mLogic.OnValueX(); });
    OnClicked(Logic::kAppearanceID, [this] { mLogic.OnAppearance(); });
}
