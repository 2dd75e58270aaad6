#include "CPainterDC.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QThread>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace
{
QColor ToQColor(const PlatformRGB& color)
{
    return QColor(color.red, color.green, color.blue);
}

QFont ToQFont(const CDC::Font& font)
{
    QFont qfont(QString::fromStdWString(font.family));
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize))));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    return qfont;
}

// True when text laid out from the origin of `placed` can light no pixel the
// painter may touch. Large text is drawn as outlines, at a cost that grows
// with its size whether it shows or not: a page object of 100,000 pixels
// would otherwise draw names and labels no one sees at thousands of points.
// The text's box is taken generously (every character as wide as the widest
// of the font or two ems, an em of room on every side), so that overhangs of
// italic, substituted or combining glyphs stay inside it. Only the raster
// engine's devices (images, pixmaps, windows) are judged: a printer or a
// recording keeps everything.
bool MissesVisibleArea(const QPainter& painter, const QTransform& placed, const QFontMetricsF& metrics,
                       const QStringList& lines)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = painter.device();
    if (!engine || !device || engine->type() != QPaintEngine::Raster)
        return false;
    qsizetype longest = 0;
    for (const QString& line : lines)
        longest = std::max(longest, line.size());
    const double em = std::max(1.0, metrics.height());
    const double advance = std::max(metrics.maxWidth(), 2.0 * em);
    const QRectF box(-em, -em, advance * static_cast<double>(longest) + 2.0 * em,
                     metrics.lineSpacing() * static_cast<double>(lines.size()) + 3.0 * em);
    const QTransform toDevice = placed * painter.combinedTransform();
    QRectF visible(0.0, 0.0, device->width(), device->height());
    if (painter.hasClipping())
        visible = visible.intersected(painter.combinedTransform().mapRect(painter.clipBoundingRect()));
    // A pixel of room for where the rasteriser rounds.
    return !toDevice.mapRect(box).intersects(visible.adjusted(-2.0, -2.0, 2.0, 2.0));
}

// A font's pixel size is fractional (its size in points at the device's
// resolution), Qt's fonts come in whole pixels: text is measured and drawn
// at the whole size scaled by this, so that it is as wide on every device as
// its size says and the width the screen lays out is the width it prints.
double SizeScale(const CDC::Font& font)
{
    if (!(font.pixelSize >= 1.0))
        return 1.0;
    return font.pixelSize / std::max(1.0, std::round(font.pixelSize));
}

// What ToQFont uses of a font, as text: the key of the caches below.
std::wstring FontKey(const CDC::Font& font)
{
    std::wstring key = font.family;
    key += L'\0';
    key += std::to_wstring(std::max(1L, std::lround(font.pixelSize)));
    key += font.bold ? L'b' : L'-';
    key += font.italic ? L'i' : L'-';
    key += font.underline ? L'u' : L'-';
    key += L'\0';
    return key;
}

// Matching a font to the system's and shaping its text cost far more than
// drawing it, and a page's repaint measures the same texts in the same few
// fonts each time (a table tries every cell at each precision that might
// fit). Fonts and measured widths are kept per thread, as Qt's fonts are
// used; a cache that grows past its bound starts again.
constexpr std::size_t kMostCachedFonts = 64;
constexpr std::size_t kMostCachedTexts = 16384;

struct SCachedFont
{
    QFont font;
    QFontMetricsF metrics;
};

struct SFontCaches
{
    std::unordered_map<std::wstring, SCachedFont> fonts;
    std::unordered_map<std::wstring, std::pair<double, double>> measured;
    // The application they were made under: fonts die with it.
    QCoreApplication* application = nullptr;
};

SFontCaches& ThreadFontCaches()
{
    thread_local SFontCaches caches;
    return caches;
}

void ClearFontCaches()
{
    SFontCaches& caches = ThreadFontCaches();
    caches.fonts.clear();
    caches.measured.clear();
    caches.application = nullptr;
}

