/*
 * Joins the motion detector's remote set-up dialog to its logic, handing over the source at
 * opening and leaving to the logic whether OK takes effect.
 */
#include "CWinTyndrelRemoteSetupDlg.h"

#include <QAbstractButton>

CWinTyndrelRemoteSetupDlg::CWinTyndrelRemoteSetupDlg(ZIVATyndrelSource* source)
    : CWinSmartDialog(GTyndrelRemoteSetupDlg::kTemplateID, nullptr, false), mSource(source)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
}

bool CWinTyndrelRemoteSetupDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mSource);
    return true;
}

void CWinTyndrelRemoteSetupDlg::OnOK()
{
    // A false result leaves the dialog running, so kIDOK tells the caller that the logic accepted.
    if (mLogic.OnOK())
        done(kIDOK);
}
