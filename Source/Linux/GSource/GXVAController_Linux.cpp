// GXVAController on this platform: the point-series menu as an owner-drawn
// popup over the page window.
#include "GXVAController.h"

#include "COwnerDrawMenu.h"
#include "CWinChildView.h"
#include "CWinXPage.h"
#include "GApplicationBrain.h"
#include "GPage.h"
#include "GUIQuickTime.h"
#include "GXMouseEvent.h"
#include "PlatformMainView.h"
#include "WUtils.h"

#include <QWidget>

namespace
{
constexpr int kTrackRightButton = 0x0002;
} // namespace

// Shows the items as a popup and returns what the menu tracking gives. checked is an index from 0,
// and a value outside the items leaves all of them unchecked.
int GXVAController::OSTrackPointSeriesMenu(const std::vector<std::wstring>& items, int checked,
                                           const GXMouseEvent& event)
{
    if (items.empty())
        return 0;
    COwnerDrawMenu menu;
    // Command ids are the index plus 1, so three items get 1, 2 and 3, and none shares the 0
    // returned for an empty list.
    for (std::size_t i = 0; i < items.size(); ++i)
        menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, i + 1, items[i].c_str(), std::wstring());
    if (checked >= 0 && checked < static_cast<int>(items.size()))
        menu.SetCheck(checked, 1);
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    QWidget* window = page && page->OSGetWindow() ? page->OSGetWindow()->GetWindow() : nullptr;
    QPoint at(event.screenX, event.screenY);
    if (event.screenX < 0 || event.screenY < 0)
    {
        // An event made without a window: the point from the page.
        const GIntPoint device =
            page && mOwner ? page->OS_XPageToWindowPoint(mOwner->LocalToPage(event.position)) : GIntPoint();
        // Without a page window the main view serves to turn the point into screen coordinates;
        // without either, the point is used as it is.
        QWidget* origin = window ? window : static_cast<QWidget*>(PlatformMainView::Get());
        at = origin ? origin->mapToGlobal(QPoint(device.x, device.y)) : QPoint(device.x, device.y);
    }
    return WUtils::TrackPopupMenu(&menu, at.x(), at.y(), WUtils::TPM_RETURNCMD | kTrackRightButton, window);
}
