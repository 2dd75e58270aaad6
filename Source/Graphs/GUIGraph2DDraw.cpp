// The two-dimensional graph's content: frame, titles, axes, rainbow,
// selection, grid, traces, fitted curves, integral areas and range brackets.
#include "GUIGraph2D.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDrawing.h"
#include "GFunctionModel.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperDataGCPeakIntegral.h"
#include "GUIHelperDataIntegral.h"
#include "GUtils.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXStClip.h"
#include "GXStPen.h"
#include "GXStTextPen.h"
#include "ZIVABrain.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>
#include <set>
#include <system_error>
#include <thread>

namespace
{
constexpr int kBlackIndex = 46;
constexpr int kDarkGrayIndex = 44;
constexpr int kGreenIndex = 17;
const GXColor kBlack(0, 0, 0, 0xFFFF, kBlackIndex);
// The selection greys: the lightest the screen still tells from white, and
// the next one it tells from that.
const GXColor kLightSelectionGray(0xEEEE, 0xEEEE, 0xEEEE);
const GXColor kDarkSelectionGray(0xDDDD, 0xDDDD, 0xDDDD);

GPreferences* Preferences()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetPreferences() : nullptr;
}

bool IsPrinting()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain && brain->IsPrintingCurrentPage();
}

bool IsCollecting()
{
    ZIVABrain* controller = GetDUDBrain(false);
    return controller && controller->IsCollecting();
}

GDataWorld* World()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDataWorld() : nullptr;
}

