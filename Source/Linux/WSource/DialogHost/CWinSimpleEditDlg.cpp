#include "CWinSimpleEditDlg.h"

#include <QAbstractButton>

CWinSimpleEditDlg::CWinSimpleEditDlg(SSimpleEditDlgData* data)
    : CWinSmartDialog(GSimpleEditDlg::kTemplateID, nullptr, false), mData(data)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
}

bool CWinSimpleEditDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mData);
    return true;
}

void CWinSimpleEditDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}
