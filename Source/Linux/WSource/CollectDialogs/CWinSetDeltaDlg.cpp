/*
 * Joins the set-delta window to its logic member: edits of the step go to OnStepChanged, and OK
 * closes the window only when the logic accepts.
 */
#include "CWinSetDeltaDlg.h"

#include <QAbstractButton>
#include <QLineEdit>

CWinSetDeltaDlg::CWinSetDeltaDlg(SSetDeltaDlgOptions* options)
    : CWinSmartDialog(GSetDeltaDlg::kTemplateID, nullptr, false), mOptions(options)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    // textEdited is sent for typing but not for setText, so a step written by code does not come
    // back as a change.
    if (auto* step = qobject_cast<QLineEdit*>(GetDlgItem(GSetDeltaDlg::kStepID)))
        connect(step, &QLineEdit::textEdited, this, [this] { mLogic.OnStepChanged(); });
}

bool CWinSetDeltaDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinSetDeltaDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}
