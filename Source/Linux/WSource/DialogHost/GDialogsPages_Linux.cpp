// Factories of the page dialogs.
#include "GDialogs.h"

#include "CWinAddNewPageDlg.h"
#include "CWinConstantOptsDlg.h"
#include "CWinPageOptionsDlg.h"
#include "CWinPageShowInfoDlg.h"
#include "GDialogsRun_Linux.h"
#include "SAddNewPageDlgOptions.h"

// True means the dialog ended with OK. A null record gives the same false as a cancelled dialog,
// so the caller cannot tell the two apart.
bool GDialogs::DoAddNewPageDlg(SAddNewPageDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoAddNewPageDlg))
        return (*standIn)(options);
    if (!options)
        return false;
    return Detail::RunModalDialog<CWinAddNewPageDlg>(options);
}

bool GDialogs::DoPageOptionsDlg(SPageInfo* options)
{
    if (const auto standIn = GetStandIn(&DoPageOptionsDlg))
        return (*standIn)(options);
    if (!options)
        return false;
    return Detail::RunModalDialog<CWinPageOptionsDlg>(options);
}

bool GDialogs::DoPageShowInfoDlg(std::wstring* text)
{
    if (const auto standIn = GetStandIn(&DoPageShowInfoDlg))
        return (*standIn)(text);
    if (!text)
        return false;
    return Detail::RunModalDialog<CWinPageShowInfoDlg>(text);
}

bool GDialogs::DoConstantOptsDlg(SGUIConstantDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoConstantOptsDlg))
        return (*standIn)(options);
    if (!options)
        return false;
    return Detail::RunModalDialog<CWinConstantOptsDlg>(options);
}
