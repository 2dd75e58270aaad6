#include "CPainterDC.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace
{
QColor ToQColor(const PlatformRGB& color)
{
    return QColor(color.red, color.green, color.blue);
}

QPolygon ToPolygon(const std::vector<GIntPoint>& points)
{
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const GIntPoint& p : points)
        polygon.append(QPoint(p.x, p.y));
    return polygon;
}

// The pixels of a rectangle without its right and bottom edges; a rectangle
// given inverted covers the same pixels as its normalised form.
QRect Inside(const PlatformRect& rect)
{
    const int left = std::min(rect.left, rect.right);
    const int top = std::min(rect.top, rect.bottom);
    return QRect(left, top, std::max(rect.left, rect.right) - left, std::max(rect.top, rect.bottom) - top);
}
} // namespace

CPainterDC::CPainterDC(QPainter* painter) : mPainter(painter), mDevice(painter ? painter->device() : nullptr)
{
    if (mPainter)
    {
        mPainter->setRenderHint(QPainter::Antialiasing, false);
        ApplyPen();
        ApplyBrush();
    }
}

CPainterDC::CPainterDC(QPaintDevice* device) : mDevice(device) {}

int CPainterDC::GetDeviceCaps(DeviceCap cap) const
{
    if (!mDevice)
        return 0;
    switch (cap)
    {
    case LOGPIXELSX:
        return mDevice->logicalDpiX();
    case LOGPIXELSY:
        return mDevice->logicalDpiY();
    case HORZRES:
        return mDevice->width();
    case VERTRES:
        return mDevice->height();
    }
    return 0;
}

void CPainterDC::SaveState()
{
    mSaved.push_back(mState);
    if (mPainter)
        mPainter->save();
}

void CPainterDC::RestoreState()
{
    if (mSaved.empty())
        return;
    mState = mSaved.back();
    mSaved.pop_back();
    if (mPainter)
        mPainter->restore();
}

void CPainterDC::SetPen(const Pen& pen)
{
    mState.pen = pen;
    ApplyPen();
}

void CPainterDC::SetBrush(const Brush& brush)
{
    mState.brush = brush;
    ApplyBrush();
}

void CPainterDC::ApplyPen()
{
    if (!mPainter)
        return;
    if (mState.pen.empty)
    {
        mPainter->setPen(Qt::NoPen);
        return;
    }
    QPen pen(ToQColor(mState.pen.color));
    // Width 0 is Qt's cosmetic one-pixel line, like width 1.
    pen.setWidth(mState.pen.width > 1 ? mState.pen.width : 0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    mPainter->setPen(pen);
}

void CPainterDC::ApplyBrush()
{
    if (!mPainter)
        return;
    if (mState.brush.empty)
        mPainter->setBrush(Qt::NoBrush);
    else
        mPainter->setBrush(ToQColor(mState.brush.color));
}

void CPainterDC::Polyline(const std::vector<GIntPoint>& points)
{
    if (mPainter && points.size() > 1)
        mPainter->drawPolyline(ToPolygon(points));
}

void CPainterDC::Polygon(const std::vector<GIntPoint>& points)
{
    if (mPainter && points.size() > 2)
        mPainter->drawPolygon(ToPolygon(points));
}

void CPainterDC::Rectangle(const PlatformRect& rect)
{
    if (!mPainter)
        return;
    const QRect inside = Inside(rect);
    if (inside.isEmpty())
        return;
    if (!mState.brush.empty)
        mPainter->fillRect(inside, ToQColor(mState.brush.color));
    if (!mState.pen.empty)
    {
        // A one-pixel frame on the outermost pixels of the shape.
        mPainter->save();
        mPainter->setBrush(Qt::NoBrush);
        mPainter->drawRect(inside.adjusted(0, 0, -1, -1));
        mPainter->restore();
    }
}

void CPainterDC::Ellipse(const PlatformRect& rect)
{
    if (mPainter)
        mPainter->drawEllipse(Inside(rect).adjusted(0, 0, -1, -1));
}

void CPainterDC::SetPixel(int x, int y, const PlatformRGB& color)
{
    if (mPainter)
        mPainter->fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

void CPainterDC::IntersectClipRect(const PlatformRect& rect)
{
    if (mPainter)
        mPainter->setClipRect(Inside(rect), mPainter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void CPainterDC::SetWorldTransform(double m11, double m12, double m21, double m22, double dx, double dy)
{
    if (mPainter)
        mPainter->setWorldTransform(QTransform(m11, m12, m21, m22, dx, dy));
}

void CPainterDC::ResetWorldTransform()
{
    if (mPainter)
        mPainter->resetTransform();
}

void CPainterDC::SetTextColor(const PlatformRGB& color)
{
    mState.textColor = color;
}

void CPainterDC::TextOut(int x, int y, const std::wstring& text)
{
    if (!mPainter)
        return;
    mPainter->save();
    mPainter->setPen(ToQColor(mState.textColor));
    const QFontMetrics metrics = mPainter->fontMetrics();
    mPainter->drawText(QPoint(x, y + metrics.ascent()), QString::fromStdWString(text));
    mPainter->restore();
}

void CPainterDC::DrawImage(const PlatformRect& rect, const QImage& image)
{
    if (mPainter)
        mPainter->drawImage(Inside(rect), image);
}
