/*
 * Passes button clicks and edits to mLogic, which runs the calibration over the borrowed record.
 * OK closes the window only when the logic accepts, while every cancelling path goes through
 * reject.
 */
#include "CWinCalibrateDropCounterDlg.h"

#include <QAbstractButton>
#include <QLineEdit>

CWinCalibrateDropCounterDlg::CWinCalibrateDropCounterDlg(SCalibrateDropCounterDlgData* data)
    : CWinSmartDialog(GCalibrateDropCounterDlg::kTemplateID, nullptr, false), mData(data)
{
    using Logic = GCalibrateDropCounterDlg;
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    if (auto* manual = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kManualID)))
        connect(manual, &QAbstractButton::clicked, this, [this] { mLogic.OnManual(); });
    if (auto* automatic = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kAutomaticID)))
        connect(automatic, &QAbstractButton::clicked, this, [this] { mLogic.OnAutomatic(); });
    if (auto* start = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kStartID)))
        connect(start, &QAbstractButton::clicked, this, [this] { mLogic.OnStart(); });
    // QLineEdit emits textChanged for text set by code as well as typed text, so both handlers
    // also run when the logic writes these fields itself.
    if (auto* volume = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kVolumeID)))
        connect(volume, &QLineEdit::textChanged, this, [this] { mLogic.UpdateCounts(); });
    if (auto* rate = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kDropsPerMLID)))
        connect(rate, &QLineEdit::textChanged, this, [this] { mLogic.OnDropsPerMLChanged(); });
}

bool CWinCalibrateDropCounterDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mData);
    return true;
}

void CWinCalibrateDropCounterDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinCalibrateDropCounterDlg::reject()
{
    // The logic is told before the base class closes the dialog, so a running count ends while the
    // controls are still in use.
    mLogic.OnCancel();
    CWinSmartDialog::reject();
}
