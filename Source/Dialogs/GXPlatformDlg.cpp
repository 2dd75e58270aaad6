#include "GXPlatformDlg.h"

#include "GDialogs.h"
#include "GTextUtils.h"

#include <string>
#include <vector>

void GXPlatformDlg::ShowInsertSymbolMenu(int controlID, SymbolChosen chosen, std::intptr_t first,
                                         std::intptr_t second)
{
    const unsigned from = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_DISPLAY01");
    const unsigned to = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_DISPLAY_LAST");
    std::vector<std::wstring> texts;
    for (unsigned i = from; i < to; ++i)
        texts.push_back(GTextUtils::GetStringByIndex(i));
    GDialogs::OSShowControlPopupList(mPlatformDialog, controlID, texts,
                                     [controlID, chosen, first, second](int choice)
                                     {
                                         if (chosen)
                                             chosen(controlID, choice, first, second);
                                     });
}

void GXPlatformDlg::InsertSymbol(int controlID, int choice)
{
    if (choice < 0)
        return;
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL01");
    const std::wstring symbol = GTextUtils::GetStringByIndex(first + static_cast<unsigned>(choice));
    GDialogs::OSSetControlFocus(mPlatformDialog, controlID);
    GDialogs::OSReplaceControlSelection(mPlatformDialog, controlID, symbol);
    GDialogs::OSRichEditFollowUp(mPlatformDialog, controlID);
}
