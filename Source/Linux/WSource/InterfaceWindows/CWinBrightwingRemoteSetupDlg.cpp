/*
 * Connects OK, Cancel and the memory button, and aligns the text blocks. The logic receives the
 * window and the source in OnInitDialog, after the base's own set-up. OK goes through the logic,
 * while Cancel goes straight to reject.
 */
#include "CWinBrightwingRemoteSetupDlg.h"

#include <QAbstractButton>
#include <QLabel>

CWinBrightwingRemoteSetupDlg::CWinBrightwingRemoteSetupDlg(ZIVABrightwingSource* source)
    : CWinSmartDialog(GBrightwingRemoteSetupDlg::kTemplateID, nullptr, false), mSource(source)
{
    using Logic = GBrightwingRemoteSetupDlg;
    const auto onClick = [this](int id, auto handler)
    {
        // An id with no button behind it is skipped without a connection.
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(kIDOK, [this] { OnOK(); });
    onClick(kIDCancel, [this] { reject(); });
    onClick(Logic::kExamineMemoryID, [this] { mLogic.OnExamineMemory(); });
    for (const int id : {int(Logic::kInstructionsID), int(Logic::kSettingsID), int(Logic::kTriggerID),
                         int(Logic::kSensorsID)})
        if (auto* text = qobject_cast<QLabel*>(GetDlgItem(id)))
            text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (auto* battery = qobject_cast<QLabel*>(GetDlgItem(Logic::kBatteryID)))
        battery->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

bool CWinBrightwingRemoteSetupDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mSource);
    return true;
}

void CWinBrightwingRemoteSetupDlg::OnOK()
{
    // The logic can refuse the OK; the dialog then stays open and no result is set.
    if (mLogic.OnOK())
        done(kIDOK);
}
