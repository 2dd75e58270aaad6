/*
 * Joins the Tarvik's remote set-up dialog to its logic, which receives the source when the dialog
 * opens and is asked on OK whether it may close.
 */
#include "CWinTarvikRemoteSetupDlg.h"

#include <QAbstractButton>

CWinTarvikRemoteSetupDlg::CWinTarvikRemoteSetupDlg(ZIVATarvikSource* source)
    : CWinSmartDialog(GTarvikRemoteSetupDlg::kTemplateID, nullptr, false), mSource(source)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
}

bool CWinTarvikRemoteSetupDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mSource);
    return true;
}

void CWinTarvikRemoteSetupDlg::OnOK()
{
    // Only a true result ends the dialog; otherwise it stays open for another try.
    if (mLogic.OnOK())
        done(kIDOK);
}