GColumn* ColumnOf(int id)
{
    return id == 0 ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

bool IsFinitePoint(const GRealPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The pen's own truncated device x of each point, as the thinning groups
// them; false where the point has none (far outside any device).
struct SDeviceColumns
{
    explicit SDeviceColumns(const GXDrawingContext* context)
        : shift(context->mOriginOffset.x - context->mLogicalRect.left), scale(context->mXScale),
          left(context->mDeviceRect.left)
    {
    }
    bool operator()(const GRealPoint& p, long long& column) const
    {
        const double d = (p.x + shift) * scale + left;
        if (!(std::fabs(d) < 1e15))
            return false;
        column = static_cast<long long>(d);
        return true;
    }
    double shift;
    double scale;
    double left;
};

// Points landing in the same device column, one after another, draw the
// same pixels as their first, lowest, highest and last point joined in
// order: a trace of a million points hands the pen a few per column. Thins
// points [from, n) run by run, handing keep(index, runStart) each point to
// join. Runs never reach past n: thinned from a point where a run starts up
// to one where the next starts, a part of a line thins as within the whole.
template <typename Keep>
void ThinPoints(const SDeviceColumns& columnOf, const GRealPoint* points, std::size_t from, std::size_t n,
                Keep keep)
{
    std::size_t i = from;
    while (i < n)
    {
        long long column = 0;
        if (!columnOf(points[i], column))
        {
            keep(i, true);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::size_t lowest = i;
        std::size_t highest = i;
        long long next = 0;
        while (j < n && columnOf(points[j], next) && next == column)
        {
            if (points[j].y < points[lowest].y)
                lowest = j;
            if (points[j].y > points[highest].y)
                highest = j;
            ++j;
        }
        const std::size_t kept[4] = {i, std::min(lowest, highest), std::max(lowest, highest), j - 1};
        std::size_t last = n;
        for (std::size_t k : kept)
            if (k != last)
            {
                keep(k, k == i);
                last = k;
            }
        i = j;
    }
}
} // namespace

namespace
{
// A run of the thinned line (ThinPoints): the points of one device column
// one after another, or one point no column takes, summed up by those the
// line keeps of it, each with its row (rows rise along a trace).
struct SLineRun
{
    struct SKept
    {
        GRealPoint point;
        std::int32_t row = 0;
    };
    bool mapped = false;
    long long column = 0;
    SKept first, lowest, highest, last;

    // The points that follow, in the same column, taken in.
    void Take(const SLineRun& after)
    {
        if (after.lowest.point.y < lowest.point.y)
            lowest = after.lowest;
        if (after.highest.point.y > highest.point.y)
            highest = after.highest;
        last = after.last;
    }
    bool Continues(const SLineRun& before) const
    {
        return mapped && before.mapped && column == before.column;
    }
};

// Thins points handed one by one as ThinPoints thins them all at once,
// keeping each run's sum and no other point.
class SLineThinner
{
public:
    explicit SLineThinner(const SDeviceColumns& columnOf) : mColumnOf(columnOf) {}
    void Add(const GRealPoint& p, std::int32_t row)
    {
        SLineRun run;
        run.mapped = mColumnOf(p, run.column);
        run.first = run.lowest = run.highest = run.last = SLineRun::SKept{p, row};
        if (!runs.empty() && run.Continues(runs.back()))
            runs.back().Take(run);
        else
            runs.push_back(run);
    }
    std::vector<SLineRun> runs;

private:
    const SDeviceColumns& mColumnOf;
};

// The runs' points as the cache of a line alone keeps them: each run's
// first, lowest and highest in their order and last, once each.
void WriteLineRuns(GXTraceCache& cache, const std::vector<SLineRun>& runs, const SDeviceColumns& columnOf)
{
    GXTraceCache::List<GRealPoint>().swap(cache.localPoints);
    GXTraceCache::List<std::int32_t>().swap(cache.rows);
    GXTraceCache::List<GRealPoint>().swap(cache.dataPoints);
    cache.thinned.clear();
    cache.thinnedShift = columnOf.shift;
    cache.thinnedScale = columnOf.scale;
    cache.thinnedLeft = columnOf.left;
    for (const SLineRun& run : runs)
    {
        const bool lowFirst = run.lowest.row <= run.highest.row;
        const SLineRun::SKept* kept[4] = {&run.first, lowFirst ? &run.lowest : &run.highest,
                                          lowFirst ? &run.highest : &run.lowest, &run.last};
        std::int32_t lastRow = -1;
        for (int k = 0; k < 4; ++k)
        {
            if (k > 0 && kept[k]->row == lastRow)
                continue;
            lastRow = kept[k]->row;
            cache.thinned.push_back(static_cast<std::uint32_t>(cache.localPoints.size()) |
                                    (k == 0 ? GXTraceCache::kRunStart : 0u));
            cache.localPoints.push_back(kept[k]->point);
            cache.rows.push_back(kept[k]->row);
        }
    }
    const std::size_t n = cache.localPoints.size();
    std::size_t ascending = n > 0 ? 1 : 0;
    while (ascending < n && cache.localPoints[ascending].x >= cache.localPoints[ascending - 1].x)
        ++ascending;
    cache.ascending = ascending;
    cache.thinnedUnchanged = n;
    cache.lastIndex = static_cast<std::int32_t>(n) - 1;
    cache.hiddenCount = 0;
    cache.thinnedOnly = true;
    cache.state = GXTraceCache::kValid;
}
} // namespace

double GUIGraph2D::GetBaseLineWidth()
{
    GPreferences* prefs = Preferences();
    return (prefs && prefs->mThickGraphLines) ? 3.0 / 72.0 : 1.0 / 72.0;
}

std::vector<STracePair> GUIGraph2D::GetTraces(bool visibleOnly) const
{
    std::vector<STracePair> traces;
    for (const STracePair& pair : TracePairs())
    {
        const GColumn* column = ColumnOf(pair.traceID);
        if (column && (!visibleOnly || column->IsVisible()))
            traces.push_back(pair);
    }
    return traces;
}

bool GUIGraph2D::IsTraceOnRight(int traceID) const
{
    return mRightYAxisShown && IsOnRightYAxis(traceID);
}

void GUIGraph2D::ComputeTotalAndSingleBarWidths(double& total, double& single, double minimum)
{
    total = 0.0;
    single = 0.0;
    const std::vector<STracePair> visible = GetTraces(true);
    if (!mBarGraph || visible.empty())
        return;
    const double width = ComputeBarWidth();
    total = std::max(std::isfinite(width) ? width : 0.0, minimum);
    single = mStackColumns ? total : std::max(total / static_cast<double>(visible.size()), minimum);
}

double GUIGraph2D::ComputeBarWidth()
{
    std::set<double> xs;
    if (GDataWorld* world = World())
        for (const STracePair& pair : TracePairs())
            for (const GRealPoint& point : world->GetValidXYPoints(pair.baseColumnID, pair.traceID, nullptr, GetID()))
                xs.insert(point.x);
    double largest = 0.0;
    for (auto it = xs.begin(); it != xs.end() && std::next(it) != xs.end(); ++it)
        largest = std::max(largest, *std::next(it) - *it);
    if (largest == 0.0)
        largest = 1.0;
    // Gaps that are only rounding apart do not count.
    const double negligible = largest * 1e-10;
    double smallest = largest;
    for (auto it = xs.begin(); it != xs.end() && std::next(it) != xs.end(); ++it)
    {
        const double gap = *std::next(it) - *it;
        if (gap > negligible && gap < smallest)
            smallest = gap;
    }
    double width = smallest * 4.0 / 5.0;
    if (!(width > negligible))
        width = GetDefaultBarWidth();
    const double x0 = std::min(mXAxis.minimum, mXAxis.maximum);
    return std::fabs(DataToLocal(GRealPoint(x0 + width, 0.0), false).x - DataToLocal(GRealPoint(x0, 0.0), false).x);
}

GXColor GUIGraph2D::WavelengthToColor(double nanometres)
{
    // The visible spectrum, violet to red, dimmed towards both ends where the
    // eye sees less; outside it black. None is a standard colour.
    const double w = nanometres;
    if (!(w >= 380.0 && w <= 780.0))
        return GXColor(0, 0, 0, 0xFFFF, GXColor::kCustomColor);
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    if (w < 440)
    {
        r = (440 - w) / 60;
        b = 1;
    }
    else if (w < 490)
    {
        g = (w - 440) / 50;
        b = 1;
    }
    else if (w < 510)
    {
        g = 1;
        b = (510 - w) / 20;
    }
    else if (w < 580)
    {
        r = (w - 510) / 70;
        g = 1;
    }
    else if (w < 645)
    {
        r = 1;
        g = (645 - w) / 65;
    }
    else
        r = 1;
    double intensity = 1.0;
    if (w < 420)
        intensity = 0.3 + 0.7 * (w - 380) / 40;
    else if (w >= 701)
        intensity = 0.3 + 0.7 * (780 - w) / 80;
    auto level = [intensity](double c) -> std::uint16_t
    {
        if (c == 0.0)
            return 0;
        const int eight = std::clamp(static_cast<int>(std::floor(255.0 * std::pow(c * intensity, 0.8) + 0.5)), 0, 255);
        return static_cast<std::uint16_t>(eight * 257);
    };
    return GXColor(level(r), level(g), level(b), 0xFFFF, GXColor::kCustomColor);
}

double GUIGraph2D::GetRainbowStripHeight(const GRealRect& rect) const
{
    // A share of the plot, but never so thin on a small graph that the
    // colours cannot be told apart on the screen.
    double ofGraph = GTextUtils::GetNumberByKey(L"ZUZI_STRIP_RAINBOW_PCT_OF_GRAPH", 2);
    if (ofGraph > 100)
        ofGraph = 2;
    double ofScreen = GTextUtils::GetNumberByKey(L"ZUZI_STRIP_RAINBOW_MIN_PCT_OF_SCREEN", 1);
    if (ofScreen > 100)
        ofScreen = 1;
    const double screen = std::fabs(GDrawing::GetUsableScreenRect().Height());
    return std::max(std::fabs(rect.Height()) * ofGraph / 100, screen * ofScreen / 100);
}

bool GUIGraph2D::ShouldDrawRainbow() const
{
    GPreferences* prefs = Preferences();
    return mDrawRainbow && (!IsPrinting() || (prefs && prefs->mPrintOptions.mPrintRainbow));
}

void GUIGraph2D::XDrawSelf(GXDrawingContext* context)
{
    if (context->mDrawBackgrounds)
        GXDrawing::XDrawBevelledFrame(context, GetBackgroundAreaRect(), true, GetBackgroundColor(), false);
    if (!GetGraphTitle().empty())
        XDrawTitle(context);
    mXAxis.XDrawAxis(context);
    mYAxis.XDrawAxis(context);
    if (mRightYAxisShown)
        mRightYAxis.XDrawAxis(context);
    XDrawAxisTitles(context);
    XDrawRainbow(context);
    XDrawSelectionShading(context);
    XDrawGridLines(context);
    // The integrals' shading lies under every trace and fitted curve, which
    // it would hide drawn over them.
    XDrawIntegralAreas(context);
    // What a collection's rows will be drawn over. Kept by every graph that
    // could extend its drawing, not only once rows come: the first tick of
    // a collection would otherwise redraw the graph whole and make the copy.
    if (CanExtendDrawing())
        OS_XKeepUnderlay(context);
    XDrawPlotData(context);
    XDrawFittedCurves(context);
    if (!IsPreview())
        XDrawHelperBrackets(context);
}

void GUIGraph2D::XDrawRainbow(GXDrawingContext* context)
{
    if (!ShouldDrawRainbow())
        return;
    GRealRect band = GetDataAreaRect();
    GPreferences* prefs = Preferences();
    if (prefs && prefs->mGraphRainbowAsStrip)
        band.top = band.bottom - GetRainbowStripHeight(band);
    const double px = context->DeviceToLogicalDistance(1);
    if (!(px > 0.0))
        return;
    for (double x = band.left + px; x < band.right - px; x += px)
    {
        const double wavelength = LocalToData(GRealPoint(x, band.top), false).x;
        const GXColor color = WavelengthToColor(wavelength);
        if (color == kBlack)
            continue;
        GXStPen pen(context, color, 0.0, 1, color, 1);
        pen.MoveTo(GRealPoint(x, band.top));
        pen.LineTo(GRealPoint(x, band.bottom));
    }
}

void GUIGraph2D::XDrawSelectionShading(GXDrawingContext* context)
{
    if (!mSelectionActive)
        return;
    auto clampInto = [](double v, double a, double b) { return std::clamp(v, std::min(a, b), std::max(a, b)); };
    GRealRect& s = mSelectionRect;
    s.left = clampInto(s.left, mXAxis.minimum, mXAxis.maximum);
    s.right = clampInto(s.right, mXAxis.minimum, mXAxis.maximum);
    s.top = clampInto(s.top, mYAxis.minimum, mYAxis.maximum);
    s.bottom = clampInto(s.bottom, mYAxis.minimum, mYAxis.maximum);
    GRealRect local = DataRectToLocal(s, false);
    local.Normalize();
    if (!IsFinitePoint(GRealPoint(local.left, local.top)) || !IsFinitePoint(GRealPoint(local.right, local.bottom)))
        return;
    const bool printing = IsPrinting();
    const GXColor selection = printing ? kLightSelectionGray : kDarkSelectionGray;
    const GXColor bands = (mLightSelectionBands || printing) ? kLightSelectionGray : kDarkSelectionGray;
    const GRealRect plot = GetDataAreaRect();
    {
        GXStPen pen(context, selection, 0.0, 1, selection, 0);
        pen.OSRectangle(local);
    }
    GXStPen pen(context, bands, 0.0, 1, bands, 0);
    if (local.top > plot.top)
        pen.OSRectangle(GRealRect(local.left, plot.top, local.right, local.top));
    if (local.bottom < plot.bottom)
        pen.OSRectangle(GRealRect(local.left, local.bottom, local.right, plot.bottom));
}

void GUIGraph2D::XDrawGridLines(GXDrawingContext* context)
{
    GPreferences* prefs = Preferences();
    const bool black = IsPrinting() && prefs && prefs->mPrintOptions.mPrintGridLinesBlack;
    const GXColor majorColor = black ? kBlack : mMajorTickColor;
    const GXColor minorColor = black ? kBlack : mMinorTickColor;
    const GXColor frameColor = black ? kBlack : GXColor::GetStandardColor(kDarkGrayIndex);
    const GRealRect plot = GetDataAreaRect();
    const double xMin = mXAxis.minimum;
    const double xMax = mXAxis.maximum;
    const double yMin = mYAxis.minimum;
    const double yMax = mYAxis.maximum;

    auto drawAxisLines = [&](const GAxis& axis, bool vertical)
    {
        const std::vector<double>& ticks = axis.majorTicks;
        if (mMajorTickStyle == 0 || ticks.size() < 2)
            return;
        const int minorCount = std::max(0, axis.minorTicksPerInterval);
        double step = (ticks[1] - ticks[0]) / (minorCount + 1);
        auto line = [&](GXStPen& pen, double t)
        {
            const GRealPoint a = vertical ? DataToLocal(GRealPoint(t, yMin), false)
                                          : DataToLocal(GRealPoint(xMin, t), false);
            const double at = vertical ? a.x : a.y;
            const bool inside = vertical ? GUtils::IsBetween(plot.left, at, plot.right)
                                         : GUtils::IsBetween(plot.top, at, plot.bottom);
            if (!inside || !std::isfinite(at))
                return;
            const GRealPoint b = vertical ? DataToLocal(GRealPoint(t, yMax), false)
                                          : DataToLocal(GRealPoint(xMax, t), false);
            if (!IsFinitePoint(a) || !IsFinitePoint(b))
                return;
            pen.MoveTo(a);
            pen.LineTo(b);
        };
        GXStPen major(context, majorColor, 0.0, mMajorTickStyle, majorColor, 1);
        for (double t : ticks)
        {
            line(major, t);
            if (mMinorTickStyle != 0)
            {
                GXStPen minor(context, minorColor, 0.0, mMinorTickStyle, minorColor, 1);
                for (int k = 1; k <= minorCount; ++k)
                    line(minor, t + k * step);
            }
            if (axis.logarithmic)
                step *= 10.0;
        }
    };
    drawAxisLines(mXAxis, true);
    drawAxisLines(mYAxis, false);

    const double px = context->DeviceToLogicalDistance(1);
    {
        GXStPen zero(context, frameColor, 2.0 * px, 1, frameColor, 1);
        auto segment = [&](const GRealPoint& a, const GRealPoint& b)
        {
            const GRealPoint la = DataToLocal(a, false);
            const GRealPoint lb = DataToLocal(b, false);
            if (!IsFinitePoint(la) || !IsFinitePoint(lb))
                return;
            zero.MoveTo(la);
            zero.LineTo(lb);
        };
        if (GUtils::IsBetween(xMin, 0.0, xMax) && !mXAxis.logarithmic)
            segment(GRealPoint(0, yMin), GRealPoint(0, yMax));
        if (GUtils::IsBetween(yMin, 0.0, yMax) && !mYAxis.logarithmic)
            segment(GRealPoint(xMin, 0), GRealPoint(xMax, 0));
    }
    GXStPen frame(context, frameColor, 0.0, 1, frameColor, 1);
    frame.OSRectangle(plot);
}

double GUIGraph2D::GetPointProtectorSizeForContext(GXDrawingContext* context, GColumn* column)
{
    double size = GColumn::GetPointProtectorSize(column ? column->GetPointSize() : 2);
    const double px = context->DeviceToLogicalDistance(1);
    const double base = GetBaseLineWidth();
    if (px < base)
        size += 2.0 * (base - px);
    return size;
}

GRealRect GUIGraph2D::GetStackedBarRect(const GRealPoint& point, double width, double baselineY,
                                        std::map<double, double>& stackingMap)
{
    GRealRect bar(point.x - width / 2, point.y, point.x + width / 2, baselineY);
    const auto found = stackingMap.find(point.x);
    const double stacked = found == stackingMap.end() ? 0.0 : found->second;
    bar.Offset(0, -stacked);
    stackingMap[point.x] = baselineY - bar.top;
    return bar;
}

void GUIGraph2D::XDrawErrorBar(GXStPen& pen, const GRealPoint& dataPoint, double error, bool vertical, bool onRight)
{
    if (!(error > 1.1e-99))
        return;
    const GRealPoint a = vertical ? GRealPoint(dataPoint.x, dataPoint.y - error)
                                  : GRealPoint(dataPoint.x - error, dataPoint.y);
    const GRealPoint b = vertical ? GRealPoint(dataPoint.x, dataPoint.y + error)
                                  : GRealPoint(dataPoint.x + error, dataPoint.y);
    const GRealPoint la = DataToLocal(a, onRight);
    const GRealPoint lb = DataToLocal(b, onRight);
    const GRealPoint centre = DataToLocal(dataPoint, onRight);
    if (!IsFinitePoint(la) || !IsFinitePoint(lb) || !IsFinitePoint(centre))
        return;
    constexpr double kHalfCap = 0.05;
    pen.MoveTo(la);
    pen.LineTo(lb);
    for (const GRealPoint& end : {la, lb})
    {
        if (vertical)
        {
            pen.MoveTo(GRealPoint(end.x - kHalfCap, end.y));
            pen.LineTo(GRealPoint(end.x + kHalfCap, end.y));
        }
        else
        {
            pen.MoveTo(GRealPoint(end.x, end.y - kHalfCap));
            pen.LineTo(GRealPoint(end.x, end.y + kHalfCap));
        }
    }
    pen.MoveTo(centre);
}

int GUIGraph2D::GetProtectorSlotCount()
{
    const std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_NORMAL_PT_PROTECTORS_PER_GRAPH");
    std::size_t used = 0;
    long value = 0;
    try
    {
        value = std::stol(text, &used);
    }
    catch (...)
    {
        return 8;
    }
    return (used == 0 || value < 1 || value > 500) ? 8 : static_cast<int>(value);
}

std::wstring GUIGraph2D::GetWaitingText()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (controller && controller->IsWaitingForKeyTrigger())
        return GTextUtils::GetStringByKey(L"ZUZI_WAITING_FOR_KEYBOARD_TRIGGER");
    return GTextUtils::GetStringByKey(L"ZUZI_WAITING_FOR_DATA");
}

void GUIGraph2D::DrawWaitingText(GXDrawingContext* context, const GRealRect& rect)
{
    // Below the middle, where the first points of a run seldom land.
    GRealRect area = rect;
    area.top += rect.Height() * 2 / 3;
    GFontSpec font = GetDefaultGraphFont();
    if (GPreferences* prefs = Preferences())
        prefs->ScaleFontSize(font);
    font.justification = 1;
    font.verticalJustification = 1;
    GXStTextPen pen(context, font);
    pen.OSDrawInRect(GetWaitingText(), area, rect);
}

namespace
{
// A stretch of a trace's rows fetched and converted on its own, side by side
// with the others: its points go to the cache's lists from index at on,
// closed up over the rows left out, and are moved down to follow the
// stretch before once all are done.
struct STraceStretch
{
    std::uint32_t firstRow = 0;
    std::uint32_t endRow = 0;
    std::size_t at = 0;
    // The points it kept, and how many of the first of them go left to
    // right (its first among them).
    std::size_t kept = 0;
    std::size_t rising = 0;
    double firstX = 0.0;
    double lastX = 0.0;
};

// Readies the cache for the rows it lacks: all of them for a rebuild, those
// after its last point for an append. The lists are made long enough for
// every one of those rows, at kept on; false when the cache is valid.
bool BeginTraceCacheUpdate(GXTraceCache& cache, int hidden, bool withData, std::size_t& kept, std::uint32_t& from,
                           std::uint32_t& end)
{
    if (cache.hiddenCount > hidden && cache.state != GXTraceCache::kRebuild)
        cache.state = GXTraceCache::kAppend;
    cache.hiddenCount = hidden;
    // Data points asked for that were not kept: every point is fetched
    // again.
    if (withData && cache.dataPoints.size() != cache.localPoints.size())
        cache.state = GXTraceCache::kRebuild;
    if (cache.state == GXTraceCache::kValid)
        return false;
    if (!withData)
        cache.dataPoints.clear();
    std::size_t s = 0;
    from = 0;
    if (cache.state == GXTraceCache::kRebuild)
    {
        cache.thinnedOnly = false;
        cache.dataPoints.clear();
        cache.rows.clear();
        cache.localPoints.clear();
        cache.thinnedUnchanged = 0;
        cache.ascending = 0;
    }
    else
    {
        s = static_cast<std::size_t>(cache.lastIndex + 1);
        s = std::min(s, cache.rows.size());
        from = s == 0 ? 0u : static_cast<std::uint32_t>(cache.rows[s - 1] + 1);
        if (withData)
            cache.dataPoints.resize(s);
        cache.rows.resize(s);
        cache.localPoints.resize(s);
        cache.thinnedUnchanged = std::min(cache.thinnedUnchanged, s);
        cache.ascending = std::min(cache.ascending, s);
    }
    GColumn* base = ColumnOf(cache.baseColumnID);
    GColumn* trace = ColumnOf(cache.traceID);
    // An exact reserve on every append would copy the whole trace each tick
    // of a collection; appends grow the lists geometrically instead (as a
    // resize does). A rebuild makes room for as many rows as the columns
    // have room for: a collection reserves its run's rows in them, and its
    // ticks then never pay for moving a trace of millions of points to a
    // larger list.
    if (s == 0 && base && trace)
    {
        const std::size_t room = std::min(base->GetCellCapacity(), trace->GetCellCapacity());
        if (withData)
            cache.dataPoints.reserve(room);
        cache.rows.reserve(room);
        cache.localPoints.reserve(room);
    }
    end = from;
    if (World() && base && trace)
        end = static_cast<std::uint32_t>(
            std::max<std::size_t>(from, std::min(base->GetNumCells(), trace->GetNumCells())));
    // Unwritten room: each stretch writes its own.
    if (withData)
        cache.dataPoints.resize(s + (end - from));
    cache.rows.resize(s + (end - from));
    cache.localPoints.resize(s + (end - from));
    kept = s;
    return true;
}

// DataToLocal over many points, as the two axes' maps give it, point by
// point the same doubles. Linear axes with a range, the usual ones, take
// both coordinates of a point at once: the maps' steps on a pair of
// doubles, each rounded as the map rounds it (a value subtracted from the
// origin is the same as its negation added).
class SPointMap
{
public:
    SPointMap(const GAxis::SLocalMap& x, const GAxis::SLocalMap& y)
        : mX(x), mY(y), mPaired(!x.logarithmic && !x.flat && !y.logarithmic && !y.flat)
    {
        mFrom = Pair(x.from, y.from);
        mTo = Pair(x.to, y.to);
        mLow = Pair(x.low, y.low);
        mLength = Pair(x.length, y.length);
        mRange = Pair(x.range, y.range);
        mOrigin = Pair(x.origin, y.origin);
        mSign = Pair(x.vertical ? -1.0 : 1.0, y.vertical ? -1.0 : 1.0);
    }
    void operator()(const GRealPoint* in, GRealPoint* out, std::size_t n) const
    {
        if (!mPaired)
        {
            for (std::size_t i = 0; i < n; ++i)
                out[i] = GRealPoint(mX(in[i].x), mY(in[i].y));
            return;
        }
        for (std::size_t i = 0; i < n; ++i)
        {
            SPair v = Pair(in[i].x, in[i].y);
            v = v < mFrom ? mFrom : v;
            v = v > mTo ? mTo : v;
            v = mOrigin + mSign * ((v - mLow) * mLength / mRange);
            out[i] = GRealPoint(v[0], v[1]);
        }
    }

private:
    typedef double SPair __attribute__((vector_size(16)));
    static SPair Pair(double a, double b) { return SPair{a, b}; }
    GAxis::SLocalMap mX;
    GAxis::SLocalMap mY;
    bool mPaired;
    SPair mFrom, mTo, mLow, mLength, mRange, mOrigin, mSign;
};

// Fetches the stretch's valid rows into the cache's lists at its place and
// converts them with DataToLocal, its axes' part worked out once for the
// whole trace; the last `held` points fetched are left out. Points that land
// nowhere on the plot (an axis without a scale, an overflowing range) are
// left out as blank cells are: the lists close up over them. Reads the
// columns and the axes, writes only the stretch's part of the lists.
void FillTraceStretch(GXTraceCache& cache, STraceStretch& stretch, const GDataWorld& world, int graphID,
                      const SPointMap& map, std::size_t held, bool withData)
{
    // The lists are written through plain pointers: pushed one by one, each
    // point would store the lists' ends back and cost three times as much.
    GRealPoint* const data = withData ? cache.dataPoints.data() + stretch.at : nullptr;
    std::int32_t* const rows = cache.rows.data() + stretch.at;
    GRealPoint* const local = cache.localPoints.data() + stretch.at;
    std::size_t kept = 0;
    std::size_t rising = 0;
    bool stillRising = true;
    double previous = 0.0;
    // Takes in points [0, n) of a block fetched with their rows from index
    // `fetched` of the stretch on, converted.
    auto keep = [&](const GRealPoint* points, const GRealPoint* mapped, std::size_t n, std::size_t fetched)
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            if (!IsFinitePoint(mapped[i]))
                continue;
            stillRising = stillRising && (kept == 0 || mapped[i].x >= previous);
            rising += stillRising ? 1 : 0;
            // Closed up only after a point left out.
            if (kept != fetched + i)
                rows[kept] = rows[fetched + i];
            if (data)
                data[kept] = points[i];
            local[kept] = mapped[i];
            previous = mapped[i].x;
            ++kept;
        }
    };
    // Each fetch finds out whether its columns hold text, in a pass over a
    // column that is not numbers alone: those are fetched a stretch at once.
    const GColumn* base = world.GetColumn(cache.baseColumnID);
    const GColumn* trace = world.GetColumn(cache.traceID);
    const bool plain = base && trace && base->GetCellStore().IsPlain() && trace->GetCellStore().IsPlain();
    if (held == 0 && !plain)
    {
        // Fetched where they are kept and converted there.
        GRealPoint* const fetchedPoints = data ? data : local;
        const std::size_t n = world.WriteValidXYPoints(cache.baseColumnID, cache.traceID, stretch.firstRow,
                                                       stretch.endRow, fetchedPoints, rows, graphID);
        map(fetchedPoints, local, n);
        keep(fetchedPoints, local, n, 0);
    }
    else if (held == 0)
    {
        // Fetched and converted a block of rows at a time, the block's points
        // at hand: only what is kept goes to the lists.
        constexpr std::uint32_t kBlock = 2048;
        GRealPoint points[kBlock];
        GRealPoint mapped[kBlock];
        std::size_t fetched = 0;
        for (std::uint32_t row = stretch.firstRow; row < stretch.endRow;)
        {
            const std::uint32_t next = row + std::min(kBlock, stretch.endRow - row);
            const std::size_t n =
                world.WriteValidXYPoints(cache.baseColumnID, cache.traceID, row, next, points, rows + fetched, graphID);
            map(points, mapped, n);
            keep(points, mapped, n, fetched);
            fetched += n;
            row = next;
        }
    }
    else
    {
        // The points held back are the last ones of the rows: all are
        // fetched before any is converted.
        std::vector<GRealPoint> points(stretch.endRow - stretch.firstRow);
        const std::size_t fetched = world.WriteValidXYPoints(cache.baseColumnID, cache.traceID, stretch.firstRow,
                                                             stretch.endRow, points.data(), rows, graphID);
        const std::size_t n = fetched - std::min(fetched, held);
        std::vector<GRealPoint> mapped(n);
        map(points.data(), mapped.data(), n);
        keep(points.data(), mapped.data(), n, 0);
    }
    stretch.kept = kept;
    stretch.rising = rising;
    stretch.firstX = kept > 0 ? local[0].x : 0.0;
    stretch.lastX = previous;
}

