// The main frame's toolbars and window behaviour: the standard and collection
// toolbars side by side in the frame's top toolbar area (the bands), their
// rebuild and refresh, the page button with its list of pages, the smallest
// window size and the window procedure's menu measuring.
#include "CWinMainFrame.h"

#include "CWinCollectionToolbar.h"
#include "CWinStandardToolbar.h"
#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GDocument.h"
#include "GDynamicMenus.h"
#include "GMainWindow.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "PlatformMeasureItem.h"
#include "WUtils.h"

#include <QCoreApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>

namespace
{
// The standard toolbar's buttons whose enabled state its own refresh decides.
bool IsEnabledByStandardToolbar(int id)
{
    switch (id)
    {
    case 4287:
    case 4288:
    case 4331:
    case 4341:
    case 5686:
    case 5688:
        return true;
    default:
        return false;
    }
}
} // namespace

bool CWinMainFrame::IsEnglishInterface()
{
    return IsEnglishInterface(GUtils::OSGetLangIsoCode());
}

bool CWinMainFrame::IsEnglishInterface(const std::wstring& isoCode)
{
    return isoCode.empty() || isoCode.find(L"en-US") != std::wstring::npos;
}

void CWinMainFrame::CreateStandardToolbar()
{
    auto toolbar = std::make_unique<CWinStandardToolbar>(this);
    if (!toolbar->Create(this, CWinSmartToolbar::kStandardToolbarID))
        return;
    mStandardToolbar = std::move(toolbar);
    mStandardToolbar->SetCommandHandler([this](int id) { OnToolbarCommand(id); });
    mStandardToolbar->SetDropDownHandler([this](int id) { OnPageListDropDown(id); });
    addToolBar(Qt::TopToolBarArea, mStandardToolbar.get());
    mStandardToolbar->mBandIndex = 0;
    // The first band: no minimum width, 50 pixels high at least, no width
    // until it is measured.
    mStandardToolbar->setMinimumHeight(50);
}

void CWinMainFrame::OnToolbarCommand(int commandID)
{
    OnMenuCommand(commandID, -1);
}

void CWinMainFrame::RebuildToolbars()
{
    const bool english = IsEnglishInterface();
    GDynamicMenus* model = GetMenuModel();
    auto prepare = [&](CWinSmartToolbar* toolbar, const GDynamicMenus::ToolBarItemList* items)
    {
        toolbar->SetMenus(items);
        toolbar->SetLargeButtons(true);
        toolbar->mShowLabels = english;
    };
    if (mStandardToolbar)
    {
        prepare(mStandardToolbar.get(), model ? model->GetDunmarLiteToolBar() : nullptr);
        mStandardToolbar->SetExtendedStyle(mStandardToolbar->GetExtendedStyle() |
                                           CWinSmartToolbar::TBSTYLE_EX_DRAWDDARROWS);
        if (mStandardToolbar->NeedsBuild())
            mStandardToolbar->BuildButtons();
    }
    else
    {
        CreateStandardToolbar();
        if (!mStandardToolbar)
            return;
        prepare(mStandardToolbar.get(), model ? model->GetDunmarLiteToolBar() : nullptr);
        mStandardToolbar->BuildButtons();
    }
    if (mCollectionToolbar)
    {
        prepare(mCollectionToolbar.get(), model ? model->GetSecondaryToolBar() : nullptr);
        if (mCollectionToolbar->NeedsBuild())
            mCollectionToolbar->BuildButtons();
    }
    else
    {
        auto toolbar = std::make_unique<CWinCollectionToolbar>(this);
        if (!toolbar->Create(this, CWinSmartToolbar::kStandardToolbarID))
            return;
        mCollectionToolbar = std::move(toolbar);
        mCollectionToolbar->SetCommandHandler([this](int id) { OnToolbarCommand(id); });
        prepare(mCollectionToolbar.get(), model ? model->GetSecondaryToolBar() : nullptr);
        mCollectionToolbar->BuildButtons();
        // The second band, beside the first.
        addToolBar(Qt::TopToolBarArea, mCollectionToolbar.get());
        mCollectionToolbar->mBandIndex = 1;
    }
    const int height = std::max(mStandardToolbar->GetButtonHeight(), mCollectionToolbar->GetButtonHeight());
    for (CWinSmartToolbar* toolbar : {static_cast<CWinSmartToolbar*>(mStandardToolbar.get()),
                                      static_cast<CWinSmartToolbar*>(mCollectionToolbar.get())})
        if (toolbar->IsLayoutChanged())
            SizeBand(toolbar, height >= 1 ? height : toolbar->GetButtonHeight());
    UpdateToolbarCommandStates();
    LayOutBands();
    // The bands may leave the page another room: the view shows the page
    // scaled to it, and the document keeps its page and objects as they are.
    GApplicationBrain* brain = GetAppBrain();
    if (GMainWindow* window = brain ? brain->GetMainWindow() : nullptr)
        window->OSResizePage();
}

