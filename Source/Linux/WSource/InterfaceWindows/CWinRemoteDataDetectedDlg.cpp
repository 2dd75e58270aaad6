/*
 * Puts the remote-data question to the user and carries the answer back in the caller's record.
 * Yes and No pass through OnAnswer, which stores the answer before it ends the dialog, while
 * Cancel passes through reject, which does nothing unless the record allows cancelling.
 */
#include "CWinRemoteDataDetectedDlg.h"

#include "GDialogs.h"
#include "SRemoteDataDetectedDlgData.h"

#include <QAbstractButton>

CWinRemoteDataDetectedDlg::CWinRemoteDataDetectedDlg(SRemoteDataDetectedDlgData* data)
    : CWinSmartDialog(GRemoteDataDetectedDlg::kTemplateID, nullptr, false), mData(data)
{
    if (auto* yes = qobject_cast<QAbstractButton*>(GetDlgItem(GRemoteDataDetectedDlg::kYesID)))
        connect(yes, &QAbstractButton::clicked, this, [this] { OnAnswer(0); });
    if (auto* no = qobject_cast<QAbstractButton*>(GetDlgItem(GRemoteDataDetectedDlg::kNoID)))
        connect(no, &QAbstractButton::clicked, this, [this] { OnAnswer(1); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
}

bool CWinRemoteDataDetectedDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mData);
    return true;
}

void CWinRemoteDataDetectedDlg::OnAnswer(int answer)
{
    // Without a record the dialog still ends, but the answer is not kept.
    if (mData)
        mData->answer = answer;
    // Both answers end with kIDOK, so the caller has to read the record to tell Yes from No.
    GDialogs::OSEndDialog(this, kIDOK);
}

void CWinRemoteDataDetectedDlg::reject()
{
    // Escape cannot leave the question where Cancel is not offered.
    if (!mData || !mData->allowCancel)
        return;
    mLogic.OnCancel();
    CWinSmartDialog::reject();
}

int CWinRemoteDataDetectedDlg::OnCloseWithoutUI()
{
    OnAnswer(0);
    return 0;
}