// Joins the stretches in order after the kept points: the lists close up
// over what each left out, and the points going left to right are counted
// on across them as one pass over all would count them.
void FinishTraceCacheUpdate(GXTraceCache& cache, std::size_t kept, const std::vector<STraceStretch>& stretches,
                            bool withData)
{
    GRealPoint* const data = withData ? cache.dataPoints.data() : nullptr;
    std::int32_t* const rows = cache.rows.data();
    GRealPoint* const local = cache.localPoints.data();
    std::size_t ascending = cache.ascending;
    bool rising = ascending == kept;
    double previous = kept > 0 ? local[kept - 1].x : 0.0;
    for (const STraceStretch& stretch : stretches)
    {
        if (stretch.kept == 0)
            continue;
        if (rising)
        {
            if (kept == 0 || stretch.firstX >= previous)
            {
                ascending += stretch.rising;
                rising = stretch.rising == stretch.kept;
            }
            else
                rising = false;
        }
        // A stretch starts at its first row's place, at or after the end
        // of the points before it.
        if (stretch.at != kept)
        {
            if (data)
                std::memmove(data + kept, data + stretch.at, stretch.kept * sizeof(GRealPoint));
            std::memmove(rows + kept, rows + stretch.at, stretch.kept * sizeof(std::int32_t));
            std::memmove(local + kept, local + stretch.at, stretch.kept * sizeof(GRealPoint));
        }
        kept += stretch.kept;
        previous = stretch.lastX;
    }
    cache.ascending = ascending;
    if (withData)
        cache.dataPoints.resize(kept);
    cache.rows.resize(kept);
    cache.localPoints.resize(kept);
    cache.lastIndex = static_cast<std::int32_t>(kept) - 1;
    cache.state = GXTraceCache::kValid;
}

