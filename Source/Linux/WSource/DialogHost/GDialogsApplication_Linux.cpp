// Factories of the application dialogs.
#include "GDialogs.h"

#include "CWinAboutDlg.h"
#include "CWinAboutHalvornDlg.h"
#include "CWinAppErrorDlg.h"
#include "CWinPrefsDlg.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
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

bool GDialogs::DoPrefsDlg()
{
    if (const auto standIn = GetStandIn(&DoPrefsDlg))
        return (*standIn)();
    // The dialog edits the application's own preferences; without them there
    // is nothing to edit.
    GApplicationBrain* brain = GetAppBrain();
    GPreferences* prefs = brain ? brain->GetPreferences() : nullptr;
    if (prefs == nullptr)
        return false;
    return Detail::RunModalDialog<CWinPrefsDlg>(prefs);
}
