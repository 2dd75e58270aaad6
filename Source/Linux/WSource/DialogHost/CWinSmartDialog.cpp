#include "CWinSmartDialog.h"

#include "CWinDialogTemplate.h"
#include "CWinTarn.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GUtils.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace
{
// The acquisition controller, which pauses and restarts live readouts.
constexpr int kControllerID = 4;

// The close without user interface, queued to the dialog's own window.
QEvent::Type CloseWithoutUIEvent()
{
    static const int type = QEvent::registerEventType();
    return static_cast<QEvent::Type>(type);
}
} // namespace

CWinSmartDialog::CWinSmartDialog(int templateID, QWidget* parent, bool noPause)
    : QDialog(parent), mTemplateID(templateID)
{
    BeginModalWindow(templateID, !noPause, &mLiveReadoutsPaused);

    if (const CWinDialogTemplate* dialogTemplate = CWinDialogTemplate::Find(templateID))
        dialogTemplate->Build(this, &mControls);
    if (auto* help = qobject_cast<QAbstractButton*>(GetDlgItem(kHelpButtonID)))
        connect(help, &QAbstractButton::clicked, this, [this] { OnHelp(); });
}

CWinSmartDialog::~CWinSmartDialog()
{
    EndModalWindow(mLiveReadoutsPaused);
}

void CWinSmartDialog::BeginModalWindow(int dialogID, bool pause, bool* paused)
{
    GMessenger::SendMessage(Msg::kEndLocalEdits, nullptr);
    *paused = false;
    if (pause)
    {
        GMessenger::SendMessageToObject(kControllerID, Msg::kAreLiveReadoutsRunning, paused);
        GMessenger::SendMessageToObject(kControllerID, Msg::kPauseLiveReadouts, nullptr);
    }
    if (CWinTarn* app = CWinTarn::GetApp())
        app->PushInDialogID(dialogID);
}

void CWinSmartDialog::EndModalWindow(bool paused)
{
    if (CWinTarn* app = CWinTarn::GetApp())
        app->PopInDialogID();
    // Queued, so the readouts restart after the window is gone.
    if (paused)
        GMessenger::PostMessageToObject(kControllerID, Msg::kRestartLiveReadouts,
                                        "CWinSmartDialog::EndModalWindow", __FILE__, __LINE__);
}

int CWinSmartDialog::DoModal()
{
    OnInitDialog();
    return exec();
}

bool CWinSmartDialog::OnInitDialog()
{
    CWinTarn* app = CWinTarn::GetApp();
    if (app == nullptr || !app->IsUIEnabled())
        QCoreApplication::postEvent(this, new QEvent(CloseWithoutUIEvent()));
    return true;
}

int CWinSmartDialog::OnCloseWithoutUI()
{
    done(kIDOK);
    return 0;
}

void CWinSmartDialog::reject()
{
    done(kIDCancel);
}

bool CWinSmartDialog::event(QEvent* event)
{
    if (event->type() == CloseWithoutUIEvent())
    {
        OnCloseWithoutUI();
        return true;
    }
    return QDialog::event(event);
}

void CWinSmartDialog::OnVScroll(int, int, QScrollBar*) {}

void CWinSmartDialog::RouteVScroll(int scrollBarID)
{
    auto* bar = qobject_cast<QScrollBar*>(GetDlgItem(scrollBarID));
    if (!bar)
        return;
    // Reported before the bar takes the position it moved to; the bar then
    // takes it, which is the position OnVScroll set.
    connect(bar, &QAbstractSlider::actionTriggered, this,
            [this, bar](int action)
            {
                int code = WUtils::kThumbTrack;
                switch (action)
                {
                case QAbstractSlider::SliderSingleStepSub:
                    code = WUtils::kLineUp;
                    break;
                case QAbstractSlider::SliderSingleStepAdd:
                    code = WUtils::kLineDown;
                    break;
                case QAbstractSlider::SliderPageStepSub:
                    code = WUtils::kPageUp;
                    break;
                case QAbstractSlider::SliderPageStepAdd:
                    code = WUtils::kPageDown;
                    break;
                case QAbstractSlider::SliderToMinimum:
                    code = WUtils::kTop;
                    break;
                case QAbstractSlider::SliderToMaximum:
                    code = WUtils::kBottom;
                    break;
                default:
                    break;
                }
                OnVScroll(code, bar->sliderPosition(), bar);
            });
}

void CWinSmartDialog::OnCommand(int) {}

bool CWinSmartDialog::ScrollOnMouseWheel(int areaID, int scrollBarID, int visibleRows, unsigned keyFlags,
                                         int delta, int x, int y)
{
    GUtils::Assert(scrollBarID != 0, __FILE__, "CWinSmartDialog::ScrollOnMouseWheel", __LINE__);
    if (delta == 0 || (keyFlags & (kWheelShift | kWheelControl)) != 0)
        return false;
    QWidget* area = areaID == 0 ? this : GetDlgItem(areaID);
    if (!area)
        return false;
    const QRect screenArea(area->mapToGlobal(QPoint(0, 0)), area->size());
    if (!screenArea.contains(x, y))
        return false;
    QWidget* bar = GetDlgItem(scrollBarID);
    if (!bar)
        return false;

    const int setting = QApplication::wheelScrollLines();
    long long lines = setting < 0 ? 3 : setting;
    // A page per notch, or more lines than the list shows, is one line short
    // of the visible rows; but at least one line, or a list of one row
    // would never move (and one of none would move the wrong way).
    if (setting == INT_MAX || lines > static_cast<long long>(visibleRows) - 1)
        lines = std::max<long long>(static_cast<long long>(visibleRows) - 1, 1);
    const long long steps = static_cast<long long>(delta / 120) * lines;
    auto* scrollBar = qobject_cast<QScrollBar*>(bar);
    const int code = steps > 0 ? kLineUp : kLineDown;
    for (long long i = 0; i < std::llabs(steps); ++i)
        OnVScroll(code, 0, scrollBar);
    return true;
}

void CWinSmartDialog::ScrollListOnWheel(QWheelEvent* event, int areaID, int scrollBarID, int visibleRows)
{
    unsigned keys = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        keys |= kWheelShift;
    if (event->modifiers() & Qt::ControlModifier)
        keys |= kWheelControl;
    const QPoint global = event->globalPosition().toPoint();
    if (ScrollOnMouseWheel(areaID, scrollBarID, visibleRows, keys, event->angleDelta().y(), global.x(),
                           global.y()))
        event->accept();
    else
        QDialog::wheelEvent(event);
}

QWidget* CWinSmartDialog::GetDlgItem(int controlID) const
{
    if (const auto found = mControls.find(controlID); found != mControls.end() && found->second)
        return found->second;
    return CWinDialogTemplate::FindControl(this, controlID);
}

void CWinSmartDialog::SetControlID(QWidget* control, int controlID)
{
    CWinDialogTemplate::SetControlID(control, controlID);
}

int CWinSmartDialog::GetControlID(const QWidget* control)
{
    return CWinDialogTemplate::GetControlID(control);
}
