// GUIGraphCartesian on this platform: the axis-title column popup and the
// graph's right-button menu.
#include "GUIGraphCartesian.h"

#include "COwnerDrawMenu.h"
#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "CWinXPage.h"
#include "GApplicationBrain.h"
#include "GDataWorld.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GXMouseEvent.h"
#include "PlatformMainView.h"
#include "STracePair.h"
#include "WUtils.h"

#include <QMenu>
#include <QWidget>

#include <algorithm>

int GUIGraphCartesian::OS_XTrackColumnPopup(const std::vector<std::wstring>& names, const GXMouseEvent& event)
{
    if (names.empty())
        return 0;
    COwnerDrawMenu menu;
    for (std::size_t i = 0; i < names.size(); ++i)
        menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, i + 1, names[i].c_str(), std::wstring());
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    QWidget* window = page && page->OSGetWindow() ? page->OSGetWindow()->GetWindow() : nullptr;
    QPoint at(event.screenX, event.screenY);
    if (event.screenX < 0 || event.screenY < 0)
    {
        // An event made without a window: the point from the page.
        const GIntPoint device = page ? page->OS_XPageToWindowPoint(LocalToPage(event.position)) : GIntPoint();
        QWidget* origin = window ? window : static_cast<QWidget*>(PlatformMainView::Get());
        at = origin ? origin->mapToGlobal(QPoint(device.x, device.y)) : QPoint(device.x, device.y);
    }
    return WUtils::TrackPopupMenu(&menu, at.x(), at.y(), WUtils::TPM_RETURNCMD, window);
}

QMenu* GUIGraphCartesian::OS_XGetContextualMenuPtr()
{
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (!frame)
        return nullptr;
    const std::wstring menuKey = GetContextualMenuKey();
    COwnerDrawMenu* menu = frame->BuildPopupMenu(menuKey);
    if (!menu)
        return nullptr;
    const std::wstring columnsKey = GTextUtils::GetStringByKey(L"ZUZI_MENU_DATA_COLUMN_OPTIONS");
    if (COwnerDrawMenu* columns = CWinMainFrame::GetSubMenuByKey(menu, menuKey, columnsKey))
    {
        // Each curve's Y column, then its base column, each once.
        std::vector<std::int32_t> ids;
        for (const STracePair& pair : TracePairs())
            for (const int id : {pair.traceID, pair.baseColumnID})
                if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
                    ids.push_back(id);
        frame->FillColumnsMenu(columns, 3448, ids, true, true, 3469);
    }
    // The column item's place and the sorting list are looked up in the
    // table's menu description, the one that defines a sorting list; the
    // states the items show are set again by their commands as the menu
    // opens.
    const std::wstring tableKey = GTextUtils::GetStringByKey(L"ZUZI_RMB_TABLE");
    if (const int position = CWinMainFrame::GetSubMenuPositionByKey(menu, tableKey, columnsKey); position >= 0)
        menu->SetEnable(position, true);
    GApplicationBrain* brain = GetAppBrain();
    const GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (QMenu* sort = CWinMainFrame::GetSubMenuByKey(menu, tableKey,
                                                     GTextUtils::GetStringByKey(L"ZUZI_MENU_DATA_SORT_DATASET")))
    {
        const std::vector<std::wstring> names = world ? world->GetSortableDataSetNames() : std::vector<std::wstring>();
        CWinMainFrame::SetDynamicMenuPopup(sort, names, 3624, 3644, std::vector<bool>(names.size(), false));
    }
    if (QMenu* sets = CWinMainFrame::GetSubMenuByKey(
            menu, menuKey, GTextUtils::GetStringByKey(L"ZUZI_MENU_DATA_DATASET_OPTIONS")))
    {
        const std::vector<std::wstring> names = world ? world->GetExposedDataSetNames() : std::vector<std::wstring>();
        CWinMainFrame::SetDynamicMenuPopup(sets, names, 3502, 3522, std::vector<bool>(names.size(), false));
    }
    return menu;
}
