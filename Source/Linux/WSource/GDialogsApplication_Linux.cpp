// Factories of the application dialogs.
#include "GDialogs.h"

#include "CWinAboutDlg.h"
#include "CWinAboutHalvornDlg.h"
#include "CWinAppErrorDlg.h"
#include "CWinTarn.h"
#include "GDialogsRun_Linux.h"
#include "SGAppErrorDlgOptions.h"

void GDialogs::DoAboutDlg()
{
    if (const auto standIn = GetStandIn(&DoAboutDlg))
    {
        (*standIn)();
        return;
    }
    Detail::RunModalDialog<CWinAboutDlg>();
}

void GDialogs::DoAboutHalvornDlg()
{
    if (const auto standIn = GetStandIn(&DoAboutHalvornDlg))
    {
        (*standIn)();
        return;
    }
    Detail::RunModalDialog<CWinAboutHalvornDlg>();
}

bool GDialogs::DoAppErrorDlg(SGAppErrorDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoAppErrorDlg))
        return (*standIn)(options);
    if (options == nullptr || CWinTarn::GetApp() == nullptr)
        return false;
    bool ok = false;
    // Widgets live on the main thread: a failure on another thread hands its
    // dialog over, and goes without it when the main thread cannot take it.
    CWinTarn::RunOnMainThread(
        [&]
        {
            CWinAppErrorDlg dialog(*options);
            ok = dialog.DoModal() == CWinSmartDialog::kIDOK;
        },
        CWinTarn::GetHandOffTimeout());
    return ok;
}

// The preferences dialog comes with the application dialogs. Until then it
// closes as it does without user interface: with OK, nothing changed.
bool GDialogs::DoPrefsDlg()
{
    if (const auto standIn = GetStandIn(&DoPrefsDlg))
        return (*standIn)();
    return true;
}
