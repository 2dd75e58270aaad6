/*
 * Links the controls of the text options dialog to its logic object, after putting in a colour
 * button and a colour list for the background. The window code holds no option values itself: it
 * passes the record pointer on in OnInitDialog and forwards the user's clicks and choices.
 */
#include "CWinTextOptionsDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

CWinTextOptionsDlg::CWinTextOptionsDlg(SGUITextDlgOptions* options)
    : CWinSmartDialog(GTextOptionsDlg::kTemplateID, nullptr, false), mOptions(options)
{
    using Logic = GTextOptionsDlg;
    WUtils::SubclassDialogItem(this, Logic::kBackgroundButtonID, new CColorButton(this));
    auto* background = new CColorComboBox(this);
    WUtils::SubclassDialogItem(this, Logic::kBackgroundComboID, background);
    background->mTransparentEntry = true;

    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    const auto onChoice = [this](int id, auto handler)
    {
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id)))
            connect(combo, &QComboBox::activated, this, handler);
    };
    onClick(kIDOK, [this] { OnOK(); });
    onClick(kIDCancel, [this] { reject(); });
    onChoice(Logic::kFontID, [this] { mLogic.OnFont(); });
    onClick(Logic::kBackgroundButtonID, [this] { mLogic.OnBackgroundButton(); });
    onChoice(Logic::kBackgroundComboID, [this] { mLogic.OnBackgroundCombo(); });
    // The three alignment buttons share one handler; id is captured by value because the loop
    // variable is gone by the time a click arrives.
    for (const int id : {Logic::kLeftID, Logic::kCenterID, Logic::kRightID})
        onClick(id, [this, id] { mLogic.OnAlignment(id); });
    onClick(Logic::kAllTextVisibleID, [this] { mLogic.OnAllTextVisible(); });
}

bool CWinTextOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    // The record must still be valid here, since the constructor only stored its pointer.
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinTextOptionsDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinTextOptionsDlg::OnHelp()
{
    mLogic.OnHelp();
}
