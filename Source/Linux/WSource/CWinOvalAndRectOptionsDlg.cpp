/*
 * Puts color and thickness widgets into a dialog and passes the user's actions on to a logic
 * object. The constructor places the widgets and then connects them by id; OnInitDialog, which
 * DoModal runs before the event loop, hands the logic this window and the borrowed record. A false
 * answer from the logic's OnOK keeps the dialog open.
 */
#include "CWinOvalAndRectOptionsDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CThicknessComboBox.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

CWinOvalAndRectOptionsDlg::CWinOvalAndRectOptionsDlg(SGUIOvalAndRectDlgOptions* options)
    : CWinSmartDialog(GOvalAndRectOptionsDlg::kTemplateID, nullptr, false), mOptions(options)
{
    using Logic = GOvalAndRectOptionsDlg;
    // The widgets go in under their ids before the handlers are connected, because the lookups
    // further down use the same ids.
    WUtils::SubclassDialogItem(this, Logic::kInteriorButtonID, new CColorButton(this));
    auto* interior = new CColorComboBox(this);
    WUtils::SubclassDialogItem(this, Logic::kInteriorComboID, interior);
    interior->mTransparentEntry = true;
    WUtils::SubclassDialogItem(this, Logic::kEdgeButtonID, new CColorButton(this));
    WUtils::SubclassDialogItem(this, Logic::kEdgeComboID, new CColorComboBox(this));
    WUtils::SubclassDialogItem(this, Logic::kThicknessID, new CThicknessComboBox(this));

    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    const auto onChoice = [this](int id, auto handler)
    {
        // activated fires for a choice made by the user, even of the entry already chosen, and not
        // when the program sets the index.
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id)))
            connect(combo, &QComboBox::activated, this, handler);
    };
    onClick(kIDOK, [this] { OnOK(); });
    onClick(kIDCancel, [this] { reject(); });
    onClick(Logic::kEdgeButtonID, [this] { mLogic.OnEdgeButton(); });
    onChoice(Logic::kEdgeComboID, [this] { mLogic.OnEdgeCombo(); });
    onClick(Logic::kInteriorButtonID, [this] { mLogic.OnInteriorButton(); });
    onChoice(Logic::kInteriorComboID, [this] { mLogic.OnInteriorCombo(); });
    onChoice(Logic::kThicknessID, [this] { mLogic.OnThickness(); });
}

bool CWinOvalAndRectOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinOvalAndRectOptionsDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinOvalAndRectOptionsDlg::OnHelp()
{
    mLogic.OnHelp();
}
