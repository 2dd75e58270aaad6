/*
 * Connects the three buttons to the dialog's logic. The logic receives the window and the source
 * in OnInitDialog, not at construction.
 */
#include "CWinBrightwingLostSignalDlg.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

CWinBrightwingLostSignalDlg::CWinBrightwingLostSignalDlg(ZIVASource* source)
    : CWinSmartDialog(GBrightwingLostSignalDlg::kTemplateID, nullptr, false), mSource(source)
{
    using Logic = GBrightwingLostSignalDlg;
    const auto onClick = [this](int id, auto handler)
    {
        // An id with no button behind it is skipped without a connection.
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(Logic::kTakeOfflineID, [this] { mLogic.OnTakeOffline(); });
    onClick(Logic::kRemoveID, [this] { mLogic.OnRemove(); });
    onClick(Logic::kAttemptReconnectionID, [this] { mLogic.OnAttemptReconnection(); });
    for (QLabel* text : findChildren<QLabel*>())
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

bool CWinBrightwingLostSignalDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mSource);
    return true;
}

void CWinBrightwingLostSignalDlg::reject()
{
    // A reject during a search is dropped, not kept for later: the user has to press Escape again
    // afterwards.
    if (!mLogic.IsReconnecting())
        CWinSmartDialog::reject();
}
