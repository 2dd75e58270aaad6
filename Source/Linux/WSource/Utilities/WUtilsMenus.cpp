// Popup menus: tracking one at a point, measuring submenu entries and
// filling a menu from a list of strings.
#include "WUtils.h"

#include "COwnerDrawMenu.h"
#include "CPainterDC.h"
#include "CWinMainFrame.h"
#include "GApplicationBrain.h"
#include "GMainWindow.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

// Shows the menu at a screen position and waits until it closes. The result is the chosen
// command's ID, or 0 when nothing was chosen or the entry carries no ID. Unless TPM_RETURNCMD is
// set, the command has already been carried out by then, so the caller must not run it again.
int WUtils::TrackPopupMenu(QMenu* menu, int x, int y, int flags, QWidget* owner)
{
    GApplicationBrain* brain = GetAppBrain();
    GMainWindow* model = brain ? brain->GetMainWindow() : nullptr;
    CWinMainFrame* frame = model ? model->GetFrame() : nullptr;
    if (!GUtils::Assert(menu && frame, __FILE__, "WUtils::TrackPopupMenu", __LINE__))
        return 0;
    if (!owner)
        owner = frame;
    // Stays set while the menu is open and while the release below is handled, and is cleared
    // before the command runs.
    sTrackingPopupMenu = true;
    QAction* chosen = menu->exec(QPoint(x, y));
    const int commandID = chosen && chosen->data().isValid() ? chosen->data().toInt() : 0;
    // Read now, together with the ID, so the action is not touched again once the handlers below
    // have run and possibly changed the menu.
    const QVariant index = chosen ? chosen->property(CWinMainFrame::kDynamicIndexProperty) : QVariant();
    // The menu took the button's release from the view (or the page window
    // in it) that opened it.
    if (CWinChildView* view = frame->GetActiveView(); view && (owner == view || view->isAncestorOf(owner)))
    {
        const QPoint global(x, y);
        QMouseEvent up(QEvent::MouseButtonRelease, owner->mapFromGlobal(global), global, Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        // sendEvent() delivers at once, so the release is dealt with before the command starts. It
        // carries the point where the menu opened, not the one where the mouse is now.
        QCoreApplication::sendEvent(owner, &up);
    }
    sTrackingPopupMenu = false;
    // An entry without a dynamic index is passed on as -1.
    if (commandID != 0 && !(flags & TPM_RETURNCMD))
        frame->OnMenuCommand(commandID, index.isValid() ? index.toInt() : -1);
    return commandID;
}

bool WUtils::MeasurePopupMenuItem(PlatformMeasureItem* measure)
{
    if (!measure)
        return false;
    // Only the width is filled in, and only for a known handle; otherwise the result is false and
    // the measure stays as it was.
    bool found = false;
    const CDC::Font font = COwnerDrawMenu::GetMenuFont();
    // A handle used again for a later submenu is measured by its later label.
    for (const auto& [handle, label] : COwnerDrawMenu::GetPopupLabels())
    {
        if (handle != measure->itemID)
            continue;
        double width = 0.0;
        double height = 0.0;
        CPainterDC::MeasureTextInFont(font, label, &width, &height);
        // Rounded up, with the margin added twice: a label 40.2 wide takes 41 plus two margins.
        measure->itemWidth = static_cast<unsigned>(std::ceil(width)) + 2 * COwnerDrawMenu::kItemMargin;
        found = true;
    }
    return found;
}

namespace
{
// The leading decimal number of the text, 0 when it begins otherwise.
int LeadingInteger(const std::wstring& text)
{
    std::size_t i = 0;
    bool negative = false;
    // A sign may come first, but spaces are not skipped: "-3x" gives -3 and " 5" gives 0.
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
    {
        negative = text[i] == L'-';
        ++i;
    }
    long long value = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
    {
        any = true;
        if (value < 1000000000)
            value = value * 10 + (text[i] - L'0');
    }
    if (!any)
        return 0;
    return static_cast<int>(negative ? -value : value);
}
} // namespace

// Adds the strings in order, opening a submenu at each string that holds the marker. With "#" as
// marker and a first ID of 100, the list A, #2#Sub, B, C, D puts A (100) and D (103) in the menu
// and B (101) and C (102) in Sub; headings use up no ID. The caller must keep the returned
// submenus as long as the menu, which is given only their handles.
std::vector<std::unique_ptr<COwnerDrawMenu>> WUtils::AppendStringsToMenu(COwnerDrawMenu* menu,
                                                                          const std::vector<std::wstring>& strings,
                                                                          unsigned firstID,
                                                                          const std::vector<std::wstring>* checks)
{
    std::vector<std::unique_ptr<COwnerDrawMenu>> made;
    if (!menu)
        return made;
    const std::wstring marker = GTextUtils::GetStringByKey(L"ZUZI_FLOATING_MENU_SPECIAL_CHAR");
    COwnerDrawMenu* current = menu;
    std::vector<COwnerDrawMenu*> stack{menu};
    unsigned nextID = firstID;
    int left = -1;
    for (const std::wstring& text : strings)
    {
        // An empty marker would be found in every string, so it is tested first and makes all
        // strings plain entries.
        if (marker.empty() || text.find(marker) == std::wstring::npos)
        {
            std::uint32_t flags = COwnerDrawMenu::MF_OWNERDRAW;
            // Ticks go by the exact text, so equal strings are all ticked.
            if (checks && std::find(checks->begin(), checks->end(), text) != checks->end())
                flags |= COwnerDrawMenu::MF_CHECKED;
            current->AppendMenu(flags, nextID, text.c_str(), std::wstring());
            ++nextID;
            // The count is not kept per level: once a submenu is full, the
            // menu before it takes every following string.
            if (left-- == 1 && stack.size() > 1)
            {
                stack.pop_back();
                current = stack.back();
            }
            continue;
        }
        // Marker, count, marker, label.
        const int count = text.size() > 1 ? LeadingInteger(text.substr(1)) : 0;
        const std::size_t second = text.size() > 1 ? text.find(marker, 1) : std::wstring::npos;
        const std::wstring label = second == std::wstring::npos ? text : text.substr(second + 1);
        auto sub = std::make_unique<COwnerDrawMenu>();
        current->AppendMenu(COwnerDrawMenu::MF_POPUP | COwnerDrawMenu::MF_OWNERDRAW, COwnerDrawMenu::Handle(sub.get()),
                            label.c_str(), std::wstring());
        current = sub.get();
        stack.push_back(current);
        made.push_back(std::move(sub));
        // A count of 0 or less never reaches the closing test above, so that submenu takes all the
        // plain strings up to the next heading.
        left = count;
    }
    return made;
}
