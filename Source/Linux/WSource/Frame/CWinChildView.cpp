#include "CWinChildView.h"

#include "CPainterDC.h"
#include "CWinDataBrowserDlg.h"
#include "CWinMainFrame.h"
#include "CWinReplayWindowDlg.h"
#include "CWinSmartRichEdit.h"
#include "CWinSmartScrollBar.h"
#include "CWinTarn.h"
#include "CWinToolTipWnd.h"
#include "CWinVideoSyncWindowDlg.h"
#include "CWinXPage.h"
#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GQZTTimer.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIObject.h"
#include "GUtils.h"
#include "PlatformClipboard.h"
#include "PlatformPrinter.h"
#include "WUtils.h"
#include "WinNetworkInstallation.h"
#include "WinXPage.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>

std::vector<std::pair<GQZTTimer*, int>> CWinChildView::sTimerRegistry;
CWinDataBrowserDlg* CWinChildView::sDataBrowser = nullptr;

namespace
{
// The running operating-system timers by id.
std::map<int, QTimer*>& OSTimers()
{
    static std::map<int, QTimer*> timers;
    return timers;
}

// The timers whose ticks are being dispatched (nested when a tick runs a
// modal loop).
std::vector<QTimer*> sFiringTimers;
} // namespace

CWinChildView::CWinChildView(QWidget* parent) : QWidget(parent)
{
    for (auto [format, name] : {std::pair{&sGUIObjectsFormat, L"Halvorn Tarn GUIObjects (1.0)"},
                                std::pair{&sDataWorldFormat, L"Halvorn Tarn DataWorld (1.0)"}})
    {
        *format = PlatformClipboard::RegisterFormat(name);
        if (*format == 0)
            GUtils::Trace(std::wstring(L"Unable to register clipboard format: ") + name, __FILE__,
                          "CWinChildView::CWinChildView", __LINE__);
    }
    // The page windows cover the view; it paints only the margins.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    OnCreate();
}

CWinChildView::~CWinChildView()
{
    if (mMadeFloatingWindows)
    {
        delete sDataBrowser;
        sDataBrowser = nullptr;
        delete sReplayWindow;
        sReplayWindow = nullptr;
        delete sVideoSyncWindow;
        sVideoSyncWindow = nullptr;
    }
}

void CWinChildView::OnCreate()
{
    const bool rightToLeft = GTextUtils::GetStringByKey(L"ZUZI_RTL_LAYOUT_FOR_PAGE") == L"true";
    setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

void CWinChildView::OnInitialUpdate()
{
    if (GUtils::Assert(sDataBrowser == nullptr, __FILE__, "CWinChildView::OnInitialUpdate", __LINE__))
    {
        sDataBrowser = new CWinDataBrowserDlg();
        sDataBrowser->GetDataList().mShortcutKeys = true;
    }
    if (GUtils::Assert(sReplayWindow == nullptr, __FILE__, "CWinChildView::OnInitialUpdate", __LINE__))
        sReplayWindow = new CWinReplayWindowDlg();
    if (GUtils::Assert(sVideoSyncWindow == nullptr, __FILE__, "CWinChildView::OnInitialUpdate", __LINE__))
        sVideoSyncWindow = new CWinVideoSyncWindowDlg();
    mMadeFloatingWindows = true;
    SetTimer(kHeartbeatTimerID, 500);
}

void CWinChildView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    OnDraw(&painter);
}

