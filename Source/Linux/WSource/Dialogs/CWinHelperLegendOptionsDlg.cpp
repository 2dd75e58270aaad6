/*
 * Makes the legend's size list editable and reports font and size choices to the logic.
 */
#include "CWinHelperLegendOptionsDlg.h"

#include "SGUIHelperFontDlgOptions.h"

CWinHelperLegendOptionsDlg::CWinHelperLegendOptionsDlg(SHelperTextOptions* options)
    : CWinHelperOptionsDlgBase(Logic::kTemplateID, options)
{
    MakeEditable(Logic::kSizeComboID);
    OnChosen(Logic::kFontComboID, [this] { mLogic.OnFontChosen(); });
    OnChosen(Logic::kSizeComboID, [this] { mLogic.OnSizeChosen(); });
}
