#include "ModalDialogs.h"

#include "CWinTarn.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

ScopedUserInterface::ScopedUserInterface(bool enabled) : mPrevious(CWinTarn::GetApp()->IsUIEnabled())
{
    CWinTarn::GetApp()->SetUIEnabled(enabled);
}

ScopedUserInterface::~ScopedUserInterface()
{
    CWinTarn::GetApp()->SetUIEnabled(mPrevious);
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
                         timer->stop();
                         timer->deleteLater();
                         action(modal);
                     });
    timer->start();
}

void PressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}