void CWinChildView::OnDraw(QPainter* painter)
{
    if (sFirstDraw)
    {
        // The brain starts outside the paint: a box raised by a failed open
        // must not run its loop inside a paint. A brain made before the
        // view first showed is the one the program runs with.
        sFirstDraw = false;
        if (GetAppBrain())
            return;
        QPointer<CWinChildView> self(this);
        QMetaObject::invokeMethod(
            this,
            [self]
            {
                if (self)
                    self->FirstDraw();
            },
            Qt::QueuedConnection);
        return;
    }
    if (sSuppressScreenDraw)
        return;
    if (!sNetworkWarningRead)
    {
        sNetworkWarningRead = true;
        if (GTextUtils::GetStringByKey(L"ZUZI_SHOW_NETWORK_WARNING") == L"yes")
            WinShowNetworkInstallationInfo();
    }
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    QWidget* window = page && page->OSGetWindow() ? page->OSGetWindow()->GetWindow() : nullptr;
    if (!window || !painter)
        return;
    const QRect view = rect();
    const QRect inside = window->geometry();
    const int pageRight = inside.x() + inside.width();
    const int pageBottom = inside.y() + inside.height();
    // The desk the page lies on, in the desktop's colours as other
    // programs show the area around a document.
    const QColor desk = GetMarginColor();
    painter->fillRect(QRect(0, 0, inside.x(), view.height()), desk);
    painter->fillRect(QRect(0, 0, view.width(), inside.y()), desk);
    painter->fillRect(QRect(pageRight - 1, 0, view.width() - pageRight + 1, view.height()), desk);
    painter->fillRect(QRect(0, pageBottom - 1, view.width(), view.height() - pageBottom + 1), desk);
}

QColor CWinChildView::GetMarginColor() const
{
    return palette().color(QPalette::Mid);
}

void CWinChildView::FirstDraw()
{
    CWinTarn* app = CWinTarn::GetApp();
    if (!app)
        return;
    app->InitTheApplicationBrain();
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!GUtils::Assert(page != nullptr, __FILE__, "CWinChildView::OnDraw", __LINE__))
        return;
    // The page information is not offered for the page shown at start.
    page->SetPageInfoPending(false);
    if (!sPageObjectsList)
    {
        sPageObjectsList = new QListWidget(this);
        sPageObjectsList->setObjectName(QStringLiteral("1001"));
        sPageObjectsList->setSelectionMode(QAbstractItemView::MultiSelection);
        sPageObjectsList->setGeometry(0, 0, 0, 0);
        sPageObjectsList->hide();
    }
    if (!sSensorsList)
    {
        sSensorsList = new QListWidget(this);
        sSensorsList->setObjectName(QStringLiteral("1002"));
        sSensorsList->setGeometry(0, 0, 0, 0);
        sSensorsList->hide();
    }
    ResizePageRect();
    update();
}

void CWinChildView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ResizePageRect();
}

void CWinChildView::keyPressEvent(QKeyEvent* event)
{
    if (!GetAppBrain())
    {
        QWidget::keyPressEvent(event);
        return;
    }
    // Each character by its whole code: the low byte of "č" is Return's.
    for (char32_t character : event->text().toUcs4())
    {
        int code = WUtils::TranslateCharacter(character);
        GMessenger::SendMessage(Msg::kKey, &code);
    }
}

void CWinChildView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (CWinTarn* app = CWinTarn::GetApp())
        app->FocusActiveRichEdit();
}

std::pair<int, int> CWinChildView::GetPageWindowOffset() const
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    QWidget* window = page && page->OSGetWindow() ? page->OSGetWindow()->GetWindow() : nullptr;
    if (!window)
        return {0, 0};
    const QPoint pageAt = window->mapToGlobal(QPoint(0, 0));
    const QPoint viewAt = mapToGlobal(QPoint(0, 0));
    return {pageAt.x() - viewAt.x(), pageAt.y() - viewAt.y()};
}

// The point is in the main frame's client coordinates, as its tooltip takes them.
void CWinChildView::RequestToolTip(const std::wstring& text, int x, int y)
{
    if (text == sToolTipText)
        return;
    sToolTipText = text;
    sToolTipX = x;
    sToolTipY = y;
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (frame && frame->GetToolTipWnd())
        frame->GetToolTipWnd()->HideToolTip();
    KillTimer(kTimerID400);
    if (!text.empty())
        SetTimer(kTimerID400, 500);
}

void CWinChildView::ShowDeferredToolTip()
{
    KillTimer(kTimerID400);
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (frame && frame->GetToolTipWnd())
        frame->GetToolTipWnd()->SetToolTipText(sToolTipText, sToolTipX, sToolTipY);
}

