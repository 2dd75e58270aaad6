/*
 * Steers modal windows from inside their own event loops: timers of one millisecond keep firing
 * while a dialog blocks the code that opened it, look up the active modal widget and click it or
 * hand it to an action. The message box log holds a scoped guard that switches the user interface
 * on and puts the earlier state back at the end. The worker helper polls in the same way, keeping
 * the main thread in an event loop until it sees the flag the worker sets.
 */
#include "ModalDialogs.h"

#include "CWinTarn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <thread>
#include <utility>

ScopedUserInterface::ScopedUserInterface(bool enabled) : mPrevious(CWinTarn::GetApp()->IsUIEnabled())
{
    CWinTarn::GetApp()->SetUIEnabled(enabled);
}

ScopedUserInterface::~ScopedUserInterface()
{
    CWinTarn::GetApp()->SetUIEnabled(mPrevious);
}

ScopedMessageBoxLog::ScopedMessageBoxLog(std::vector<bool> answers)
    : mUserInterface(true), mTimer(new QTimer), mAnswers(std::move(answers))
{
    mTimer->setInterval(1);
    QObject::connect(mTimer, &QTimer::timeout, mTimer,
                     [this]
                     {
                         // A modal window of another kind gives null and is left alone, so
                         // WhenModalShows can handle it while a log is active.
                         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         if (box == nullptr || !box->isVisible() || box->buttons().isEmpty())
                             return;
                         mTexts.push_back(box->text().toStdWString());
                         QAbstractButton* yes = box->button(QMessageBox::Yes);
                         QAbstractButton* no = box->button(QMessageBox::No);
                         if (yes && no)
                         {
                             const bool answer = mQuestions < mAnswers.size() ? mAnswers[mQuestions] : true;
                             ++mQuestions;
                             (answer ? yes : no)->click();
                         }
                         else
                             box->buttons().front()->click();
                     });
    mTimer->start();
}

ScopedMessageBoxLog::~ScopedMessageBoxLog()
{
    // Deleted first, since its slot writes to the members; the interface state, the first member
    // declared, is restored last.
    delete mTimer;
}

void WhenModalShows(std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, action]
                     {
                         QWidget* modal = QApplication::activeModalWidget();
                         if (modal == nullptr || !modal->isVisible())
                             return;
                         // Stopped before the action, which may run an event loop of its own where
                         // another tick would start it again. The deletion is deferred because the
                         // timer is still calling this slot.
                         timer->stop();
                         timer->deleteLater();
                         action(modal);
                     });
    timer->start();
}

void RunOnWorkerWithEvents(const std::function<void()>& function)
{
    std::atomic<bool> finished{false};
    std::thread worker(
        [&]
        {
            function();
            finished = true;
        });
    // The loop watches the flag: the worker hands nothing to the main thread
    // that the test itself did not ask for.
    QEventLoop loop;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop,
                     [&]
                     {
                         if (finished)
                             loop.quit();
                     });
    watch.start(1);
    loop.exec();
    worker.join();
}

void PressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}
