/*
 * Ties OK, Cancel and the footer box to their handlers, hands the borrowed record to the logic
 * once the base has initialised, and closes with kIDOK when the logic accepts the input.
 */
#include "CWinPrintOptionsDlg.h"

#include <QAbstractButton>

CWinPrintOptionsDlg::CWinPrintOptionsDlg(SPrintOptions* options)
    : CWinSmartDialog(GPrintOptionsDlg::kTemplateID, nullptr, false), mOptions(options)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    if (auto* footer = qobject_cast<QAbstractButton*>(GetDlgItem(GPrintOptionsDlg::kPrintFooterID)))
        connect(footer, &QAbstractButton::clicked, this, [this] { mLogic.OnPrintFooter(); });
}

bool CWinPrintOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinPrintOptionsDlg::OnOK()
{
    // A false answer from the logic keeps the dialog open, so the user can go on editing.
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinPrintOptionsDlg::OnHelp()
{
    mLogic.OnHelp();
}
