/*
 * Puts the column list and the colour controls in place of the template's plain ones, then ties
 * user actions to the logic by control ID. The handlers hold no state of their own; they call
 * straight into mLogic, which the base class owns.
 */
#include "CWinDigitalMeterOptionsDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CUnicodeStringsComboBox.h"
#include "WUtils.h"

CWinDigitalMeterOptionsDlg::CWinDigitalMeterOptionsDlg(SGUIDigitalMeterDlgOptions* options)
    : CWinObjectOptionsDlg(options)
{
    using Logic = GDigitalMeterOptionsDlg;
    // The replacements come before the hooks below, which name the same IDs and are meant for the
    // new widgets.
    WUtils::SubclassDialogItem(this, Logic::kColumnComboID, new CUnicodeStringsComboBox(this));
    WUtils::SubclassDialogItem(this, Logic::kBackgroundButtonID, new CColorButton(this));
    auto* background = new CColorComboBox(this);
    WUtils::SubclassDialogItem(this, Logic::kBackgroundComboID, background);
    background->mTransparentEntry = true;

    OnChoice(Logic::kColumnComboID, [this] { mLogic.OnColumnCombo(); });
    OnThreeStateClick(Logic::kShortNameID, [this] { mLogic.OnShortName(); });
    OnThreeStateClick(Logic::kBoldID, [this] { mLogic.OnBold(); });
    OnThreeStateClick(Logic::kItalicID, [this] { mLogic.OnItalic(); });
    OnThreeStateClick(Logic::kBlackTextID, [this] { mLogic.OnBlackText(); });
    OnClick(Logic::kBackgroundButtonID, [this] { mLogic.OnBackgroundButton(); });
    OnChoice(Logic::kBackgroundComboID, [this] { mLogic.OnBackgroundCombo(); });
    // The alarm group of the fuller template.
    OnThreeStateClick(Logic::kEnableAlarmID, [this] { mLogic.OnEnableAlarm(); });
    OnThreeStateClick(Logic::kAlertSoundID, [this] { mLogic.OnAlertSound(); });
    // The ID is captured by value, so each of the two buttons reports its own direction after the
    // loop has ended.
    for (const int id : {Logic::kAlarmAboveID, Logic::kAlarmBelowID})
        OnClick(id, [this, id] { mLogic.OnAlarmDirection(id); });
}
