// The bridge for the popup menus of the portable dialogs: the chosen entry
// comes back to the dialog's window as a command.
#include "GDialogs.h"

#include "COwnerDrawMenu.h"
#include "CWinSmartDialog.h"
#include "CWinSmartPropertyPage.h"
#include "WUtils.h"

#include <QPointer>

void GDialogs::OSShowPopupMenu(GXPlatformWindow* window, const std::vector<std::wstring>& texts,
                               int firstCommandID, int x, int y, int,
                               const std::vector<std::wstring>& checkedTexts, int)
{
    if (!window || texts.empty() || firstCommandID <= 0)
        return;
    COwnerDrawMenu menu;
    // The submenus live as long as the menu is tracked.
    const auto submenus =
        WUtils::AppendStringsToMenu(&menu, texts, static_cast<unsigned>(firstCommandID), &checkedTexts);
    const QPointer<QWidget> owner(window);
    const int command = WUtils::TrackPopupMenu(&menu, x, y, WUtils::TPM_RETURNCMD, window);
    // The window may have gone while the menu was open.
    if (command == 0 || !owner)
        return;
    if (auto* dialog = dynamic_cast<CWinSmartDialog*>(owner.data()))
        dialog->OnCommand(command);
    else if (auto* page = dynamic_cast<CWinSmartPropertyPage*>(owner.data()))
        page->OnCommand(command);
}

void GDialogs::OSShowSimplePopupMenu(GXPlatformWindow* window, int firstCommandID,
                                     const std::vector<std::wstring>& texts, int x, int y, int unused)
{
    OSShowPopupMenu(window, texts, firstCommandID, x, y, unused, std::vector<std::wstring>(), 0);
}
