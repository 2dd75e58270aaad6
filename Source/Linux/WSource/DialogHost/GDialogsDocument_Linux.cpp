// Factories of the document's dialogs.
#include "GDialogs.h"

#include "CWinEditMathConstantsDlg.h"
#include "CWinFileSettingsDlg.h"
#include "CWinPrintOptionsDlg.h"
#include "GDialogsRun_Linux.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SFileSettingsDlgOptions.h"
#include "SMathConstant.h"
#include "SPrintOptions.h"

int GDialogs::DoSaveChangesDlg(const std::wstring& displayName)
{
    if (const auto standIn = GetStandIn(&DoSaveChangesDlg))
        return (*standIn)(displayName);
    // For the name run1 the text ends in "run1"? with the quotes; the answer of YesNoCancel is
    // returned as it is.
    return GUtils::YesNoCancel(GTextUtils::GetStringByKey(L"ZUZI_SAVE_CHANGES_TO") + L"\"" + displayName +
                               L"\"?");
}

bool GDialogs::DoFileSettingsDlg(SFileSettingsDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoFileSettingsDlg))
        return (*standIn)(options);
    if (!options)
        return false;
    return Detail::RunModalDialog<CWinFileSettingsDlg>(options);
}

// The dialog edits a copy: the caller's list changes only on OK.
bool GDialogs::DoEditMathConstantsDlg(std::vector<SMathConstant>* constants)
{
    if (const auto standIn = GetStandIn(&DoEditMathConstantsDlg))
        return (*standIn)(constants);
    if (!constants)
        return false;
    std::vector<SMathConstant> copy = *constants;
    // On Cancel the edits vanish with the copy.
    if (!Detail::RunModalDialog<CWinEditMathConstantsDlg>(&copy))
        return false;
    *constants = std::move(copy);
    return true;
}

bool GDialogs::DoPrintOptionsDlg(SPrintOptions* options)
{
    if (const auto standIn = GetStandIn(&DoPrintOptionsDlg))
        return (*standIn)(options);
    if (!options)
        return false;
    return Detail::RunModalDialog<CWinPrintOptionsDlg>(options);
}