bool CWinChildView::SetClipboardText(const std::wstring& text, unsigned format)
{
    // A clipboard that another window holds open is not this view's to close.
    if (PlatformClipboard::GetOwner() != this)
        return false;
    // A failure to set the data shows in what the clipboard holds afterwards;
    // the clipboard is closed either way.
    PlatformClipboard::SetData(format, text);
    return PlatformClipboard::Close();
}

bool CWinChildView::SetClipboardText(const std::string& text, unsigned format)
{
    if (PlatformClipboard::GetOwner() != this)
        return false;
    if (format == PlatformClipboard::kUnicodeText)
        PlatformClipboard::SetData(format, GTextUtils::ConvertNarrowToWide(text));
    else
        PlatformClipboard::SetBytes(format, text.substr(0, text.find('\0')) + '\0');
    return PlatformClipboard::Close();
}

void CWinChildView::AddTimer(GQZTTimer* timer, int timerID)
{
    sTimerRegistry.emplace_back(timer, timerID);
}

void CWinChildView::RemoveTimer(int timerID)
{
    KillTimer(timerID);
    std::erase_if(sTimerRegistry, [timerID](const auto& entry) { return entry.second == timerID; });
}

void CWinChildView::KillAllTimers()
{
    for (auto& entry : sTimerRegistry)
    {
        KillTimer(entry.second);
        entry.second = 0;
    }
    sTimerRegistry.clear();
}

void CWinChildView::OnTimer(int timerID)
{
    if (!GetAppBrain())
        return;
    if (timerID == kHeartbeatTimerID)
    {
        Heartbeat();
        return;
    }
    if (timerID == kScrollRepeatTimerID)
    {
        if (sScrollRepeatTarget)
            sScrollRepeatTarget->AutoRepeat();
        return;
    }
    if (timerID == kTimerID400)
    {
        ShowDeferredToolTip();
        return;
    }
    for (const auto& entry : sTimerRegistry)
        if (entry.second == timerID)
        {
            entry.first->OSTimerFired();
            return;
        }
}

void CWinChildView::Heartbeat()
{
    CWinTarn* app = CWinTarn::GetApp();
    if (!app)
        return;
    const int top = app->GetTopDialogID();
    if (app->GetDialogIDCount() > 0 && top != 3019)
        return;
    if (WUtils::IsTrackingPopupMenu() || app->GetOpenMessageBoxCount() > 0)
        return;
    if (CWinMainFrame* frame = app->GetMainFrame())
    {
        // The toolbar's buttons follow the selection as the menus do when
        // they open: a click on a graph's margin sends no refresh of its own.
        frame->UpdateToolbarCommandStates();
        frame->UpdateMenuBarTitles();
        if (gRepollForDevices)
            frame->PollForDevices(false);
        else if (!sFirstPollDone &&
                 GTimeUtils::GetMilliseconds() - GApplicationBrain::GetStartTime() > 3000u)
        {
            frame->PollForDevices(true);
            sFirstPollDone = true;
        }
    }
    GMessenger::DeliverAllPendingMessages();
}

void CWinChildView::SetTimer(int timerID, int intervalMs)
{
    QTimer*& timer = OSTimers()[timerID];
    if (!timer)
    {
        timer = new QTimer();
        QTimer* self = timer;
        QObject::connect(timer, &QTimer::timeout,
                         [self, timerID]
                         {
                             sFiringTimers.push_back(self);
                             CWinChildView::OnTimer(timerID);
                             sFiringTimers.pop_back();
                         });
    }
    timer->start(intervalMs > 0 ? intervalMs : 0);
}

void CWinChildView::KillTimer(int timerID)
{
    auto it = OSTimers().find(timerID);
    if (it == OSTimers().end())
        return;
    QTimer* timer = it->second;
    OSTimers().erase(it);
    timer->stop();
    // A timer killed from its own tick goes once the tick has returned.
    if (std::find(sFiringTimers.begin(), sFiringTimers.end(), timer) != sFiringTimers.end())
        timer->deleteLater();
    else
        delete timer;
}

