/*
 * Connects the OK, Cancel and length controls to GVAScaleDlg. The connections are made in the
 * constructor, before OnInitDialog has the logic fill the controls, so that first fill is reported
 * too.
 */
#include "CWinVAScaleDlg.h"

#include <QAbstractButton>
#include <QLineEdit>

CWinVAScaleDlg::CWinVAScaleDlg(SVAScaleOptions* options)
    : CWinSmartDialog(GVAScaleDlg::kTemplateID, nullptr, false), mOptions(options)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    // Every change, also the text Initialize writes, so that OK starts in
    // step with the length shown.
    if (auto* distance = qobject_cast<QLineEdit*>(GetDlgItem(GVAScaleDlg::kDistanceID)))
        connect(distance, &QLineEdit::textChanged, this, [this] { mLogic.OnDistanceChanged(); });
}

bool CWinVAScaleDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    // The logic gets the window and the borrowed record only here, so this must run before OK is
    // handled.
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinVAScaleDlg::OnOK()
{
    // A false result keeps the dialog open for another try.
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinVAScaleDlg::OnHelp()
{
    mLogic.OnHelp();
}
