/*
 * Shows the message and, on OK, notes whether the user wants to see it again before closing.
 */
#include "CWinNetworkInstallationInfoDlg.h"

#include <QAbstractButton>

CWinNetworkInstallationInfoDlg::CWinNetworkInstallationInfoDlg(QWidget* parent)
    : CWinSmartDialog(kTemplateID, parent, false)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kOKID)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
}

bool CWinNetworkInstallationInfoDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    return true;
}

void CWinNetworkInstallationInfoDlg::OnOK()
{
    const auto* box = qobject_cast<const QAbstractButton*>(GetDlgItem(kDoNotShowAgainID));
    // A missing box counts as unchecked, so the message stays on. The answer is stored before done
    // ends the dialog.
    mShowAgain = !(box && box->isChecked());
    done(kIDOK);
}
