/*
 * Connects OK and Cancel, gives the logic its window and record once the window is set up, and
 * closes on OK only when the logic accepts.
 */
#include "CWinCustomCurveFitDlg.h"

#include <QAbstractButton>

CWinCustomCurveFitDlg::CWinCustomCurveFitDlg(SCustomCurveFitDlgOptions* options)
    : CWinSmartDialog(GCustomCurveFitDlg::kTemplateID, nullptr, false), mOptions(options)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
}

bool CWinCustomCurveFitDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinCustomCurveFitDlg::OnOK()
{
    // A refusal leaves the dialog open, so the user can correct the entry.
    if (mLogic.OnOK())
        done(kIDOK);
}
