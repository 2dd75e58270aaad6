#include "CWinBusyWait.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GTextUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <memory>

namespace
{
// How often the wait asks whether the work has ended.
constexpr int kPollMs = 20;

QPointer<QProgressDialog> sWindow;
} // namespace

QProgressDialog* CWinBusyWait::GetWindow()
{
    return sWindow.data();
}

bool CWinBusyWait::Run(const QString& text, const std::function<bool()>& finished,
                       const std::function<void()>& cancel)
{
    if (finished())
        return false;
    CWinTarn* app = CWinTarn::GetApp();
    const bool windowed = app && app->IsUIEnabled();
    // A dialog's mark: the heartbeat waits, so nothing else reaches the
    // controller or the device meanwhile.
    if (app)
        app->PushInDialogID(0);
    bool cancelled = false;
    std::unique_ptr<QProgressDialog> window;
    QElapsedTimer clock;
    clock.start();
    // Wakes the loop to ask again.
    QTimer poll;
    poll.start(kPollMs);
    while (!finished())
    {
        if (windowed && !window && clock.elapsed() >= kWindowDelayMs)
        {
            window = std::make_unique<QProgressDialog>(
                text, QString::fromStdWString(GTextUtils::GetStringByKey(L"ZUZI_CANCEL")), 0, 0,
                app ? app->GetMainFrame() : nullptr);
            window->setWindowModality(Qt::ApplicationModal);
            window->setAutoClose(false);
            window->setAutoReset(false);
            window->setMinimumDuration(0);
            QObject::connect(window.get(), &QProgressDialog::canceled, window.get(),
                             [&]
                             {
                                 if (cancelled)
                                     return;
                                 cancelled = true;
                                 cancel();
                                 // Shown until the work has ended, which is soon.
                                 window->show();
                             });
            window->show();
            sWindow = window.get();
        }
        // Input reaches only the wait's own window (modal once shown).
        QCoreApplication::processEvents(
            (window ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) |
            QEventLoop::WaitForMoreEvents);
    }
    sWindow = nullptr;
    window.reset();
    if (app)
        app->PopInDialogID();
    return cancelled;
}
