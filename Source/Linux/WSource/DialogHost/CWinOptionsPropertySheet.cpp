#include "CWinOptionsPropertySheet.h"

#include "CWinSmartPropertyPage.h"
#include "GTextUtils.h"
#include "GXPlatformDlg.h"

CWinOptionsPropertySheet::CWinOptionsPropertySheet(const wchar_t* captionKey, int startPage, GXPlatformDlg* logic)
    : CWinSmartPropertySheet(GTextUtils::GetStringByKey(captionKey), nullptr, startPage), mLogic(logic)
{
}

void CWinOptionsPropertySheet::showEvent(QShowEvent* event)
{
    // The sheet logic talks to the pages through the sheet.
    if (mLogic)
        mLogic->SetPlatformWindow(this);
    CWinSmartPropertySheet::showEvent(event);
}

void CWinOptionsPropertySheet::OnHelp()
{
    if (mLogic)
        mLogic->OnHelp();
}

void CWinOptionsPropertySheet::OnOK()
{
    if (CWinSmartPropertyPage* active = GetActivePage(); active && !active->OnKillActive())
        return;
    if (mLogic && !mLogic->OnOK())
        return;
    done(kIDOK);
}
