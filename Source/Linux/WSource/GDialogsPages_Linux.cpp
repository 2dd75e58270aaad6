// Factories of the page dialogs.
#include "GDialogs.h"

#include "CWinConstantOptsDlg.h"
#include "CWinPageShowInfoDlg.h"
#include "GDialogsRun_Linux.h"
#include "SAddNewPageDlgOptions.h"

// The Add Page dialog comes with the dialogs of pages. Until then it closes as
// it does without user interface: with OK and the record as given.
bool GDialogs::DoAddNewPageDlg(SAddNewPageDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoAddNewPageDlg))
        return (*standIn)(options);
    return options != nullptr;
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
