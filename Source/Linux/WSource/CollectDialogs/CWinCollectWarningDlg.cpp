/*
 * Routes each answer button through one handler that records the choice and ends the dialog with
 * OK, while Cancel bypasses that handler and so writes nothing.
 */
#include "CWinCollectWarningDlg.h"

#include "GDialogs.h"
#include "SCollectWarning.h"

#include <QAbstractButton>

CWinCollectWarningDlg::CWinCollectWarningDlg(SCollectWarning* warning)
    : CWinSmartDialog(GCollectWarningDlg::kTemplateID, nullptr, false), mWarning(warning)
{
    const struct
    {
        int id;
        int choice;
    } answers[] = {{GCollectWarningDlg::kStoreID, 0},
                   {GCollectWarningDlg::kEraseID, 1},
                   {GCollectWarningDlg::kAppendID, 2}};
    // The choice is captured by value because the answers table is gone by the time a button is
    // clicked.
    for (const auto& answer : answers)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(answer.id)))
            connect(button, &QAbstractButton::clicked, this,
                    [this, choice = answer.choice] { OnChoice(choice); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
}

bool CWinCollectWarningDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mWarning);
    return true;
}

void CWinCollectWarningDlg::OnChoice(int choice)
{
    // With a null record the dialog still ends with OK, but no choice is kept.
    if (mWarning)
        mWarning->answer = choice;
    GDialogs::OSEndDialog(this, kIDOK);
}

int CWinCollectWarningDlg::OnCloseWithoutUI()
{
    OnChoice(0);
    return 0;
}
