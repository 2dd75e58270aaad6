/*
 * Carries the serial number through the prompt in mSerialNumber: the constructor stores it,
 * OnInitDialog shows it, and OnOK copies the field back before ending with kIDOK. Cancel leaves
 * the string alone, so GetSerialNumber then still gives the number passed in.
 */
#include "CWinEditSerialNumberDlg.h"

#include <QAbstractButton>
#include <QLineEdit>

CWinEditSerialNumberDlg::CWinEditSerialNumberDlg(QWidget* parent, const std::wstring& serialNumber)
    : CWinSmartDialog(kTemplateID, parent, true), mSerialNumber(serialNumber)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
}

bool CWinEditSerialNumberDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kEditID)))
    {
        edit->setText(QString::fromStdWString(mSerialNumber));
        // With the whole text selected and focused, typing replaces the old number.
        edit->selectAll();
        edit->setFocus();
    }
    return true;
}

void CWinEditSerialNumberDlg::OnOK()
{
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kEditID)))
        mSerialNumber = edit->text().toStdWString();
    done(kIDOK);
}