// Splits rows [from, end) into `count` stretches of rows as even as can be,
// placed in the lists from kept on.
void AddStretches(std::vector<STraceStretch>& stretches, std::size_t kept, std::uint32_t from, std::uint32_t end,
                  std::size_t count)
{
    const std::size_t rows = end - from;
    count = std::max<std::size_t>(1, std::min(count, rows));
    for (std::size_t k = 0; k < count; ++k)
    {
        STraceStretch stretch;
        stretch.firstRow = from + static_cast<std::uint32_t>(rows * k / count);
        stretch.endRow = from + static_cast<std::uint32_t>(rows * (k + 1) / count);
        stretch.at = kept + (stretch.firstRow - from);
        stretches.push_back(stretch);
    }
}

// Runs task(0) to task(count - 1) on up to `threads` threads, this one among
// them, each taking the next task not yet taken, and waits for all of them.
// A failure is passed on once all are done; without a thread to be had this
// one runs the rest.
template <typename Task> void RunSideBySide(std::size_t count, std::size_t threads, const Task& task)
{
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> failures(count);
    auto work = [&]
    {
        for (std::size_t i = next++; i < count; i = next++)
        {
            try
            {
                task(i);
            }
            catch (...)
            {
                failures[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < std::min(count, threads); ++t)
    {
        try
        {
            helpers.emplace_back(work);
        }
        catch (const std::system_error&)
        {
            break;
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

// Splits [0, n) into up to `count` parts as even as can be, each starting
// where a run of the thinning starts (never between two points of one
// device column): their thinned lines joined are the whole one's.
std::vector<std::size_t> RunAlignedBounds(const SDeviceColumns& columnOf, const GRealPoint* points, std::size_t n,
                                          std::size_t count)
{
    std::vector<std::size_t> bounds{0};
    count = std::max<std::size_t>(1, std::min(count, n));
    for (std::size_t k = 1; k < count; ++k)
    {
        std::size_t b = std::max(bounds.back(), n * k / count);
        long long before = 0;
        long long at = 0;
        while (b > 0 && b < n && columnOf(points[b - 1], before) && columnOf(points[b], at) && before == at)
            ++b;
        if (b > bounds.back() && b < n)
            bounds.push_back(b);
    }
    bounds.push_back(n);
    return bounds;
}

// Keeps of the cache's lists only the points its thinned line joins, in
// order, and gives the rest of their memory back: the line drawn is the same,
// and so is the line thinned again after an append (a run's first, lowest,
// highest and last point thin to themselves, and with the points after them
// to what all of the run's points and those would).
void KeepOnlyThinnedLine(GXTraceCache& cache)
{
    // Without the line of all its points at hand, the cache keeps them all.
    if (cache.thinnedUnchanged != cache.localPoints.size() || cache.localPoints.size() >= GXTraceCache::kRunStart)
    {
        cache.thinnedOnly = false;
        return;
    }
    const std::size_t k = cache.thinned.size();
    for (std::size_t j = 0; j < k; ++j)
    {
        // Indices rise: each point moves down, or stays.
        const std::uint32_t entry = cache.thinned[j];
        const std::size_t from = entry & ~GXTraceCache::kRunStart;
        cache.localPoints[j] = cache.localPoints[from];
        cache.rows[j] = cache.rows[from];
        cache.thinned[j] = static_cast<std::uint32_t>(j) | (entry & GXTraceCache::kRunStart);
    }
    GXTraceCache::List<GRealPoint>(cache.localPoints.begin(), cache.localPoints.begin() + static_cast<std::ptrdiff_t>(k))
        .swap(cache.localPoints);
    GXTraceCache::List<std::int32_t>(cache.rows.begin(), cache.rows.begin() + static_cast<std::ptrdiff_t>(k))
        .swap(cache.rows);
    GXTraceCache::List<GRealPoint>().swap(cache.dataPoints);
    std::size_t ascending = k > 0 ? 1 : 0;
    while (ascending < k && cache.localPoints[ascending].x >= cache.localPoints[ascending - 1].x)
        ++ascending;
    cache.ascending = ascending;
    cache.thinnedUnchanged = k;
    cache.lastIndex = static_cast<std::int32_t>(k) - 1;
    cache.thinnedOnly = true;
}
} // namespace

void GUIGraph2D::UpdateTraceCache(GXTraceCache& cache, bool onRight, int hidden, bool withData)
{
    std::size_t kept = 0;
    std::uint32_t from = 0;
    std::uint32_t end = 0;
    if (!BeginTraceCacheUpdate(cache, hidden, withData, kept, from, end))
        return;
    std::vector<STraceStretch> stretches;
    if (end > from)
    {
        AddStretches(stretches, kept, from, end, 1);
        FillTraceStretch(cache, stretches[0], *World(), GetID(),
                         SPointMap(mXAxis.GetLocalMap(), (onRight ? mRightYAxis : mYAxis).GetLocalMap()),
                         static_cast<std::size_t>(std::max(hidden, 0)), withData);
    }
    FinishTraceCacheUpdate(cache, kept, stretches, withData);
}

void GUIGraph2D::RebuildTraceCaches(const GXDrawingContext* context, const std::vector<STraceRebuild>& work,
                                    bool thinnedLines, std::size_t rowsPerTask)
{
    GDataWorld* world = World();
    if (work.empty() || !world)
        return;
    const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
    // Each trace's rows go to stretches, as many as its share of all the
    // rows gives it of the threads (or of rowsPerTask rows each): a first
    // paint of several long traces waits for about the rows of all of them
    // over the threads, not for the longest trace (most of it the system
    // backing the lists' new pages, which goes on side by side).
    struct STrace
    {
        GXTraceCache* cache;
        std::size_t kept;
        std::size_t firstStretch;
        std::size_t stretchCount;
        SPointMap map;
        std::size_t held;
        bool withData;
    };
    std::vector<STrace> traces;
    std::vector<STraceStretch> stretches;
    std::size_t allRows = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
    // Traces drawn as their line alone, of numbers alone, are thinned as
    // they are fetched, a stretch of rows on each thread: no list of all
    // their points is ever made.
    const SDeviceColumns lineColumns(context);
    struct SLineFetch
    {
        std::size_t item;
        std::uint32_t firstRow;
        std::uint32_t endRow;
        std::vector<SLineRun> runs;
    };
    std::vector<SLineFetch> lineStretches;
    std::vector<bool> streamed(work.size(), false);
    std::size_t streamedRows = 0;
    for (std::size_t w = 0; w < work.size(); ++w)
    {
        const STraceRebuild& item = work[w];
        GColumn* base = ColumnOf(item.cache->baseColumnID);
        GColumn* trace = ColumnOf(item.cache->traceID);
        if (!thinnedLines || !item.lineAlone || item.hidden != 0 || item.withData || !base || !trace ||
            !base->GetCellStore().IsPlain() || !trace->GetCellStore().IsPlain() ||
            item.cache->state != GXTraceCache::kRebuild)
            continue;
        streamed[w] = true;
        streamedRows += std::min(base->GetNumCells(), trace->GetNumCells());
    }
    for (std::size_t w = 0; w < work.size(); ++w)
    {
        if (!streamed[w])
            continue;
        const GXTraceCache& cache = *work[w].cache;
        const auto rows = static_cast<std::uint32_t>(
            std::min(ColumnOf(cache.baseColumnID)->GetNumCells(), ColumnOf(cache.traceID)->GetNumCells()));
        std::vector<STraceStretch> parts;
        AddStretches(parts, 0, 0, rows, streamedRows > 0 ? std::max<std::size_t>(1, threads * rows / streamedRows) : 1);
        for (const STraceStretch& part : parts)
            lineStretches.push_back(SLineFetch{w, part.firstRow, part.endRow, {}});
    }
    const int lineGraphID = GetID();
    RunSideBySide(lineStretches.size(), threads,
                  [&](std::size_t i)
                  {
                      SLineFetch& part = lineStretches[i];
                      const STraceRebuild& item = work[part.item];
                      const SPointMap map(mXAxis.GetLocalMap(), (item.onRight ? mRightYAxis : mYAxis).GetLocalMap());
                      SLineThinner thinner(lineColumns);
                      constexpr std::uint32_t kBlock = 2048;
                      GRealPoint points[kBlock];
                      GRealPoint mapped[kBlock];
                      std::int32_t rows[kBlock];
                      for (std::uint32_t row = part.firstRow; row < part.endRow;)
                      {
                          const std::uint32_t next = row + std::min(kBlock, part.endRow - row);
                          const std::size_t n = world->WriteValidXYPoints(item.cache->baseColumnID,
                                                                          item.cache->traceID, row, next, points,
                                                                          rows, lineGraphID);
                          map(points, mapped, n);
                          for (std::size_t k = 0; k < n; ++k)
                              if (IsFinitePoint(mapped[k]))
                                  thinner.Add(mapped[k], rows[k]);
                          row = next;
                      }
                      part.runs = std::move(thinner.runs);
                  });
    for (std::size_t i = 0; i < lineStretches.size();)
    {
        // The trace's stretches joined in order: a run that goes on across
        // a stretch's end is one run.
        const std::size_t item = lineStretches[i].item;
        std::vector<SLineRun> runs;
        for (; i < lineStretches.size() && lineStretches[i].item == item; ++i)
            for (const SLineRun& run : lineStretches[i].runs)
                if (!runs.empty() && run.Continues(runs.back()))
                    runs.back().Take(run);
                else
                    runs.push_back(run);
        WriteLineRuns(*work[item].cache, runs, lineColumns);
    }
    for (std::size_t w = 0; w < work.size(); ++w)
        if (streamed[w] && work[w].cache->state != GXTraceCache::kValid)
            // No rows: an empty line.
            WriteLineRuns(*work[w].cache, {}, lineColumns);
    for (std::size_t w = 0; w < work.size(); ++w)
    {
        if (streamed[w])
            continue;
        const STraceRebuild& item = work[w];
        std::size_t kept = 0;
        std::uint32_t from = 0;
        std::uint32_t end = 0;
        if (!BeginTraceCacheUpdate(*item.cache, item.hidden, item.withData, kept, from, end))
            continue;
        traces.push_back(STrace{item.cache, kept, 0, 0,
                                SPointMap(mXAxis.GetLocalMap(), (item.onRight ? mRightYAxis : mYAxis).GetLocalMap()),
                                static_cast<std::size_t>(std::max(item.hidden, 0)), item.withData});
        spans.emplace_back(from, end);
        allRows += end - from;
    }
    auto shareOf = [&](std::size_t rows, std::size_t all)
    {
        if (rowsPerTask > 0)
            return (rows + rowsPerTask - 1) / rowsPerTask;
        return all > 0 ? threads * rows / all : std::size_t{1};
    };
    for (std::size_t t = 0; t < traces.size(); ++t)
    {
        STrace& trace = traces[t];
        const auto [from, end] = spans[t];
        trace.firstStretch = stretches.size();
        if (end > from)
            // Points held back are the last ones fetched: one stretch sees them.
            AddStretches(stretches, trace.kept, from, end, trace.held > 0 ? 1 : shareOf(end - from, allRows));
        trace.stretchCount = stretches.size() - trace.firstStretch;
    }
    std::vector<std::size_t> traceOf;
    for (std::size_t t = 0; t < traces.size(); ++t)
        traceOf.insert(traceOf.end(), traces[t].stretchCount, t);
    // The threads read the columns and the axes and each writes only its
    // own stretch of a cache's lists; this thread waits for them, so nothing
    // changes what they read.
    const int graphID = GetID();
    RunSideBySide(stretches.size(), threads,
                  [&](std::size_t i)
                  {
                      const STrace& trace = traces[traceOf[i]];
                      FillTraceStretch(*trace.cache, stretches[i], *world, graphID, trace.map, trace.held,
                                       trace.withData);
                  });
    std::size_t allPoints = 0;
    for (STrace& trace : traces)
    {
        const auto first = stretches.begin() + static_cast<std::ptrdiff_t>(trace.firstStretch);
        FinishTraceCacheUpdate(*trace.cache, trace.kept,
                               std::vector<STraceStretch>(first, first + static_cast<std::ptrdiff_t>(trace.stretchCount)),
                               trace.withData);
        allPoints += trace.cache->localPoints.size();
    }
    if (!thinnedLines)
        return;

    // The thinned lines of the rebuilt caches, each thinned in parts that
    // start where a run starts, side by side, and joined in order.
    const SDeviceColumns columnOf(context);
    struct SLineStretch
    {
        GXTraceCache* cache;
        std::size_t from;
        std::size_t to;
        std::vector<std::uint32_t> thinned;
    };
    std::vector<SLineStretch> parts;
    for (const STrace& trace : traces)
    {
        GXTraceCache& cache = *trace.cache;
        const std::size_t n = cache.localPoints.size();
        if (n >= GXTraceCache::kRunStart)
            continue;
        const std::vector<std::size_t> bounds =
            RunAlignedBounds(columnOf, cache.localPoints.data(), n, shareOf(n, allPoints));
        for (std::size_t k = 0; k + 1 < bounds.size(); ++k)
            parts.push_back(SLineStretch{&cache, bounds[k], bounds[k + 1], {}});
    }
    RunSideBySide(parts.size(), threads,
                  [&](std::size_t i)
                  {
                      SLineStretch& part = parts[i];
                      ThinPoints(columnOf, part.cache->localPoints.data(), part.from, part.to,
                                 [&part](std::size_t k, bool runStart)
                                 {
                                     part.thinned.push_back(static_cast<std::uint32_t>(k) |
                                                            (runStart ? GXTraceCache::kRunStart : 0u));
                                 });
                  });
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        GXTraceCache& cache = *parts[i].cache;
        if (i == 0 || parts[i - 1].cache != &cache)
            cache.thinned.clear();
        cache.thinned.insert(cache.thinned.end(), parts[i].thinned.begin(), parts[i].thinned.end());
        cache.thinnedShift = columnOf.shift;
        cache.thinnedScale = columnOf.scale;
        cache.thinnedLeft = columnOf.left;
        cache.thinnedUnchanged = cache.localPoints.size();
    }
}

void GUIGraph2D::XDrawPlotData(GXDrawingContext* context)
{
    const GRealRect plot = GetDataAreaRect();
    const int type = GetType();
    if (type == 71 || type == 72 || mTraceCaches.HaveRectsChanged(plot, GetDataRange(), GetRightDataRange()))
        mTraceCaches.DeleteAllCaches();
    const std::vector<STracePair> visible = GetTraces(true);
    mTraceCaches.SyncWithTraces(visible);
    if (!visible.empty())
        XDrawTraces(context, visible, plot);
    if (mMarker.shown && mMouseUpListener)
        GXDrawing::XDrawPointSymbol(context, GRealPoint(mMarker.x, mMarker.y), mMarker.symbol, mMarker.color,
                                    GTextUtils::GetNumberByKey(L"ZUZI_PP_SIZE_SIZE0", 0.1));
}

bool GUIGraph2D::KeepsDataPoints(const GColumn& base, const GColumn& column) const
{
    return (mShowTraceErrorBars && column.GetUseErrorCalculations()) ||
           (mShowBaseErrorBars && base.GetUseErrorCalculations()) ||
           std::min(base.GetNumCells(), column.GetNumCells()) < kRowsFetchedAside;
}

int GUIGraph2D::GetHiddenTrailingPoints(GColumn* column, GDataSet* dataSet, bool collecting)
{
    if (!(collecting && column->IsCalculatedColumn() && dataSet->GetLatest()))
        return 0;
    const int window = column->GetLiveValueWindow();
    return window <= 0 ? INT_MAX : window - 1;
}

bool GUIGraph2D::DrawsLineAlone(const GColumn& base, const GColumn& column, bool thinnedLines, bool collecting,
                                int hidden) const
{
    // What the drawing puts on a trace's points besides its line (XDrawTraces).
    const bool marks = mBarGraph || !mConnectLines || !mHighlightedRows.empty() ||
                       (mShowPointProtectors && column.GetPointStyle() != 0) ||
                       (mShowTraceErrorBars && column.GetUseErrorCalculations()) ||
                       (mShowBaseErrorBars && base.GetUseErrorCalculations());
    // A collection's traces count their points (the waiting text).
    return thinnedLines && !marks && !collecting && !mRecordDrawnCounts && hidden == 0 &&
           !KeepsDataPoints(base, column);
}

void GUIGraph2D::PrepareTraceCaches(const GXDrawingContext* context, const std::vector<STracePair>& visible,
                                    bool collecting, bool thinnedLines)
{
    std::vector<STraceRebuild> work;
    std::vector<GXTraceCache*> lineAlone;
    GDataWorld* world = World();
    const SDeviceColumns columnOf(context);
    for (const STracePair& pair : visible)
    {
        GColumn* base = ColumnOf(pair.baseColumnID);
        GColumn* column = ColumnOf(pair.traceID);
        GDataSet* dataSet = world && column ? world->GetParentDataSet(column->GetID()) : nullptr;
        GXTraceCache* cache = mTraceCaches.FindCache(pair);
        const int hidden = base && column && dataSet ? GetHiddenTrailingPoints(column, dataSet, collecting) : 0;
        const bool alone = base && column && DrawsLineAlone(*base, *column, thinnedLines, collecting, hidden);
        // A cache of the thinned line alone serves that line, in its own
        // column mapping: anything else starts again from the cells.
        if (cache && cache->thinnedOnly &&
            (!alone || columnOf.shift != cache->thinnedShift || columnOf.scale != cache->thinnedScale ||
             columnOf.left != cache->thinnedLeft))
            cache->state = GXTraceCache::kRebuild;
        if (!base || !column || !column->IsVisible() || !dataSet || !cache ||
            cache->state != GXTraceCache::kRebuild ||
            std::min(base->GetNumCells(), column->GetNumCells()) < kRowsFetchedAside ||
            std::any_of(work.begin(), work.end(), [cache](const STraceRebuild& item) { return item.cache == cache; }))
            continue;
        work.push_back({cache, IsTraceOnRight(pair.traceID), hidden, KeepsDataPoints(*base, *column), alone});
        if (alone)
            lineAlone.push_back(cache);
    }
    RebuildTraceCaches(context, work, thinnedLines, 0);
    for (GXTraceCache* cache : lineAlone)
        if (cache->state == GXTraceCache::kValid && !cache->thinnedOnly)
            KeepOnlyThinnedLine(*cache);
}

void GUIGraph2D::XDrawTraces(GXDrawingContext* context, const std::vector<STracePair>& visible,
                             const GRealRect& plot)
{
    GXStClip clip(context, plot);
    const bool collecting = IsCollecting();
    const double px = context->DeviceToLogicalDistance(1);
    double total = 0.0;
    double single = 0.0;
    ComputeTotalAndSingleBarWidths(total, single, px);
    GPreferences* prefs = Preferences();
    const bool rainbowLines = ShouldDrawRainbow() && !(prefs && prefs->mGraphRainbowAsStrip);
    const GRealPoint baseline = DataToLocal(
        GRealPoint(mXAxis.logarithmic ? mXAxis.minimum : 0.0, mYAxis.logarithmic ? mYAxis.minimum : 0.0), false);
    std::map<double, double> stacking;
    GDataWorld* world = World();
    const double baseWidth = GetBaseLineWidth();
    const int slotCount = GetProtectorSlotCount();
    PrepareTraceCaches(context, visible, collecting, mConnectLines && !rainbowLines);

    for (std::size_t traceIndex = 0; traceIndex < visible.size(); ++traceIndex)
    {
        const STracePair& pair = visible[traceIndex];
        GColumn* base = ColumnOf(pair.baseColumnID);
        GColumn* column = ColumnOf(pair.traceID);
        if (!base || !column || !column->IsVisible())
            continue;
        const bool onRight = IsTraceOnRight(pair.traceID);

        GColumn* errorColumn = nullptr;
        if (mShowTraceErrorBars && column->GetUseErrorCalculations() && !column->GetErrorConstant())
            errorColumn = ColumnOf(column->GetErrorColumnID());
        GColumn* baseErrorColumn = nullptr;
        if (mShowBaseErrorBars && base->GetUseErrorCalculations() && !base->GetErrorConstant())
            baseErrorColumn = ColumnOf(base->GetErrorColumnID());
        GColumn* labelColumn = column->GetUseProtectorColumn() ? ColumnOf(column->GetProtectorColumnID()) : nullptr;

        double lineWidth = baseWidth;
        if (IsPreview())
            lineWidth = px;
        else if (column->GetThickLines())
            lineWidth = baseWidth + 2.0 * px;
        GDataSet* dataSet = world ? world->GetParentDataSet(column->GetID()) : nullptr;
        if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GUIGraph2D::XDrawPlotData", __LINE__))
            continue;
        GXStPen pen(context, column->GetColor(), lineWidth, 1, column->GetColor(), 0);

        const int hidden = GetHiddenTrailingPoints(column, dataSet, collecting);
        GXTraceCache* cache = mTraceCaches.FindCache(pair);
        if (!GUtils::Assert(cache != nullptr, __FILE__, "GUIGraph2D::XDrawPlotData", __LINE__))
            continue;
        const bool traceErrors = mShowTraceErrorBars && column->GetUseErrorCalculations();
        const bool baseErrors = mShowBaseErrorBars && base->GetUseErrorCalculations();
        UpdateTraceCache(*cache, onRight, hidden, KeepsDataPoints(*base, *column));
        const std::size_t n = cache->localPoints.size();

        if (mRecordDrawnCounts)
            mDrawnCounts[column->GetID()] = static_cast<std::int32_t>(n);
        const auto recorded = mDrawnCounts.find(column->GetID());
        const std::size_t expected = recorded == mDrawnCounts.end() ? 0 : static_cast<std::size_t>(recorded->second);
        if (!(collecting && n == expected))
            mShowWaitingText = false;

        int interval = column->GetPointInterval();
        bool automatic = column->GetAutomaticInterval();
        const int lastMode = column->GetLastDataCollectedMode();
        if (lastMode == 1 || lastMode == 2)
        {
            interval = 1;
            automatic = false;
        }
        int countdown = interval;
        std::vector<bool> slotTaken(static_cast<std::size_t>(slotCount), false);
        const double slotWidth = plot.Width() / slotCount;
        const double symbolSize = GetPointProtectorSizeForContext(context, column);
        const int style = column->GetPointStyle();
        const bool protectors = (mShowPointProtectors && style != 0) || !mHighlightedRows.empty();
        const bool openStyle = GColumn::StyleNeedsPointMark(style);
        const GXColor color = column->GetColor();

        // The lines first, then what each point carries on top of them.
        if (mConnectLines && n > 1)
        {
            if (rainbowLines)
            {
                pen.MoveTo(cache->localPoints[0]);
                for (std::size_t i = 1; i < n; ++i)
                {
                    const GRealPoint& p = cache->localPoints[i];
                    const GRealPoint& q = cache->localPoints[i - 1];
                    GXStPen shadow(context, kBlack, lineWidth, 1, kBlack, 1);
                    shadow.MoveTo(GRealPoint(q.x + lineWidth, q.y + lineWidth));
                    shadow.LineTo(GRealPoint(p.x + lineWidth, p.y + lineWidth));
                    pen.LineTo(p);
                }
            }
            else
            {
                XDrawThinnedLine(context, pen, *cache);
                // The points appended since are thinned in: only the line's are kept.
                if (cache->thinnedOnly)
                    KeepOnlyThinnedLine(*cache);
            }
        }
        const bool crosses = !mConnectLines || n == 1;
        if (!(protectors || mBarGraph || crosses || traceErrors || baseErrors))
            continue;
        for (std::size_t i = 0; i < n; ++i)
        {
            const GRealPoint& p = cache->localPoints[i];
            const int row = cache->rows[i];
            bool cross = crosses;
            if (protectors)
            {
                bool mark = false;
                if (!mHighlightedRows.empty())
                    mark = row >= 0 && static_cast<std::size_t>(row) < mHighlightedRows.size() &&
                           mHighlightedRows[static_cast<std::size_t>(row)];
                else if (labelColumn)
                    mark = !labelColumn->GetCellText(static_cast<std::uint32_t>(row)).empty() &&
                           labelColumn->GetCellState(static_cast<std::uint32_t>(row)) != 3;
                else if (automatic)
                {
                    const double offset = p.x - plot.left;
                    if (offset >= 0.0 && p.x < plot.right && slotWidth > 0.0)
                    {
                        const auto slot = std::min(static_cast<std::size_t>(offset / slotWidth),
                                                   static_cast<std::size_t>(slotCount - 1));
                        if (!slotTaken[slot])
                        {
                            slotTaken[slot] = true;
                            mark = true;
                        }
                    }
                }
                else if (interval >= 1 && --countdown == 0)
                {
                    countdown = interval;
                    mark = true;
                }
                if (mark)
                {
                    GXDrawing::XDrawPointSymbol(context, p, style, color, symbolSize);
                    if (!openStyle)
                        cross = false;
                }
            }
            if (mBarGraph)
            {
                GRealRect bar;
                if (mStackColumns)
                    bar = GetStackedBarRect(p, single, baseline.y, stacking);
                else
                {
                    const double left = p.x - total / 2 + static_cast<double>(traceIndex) * single;
                    bar = GRealRect(left, p.y, left + single, baseline.y);
                }
                GRealRect normal = bar;
                normal.Normalize();
                if (normal.left < plot.right && normal.right > plot.left && normal.top < plot.bottom &&
                    normal.bottom > plot.top)
                {
                    pen.OSRectangle(normal);
                    pen.MoveTo(p);
                }
                cross = false;
            }
            if (cross)
            {
                pen.MoveTo(GRealPoint(p.x - px, p.y));
                pen.LineTo(GRealPoint(p.x + px, p.y));
                pen.MoveTo(GRealPoint(p.x, p.y - px));
                pen.LineTo(GRealPoint(p.x, p.y + px));
                pen.MoveTo(p);
            }
            if (traceErrors)
                XDrawErrorBar(pen, cache->dataPoints[i],
                              column->GetCalculatedErrorValue(static_cast<std::uint32_t>(row), errorColumn), true,
                              onRight);
            if (baseErrors)
                XDrawErrorBar(pen, cache->dataPoints[i],
                              base->GetCalculatedErrorValue(static_cast<std::uint32_t>(row), baseErrorColumn), false,
                              onRight);
        }
    }
    if (mShowWaitingText)
        DrawWaitingText(context, plot);
    mRecordDrawnCounts = false;
}

namespace
{
void DrawThinnedLine(GXDrawingContext* context, GXStPen& pen, const GRealPoint* points, std::size_t n)
{
    bool started = false;
    ThinPoints(SDeviceColumns(context), points, 0, n,
               [&](std::size_t k, bool)
               {
                   if (started)
                       pen.LineTo(points[k]);
                   else
                   {
                       pen.MoveTo(points[k]);
                       started = true;
                   }
               });
}
} // namespace

void GUIGraph2D::XDrawThinnedLine(GXDrawingContext* context, GXStPen& pen, const std::vector<GRealPoint>& points)
{
    DrawThinnedLine(context, pen, points.data(), points.size());
}

void GUIGraph2D::XDrawThinnedLine(GXDrawingContext* context, GXStPen& pen, GXTraceCache& cache)
{
    // Indices carry the run mark in their top bit.
    if (cache.localPoints.size() >= GXTraceCache::kRunStart)
    {
        cache.thinned.clear();
        cache.thinnedUnchanged = 0;
        DrawThinnedLine(context, pen, cache.localPoints.data(), cache.localPoints.size());
        return;
    }
    UpdateThinnedLine(context, cache);
    XDrawThinnedPart(pen, cache, 0);
}

std::size_t GUIGraph2D::UpdateThinnedLine(const GXDrawingContext* context, GXTraceCache& cache)
{
    const GXTraceCache::List<GRealPoint>& points = cache.localPoints;
    const SDeviceColumns columnOf(context);
    std::vector<std::uint32_t>& thinned = cache.thinned;
    std::size_t unchanged = std::min(cache.thinnedUnchanged, points.size());
    if (columnOf.shift != cache.thinnedShift || columnOf.scale != cache.thinnedScale ||
        columnOf.left != cache.thinnedLeft)
        unchanged = 0;
    // The run holding the last unchanged point may go on into the points
    // after it: it is thinned again with every run after it.
    std::size_t from = 0;
    if (unchanged == 0)
        thinned.clear();
    while (!thinned.empty())
    {
        const std::uint32_t entry = thinned.back();
        thinned.pop_back();
        const std::size_t index = entry & ~GXTraceCache::kRunStart;
        if ((entry & GXTraceCache::kRunStart) != 0 && index < unchanged)
        {
            from = index;
            break;
        }
    }
    const std::size_t kept = thinned.size();
    ThinPoints(columnOf, points.data(), from, points.size(),
               [&](std::size_t k, bool runStart)
               { thinned.push_back(static_cast<std::uint32_t>(k) | (runStart ? GXTraceCache::kRunStart : 0u)); });
    cache.thinnedShift = columnOf.shift;
    cache.thinnedScale = columnOf.scale;
    cache.thinnedLeft = columnOf.left;
    cache.thinnedUnchanged = points.size();
    return kept;
}

void GUIGraph2D::XDrawThinnedPart(GXStPen& pen, const GXTraceCache& cache, std::size_t first)
{
    const GXTraceCache::List<GRealPoint>& points = cache.localPoints;
    const std::vector<std::uint32_t>& thinned = cache.thinned;
    for (std::size_t k = first; k < thinned.size(); ++k)
    {
        const GRealPoint& p = points[thinned[k] & ~GXTraceCache::kRunStart];
        if (k == first)
            pen.MoveTo(p);
        else
            pen.LineTo(p);
    }
}

bool GUIGraph2D::CanExtendDrawing()
{
    // Only plain lines: whatever a drawing puts over the traces (points,
    // bars, error bars, fits, integrals, brackets, the marker, the waiting
    // text) makes it a whole redraw.
    const int type = GetType();
    if (type == 71 || type == 72 || IsPreview() || IsPrinting() || !mConnectLines || mBarGraph ||
        ShouldDrawRainbow() || mShowWaitingText || mRecordDrawnCounts || !mHighlightedRows.empty() ||
        (mMarker.shown && mMouseUpListener) || !mHelperBrackets.empty() || mXAxis.categoryColumnID != 0 ||
        mYAxis.categoryColumnID != 0 || mRightYAxis.categoryColumnID != 0 || !GetDistinctFunctionModelIDs().empty())
        return false;
    for (int helperType : {85, 86})
    {
        std::vector<GUIObject*> helpers;
        GetSubordinateObjects(helpers, helperType);
        if (!helpers.empty())
            return false;
    }
    return true;
}

bool GUIGraph2D::XDrawAppended(GXDrawingContext* context)
{
    if (!CanExtendDrawing())
        return false;
    const GRealRect plot = GetDataAreaRect();
    if (mTraceCaches.HaveRectsChanged(plot, GetDataRange(), GetRightDataRange()))
    {
        mTraceCaches.DeleteAllCaches();
        return false;
    }
    const std::vector<STracePair> visible = GetTraces(true);
    if (mTraceCaches.GetCaches().size() != visible.size())
        return false;
    const bool collecting = IsCollecting();
    const SDeviceColumns columnOf(context);
    const double px = context->DeviceToLogicalDistance(1);
    const double baseWidth = GetBaseLineWidth();
    struct STail
    {
        GXTraceCache* cache;
        GXColor color;
        double lineWidth;
        bool onRight;
        bool withData;
    };
    std::vector<STail> tails;
    for (std::size_t i = 0; i < visible.size(); ++i)
    {
        // Found by its columns: a trace shown again or moved keeps its
        // cache where it was.
        GXTraceCache* cache = mTraceCaches.FindCache(visible[i]);
        const STracePair& pair = visible[i];
        GColumn* base = ColumnOf(pair.baseColumnID);
        GColumn* column = ColumnOf(pair.traceID);
        if (!cache || cache->baseColumnID != pair.baseColumnID || cache->traceID != pair.traceID || !base ||
            !column || cache->state == GXTraceCache::kRebuild || cache->hiddenCount != 0 ||
            (collecting && column->IsCalculatedColumn()) || cache->ascending != cache->localPoints.size() ||
            cache->localPoints.size() < 2 || cache->localPoints.size() >= GXTraceCache::kRunStart / 2 ||
            (mShowPointProtectors && column->GetPointStyle() != 0) ||
            (mShowTraceErrorBars && column->GetUseErrorCalculations()) ||
            (mShowBaseErrorBars && base->GetUseErrorCalculations()))
            return false;
        if (columnOf.shift != cache->thinnedShift || columnOf.scale != cache->thinnedScale ||
            columnOf.left != cache->thinnedLeft)
            return false;
        const double lineWidth = column->GetThickLines() ? baseWidth + 2.0 * px : baseWidth;
        if (static_cast<int>(context->LogicalToDeviceDistance(lineWidth)) > 1)
            return false;
        tails.push_back(
            STail{cache, column->GetColor(), lineWidth, IsTraceOnRight(pair.traceID), KeepsDataPoints(*base, *column)});
    }

    // The device columns from the first that changed to the last point,
    // with two more on the left where the end of the line drawn before may
    // differ from the same points inside the line: a one-pixel line lights
    // no pixel outside its ends' columns.
    long long changedFrom = LLONG_MAX;
    long long changedTo = LLONG_MIN;
    for (STail& tail : tails)
    {
        GXTraceCache& cache = *tail.cache;
        UpdateTraceCache(cache, tail.onRight, 0, tail.withData);
        const std::size_t n = cache.localPoints.size();
        if (cache.ascending != n || n >= GXTraceCache::kRunStart)
            return false;
        const std::size_t first = UpdateThinnedLine(context, cache);
        if (first >= cache.thinned.size())
            continue;
        long long from = 0;
        long long to = 0;
        if (!columnOf(cache.localPoints[cache.thinned[first] & ~GXTraceCache::kRunStart], from) ||
            !columnOf(cache.localPoints[n - 1], to))
            return false;
        changedFrom = std::min(changedFrom, from);
        changedTo = std::max(changedTo, to);
    }
    // The points appended are thinned in; caches of the line alone keep
    // only its points once the line is drawn.
    auto keepLines = [&]
    {
        for (const STail& tail : tails)
            if (tail.cache->thinnedOnly)
                KeepOnlyThinnedLine(*tail.cache);
    };
    if (changedFrom > changedTo)
    {
        keepLines();
        return true;
    }
    if (changedFrom < INT_MIN / 2 || changedTo > INT_MAX / 2)
    {
        keepLines();
        return false;
    }
    changedFrom -= 2;
    // Each trace again, in order, over the kept underlay, from a point two
    // columns before those (its start drawn as no point inside a line is):
    // the later traces stay over the earlier ones as in a whole drawing.
    const PlatformRect area{static_cast<int>(changedFrom), INT_MIN / 2, static_cast<int>(changedTo) + 2, INT_MAX / 2};
    const long long startBefore = changedFrom - 2;
    const bool drawn = OS_XDrawOverContent(context, area,
                               [&](GXDrawingContext* scratch)
                               {
                                   GXStClip clip(scratch, plot);
                                   for (const STail& tail : tails)
                                   {
                                       const GXTraceCache& cache = *tail.cache;
                                       std::size_t k = cache.thinned.size();
                                       long long at = 0;
                                       while (k > 0 &&
                                              columnOf(cache.localPoints[cache.thinned[k - 1] &
                                                                         ~GXTraceCache::kRunStart],
                                                       at) &&
                                              at >= startBefore)
                                           --k;
                                       GXStPen pen(scratch, tail.color, tail.lineWidth, 1, tail.color, 0);
                                       XDrawThinnedPart(pen, cache, k > 0 ? k - 1 : 0);
                                   }
                               });
    keepLines();
    return drawn;
}

void GUIGraph2D::XDrawFittedCurves(GXDrawingContext* context)
{
    const std::vector<int> models = GetDistinctFunctionModelIDs();
    if (models.empty())
        return;
    std::vector<GUIObject*> helpers;
    GetSubordinateObjects(helpers, 0);
    const GRealRect plot = GetDataAreaRect();
    const double px = context->DeviceToLogicalDistance(1);
    if (!(px > 0.0))
        return;
    GXStClip clip(context, plot);
    for (int modelID : models)
    {
        auto* model = dynamic_cast<GFunctionModel*>(GetObjectPtrFromID(modelID));
        GUIHelperDataCurveFit* fit = nullptr;
        for (GUIObject* object : helpers)
            if (auto* candidate = dynamic_cast<GUIHelperDataCurveFit*>(object);
                candidate && candidate->GetFunctionModelID() == modelID)
                fit = candidate;
        if (!model || !fit)
            continue;
        GColumn* column = ColumnOf(fit->GetTraceColumnID());
        if (!column || !column->IsVisible())
            continue;
        const bool onRight = IsTraceOnRight(column->GetID());
        GXStPen pen(context, model->GetColor(), GetBaseLineWidth(), 1, model->GetColor(), 1);
        bool first = true;
        const double low = std::min(fit->GetRangeMin(), fit->GetRangeMax());
        const double high = std::max(fit->GetRangeMin(), fit->GetRangeMax());
        const bool ranged = low < high;
        for (double x = plot.left; x <= plot.right; x += px)
        {
            const double X = LocalToData(GRealPoint(x, 0), onRight).x + GetModelXOffset();
            const double value = model->CalculateValue(X);
            if (!std::isfinite(value))
                continue;
            const GRealPoint at(x, DataToLocal(GRealPoint(X, value), onRight).y);
            if (!IsFinitePoint(at))
                continue;
            if (first)
            {
                pen.MoveTo(at);
                first = false;
            }
            else if (!ranged || (X >= low && X <= high))
                pen.LineTo(at);
            else
            {
                pen.MoveTo(at);
                pen.OSSetPixel(at);
            }
        }
    }
}

void GUIGraph2D::XDrawIntegralAreas(GXDrawingContext* context)
{
    std::vector<GUIObject*> helpers;
    GetSubordinateObjects(helpers, 85);
    std::vector<GUIObject*> peaks;
    GetSubordinateObjects(peaks, 86);
    helpers.insert(helpers.end(), peaks.begin(), peaks.end());
    if (helpers.empty())
        return;
    const GRealRect plot = GetDataAreaRect();
    GXStClip clip(context, plot);
    for (GUIObject* object : helpers)
    {
        auto* helper = dynamic_cast<GUIHelperDataIntegral*>(object);
        GColumn* column = helper ? ColumnOf(helper->GetTraceColumnID()) : nullptr;
        if (!column || !column->IsVisible())
            continue;
        std::vector<GRealPoint> polygon = helper->GetShadingPolygon();
        if (polygon.empty())
            continue;
        const bool onRight = IsTraceOnRight(column->GetID());
        const GAxis& yAxis = onRight ? mRightYAxis : mYAxis;
        for (GRealPoint& p : polygon)
            if (yAxis.logarithmic && p.y <= 0.0)
                p.y = yAxis.minimum;
        std::vector<GRealPoint> local;
        for (const GRealPoint& p : polygon)
        {
            const GRealPoint l = DataToLocal(p, onRight);
            if (IsFinitePoint(l))
                local.push_back(l);
        }
        if (local.size() >= 2)
        {
            const GXColor color = helper->GetFillWithBackgroundColor() ? helper->GetBackgroundColor() : column->GetColor();
            GXStPen pen(context, color, 0.0, 1, color, 0);
            pen.OSPolygon(local);
        }

        auto* peak = dynamic_cast<GUIHelperDataGCPeakIntegral*>(helper);
        if (!peak)
            continue;
        // The peak dialog's marker, then the separators from the peaks of
        // the same group on either side.
        if (std::isfinite(peak->GetMarkerX()))
        {
            const double x = DataToLocal(GRealPoint(peak->GetMarkerX(), 0.0), onRight).x;
            if (std::isfinite(x))
            {
                GXStPen pen(context, GXColor::GetStandardColor(kGreenIndex), 0.0, 1, kBlack, 1);
                pen.MoveTo(GRealPoint(x, plot.top));
                pen.LineTo(GRealPoint(x, plot.bottom));
            }
        }
        auto separator = [&](const GRealPoint& from, const GRealPoint& to)
        {
            const GRealPoint a = DataToLocal(from, onRight);
            const GRealPoint b = DataToLocal(to, onRight);
            if (!IsFinitePoint(a) || !IsFinitePoint(b))
                return;
            GXStPen pen(context, GXColor::GetStandardColor(kDarkGrayIndex), 2.0 / 72.0, 1, kBlack, 1);
            pen.MoveTo(a);
            pen.LineTo(b);
        };
        const std::size_t n = polygon.size();
        if (peak->GetLeftmostPeak() != peak && n >= 2 && std::isfinite(polygon[0].x))
            separator(polygon[0], polygon[1]);
        if (peak->GetRightmostPeak() != peak && n >= 2 && polygon[n - 2].x == polygon[n - 1].x)
            separator(polygon[n - 2], polygon[n - 1]);
    }
}

void GUIGraph2D::XDrawHelperBrackets(GXDrawingContext* context)
{
    const double px = context->DeviceToLogicalDistance(1);
    const bool increasing = mXAxis.minimum < mXAxis.maximum;
    for (const SHelperBracket& bracket : mHelperBrackets)
    {
        GStdObject* helper = GetObjectPtrFromID(bracket.helperID);
        if (!helper)
            continue;
        // Inside a group of peaks the separators stand where the inner
        // brackets would.
        if (auto* peak = dynamic_cast<GUIHelperDataGCPeakIntegral*>(helper))
            if ((bracket.isStart ? peak->GetLeftmostPeak() : peak->GetRightmostPeak()) != peak)
                continue;
        const bool opensRight = bracket.isStart == increasing;
        auto shape = [&](GXStPen& pen, const GRealRect& r)
        {
            const double open = opensRight ? r.right : r.left;
            const double closed = opensRight ? r.left : r.right;
            pen.MoveTo(GRealPoint(open, r.top));
            pen.LineTo(GRealPoint(closed, r.top));
            pen.LineTo(GRealPoint(closed, r.bottom));
            pen.LineTo(GRealPoint(open, r.bottom));
        };
        {
            GXStPen pen(context, kBlack, 0.0, 1, kBlack, 1);
            shape(pen, bracket.rect);
        }
        if (auto* data = dynamic_cast<GUIHelperData*>(helper))
        {
            // The box's text colour.
            const GXColor color = data->GetFontSpec().color;
            GRealRect inset = bracket.rect;
            inset.top += px;
            inset.bottom -= px;
            if (opensRight)
                inset.left += px;
            else
                inset.right -= px;
            GXStPen pen(context, color, 0.0, 1, color, 1);
            shape(pen, inset);
        }
    }
}
