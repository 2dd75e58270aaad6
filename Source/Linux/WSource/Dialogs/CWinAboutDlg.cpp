/*
 * Connects the about box's buttons to the portable logic and lets that logic fill the controls at
 * start-up. Help and menu commands are passed on too, and the window closes only when the logic
 * accepts OK.
 */
#include "CWinAboutDlg.h"

#include "CWinSmartStaticPath.h"
#include "GTextUtils.h"
#include "WUtils.h"

#include <QAbstractButton>

CWinAboutDlg::CWinAboutDlg() : CWinSmartDialog(GAboutDlg::kTemplateID, nullptr, false)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    // The caption comes from the string table by key, replacing whatever the template holds.
    if (auto* web = qobject_cast<QAbstractButton*>(GetDlgItem(GAboutDlg::kWebButtonID)))
    {
        web->setText(QString::fromStdWString(GTextUtils::GetStringByKey(L"ZUZI_WWW_HALVORN_COM")));
        connect(web, &QAbstractButton::clicked, this, [this] { mLogic.OnWebButton(); });
    }
}

bool CWinAboutDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this);
    // Attached after the folder is written, so that it draws that text.
    if (GetDlgItem(GAboutDlg::kSupportFolderID))
        WUtils::SubclassDialogItem(this, GAboutDlg::kSupportFolderID, new CWinSmartStaticPath(this));
    return true;
}

void CWinAboutDlg::OnOK()
{
    // A refusal by the logic leaves the dialog open; done() ends the modal run with the OK result.
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinAboutDlg::OnHelp()
{
    mLogic.OnHelp();
}

void CWinAboutDlg::OnCommand(int commandID)
{
    if (commandID == GAboutDlg::kInternationalWebCommand)
        mLogic.OnInternationalWebButton();
}
