// GUIText on this platform: the text box's right-button menu with its
// characters to insert and its font sizes.
#include "GUIText.h"

#include "COwnerDrawMenu.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GDynamicMenus.h"
#include "GTextUtils.h"
#include "WUtils.h"

#include <QMenu>

#include <memory>
#include <string>
#include <vector>

QMenu* GUIText::OS_XGetContextualMenuPtr()
{
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (!frame)
        return nullptr;
    const std::wstring menuKey = GetContextualMenuKey();
    COwnerDrawMenu* menu = frame->BuildPopupMenu(menuKey);
    if (!menu)
        return nullptr;

    if (COwnerDrawMenu* characters = CWinMainFrame::GetSubMenuByKey(
            menu, menuKey, GTextUtils::GetStringByKey(L"ZUZI_MENU_INSERT_CHARACTER_TEXT")))
    {
        // The entries the menu came with are counted before the new ones are appended behind them.
        // Deleting position 0 that many times then removes just the old ones, since the rest move
        // up each time: with 1 old and 5 new entries, one deletion leaves the 5.
        const int previous = characters->GetMenuItemCount();
        std::vector<std::unique_ptr<COwnerDrawMenu>> made =
            WUtils::AppendStringsToMenu(characters, CWinMainFrame::InsertCharacterTexts(),
                                        CWinMainFrame::kFirstInsertCharacterCommand, nullptr);
        for (int i = 0; i < previous; ++i)
            characters->DeleteMenu(0);
        const bool enabled = GDynamicMenus::IsMenuItemEnabled(L"TxIn");
        for (int i = 0; i < characters->GetMenuItemCount(); ++i)
            characters->SetEnable(i, enabled);
        // Nested groups of characters live as long as the popup does.
        for (std::unique_ptr<COwnerDrawMenu>& sub : made)
        {
            // Setting a parent without flags would reset the window flags and turn the popup into
            // an embedded child widget, so its own flags are passed back. Ownership moves from the
            // unique_ptr to the parent menu; otherwise the submenu would be destroyed at the end
            // of this block.
            const Qt::WindowFlags flags = sub->windowFlags();
            sub.release()->setParent(menu, flags);
        }
    }

    if (COwnerDrawMenu* sizesMenu = CWinMainFrame::GetSubMenuByKey(
            menu, menuKey, GTextUtils::GetStringByKey(L"ZUZI_MENU_FONTSIZE_TEXT")))
    {
        std::vector<std::wstring> sizes;
        std::vector<bool> checks;
        for (int size : CWinMainFrame::GetStandardFontSizes())
        {
            sizes.push_back(std::to_wstring(size));
            // Sizes and checks grow together, one check for each size at the same index. Any state
            // other than 1 leaves the size unchecked.
            checks.push_back(GetFontFeatureCheckState(1, size) == 1);
        }
        CWinMainFrame::SetDynamicMenuPopup(sizesMenu, sizes, CWinMainFrame::kFirstFontSizeCommand,
                                           CWinMainFrame::kMoreFontSizesCommand, checks);
        const bool enabled = GDynamicMenus::IsMenuItemEnabled(L"TxSz");
        // Runs after the menu is filled, so that the state reaches the entries just put in.
        for (int i = 0; i < sizesMenu->GetMenuItemCount(); ++i)
            sizesMenu->SetEnable(i, enabled);
    }
    return menu;
}