void CWinMainFrame::LayOutBands()
{
    if (QLayout* frameLayout = layout())
        frameLayout->activate();
    // A frame not shown yet keeps its view's new size pending until something
    // paints; the page is fitted to the room the bands leave now, not in the
    // middle of a later paint.
    QWidget* view = centralWidget();
    if (view && view->testAttribute(Qt::WA_PendingResizeEvent))
    {
        QResizeEvent resize(view->size(), QSize());
        QCoreApplication::sendEvent(view, &resize);
        view->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

void CWinMainFrame::SizeBand(CWinSmartToolbar* toolbar, int height)
{
    if (!toolbar)
        return;
    if (height > 0)
        toolbar->setMinimumHeight(height);
    toolbar->SetBandWidth(toolbar->GetIdealWidth());
    toolbar->SetLayoutChanged(false);
}

void CWinMainFrame::UpdateToolbarBands()
{
    if (!GetAppBrain())
        return;
    if (mStandardToolbar)
    {
        mStandardToolbar->UpdateButtons();
        mStandardToolbar->UpdateTemperatureButton();
        SizeBand(mStandardToolbar.get(), 0);
    }
    if (mCollectionToolbar)
    {
        mCollectionToolbar->UpdateButtons();
        SizeBand(mCollectionToolbar.get(), 0);
    }
    UpdateToolbarCommandStates();
    LayOutBands();
}

void CWinMainFrame::UpdateToolbarCommandStates()
{
    // The second band's analysis and page buttons follow the same rules;
    // its Collect and Keep buttons are its own to decide.
    const auto update = [this](CWinSmartToolbar* toolbar, const auto& decidedByToolbar)
    {
        if (!toolbar)
            return;
        for (const CWinSmartToolbar::Item& item : toolbar->GetItems())
        {
            if ((item.style & CWinSmartToolbar::TBSTYLE_SEP) || item.id == 0 || decidedByToolbar(item.id))
                continue;
            SCommandUpdate state;
            state.commandID = item.id;
            state.enabled = item.enabled;
            if (item.id == CWinStandardToolbar::kPageButton)
                OnUpdateNextPage(state);
            else if (!OnUpdateCommand(state))
                continue;
            toolbar->EnableButton(item.id, state.enabled);
        }
    };
    // The standard toolbar's own rules are the menu's enabling too.
    if (mStandardToolbar)
        mStandardToolbar->UpdateEnabledButtons();
    update(mStandardToolbar.get(), [](int id) { return IsEnabledByStandardToolbar(id); });
    update(mCollectionToolbar.get(), [](int id)
           { return id == CWinCollectionToolbar::kCollectButton || id == CWinCollectionToolbar::kKeepButton; });
}

// --- Window behaviour ---

long CWinMainFrame::WindowProc(unsigned message, std::uintptr_t, std::intptr_t lParam)
{
    if (message == WM_MEASUREITEM &&
        WUtils::MeasurePopupMenuItem(reinterpret_cast<PlatformMeasureItem*>(lParam)))
        return 0;
    return -1;
}

void CWinMainFrame::OnGetMinMaxInfo(SMinMaxInfo* info)
{
    // Read once a run: a change takes effect at the next start.
    static const int width = GCheckedNumbers::GetIntegerByKey(L"ZUZI_MIN_MAIN_WINDOW_WIDTH", 320);
    static const int height = GCheckedNumbers::GetIntegerByKey(L"ZUZI_MIN_MAIN_WINDOW_HEIGHT", 334);
    if (!info)
        return;
    info->minTrackWidth = width;
    info->minTrackHeight = height;
}

void CWinMainFrame::OnNextPage()
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document)
        return;
    int index = document->GetCurrentPageIndex() + 1;
    if (index >= document->GetPageCount())
        index = 0;
    GMessenger::SendMessage(Msg::kGoToPage, &index);
}

void CWinMainFrame::OnUpdateNextPage(SCommandUpdate& update)
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    const bool enabled = document && document->GetPageCount() > 1;
    if (enabled && mStandardToolbar)
        mStandardToolbar->UpdateButtons();
    update.enabled = enabled;
    if (update.menu && update.position >= 0 && update.position < update.menu->GetMenuItemCount())
    {
        update.menu->SetEnable(update.position, enabled);
        update.menu->TestAndSetEnabledState(update.position);
    }
}

void CWinMainFrame::OnPageListDropDown(int buttonID)
{
    if (buttonID != CWinStandardToolbar::kPageButton || !mStandardToolbar || !mStandardToolbar->GetPageMenu())
        return;
    const QRect rect = mStandardToolbar->GetItemRectByID(buttonID);
    const QPoint corner = mStandardToolbar->mapToGlobal(rect.bottomLeft() + QPoint(0, 1));
    WUtils::TrackPopupMenu(mStandardToolbar->GetPageMenu(), corner.x(), corner.y(), 0, this);
}
