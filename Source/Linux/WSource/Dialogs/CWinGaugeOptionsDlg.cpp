/*
 * Puts in the column list and forwards the user's choices, clicks and typed axis ends to the
 * portable logic held by the base class.
 */
#include "CWinGaugeOptionsDlg.h"

#include "CUnicodeStringsComboBox.h"
#include "WUtils.h"

CWinGaugeOptionsDlg::CWinGaugeOptionsDlg(SGUIGaugeDlgOptions* options) : CWinObjectOptionsDlg(options)
{
    using Logic = GGaugeOptionsDlg;
    // Replaced before the hook below is set, so that the hook meets the new list.
    WUtils::SubclassDialogItem(this, Logic::kColumnComboID, new CUnicodeStringsComboBox(this));

    OnChoice(Logic::kColumnComboID, [this] { mLogic.OnColumnCombo(); });
    OnThreeStateClick(Logic::kHideNameID, [this] { mLogic.OnHideName(); });
    OnThreeStateClick(Logic::kAutoscaleID, [this] { mLogic.OnAutoscale(); });
    OnThreeStateClick(Logic::kLogAxisID, [this] { mLogic.OnLogAxis(); });
    // The user's typing only: the logic's own writes are no change of the ends.
    OnEdited(Logic::kLeftID, [this] { mLogic.OnLeftChange(); });
    OnEdited(Logic::kRightID, [this] { mLogic.OnRightChange(); });
}
