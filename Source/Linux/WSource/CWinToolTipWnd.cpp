/*
 * A frameless label window that shows plain text at a given point and hides itself after
 * kShowTimeMs, without taking the focus.
 */
#include "CWinToolTipWnd.h"

CWinToolTipWnd::CWinToolTipWnd(QWidget* parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("QZT_ToolTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setTextFormat(Qt::PlainText);
    setMargin(3);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    mHideTimer.setSingleShot(true);
    QObject::connect(&mHideTimer, &QTimer::timeout, this, [this] { hide(); });
}

void CWinToolTipWnd::SetToolTipText(const std::wstring& text, int x, int y)
{
    setText(QString::fromStdWString(text));
    adjustSize();
    move(x, y);
    show();
    raise();
    // Starting a running timer restarts it, so a new text gets the full time even if the old one
    // was about to end.
    mHideTimer.start(kShowTimeMs);
}

void CWinToolTipWnd::HideToolTip()
{
    mHideTimer.stop();
    hide();
}
