/*
 * Puts the program's colour controls in place of the template's background button and box, then
 * links the text controls to the logic.
 */
#include "CWinTextOptionsDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "WUtils.h"

CWinTextOptionsDlg::CWinTextOptionsDlg(SGUITextDlgOptions* options) : CWinObjectOptionsDlg(options)
{
    using Logic = GTextOptionsDlg;
    WUtils::SubclassDialogItem(this, Logic::kBackgroundButtonID, new CColorButton(this));
    auto* background = new CColorComboBox(this);
    WUtils::SubclassDialogItem(this, Logic::kBackgroundComboID, background);
    // The pointer is kept in a local variable just to set this flag, which offers a transparent
    // background.
    background->mTransparentEntry = true;

    OnChoice(Logic::kFontID, [this] { mLogic.OnFont(); });
    OnClick(Logic::kBackgroundButtonID, [this] { mLogic.OnBackgroundButton(); });
    OnChoice(Logic::kBackgroundComboID, [this] { mLogic.OnBackgroundCombo(); });
    // The id tells the shared handler which alignment was clicked.
    for (const int id : {Logic::kLeftID, Logic::kCenterID, Logic::kRightID})
        OnClick(id, [this, id] { mLogic.OnAlignment(id); });
    OnThreeStateClick(Logic::kAllTextVisibleID, [this] { mLogic.OnAllTextVisible(); });
}
