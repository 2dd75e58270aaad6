#include "CWinToolTipWnd.h"

#include "CPainterDC.h"
#include "GDrawing.h"
#include "GUtils.h"
#include "WUtils.h"

#include <QCloseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{
constexpr PlatformRGB kBackground{255, 255, 225};
// The platform's cursor height: the tip shows this less 12 pixels below
// the point, clear of the arrow.
constexpr int kCursorHeight = 32;
} // namespace

CWinToolTipWnd::CWinToolTipWnd()
{
    setObjectName(QStringLiteral("QZT_ToolTip"));
    mHideTimer.setInterval(kShowTimeMs);
    QObject::connect(&mHideTimer, &QTimer::timeout, this, [this] { OnTimer(kHideTimerID); });
}

void CWinToolTipWnd::Create(QWidget* reference)
{
    if (!GUtils::Assert(reference != nullptr, __FILE__, "CWinToolTipWnd::Create", __LINE__))
        return;
    mReference = reference;
    const std::vector<std::wstring>& installed = WUtils::GetInstalledFontNames();
    mFont.family = std::binary_search(installed.begin(), installed.end(), std::wstring(L"Arial"))
                       ? std::wstring(L"Arial")
                       : GDrawing::OSDefaultFontName();
    setParent(reference, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                             Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    mFont.pixelSize = kFontPointSize / 10.0 * logicalDpiY() / 72.0;
    setGeometry(0, 0, 1, 1);
    hide();
}

void CWinToolTipWnd::SetToolTipText(const std::wstring& text, int x, int y)
{
    // An empty request leaves a tip on screen as it is, text and all.
    if (text.empty())
        return;
    mText = text;
    if (!GUtils::Assert(mReference != nullptr, __FILE__, "CWinToolTipWnd::SetToolTipText", __LINE__,
                        L"the tip has no window"))
        return;
    mHideTimer.start(kShowTimeMs);

    const CPainterDC measuring(static_cast<QPaintDevice*>(this));
    double width = 0.0;
    double height = 0.0;
    measuring.MeasureText(mFont, mText + L"  ", &width, &height);
    mWidth = static_cast<int>(std::ceil(width));
    mHeight = static_cast<int>(std::ceil(height));
    show();

    // Inside the reference window on the right and at the bottom; at the
    // left and top the point stays.
    const QRect client = mReference->rect();
    if (x + mWidth > client.right() + 1)
        x = client.right() + 1 - mWidth;
    if (y + mHeight > client.bottom() + 1)
        y = client.bottom() + 1 - mHeight;
    const QPoint screen = mReference->mapToGlobal(QPoint(x, y));
    // On top of other windows by its window type.
    setGeometry(screen.x(), screen.y() + kCursorHeight - 12, mWidth, mHeight);
    repaint();
}

void CWinToolTipWnd::HideToolTip()
{
    mHideTimer.stop();
    hide();
}

void CWinToolTipWnd::OnTimer(int)
{
    HideToolTip();
}

void CWinToolTipWnd::paintEvent(QPaintEvent*)
{
    OnPaint();
}

void CWinToolTipWnd::OnPaint()
{
    QPainter painter(this);
    CPainterDC dc(&painter);
    CDC::Pen pen;
    pen.width = 1;
    CDC::Brush brush;
    brush.color = kBackground;
    brush.empty = false;
    dc.SetPen(pen);
    dc.SetBrush(brush);
    dc.SelectFont(mFont);
    dc.SetTextColor(PlatformRGB());
    const PlatformRect all{0, 0, mWidth, mHeight};
    dc.Rectangle(all);
    WUtils::DrawTextW(&dc, mText, all, WUtils::DT_CENTER | WUtils::DT_VCENTER | WUtils::DT_SINGLELINE, false);
}

void CWinToolTipWnd::closeEvent(QCloseEvent* event)
{
    OnClose();
    event->accept();
}

void CWinToolTipWnd::OnClose()
{
    // The font and ground are values; closing only ends the tip.
    mHideTimer.stop();
}
