/*
 * Each paint wraps the widget's painter in a device context, has WUtils prepare it for the
 * control, and hands DrawItem the whole client area, which is filled before the text goes over it.
 */
#include "CWinSmartStatic.h"

#include "CPainterDC.h"
#include "WUtils.h"

#include <QPainter>

CWinSmartStatic::CWinSmartStatic(QWidget* parent) : QLabel(parent) {}

void CWinSmartStatic::SetAlignment(int alignment)
{
    mAlignment = alignment;
    // Only queues a repaint, so several changes made together cost one.
    update();
}

void CWinSmartStatic::DrawItem(CDC* dc, const PlatformRect& item)
{
    const std::wstring windowText = text().toStdWString();
    unsigned format = WUtils::DT_LEFT;
    if (mAlignment == 1)
        format = WUtils::DT_CENTER;
    else if (mAlignment == 2)
        format = WUtils::DT_RIGHT;
    format |= WUtils::DT_VCENTER | WUtils::DT_SINGLELINE;
    WUtils::FillSolidRect(dc, item, dc->GetBkColor());
    WUtils::DrawTextW(dc, windowText, item, format, false);
}

void CWinSmartStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CPainterDC dc(&painter);
    WUtils::PrepareControlDC(this, &dc);
    DrawItem(&dc, PlatformRect{0, 0, width(), height()});
}