SFontCaches& FontCaches()
{
    SFontCaches& caches = ThreadFontCaches();
    QCoreApplication* application = QCoreApplication::instance();
    if (caches.application != application)
    {
        ClearFontCaches();
        caches.application = application;
        // The main thread's fonts go before the application does.
        if (application && QThread::currentThread() == application->thread())
            qAddPostRoutine(ClearFontCaches);
    }
    return caches;
}

const SCachedFont& CachedFont(const CDC::Font& font, const std::wstring& key)
{
    auto& fonts = FontCaches().fonts;
    auto found = fonts.find(key);
    if (found != fonts.end())
        return found->second;
    if (fonts.size() >= kMostCachedFonts)
        fonts.clear();
    const QFont qfont = ToQFont(font);
    return fonts.emplace(key, SCachedFont{qfont, QFontMetricsF(qfont)}).first->second;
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
    std::int64_t left = std::min(rect.left, rect.right);
    std::int64_t top = std::min(rect.top, rect.bottom);
    std::int64_t right = std::max(rect.left, rect.right);
    std::int64_t bottom = std::max(rect.top, rect.bottom);
    // A rectangle wider or taller than an int counts (an element spanning
    // the device range, clipped to itself) keeps its pixels within any
    // device: its edges far beyond are brought in.
    constexpr std::int64_t kFar = std::int64_t{1} << 29;
    if (right - left > INT_MAX || bottom - top > INT_MAX)
    {
        left = std::clamp(left, -kFar, kFar);
        top = std::clamp(top, -kFar, kFar);
        right = std::clamp(right, -kFar, kFar);
        bottom = std::clamp(bottom, -kFar, kFar);
    }
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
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
    mState.selection = mSelection;
    mSaved.push_back(mState);
    if (mPainter)
        mPainter->save();
}

void CPainterDC::RestoreState()
{
    if (mSaved.empty())
        return;
    mState = mSaved.back();
    mSelection = mState.selection;
    mSaved.pop_back();
    if (mPainter)
        mPainter->restore();
}

int CPainterDC::SetROP2(int rop)
{
    const int previous = CDC::SetROP2(rop);
    ApplyROP();
    return previous;
}

void CPainterDC::ApplyROP()
{
    if (!mPainter)
        return;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (mSelection.rop)
    {
    case kRopBlack:
        mode = QPainter::RasterOp_ClearDestination;
        break;
    case kRopNotMergePen:
        mode = QPainter::RasterOp_NotSourceAndNotDestination;
        break;
    case kRopMaskNotPen:
        mode = QPainter::RasterOp_NotSourceAndDestination;
        break;
    case kRopNotCopyPen:
        mode = QPainter::RasterOp_NotSource;
        break;
    case kRopMaskPenNot:
        mode = QPainter::RasterOp_SourceAndNotDestination;
        break;
    case kRopNot:
        mode = QPainter::RasterOp_NotDestination;
        break;
    case kRopXorPen:
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    case kRopNotMaskPen:
        mode = QPainter::RasterOp_NotSourceOrNotDestination;
        break;
    case kRopMaskPen:
        mode = QPainter::RasterOp_SourceAndDestination;
        break;
    case kRopNotXorPen:
        mode = QPainter::RasterOp_NotSourceXorDestination;
        break;
    case kRopNop:
        mode = QPainter::CompositionMode_Destination;
        break;
    case kRopMergeNotPen:
        mode = QPainter::RasterOp_NotSourceOrDestination;
        break;
    case kRopMergePenNot:
        mode = QPainter::RasterOp_SourceOrNotDestination;
        break;
    case kRopMergePen:
        mode = QPainter::RasterOp_SourceOrDestination;
        break;
    case kRopWhite:
        mode = QPainter::RasterOp_SetDestination;
        break;
    default:
        break;
    }
    mPainter->setCompositionMode(mode);
}

