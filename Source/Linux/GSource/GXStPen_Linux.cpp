#include "GXStPen.h"

#include "CDC.h"
#include "GUtils.h"
#include "GXDrawingContext.h"

#include <algorithm>
#include <cmath>

struct GXStPen::SSavedState
{
    CDC* device = nullptr;
    CDC::Pen previousPen;
    CDC::Brush previousBrush;
    CDC::Pen pen;
    CDC::Brush brush;
    int fillMode = 0;
    bool lineDiffersFromFill = false;
    GXColor lineColor;
    // The line being converted: its device points so far, and the last
    // pending point converted (none after a point that is not a number).
    std::vector<GIntPoint> line;
    // How much of line has been kept to its columns' extremes already.
    std::size_t reduced = 0;
    bool havePrevious = false;
    double px = 0.0;
    double py = 0.0;
};

namespace
{
constexpr PlatformRGB kBlack{0, 0, 0};
// Points per poly-line handed to the device.
constexpr std::size_t kPieceLength = 100;

GRealPoint Offset(const GXDrawingContext& context, const GRealPoint& point)
{
    return GRealPoint(point.x + context.mOriginOffset.x, point.y + context.mOriginOffset.y);
}

PlatformRect DeviceRect(const GXDrawingContext& context, const GRealRect& rect)
{
    const GRealPoint& o = context.mOriginOffset;
    return context.LogicalToDevice(GRealRect(rect.left + o.x, rect.top + o.y, rect.right + o.x, rect.bottom + o.y));
}

std::vector<GIntPoint> DevicePoints(const GXDrawingContext& context, const std::vector<GRealPoint>& points)
{
    std::vector<GIntPoint> device;
    device.reserve(points.size());
    for (const GRealPoint& p : points)
        device.push_back(context.LogicalToDevice(Offset(context, p)));
    return device;
}

// Where lines may go in device pixels: the device with room around it as
// wide as the device, so that what is cut off never shows and coordinates
// stay far from where integers and the rasteriser give out.
struct SBand
{
    double left, top, right, bottom;
};

SBand LineBand(const GXDrawingContext& context, CDC& device)
{
    const double width = std::max({1.0, static_cast<double>(device.GetDeviceCaps(CDC::HORZRES)),
                                   context.mDeviceRect.right});
    const double height = std::max({1.0, static_cast<double>(device.GetDeviceCaps(CDC::VERTRES)),
                                    context.mDeviceRect.bottom});
    const double left = std::min(0.0, context.mDeviceRect.left);
    const double top = std::min(0.0, context.mDeviceRect.top);
    const double margin = std::max(width - left, height - top) + 16.0;
    return SBand{left - margin, top - margin, width + margin, height + margin};
}

// Liang-Barsky: the part [t0, t1] of the segment from a to b inside the
// band; false when none of it is.
bool ClipSegment(double ax, double ay, double bx, double by, const SBand& band, double& t0, double& t1)
{
    t0 = 0.0;
    t1 = 1.0;
    const double dx = bx - ax;
    const double dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - band.left, band.right - ax, ay - band.top, band.bottom - ay};
    for (int i = 0; i < 4; ++i)
    {
        if (p[i] == 0.0)
        {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    return true;
}

// Of every run of points in one device column only the first, the lowest,
// the highest and the last are kept, in their order: a line of a million
// points then draws as a few per column and lights the same pixels.
// Points before from are left as they are; from must start a column.
void ReduceColumns(std::vector<GIntPoint>& points, std::size_t from = 0)
{
    std::size_t out = from;
    std::size_t i = from;
    const std::size_t n = points.size();
    while (i < n)
    {
        std::size_t j = i + 1;
        std::size_t lowest = i;
        std::size_t highest = i;
        while (j < n && points[j].x == points[i].x)
        {
            if (points[j].y < points[lowest].y)
                lowest = j;
            if (points[j].y > points[highest].y)
                highest = j;
            ++j;
        }
        std::size_t keep[4] = {i, std::min(lowest, highest), std::max(lowest, highest), j - 1};
        std::size_t last = n; // none yet
        for (std::size_t k : keep)
            if (k != last)
            {
                points[out++] = points[k];
                last = k;
            }
        i = j;
    }
    points.resize(out);
}

// The line in pieces of 100 points, each after the first starting at the
// last point of the one before, so that they join.
void DrawPieces(CDC& device, std::vector<GIntPoint>& points)
{
    if (points.size() < 2)
        return;
    ReduceColumns(points);
    if (points.size() <= kPieceLength)
    {
        device.Polyline(points);
        return;
    }
    std::vector<GIntPoint> piece;
    piece.reserve(kPieceLength + 1);
    for (std::size_t k = 0; k < points.size(); k += kPieceLength)
    {
        const std::size_t begin = k == 0 ? 0 : k - 1;
        const std::size_t end = std::min(k + kPieceLength, points.size());
        piece.assign(points.begin() + static_cast<std::ptrdiff_t>(begin),
                     points.begin() + static_cast<std::ptrdiff_t>(end));
        device.Polyline(piece);
    }
}
} // namespace

CDC* GXStPen::Device(const char* function, int line) const
{
    if (!GUtils::Assert(mContext != nullptr && mContext->mDeviceContext != nullptr && mSaved != nullptr &&
                            mSaved->device != nullptr,
                        __FILE__, function, line))
        return nullptr;
    return mSaved->device;
}

void GXStPen::OSCreate(const GXColor& lineColor, double lineWidth, int lineStyle, const GXColor& fillColor,
                       int fillMode)
{
    CDC* device = mContext->mDeviceContext;
    mSaved = new SSavedState;
    mSaved->device = device;
    mSaved->previousPen = device->GetPen();
    mSaved->previousBrush = device->GetBrush();
    mSaved->fillMode = fillMode;
    mSaved->lineDiffersFromFill = lineColor != fillColor;
    mSaved->lineColor = lineColor;

    mSaved->pen.color = lineColor.ToPlatformRGB();
    // Whole pixels, towards zero: below one pixel is the thinnest line.
    mSaved->pen.width = static_cast<int>(mContext->LogicalToDeviceDistance(lineWidth));
    mSaved->pen.style = lineStyle >= 2 && lineStyle <= 5 ? lineStyle : 1;
    mSaved->brush.color = fillColor.ToPlatformRGB();
    mSaved->brush.empty = fillMode == 1;
    device->SetPen(mSaved->pen);
    device->SetBrush(mSaved->brush);
}

void GXStPen::OSRestore()
{
    if (!GUtils::Assert(mContext != nullptr && mSaved != nullptr && mSaved->device != nullptr, __FILE__,
                        "GXStPen::~GXStPen", __LINE__))
        return;
    mSaved->device->SetPen(mSaved->previousPen);
    mSaved->device->SetBrush(mSaved->previousBrush);
    delete mSaved;
    mSaved = nullptr;
}

void GXStPen::OSConvertPendingPoints()
{
    if (mPendingPoints.empty())
        return;
    CDC* device = Device("GXStPen::OSCommitLines", __LINE__);
    if (!device)
    {
        mPendingPoints.clear();
        return;
    }
    const GXDrawingContext& context = *mContext;
    const SBand band = LineBand(context, *device);
    const GRealPoint& o = context.mOriginOffset;
    std::vector<GIntPoint>& line = mSaved->line;
    bool& havePrevious = mSaved->havePrevious;
    double& px = mSaved->px;
    double& py = mSaved->py;

    // Each segment is cut to the band in floating point before it becomes
    // pixels, so that its visible part keeps its slope; a point that is not
    // a number ends the line, which goes on from the next one that is.
    auto pixel = [](double x, double y) { return GIntPoint{static_cast<int>(x), static_cast<int>(y)}; };
    for (const GRealPoint& point : mPendingPoints)
    {
        // As LogicalToDevice, before it truncates.
        const double x = ((point.x + o.x) - context.mLogicalRect.left) * context.mXScale + context.mDeviceRect.left;
        const double y = ((point.y + o.y) - context.mLogicalRect.top) * context.mYScale + context.mDeviceRect.top;
        if (!std::isfinite(x) || !std::isfinite(y))
        {
            DrawPieces(*device, line);
            line.clear();
            havePrevious = false;
            continue;
        }
        const bool inside = x >= band.left && x <= band.right && y >= band.top && y <= band.bottom;
        if (!havePrevious)
        {
            havePrevious = true;
            if (inside)
                line.push_back(pixel(x, y));
        }
        else if (inside && !line.empty())
            // The usual case: a segment from inside the band to inside it.
            line.push_back(pixel(x, y));
        else
        {
            double t0 = 0.0;
            double t1 = 1.0;
            if (ClipSegment(px, py, x, y, band, t0, t1))
            {
                if (t0 > 0.0 || line.empty())
                {
                    DrawPieces(*device, line);
                    line.clear();
                    line.push_back(pixel(px + t0 * (x - px), py + t0 * (y - py)));
                }
                line.push_back(t1 < 1.0 ? pixel(px + t1 * (x - px), py + t1 * (y - py)) : pixel(x, y));
                if (t1 < 1.0)
                {
                    DrawPieces(*device, line);
                    line.clear();
                }
            }
            else
            {
                DrawPieces(*device, line);
                line.clear();
            }
        }
        px = x;
        py = y;
    }
    mPendingPoints.clear();
    // Keeping a column to its extremes twice keeps the same points, so only
    // the new points are reduced, with the column the reduced part ends in,
    // which they may continue. The line may have been drawn and begun again
    // since: its whole reduction when drawn keeps that right.
    if (line.size() > 4096)
    {
        std::size_t from = std::min(mSaved->reduced, line.size());
        if (from > 0)
        {
            const int x = line[from - 1].x;
            while (from > 0 && line[from - 1].x == x)
                --from;
        }
        ReduceColumns(line, from);
        mSaved->reduced = line.size();
    }
}

void GXStPen::OSCommitLines()
{
    if (mPendingPoints.empty() && (!mSaved || mSaved->line.empty()))
        return;
    OSConvertPendingPoints();
    CDC* device = Device("GXStPen::OSCommitLines", __LINE__);
    if (!device)
        return;
    DrawPieces(*device, mSaved->line);
    mSaved->line.clear();
    mSaved->havePrevious = false;
}

void GXStPen::OSSetPixel(const GRealPoint& point)
{
    OSCommitLines();
    if (CDC* device = Device("GXStPen::OSSetPixel", __LINE__))
    {
        const GIntPoint p = mContext->LogicalToDevice(Offset(*mContext, point));
        device->SetPixel(p.x, p.y, mSaved->lineColor.ToPlatformRGB());
    }
}

void GXStPen::OSRectangle(const GRealRect& rect)
{
    OSCommitLines();
    CDC* device = Device("GXStPen::OSRectangle", __LINE__);
    if (!device)
        return;
    const PlatformRect r = DeviceRect(*mContext, rect);
    if (mSaved->fillMode != 1)
        device->FillRect(r);
    if (mSaved->fillMode == 1 || mSaved->lineDiffersFromFill)
    {
        // The frame alone.
        if (!mSaved->brush.empty)
            device->SetBrush(CDC::Brush{});
        device->Rectangle(r);
        if (!mSaved->brush.empty)
            device->SetBrush(mSaved->brush);
    }
}

void GXStPen::OSOval(const GRealRect& rect)
{
    OSCommitLines();
    if (CDC* device = Device("GXStPen::OSOval", __LINE__))
        device->Ellipse(DeviceRect(*mContext, rect));
}

void GXStPen::OSPolygon(const std::vector<GRealPoint>& points)
{
    OSCommitLines();
    CDC* device = Device("GXStPen::OSPolygon", __LINE__);
    if (!device || points.empty())
        return;
    const std::vector<GIntPoint> devicePoints = DevicePoints(*mContext, points);
    if (mSaved->fillMode == 1)
        device->Polyline(devicePoints);
    else
        device->Polygon(devicePoints);
}

void GXStPen::OSPolygonSpecial(const std::vector<GRealPoint>& points)
{
    OSCommitLines();
    if (CDC* device = Device("GXStPen::OSPolygonSpecial", __LINE__))
        device->FillPolygonSmooth(DevicePoints(*mContext, points), kBlack);
}

void GXStPen::OSOvalSpecial(const GRealRect& rect)
{
    OSCommitLines();
    if (CDC* device = Device("GXStPen::OSOvalSpecial", __LINE__))
    {
        const PlatformRect r = DeviceRect(*mContext, rect);
        device->FillEllipseSmooth(r.left, r.top, static_cast<double>(r.right) - r.left,
                                  static_cast<double>(r.bottom) - r.top, kBlack);
    }
}

void GXStPen::OSArcSpecial(const GRealRect& rect, double startAngle, double sweepAngle)
{
    OSCommitLines();
    if (CDC* device = Device("GXStPen::OSArcSpecial", __LINE__))
    {
        const PlatformRect r = DeviceRect(*mContext, rect);
        // The platform's degrees run clockwise.
        const double toDegrees = -180.0 / M_PI;
        device->ArcSmooth(r.left, r.top, static_cast<double>(r.right) - r.left,
                          static_cast<double>(r.bottom) - r.top, startAngle * toDegrees, sweepAngle * toDegrees,
                          1.0, kBlack);
    }
}

void GXStPen::OSSetSpecialFeature(int, void*) {}
