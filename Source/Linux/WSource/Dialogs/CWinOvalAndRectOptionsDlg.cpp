/*
 * Puts the program's colour and thickness controls in the template's places and routes the user's
 * choices on them to the logic; the base class handles opening, OK, Cancel and Help.
 */
#include "CWinOvalAndRectOptionsDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CThicknessComboBox.h"
#include "WUtils.h"

CWinOvalAndRectOptionsDlg::CWinOvalAndRectOptionsDlg(SGUIOvalAndRectDlgOptions* options)
    : CWinObjectOptionsDlg(options)
{
    using Logic = GOvalAndRectOptionsDlg;
    WUtils::SubclassDialogItem(this, Logic::kInteriorButtonID, new CColorButton(this));
    auto* interior = new CColorComboBox(this);
    WUtils::SubclassDialogItem(this, Logic::kInteriorComboID, interior);
    // Only the interior is given a transparent entry here.
    interior->mTransparentEntry = true;
    WUtils::SubclassDialogItem(this, Logic::kEdgeButtonID, new CColorButton(this));
    WUtils::SubclassDialogItem(this, Logic::kEdgeComboID, new CColorComboBox(this));
    WUtils::SubclassDialogItem(this, Logic::kThicknessID, new CThicknessComboBox(this));

    // These connections follow the swaps because OnClick and OnChoice look the controls up by ID
    // and must find the replacements.
    OnClick(Logic::kEdgeButtonID, [this] { mLogic.OnEdgeButton(); });
    OnChoice(Logic::kEdgeComboID, [this] { mLogic.OnEdgeCombo(); });
    OnClick(Logic::kInteriorButtonID, [this] { mLogic.OnInteriorButton(); });
    OnChoice(Logic::kInteriorComboID, [this] { mLogic.OnInteriorCombo(); });
    OnChoice(Logic::kThicknessID, [this] { mLogic.OnThickness(); });
}
