/*
 * Puts colour controls in place of the plain ones and forwards each user action to the portable
 * logic. One constructor serves several layouts, so controls that a layout may lack are looked for
 * first.
 */
#include "CWinAppearanceDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "WUtils.h"

CWinAppearanceDlg::CWinAppearanceDlg(int templateID, SAppearanceDlgOptions* options, QWidget* parent)
    : CWinHelperOptionsDlgBase(templateID, options, parent)
{
    // The colour controls draw their colours; only the background offers
    // Transparent.
    WUtils::SubclassDialogItem(this, Logic::kTextColorButtonID, new CColorButton(this));
    WUtils::SubclassDialogItem(this, Logic::kTextColorComboID, new CColorComboBox(this));
    // Not every layout has a background colour; the combo box stands for the pair, so its button
    // is replaced only along with it.
    if (GetDlgItem(Logic::kBackgroundColorComboID))
    {
        WUtils::SubclassDialogItem(this, Logic::kBackgroundColorButtonID, new CColorButton(this));
        auto* background = new CColorComboBox(this);
        WUtils::SubclassDialogItem(this, Logic::kBackgroundColorComboID, background);
        background->mTransparentEntry = true;
    }
    // Has to come before the line edit is asked for below, because a combo box that is not
    // editable has none. The signal used there, textEdited, fires for typing but not for text set
    // by the program, so sizes written by the logic do not return as user choices.
    MakeEditable(Logic::kSizeComboID);
    OnChosen(Logic::kFontComboID, [this] { mLogic.OnFontChange(); });
    OnChosen(Logic::kSizeComboID, [this] { mLogic.OnSizeChange(); });
    // A size typed counts as chosen.
    if (auto* size = qobject_cast<QComboBox*>(GetDlgItem(Logic::kSizeComboID)); size && size->lineEdit())
        connect(size->lineEdit(), &QLineEdit::textEdited, this, [this] { mLogic.OnSizeChange(); });
    OnTriStateClicked(Logic::kBoldID, [this] { mLogic.OnBold(); });
    OnTriStateClicked(Logic::kItalicID, [this] { mLogic.OnItalic(); });
    OnTriStateClicked(Logic::kUnderlineID, [this] { mLogic.OnUnderline(); });
    OnClicked(Logic::kTextColorButtonID, [this] { mLogic.OnTextColorButton(); });
    OnChosen(Logic::kTextColorComboID, [this] { mLogic.OnTextColorCombo(); });
    OnClicked(Logic::kBackgroundColorButtonID, [this] { mLogic.OnBackgroundColorButton(); });
    OnChosen(Logic::kBackgroundColorComboID, [this] { mLogic.OnBackgroundColorCombo(); });
}