bool CWinChildView::IsTimerRunning(int timerID)
{
    auto it = OSTimers().find(timerID);
    return it != OSTimers().end() && it->second->isActive();
}

void CWinChildView::ResizePageRect()
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document)
        return;
    GMessenger::SendMessage(Msg::kEndLocalEdits, nullptr);
    const GRealRect client(0.0, 0.0, width(), height());
    for (int i = 0; i < document->GetChildCount(); ++i)
    {
        auto* page = dynamic_cast<GPage*>(document->GetChildPtrFromIndex(i));
        if (!GUtils::Assert(page != nullptr, __FILE__, "CWinChildView::ResizePageRect", __LINE__))
            continue;
        CWinXPage* window = page->OSGetWindow();
        const GRealRect bounds = page->GetXBounds();
        if (!window || !window->GetWindow() || bounds.IsEmpty() || client.IsEmpty())
            continue;
        const GRealRect fitted = client.FitCentered(bounds, GRealRect());
        if (fitted.IsEmpty())
            continue;
        const int left = static_cast<int>(fitted.left);
        const int top = static_cast<int>(fitted.top);
        const int right = static_cast<int>(fitted.right);
        const int bottom = static_cast<int>(fitted.bottom);
        window->GetWindow()->setGeometry(left, top, right - left, bottom - top);
        window->InvalidateAll();
    }
    if (GPage* page = brain->GetCurrentPage())
        page->MarkAllObjectsStale();
    update();
}

void CWinChildView::Print(bool showPrintDialog)
{
    // While the command runs, a landscape choice turns the measured sheet.
    CWinTarn* app = CWinTarn::GetApp();
    if (app)
        app->SetPrinting(true);
    sPrintWithDialog = showPrintDialog;
    SPrintInfo info;
    OnPreparePrinting(info);
    PlatformPrinter& printer = PlatformPrinter::Get();
    if (printer.ChoosePages(!info.direct, info.minPage, info.maxPage, &info.fromPage, &info.toPage) &&
        printer.StartDoc(GApplicationBrain::GetApplicationName()))
    {
        for (int number = info.fromPage; number <= info.toPage; ++number)
        {
            if (!printer.StartPage())
                break;
            OnPrint(printer.GetPainter(), number);
            if (!printer.EndPage())
                break;
        }
        printer.EndDoc();
    }
    if (GPage* page = GetCurrentPage(false))
        page->MarkAllObjectsStale();
    if (app)
        app->SetPrinting(false);
}

void CWinChildView::OnPreparePrinting(SPrintInfo& info)
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    info.direct = !sPrintWithDialog;
    info.minPage = 1;
    info.maxPage = std::max(1, document ? document->GetPageCount() : 1);
    info.fromPage = info.minPage;
    info.toPage = info.maxPage;
}

void CWinChildView::OnPrint(QPainter* painter, int pageNumber)
{
    GMessenger::SendMessage(Msg::kStopMovies, nullptr);
    GMessenger::SendMessage(Msg::kStopReplay, nullptr);
    // Movies and a replay need a moment to stop drawing.
    QThread::msleep(100);
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!painter || !document)
        return;
    CPainterDC printerDC(painter);
    GDrawing::UpdatePrinterConversion(&printerDC);
    GPage* page = pageNumber >= 1 && pageNumber <= document->GetPageCount()
                      ? document->GetPagePtr(static_cast<unsigned>(pageNumber - 1))
                      : nullptr;
    if (!GUtils::Assert(page != nullptr, __FILE__, "CWinChildView::OnPrint", __LINE__))
        return;
    const std::wstring footer = brain->GetFooterString(page);
    WinXPage::DrawPageToDC(painter, page->GetXBounds(), GDrawing::sDevicePageRect, page->GetGUIObjectPtrVector(),
                           &page->GetDrawingContext(), static_cast<int>(GDrawing::sPrinterPixelsPerInch), footer,
                           false);
}
