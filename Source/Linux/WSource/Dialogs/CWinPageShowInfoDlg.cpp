/*
 * Displays a borrowed text and leaves OK and Help to the logic. The text is read when the dialog
 * opens, so it must live at least until then.
 */
#include "CWinPageShowInfoDlg.h"

#include "GDialogs.h"

#include <QAbstractButton>

CWinPageShowInfoDlg::CWinPageShowInfoDlg(const std::wstring* text)
    : CWinSmartDialog(GPageShowInfoDlg::kTemplateID, nullptr, false), mText(text)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
}

bool CWinPageShowInfoDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    // The logic has no Initialize: the window puts the text in place.
    mLogic.SetPlatformWindow(this);
    // With a null pointer the field keeps what the template gave it.
    if (mText)
        GDialogs::OSSetControlText(this, GPageShowInfoDlg::kTextID, *mText);
    return true;
}

void CWinPageShowInfoDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinPageShowInfoDlg::OnHelp()
{
    mLogic.OnHelp();
}
