/*
 * Links the window's controls to the portable logic, which gets the window and the borrowed record
 * once the dialog is set up. OK closes the dialog only when the logic accepts the input.
 */
#include "CWinDataSetOptionsDlg.h"

#include "WUtils.h"

#include <QAbstractButton>
#include <QPlainTextEdit>

CWinDataSetOptionsDlg::CWinDataSetOptionsDlg(SDataSetOptions* options)
    : CWinSmartDialog(GDataSetOptionsDlg::kTemplateID, nullptr, false), mOptions(options)
{
    // The comments take several lines.
    auto* comments = new QPlainTextEdit(this);
    // Tab moves to the next control; by default the editor would take it as text.
    comments->setTabChangesFocus(true);
    WUtils::SubclassDialogItem(this, GDataSetOptionsDlg::kCommentsID, comments);
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
}

bool CWinDataSetOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinDataSetOptionsDlg::OnOK()
{
    // On a refusal nothing is closed, so the user can correct the input.
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinDataSetOptionsDlg::OnHelp()
{
    mLogic.OnHelp();
}