bool CPainterDC::IsPrinting() const
{
    return dynamic_cast<QPagedPaintDevice*>(mDevice) != nullptr;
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
    switch (mState.pen.style)
    {
    case 2:
        pen.setStyle(Qt::DashLine);
        break;
    case 3:
        pen.setStyle(Qt::DotLine);
        break;
    case 4:
        pen.setStyle(Qt::DashDotLine);
        break;
    case 5:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    default:
        break;
    }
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
    if (!mPainter || points.size() < 2)
        return;
    mPainter->drawPolyline(ToPolygon(points));
    // The platform's lines light their first pixel whichever way they go;
    // Qt's thin lines leave it out on some directions, which would leave a
    // gap where one line goes on from another.
    if (!mState.pen.empty && mState.pen.width <= 1 && mState.pen.style == 1)
        mPainter->fillRect(QRect(points.front().x, points.front().y, 1, 1), ToQColor(mState.pen.color));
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

void CPainterDC::FillRect(const PlatformRect& rect)
{
    if (mPainter && !mState.brush.empty)
        mPainter->fillRect(Inside(rect), ToQColor(mState.brush.color));
}

void CPainterDC::FillPolygonSmooth(const std::vector<GIntPoint>& points, const PlatformRGB& color)
{
    if (!mPainter || points.size() < 3)
        return;
    mPainter->save();
    mPainter->setRenderHint(QPainter::Antialiasing, true);
    mPainter->setPen(Qt::NoPen);
    mPainter->setBrush(ToQColor(color));
    mPainter->drawPolygon(ToPolygon(points), Qt::OddEvenFill);
    mPainter->restore();
}

void CPainterDC::FillEllipseSmooth(double x, double y, double width, double height, const PlatformRGB& color)
{
    if (!mPainter)
        return;
    mPainter->save();
    mPainter->setRenderHint(QPainter::Antialiasing, true);
    mPainter->setPen(Qt::NoPen);
    mPainter->setBrush(ToQColor(color));
    mPainter->drawEllipse(QRectF(x, y, width, height));
    mPainter->restore();
}

void CPainterDC::ArcSmooth(double x, double y, double width, double height, double startDegrees,
                           double sweepDegrees, double lineWidth, const PlatformRGB& color)
{
    if (!mPainter)
        return;
    mPainter->save();
    mPainter->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(ToQColor(color));
    pen.setWidthF(lineWidth);
    mPainter->setPen(pen);
    mPainter->setBrush(Qt::NoBrush);
    // Qt counts sixteenths of a degree, counter-clockwise.
    mPainter->drawArc(QRectF(x, y, width, height), static_cast<int>(std::lround(-startDegrees * 16.0)),
                      static_cast<int>(std::lround(-sweepDegrees * 16.0)));
    mPainter->restore();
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

CDC::FontMetrics CPainterDC::MeasureFont(const Font& font)
{
    const QFontMetricsF& metrics = CachedFont(font, FontKey(font)).metrics;
    FontMetrics measured;
    measured.emHeight = std::max(1.0, std::round(font.pixelSize));
    measured.ascent = metrics.ascent();
    measured.descent = metrics.descent();
    measured.lineSpacing = metrics.lineSpacing();
    return measured;
}

void CPainterDC::MeasureTextInFont(const Font& font, const std::wstring& text, double* width, double* height)
{
    *width = 0.0;
    *height = 0.0;
    if (text.empty())
        return;
    auto& measured = FontCaches().measured;
    std::wstring key = FontKey(font);
    const std::size_t fontLength = key.size();
    key += text;
    const double scale = SizeScale(font);
    if (auto found = measured.find(key); found != measured.end())
    {
        *width = found->second.first * scale;
        *height = found->second.second * scale;
        return;
    }
    const QFontMetricsF& metrics = CachedFont(font, key.substr(0, fontLength)).metrics;
    const QStringList lines = QString::fromStdWString(text).split(QLatin1Char('\n'));
    for (const QString& line : lines)
        *width = std::max(*width, metrics.horizontalAdvance(line));
    *height = metrics.lineSpacing() * static_cast<double>(lines.size());
    if (measured.size() >= kMostCachedTexts)
        measured.clear();
    measured.emplace(std::move(key), std::make_pair(*width, *height));
    *width *= scale;
    *height *= scale;
}

CDC::FontMetrics CPainterDC::GetFontMetrics(const Font& font) const
{
    return MeasureFont(font);
}

void CPainterDC::MeasureText(const Font& font, const std::wstring& text, double* width, double* height) const
{
    MeasureTextInFont(font, text, width, height);
}

void CPainterDC::DrawText(const Font& font, const PlatformRGB& color, const std::wstring& text, double m11,
                          double m12, double m21, double m22, double dx, double dy)
{
    if (!mPainter || text.empty())
        return;
    const SCachedFont& cached = CachedFont(font, FontKey(font));
    const QFontMetricsF& metrics = cached.metrics;
    const QStringList lines = QString::fromStdWString(text).split(QLatin1Char('\n'));
    const QTransform placed(m11, m12, m21, m22, dx, dy);
    if (MissesVisibleArea(*mPainter, placed, metrics, lines))
        return;
    mPainter->save();
    mPainter->setRenderHint(QPainter::TextAntialiasing, true);
    mPainter->setWorldTransform(placed, true);
    if (const double scale = SizeScale(font); scale != 1.0)
        mPainter->scale(scale, scale);
    mPainter->setFont(cached.font);
    mPainter->setPen(ToQColor(color));
    for (qsizetype i = 0; i < lines.size(); ++i)
        mPainter->drawText(QPointF(0.0, metrics.ascent() + metrics.lineSpacing() * static_cast<double>(i)),
                           lines[i]);
    mPainter->restore();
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

void CPainterDC::DrawImageExactly(double left, double top, double right, double bottom, const QImage& image)
{
    if (!mPainter || !(right > left) || !(bottom > top))
        return;
    mPainter->drawImage(QRectF(left, top, right - left, bottom - top), image, QRectF(image.rect()));
}

void CPainterDC::DrawImagePart(const PlatformRect& rect, const QImage& image, int sourceX, int sourceY)
{
    if (!mPainter)
        return;
    const QRect target = Inside(rect);
    // The source is counted in the image's own pixels, of which an image
    // made for a high-density screen holds several to each of the device's.
    const double ratio = image.devicePixelRatio();
    const QRect source = ratio == 1.0 ? QRect(sourceX, sourceY, target.width(), target.height())
                                      : QRectF(sourceX * ratio, sourceY * ratio, target.width() * ratio,
                                               target.height() * ratio)
                                            .toAlignedRect();
    // Drawn straight from the image, not from a copy of the part: a
    // collection repaints megabytes of element and page bitmaps at every
    // tick. Only an image drawn into itself is copied first.
    if (mDevice == &image)
        mPainter->drawImage(QRectF(target), image.copy(source), QRectF(QPointF(), QSizeF(source.size())));
    else
        mPainter->drawImage(QRectF(target), image, QRectF(source));
}

void CPainterDC::CopyPixels(const PlatformRect& rect, QImage& into) const
{
    if (!mDevice || mDevice->devType() != QInternal::Image || into.isNull())
        return;
    const auto* source = static_cast<const QImage*>(mDevice);
    QPainter painter(&into);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Both counted in the device's pixels; each image holds its own screen
    // pixels of them.
    const QRect part = Inside(rect);
    const double ratio = source->devicePixelRatio();
    if (ratio == 1.0 && into.devicePixelRatio() == 1.0)
        painter.drawImage(QPoint(0, 0), *source, part);
    else
        painter.drawImage(
            QRectF(QPointF(), QSizeF(part.size())), *source,
            QRectF(part.left() * ratio, part.top() * ratio, part.width() * ratio, part.height() * ratio));
}
