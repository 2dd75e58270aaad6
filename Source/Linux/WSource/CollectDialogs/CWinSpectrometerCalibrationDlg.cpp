/*
 * Passes the calibration window's button clicks to its logic member, which gets the window and the
 * borrowed record in OnInitDialog. Closing as OK depends on what the logic's OnOK returns.
 */
#include "CWinSpectrometerCalibrationDlg.h"

#include <QAbstractButton>
#include <QLabel>

CWinSpectrometerCalibrationDlg::CWinSpectrometerCalibrationDlg(SSpectrometerCalibrationDlgData* data)
    : CWinSmartDialog(GSpectrometerCalibrationDlg::kTemplateID, nullptr, false), mData(data)
{
    using Logic = GSpectrometerCalibrationDlg;
    // A control that is not found is skipped; this window is the connection's context, so the
    // connection ends with it.
    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(kIDOK, [this] { OnOK(); });
    onClick(kIDCancel, [this] { reject(); });
    onClick(Logic::kEndWarmUpID, [this] { mLogic.OnWarmUpComplete(); });
    onClick(Logic::kFinishID, [this] { mLogic.OnFinishCalibration(); });
    onClick(Logic::kDisableID, [this] { mLogic.OnDisableCalibration(); });
    if (auto* instruction = qobject_cast<QLabel*>(GetDlgItem(Logic::kInstructionID)))
        instruction->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool CWinSpectrometerCalibrationDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mData);
    return true;
}

void CWinSpectrometerCalibrationDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

int CWinSpectrometerCalibrationDlg::OnCloseWithoutUI()
{
    // Both outcomes call done, so the dialog ends here in any case, whereas the OK button leaves
    // it open when the logic refuses.
    done(mLogic.OnOK() ? kIDOK : kIDCancel);
    return 0;
}
