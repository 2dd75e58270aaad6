/*
 * Replaces the plain colour and thickness controls of the template with the program's own, then
 * links the controls to the logic. The replacements come first, so that the handlers are set up
 * with the final controls in place.
 */
#include "CWinTextAnnotOptionsDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CThicknessComboBox.h"
#include "WUtils.h"

CWinTextAnnotOptionsDlg::CWinTextAnnotOptionsDlg(SGUITextAnnotationDlgOptions* options)
    : CWinObjectOptionsDlg(options)
{
    using Logic = GTextAnnotationOptionsDlg;
    // Each replacement has the dialog as its QObject parent at creation, so it is not deleted by
    // hand here.
    WUtils::SubclassDialogItem(this, Logic::kBackgroundButtonID, new CColorButton(this));
    auto* background = new CColorComboBox(this);
    WUtils::SubclassDialogItem(this, Logic::kBackgroundComboID, background);
    WUtils::SubclassDialogItem(this, Logic::kBorderButtonID, new CColorButton(this));
    WUtils::SubclassDialogItem(this, Logic::kBorderComboID, new CColorComboBox(this));
    auto* thickness = new CThicknessComboBox(this);
    WUtils::SubclassDialogItem(this, Logic::kThicknessID, thickness);
    // The logic only selects the thickness; the list is filled here.
    thickness->FillList();
    // Set on the background box alone; the border box keeps its default.
    background->mTransparentEntry = true;

    OnClick(Logic::kBackgroundButtonID, [this] { mLogic.OnBackgroundButton(); });
    OnChoice(Logic::kBackgroundComboID, [this] { mLogic.OnBackgroundCombo(); });
    // The three alignment buttons share one handler, which learns from the id which was clicked.
    for (const int id : {Logic::kLeftID, Logic::kCenterID, Logic::kRightID})
        OnClick(id, [this, id] { mLogic.OnAlignment(id); });
    OnThreeStateClick(Logic::kBorderID, [this] { mLogic.OnBorder(); });
    OnClick(Logic::kBorderButtonID, [this] { mLogic.OnBorderButton(); });
    OnChoice(Logic::kBorderComboID, [this] { mLogic.OnBorderCombo(); });
    // The pointer group of the fuller template.
    OnThreeStateClick(Logic::kRightYAxisID, [this] { mLogic.OnRightYAxis(); });
}
