#include "CWinChildView.h"

#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GPage.h"
#include "GQZTTimer.h"
#include "PlatformClipboard.h"

#include <QTimer>

#include <algorithm>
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
    sGUIObjectsFormat = PlatformClipboard::RegisterFormat(L"Halvorn Tarn GUIObjects (1.0)");
    sDataWorldFormat = PlatformClipboard::RegisterFormat(L"Halvorn Tarn DataWorld (1.0)");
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
    if (timerID == kHeartbeatTimerID || timerID == kScrollRepeatTimerID || timerID == kTimerID400)
        return;
    for (const auto& entry : sTimerRegistry)
        if (entry.second == timerID)
        {
            entry.first->OSTimerFired();
            return;
        }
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

// The page's window and its rectangle come with the page platform layer.
void CWinChildView::ResizePageRect() {}

void CWinChildView::Print(bool showPrintDialog)
{
    // While the command runs, a landscape choice turns the measured sheet.
    CWinTarn* app = CWinTarn::GetApp();
    if (app)
        app->SetPrinting(true);
    sPrintWithDialog = showPrintDialog;
    if (GPage* page = GetCurrentPage(false))
        page->MarkAllObjectsStale();
    if (app)
        app->SetPrinting(false);
}
