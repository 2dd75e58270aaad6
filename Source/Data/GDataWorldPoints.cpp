// GDataWorld: the valid points of column pairs, points and rows in an x
// range, the closest point and the extent of traces for autoscaling.
//
// Graphs ask these on every redraw and autoscale of columns with millions of
// rows: each query makes one pass over the rows (the closest point on sorted
// x bisects), reads the cells in place and allocates only its result.
#include "GColumn.h"
#include "GDataWorld.h"
#include "GUIGraph2D.h"
#include "GUIGraphCartesian.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr double kEmptyLow = 1e99;
constexpr double kEmptyHigh = -1e99;

GColumn* RegistryColumn(int id)
{
    return id != 0 ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)) : nullptr;
}

const GUIGraph2D* RegistryGraph(int id)
{
    return id != 0 ? dynamic_cast<const GUIGraph2D*>(GStdObject::GetObjectPtrFromID(id)) : nullptr;
}

// start - origin in 64-bit integers; the rare pair whose difference does not
// fit is subtracted as doubles.
double TimeShift(std::int64_t start, std::int64_t origin)
{
    long long difference = 0;
    if (__builtin_sub_overflow(start, origin, &difference))
        return static_cast<double>(start) - static_cast<double>(origin);
    return static_cast<double>(difference);
}

// A column as the point queries read it, prepared once per query.
class PointColumn
{
public:
    // An x column of a time-of-day type is shifted by its start time minus
    // the origin, when the origin is above 0.
    PointColumn(const GColumn& column, bool isX, std::int64_t timeOrigin)
        : mCells(column.GetCellStore()), mText(column.ContainsText())
    {
        if (isX && !mText && column.IsTimeOfDay() && timeOrigin > 0)
        {
            mShifted = true;
            mShift = TimeShift(column.GetStartTime(), timeOrigin);
        }
    }

    std::size_t Size() const { return mCells.Size(); }
    // A valid finite number, or in a column that contains text valid text
    // (empty text too).
    bool IsValid(std::size_t row) const
    {
        return mCells.IsValidNumber(row) ||
               (mText && mCells.GetState(row) == GCell::kValid && mCells.GetKind(row) == GCell::kText);
    }
    // How the rows of the run that holds the row are valid: none of them,
    // those whose number is finite, or all.
    enum class RunValidity
    {
        kNone,
        kFinite,
        kAll
    };
    RunValidity ValidityAt(std::size_t row) const
    {
        if (mCells.GetState(row) != GCell::kValid)
            return RunValidity::kNone;
        const std::int32_t kind = mCells.GetKind(row);
        if (kind == GCell::kNumber)
            return RunValidity::kFinite;
        return mText && kind == GCell::kText ? RunValidity::kAll : RunValidity::kNone;
    }
    // IsValid of a row of a run of that validity.
    bool IsValidIn(RunValidity validity, std::size_t row) const
    {
        return validity == RunValidity::kAll ||
               (validity == RunValidity::kFinite && std::isfinite(mCells.GetValue(row)));
    }
    // The plotted value: the row from 1 in a column that contains text.
    double Value(std::size_t row) const
    {
        if (mText)
            return static_cast<double>(row) + 1.0;
        return mShifted ? mCells.GetValue(row) + mShift : mCells.GetValue(row);
    }
    // The number the cell stores, whatever the column holds.
    double Stored(std::size_t row) const { return mCells.GetValue(row); }
    // Its rows are valid numbers, taken as they are.
    bool IsPlain() const { return !mText && !mShifted; }
    bool IsText() const { return mText; }
    const GCellVector& Cells() const { return mCells; }

private:
    const GCellVector& mCells;
    bool mText;
    bool mShifted = false;
    double mShift = 0.0;
};

// What a graph's logarithmic axes leave out of one trace: values of 0 or
// less (NaN passes).
struct LogExclusions
{
    bool x = false;
    bool y = false;
};

LogExclusions LogExclusionsOf(const GUIGraph2D* graph, int yColumnID)
{
    if (!graph)
        return {};
    return {graph->GetXLog(), (graph->GetYLog() && graph->IsOnLeftYAxis(yColumnID)) ||
                                  (graph->GetRightYLog() && graph->IsOnRightYAxis(yColumnID))};
}

// Calls visit(row, x, y) for every plottable row from first to n - 1.
template <typename Visit>
[[gnu::flatten]] void ForEachPlotPoint(const PointColumn& x, const PointColumn& y, std::size_t first,
                                       std::size_t n, LogExclusions log, Visit&& visit)
{
    const GCellVector& xCells = x.Cells();
    const GCellVector& yCells = y.Cells();
    if (x.IsPlain() && y.IsPlain() && !log.x && !log.y && xCells.IsPlain() && yCells.IsPlain())
    {
        // The common case, a pair of number columns on linear axes whose
        // every row is a number cell in state valid: the values say it all.
        const double* xs = xCells.Values();
        const double* ys = yCells.Values();
        for (std::size_t row = first; row < n; ++row)
            if (std::isfinite(xs[row]) && std::isfinite(ys[row]))
                visit(row, xs[row], ys[row]);
        return;
    }
    // The others a stretch of rows at a time whose states and kinds are the
    // same in both columns: within it, whether a row is valid is a matter of
    // its numbers alone (a column of a million texts is one stretch).
    for (std::size_t from = first; from < n;)
    {
        const std::size_t to = std::min({n, xCells.RunEnd(from), yCells.RunEnd(from)});
        const PointColumn::RunValidity xValidity = x.ValidityAt(from);
        const PointColumn::RunValidity yValidity = y.ValidityAt(from);
        if (xValidity != PointColumn::RunValidity::kNone && yValidity != PointColumn::RunValidity::kNone)
            for (std::size_t row = from; row < to; ++row)
            {
                if (!x.IsValidIn(xValidity, row) || !y.IsValidIn(yValidity, row))
                    continue;
                // The stored number is tested even in a column that contains text.
                if ((log.x && x.Stored(row) <= 0) || (log.y && y.Stored(row) <= 0))
                    continue;
                visit(row, x.Value(row), y.Value(row));
            }
        from = to;
    }
}

// The inclusive test of GUtils::IsBetween, with the bounds ordered once.
class XRange
{
public:
    XRange(double lo, double hi)
        : mAll(!std::isfinite(lo) || !std::isfinite(hi)), mLow(std::min(lo, hi)), mHigh(std::max(lo, hi))
    {
    }
    bool Contains(double x) const { return mAll || !std::isfinite(x) || (mLow <= x && x <= mHigh); }

private:
    bool mAll;
    double mLow;
    double mHigh;
};

// The running totals of stacked traces, one per distinct x, kept in order of
// x. A trace whose points come in rising x is taken in with one pass over
// both: in place while its x values are ones the totals hold already (traces
// over one x column), merged into a new list from its first new x on.
class StackTotals
{
public:
    // Starts a trace of at most the number of points.
    void Begin(std::size_t points)
    {
        mPoints = points;
        mCursor = 0;
        mMerging = false;
    }
    // The point's y raised by the total at its x, which becomes that y. The
    // x of successive points must not decrease.
    double Add(double x, double y)
    {
        if (!mMerging)
        {
            while (mCursor < mTotals.size() && mTotals[mCursor].x < x)
                ++mCursor;
            if (mCursor < mTotals.size() && mTotals[mCursor].x == x)
            {
                y += mTotals[mCursor].total;
                mTotals[mCursor].total = y;
                return y;
            }
            mMerging = true;
            mNext.clear();
            mNext.reserve(mTotals.size() + mPoints);
            mNext.insert(mNext.end(), mTotals.begin(),
                         mTotals.begin() + static_cast<std::ptrdiff_t>(mCursor));
        }
        while (mCursor < mTotals.size() && mTotals[mCursor].x < x)
            mNext.push_back(mTotals[mCursor++]);
        // An earlier point of this trace at the same x has taken the total over.
        if (!mNext.empty() && mNext.back().x == x)
        {
            y += mNext.back().total;
            mNext.back().total = y;
            return y;
        }
        if (mCursor < mTotals.size() && mTotals[mCursor].x == x)
            y += mTotals[mCursor++].total;
        mNext.push_back(Total{x, y});
        return y;
    }
    void End()
    {
        if (!mMerging)
            return;
        mNext.insert(mNext.end(), mTotals.begin() + static_cast<std::ptrdiff_t>(mCursor), mTotals.end());
        mTotals.swap(mNext);
    }

private:
    struct Total
    {
        double x;
        double total;
    };
    std::vector<Total> mTotals;
    std::vector<Total> mNext;
    std::size_t mPoints = 0;
    std::size_t mCursor = 0;
    bool mMerging = false;
};

// A point of a stacked trace whose x is out of order, kept until it is added
// up in order of x.
struct StackedPoint
{
    double x;
    double y;
    std::size_t row;
};

// The search for the row whose x lies nearest a target, over one pair of
// columns. A row holds a point when both cells hold a valid number or valid
// non-empty text, whose number is the row from 1.
class ClosestSearch
{
public:
    ClosestSearch(const GCellVector& x, const GCellVector& y, double target, bool shifted, double shift,
                  bool shiftReturned)
        : mX(x), mY(y), mTarget(target), mShifted(shifted), mShift(shift), mShiftReturned(shiftReturned)
    {
    }

    // Every usable row in order, up to the first whose x is nearly the target.
    [[gnu::flatten]] void Scan(std::size_t n)
    {
        for (std::size_t r = 0; r < n; ++r)
            if (Usable(r) && IsNearlyZero(Compare(r)))
                return;
    }

    // Bisection of x that never decreases, passing over unusable rows.
    [[gnu::flatten]] void Bisect(std::size_t n)
    {
        std::size_t m = 0;
        while (m < n && !Usable(m))
            ++m;
        if (m == n)
            return;
        std::size_t o = n - 1;
        while (o > m && !Usable(o))
            --o;
        Compare(m);
        Compare(o);
        for (;;)
        {
            const std::size_t mid = m + (o - m) / 2;
            std::size_t c = mid;
            while (c > m && !Usable(c))
                --c;
            bool lastStep = false;
            if (c == m)
            {
                c = mid + 1;
                while (c < o && !Usable(c))
                    ++c;
                if (c >= o)
                {
                    c = m;
                    lastStep = true;
                }
            }
            const double difference = Compare(c);
            if (IsNearlyZero(difference))
                return;
            if (lastStep || o == m + 1)
            {
                Compare(o);
                return;
            }
            if (difference > 0)
                o = c;
            else
                m = c;
        }
    }

    // -1 when no row came nearer than 1e99.
    std::int64_t GetChosenRow() const { return mChosen; }
    GRealPoint GetChosenPoint() const { return mPoint; }

private:
    // GUtils::IsNearlyEqual (difference, 0), inline in the scan.
    static bool IsNearlyZero(double difference) { return std::fabs(difference) < 1e-8; }

    static bool UsableIn(const GCellVector& cells, std::size_t r)
    {
        return cells.IsValidNumber(r) || (cells.GetState(r) == GCell::kValid &&
                                          cells.GetKind(r) == GCell::kText && !cells.GetText(r).empty());
    }
    bool Usable(std::size_t r) const { return UsableIn(mX, r) && UsableIn(mY, r); }
    static double Number(const GCellVector& cells, std::size_t r)
    {
        return cells.GetKind(r) == GCell::kText ? static_cast<double>(r) + 1.0 : cells.GetValue(r);
    }

    // Takes a usable row when it is strictly nearer than the best so far;
    // returns its x - target.
    double Compare(std::size_t r)
    {
        const double rawX = Number(mX, r);
        const double x = mShifted && mX.GetKind(r) != GCell::kText ? rawX + mShift : rawX;
        const double difference = x - mTarget;
        if (std::fabs(difference) < mBest)
        {
            mBest = std::fabs(difference);
            mChosen = static_cast<std::int64_t>(r);
            mPoint = GRealPoint(mShiftReturned ? x : rawX, Number(mY, r));
        }
        return difference;
    }

    const GCellVector& mX;
    const GCellVector& mY;
    double mTarget;
    bool mShifted;
    double mShift;
    bool mShiftReturned;
    double mBest = 1e99;
    std::int64_t mChosen = -1;
    GRealPoint mPoint;
};

// The y of the point on the line through a and b at x.
double Interpolate(const GRealPoint& a, const GRealPoint& b, double x)
{
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}
} // namespace

// --- Plot points ---

std::vector<GRealPoint> GDataWorld::GetValidXYPoints(int xColumnID, int yColumnID, std::vector<int>* rows,
                                                     int graphID) const
{
    std::vector<GRealPoint> points;
    GColumn* xColumn = RegistryColumn(xColumnID);
    GColumn* yColumn = RegistryColumn(yColumnID);
    if (!xColumn || !yColumn)
        return points;
    const GUIGraph2D* graph = RegistryGraph(graphID);
    const PointColumn x(*xColumn, true, graph ? graph->GetBaseColumnTimeOrigin() : 0);
    const PointColumn y(*yColumn, false, 0);
    const std::size_t n = std::min(x.Size(), y.Size());
    points.reserve(n);
    const LogExclusions log = LogExclusionsOf(graph, yColumnID);
    if (!rows)
    {
        ForEachPlotPoint(x, y, 0, n, log,
                         [&points](std::size_t, double px, double py) { points.emplace_back(px, py); });
        return points;
    }
    rows->clear();
    rows->reserve(n);
    ForEachPlotPoint(x, y, 0, n, log,
                     [&points, rows](std::size_t row, double px, double py)
                     {
                         points.emplace_back(px, py);
                         rows->push_back(static_cast<int>(row));
                     });
    return points;
}

void GDataWorld::AppendValidXYPoints(int xColumnID, int yColumnID, std::uint32_t firstRow,
                                     std::vector<GRealPoint>& points, std::vector<int>* rows,
                                     int graphID) const
{
    GColumn* xColumn = RegistryColumn(xColumnID);
    GColumn* yColumn = RegistryColumn(yColumnID);
    if (!xColumn || !yColumn)
        return;
    const std::size_t n = std::min(xColumn->GetNumCells(), yColumn->GetNumCells());
    if (firstRow >= n)
        return;
    const GUIGraph2D* graph = RegistryGraph(graphID);
    const PointColumn x(*xColumn, true, graph ? graph->GetBaseColumnTimeOrigin() : 0);
    const PointColumn y(*yColumn, false, 0);
    // A caller's list that collects tick after tick grows geometrically: an
    // exact reserve would move the whole list on every append.
    if (const std::size_t wanted = points.size() + (n - firstRow); wanted > points.capacity())
        points.reserve(std::max(wanted, 2 * points.capacity()));
    const LogExclusions log = LogExclusionsOf(graph, yColumnID);
    if (!rows)
    {
        ForEachPlotPoint(x, y, firstRow, n, log,
                         [&points](std::size_t, double px, double py) { points.emplace_back(px, py); });
        return;
    }
    rows->clear();
    rows->reserve(n - firstRow);
    ForEachPlotPoint(x, y, firstRow, n, log,
                     [&points, rows](std::size_t row, double px, double py)
                     {
                         points.emplace_back(px, py);
                         rows->push_back(static_cast<int>(row));
                     });
}

std::size_t GDataWorld::WriteValidXYPoints(int xColumnID, int yColumnID, std::uint32_t firstRow,
                                           std::uint32_t endRow, GRealPoint* points, std::int32_t* rows,
                                           int graphID) const
{
    GColumn* xColumn = RegistryColumn(xColumnID);
    GColumn* yColumn = RegistryColumn(yColumnID);
    if (!xColumn || !yColumn)
        return 0;
    const std::size_t n = std::min<std::size_t>({xColumn->GetNumCells(), yColumn->GetNumCells(), endRow});
    if (firstRow >= n)
        return 0;
    const GUIGraph2D* graph = RegistryGraph(graphID);
    const PointColumn x(*xColumn, true, graph ? graph->GetBaseColumnTimeOrigin() : 0);
    const PointColumn y(*yColumn, false, 0);
    std::size_t written = 0;
    ForEachPlotPoint(x, y, firstRow, n, LogExclusionsOf(graph, yColumnID),
                     [&](std::size_t row, double px, double py)
                     {
                         points[written] = GRealPoint(px, py);
                         rows[written] = static_cast<std::int32_t>(row);
                         ++written;
                     });
    return written;
}

// --- Points and rows in an x range ---

void GDataWorld::GetValidPointsInRange(std::vector<GRealPoint>* points, int xColumnID, int yColumnID,
                                       double lo, double hi, std::int64_t timeOrigin) const
{
    if (!GUtils::Assert(points != nullptr, __FILE__, "GDataWorld::GetValidPointsInRange", __LINE__))
        return;
    GColumn* xColumn = RegistryColumn(xColumnID);
    GColumn* yColumn = RegistryColumn(yColumnID);
    if (!xColumn || !yColumn)
        return;
    const PointColumn x(*xColumn, true, timeOrigin);
    const PointColumn y(*yColumn, false, 0);
    const XRange range(lo, hi);
    const std::size_t n = std::min(x.Size(), y.Size());
    for (std::size_t row = 0; row < n; ++row)
    {
        if (!x.IsValid(row) || !y.IsValid(row))
            continue;
        const double xValue = x.Value(row);
        if (range.Contains(xValue))
            points->emplace_back(xValue, y.Value(row));
    }
}

bool GDataWorld::IsValidPointInRange(GColumn* xColumn, GColumn* yColumn, std::uint32_t row, double lo,
                                     double hi, std::int64_t timeOrigin) const
{
    if (!xColumn || !yColumn || row >= xColumn->GetNumCells() || row >= yColumn->GetNumCells())
        return false;
    const PointColumn x(*xColumn, true, timeOrigin);
    const PointColumn y(*yColumn, false, 0);
    return x.IsValid(row) && y.IsValid(row) && GUtils::IsBetween(lo, x.Value(row), hi);
}

void GDataWorld::GetValidIndexRange(int xColumnID, int yColumnID, double lo, double hi, std::int32_t* first,
                                    std::int32_t* last, std::int64_t timeOrigin) const
{
    if (!GUtils::Assert(first != nullptr && last != nullptr, __FILE__, "GDataWorld::GetValidIndexRange",
                        __LINE__))
        return;
    *first = *last = -1;
    GColumn* xColumn = RegistryColumn(xColumnID);
    GColumn* yColumn = RegistryColumn(yColumnID);
    if (!xColumn || !yColumn)
        return;
    const PointColumn x(*xColumn, true, timeOrigin);
    const PointColumn y(*yColumn, false, 0);
    const XRange range(lo, hi);
    const std::size_t n = std::min(x.Size(), y.Size());
    for (std::size_t row = 0; row < n; ++row)
    {
        // Invalid rows neither start nor end the run.
        if (!x.IsValid(row) || !y.IsValid(row))
            continue;
        if (!range.Contains(x.Value(row)))
        {
            if (*first >= 0)
                return;
            continue;
        }
        if (*first < 0)
            *first = static_cast<std::int32_t>(row);
        *last = static_cast<std::int32_t>(row);
    }
}

void GDataWorld::GetValidIndexRange2Traces(int xColumnID, int y1ColumnID, int y2ColumnID, double lo,
                                           double hi, std::int32_t* first, std::int32_t* last) const
{
    if (!GUtils::Assert(first != nullptr && last != nullptr, __FILE__,
                        "GDataWorld::GetValidIndexRange2Traces", __LINE__))
        return;
    *first = *last = -1;
    GColumn* xColumn = RegistryColumn(xColumnID);
    GColumn* y1Column = RegistryColumn(y1ColumnID);
    GColumn* y2Column = RegistryColumn(y2ColumnID);
    if (!xColumn || !y1Column || !y2Column)
        return;
    const PointColumn x(*xColumn, true, 0);
    const PointColumn y1(*y1Column, false, 0);
    const PointColumn y2(*y2Column, false, 0);
    const XRange range(lo, hi);
    const std::size_t n = std::min({x.Size(), y1.Size(), y2.Size()});
    for (std::size_t row = 0; row < n; ++row)
    {
        if (!x.IsValid(row) || !y1.IsValid(row) || !y2.IsValid(row))
            continue;
        if (!range.Contains(x.Value(row)))
        {
            if (*first >= 0)
                return;
            continue;
        }
        if (*first < 0)
            *first = static_cast<std::int32_t>(row);
        *last = static_cast<std::int32_t>(row);
    }
}

void GDataWorld::GetValidRowsInRange2Traces(int xColumnID, int y1ColumnID, int y2ColumnID, double lo,
                                            double hi, std::vector<int>* rows) const
{
    std::int32_t first = -1;
    std::int32_t last = -1;
    GetValidIndexRange2Traces(xColumnID, y1ColumnID, y2ColumnID, lo, hi, &first, &last);
    GColumn* xColumn = RegistryColumn(xColumnID);
    GColumn* y1Column = RegistryColumn(y1ColumnID);
    GColumn* y2Column = RegistryColumn(y2ColumnID);
    if (!xColumn || !y1Column || !y2Column)
        return;
    const std::size_t n =
        std::min({xColumn->GetNumCells(), y1Column->GetNumCells(), y2Column->GetNumCells()});
    if (n == 0 || first < 0 || last < 0 || !rows)
        return;
    const PointColumn x(*xColumn, true, 0);
    const PointColumn y1(*y1Column, false, 0);
    const PointColumn y2(*y2Column, false, 0);
    const std::size_t end = std::min(static_cast<std::size_t>(last), n - 1);
    for (std::size_t row = static_cast<std::size_t>(first); row <= end; ++row)
        if (x.IsValid(row) && y1.IsValid(row) && y2.IsValid(row))
            rows->push_back(static_cast<int>(row));
}

void GDataWorld::GetValidPointsInRangeWithEndPoints(std::vector<GRealPoint>* points, int xColumnID,
                                                    int yColumnID, double lo, double hi, int graphID) const
{
    if (!GUtils::Assert(points != nullptr, __FILE__, "GDataWorld::GetValidPointsInRangeWithEndPoints",
                        __LINE__))
        return;
    GColumn* xColumn = RegistryColumn(xColumnID);
    GColumn* yColumn = RegistryColumn(yColumnID);
    if (!xColumn || !yColumn || xColumn->GetNumCells() == 0 || yColumn->GetNumCells() == 0)
        return;
    points->clear();
    const auto* graph = dynamic_cast<const GUIGraphCartesian*>(RegistryGraph(graphID));
    const PointColumn x(*xColumn, true, graph ? graph->GetBaseColumnTimeOrigin() : 0);
    const PointColumn y(*yColumn, false, 0);
    const bool bounded = std::isfinite(lo) && std::isfinite(hi);
    // The nearest points on either side of each end (of equal x the later).
    GRealPoint belowLo, aboveLo, belowHi, aboveHi;
    bool hasBelowLo = false, hasAboveLo = false, hasBelowHi = false, hasAboveHi = false;
    bool increasing = false, decreasing = false;
    bool hasPrevious = false;
    double previousX = 0.0;
    const std::size_t n = std::min(x.Size(), y.Size());
    for (std::size_t row = 0; row < n; ++row)
    {
        if (!x.IsValid(row) || !y.IsValid(row))
            continue;
        const GRealPoint point(x.Value(row), y.Value(row));
        if (hasPrevious)
        {
            increasing = increasing || point.x > previousX;
            decreasing = decreasing || point.x < previousX;
        }
        hasPrevious = true;
        previousX = point.x;
        if (!bounded)
        {
            points->push_back(point);
            continue;
        }
        if (point.x <= lo && (!hasBelowLo || point.x >= belowLo.x))
            belowLo = point, hasBelowLo = true;
        if (point.x >= lo && (!hasAboveLo || point.x <= aboveLo.x))
            aboveLo = point, hasAboveLo = true;
        if (point.x <= hi && (!hasBelowHi || point.x >= belowHi.x))
            belowHi = point, hasBelowHi = true;
        if (point.x >= hi && (!hasAboveHi || point.x <= aboveHi.x))
            aboveHi = point, hasAboveHi = true;
        if (lo <= point.x && point.x <= hi)
            points->push_back(point);
    }
    // The range lies beyond the data, or the data rises and falls (or holds
    // one point): no ends are added.
    if (!hasAboveLo || !hasBelowHi || increasing == decreasing)
        return;
    if (!hasBelowLo)
        belowLo = aboveLo;
    const GRealPoint low =
        belowLo.x == aboveLo.x ? belowLo : GRealPoint(lo, Interpolate(belowLo, aboveLo, lo));
    if (increasing)
        points->insert(points->begin(), low);
    else
        points->push_back(low);
    if (!hasAboveHi)
        aboveHi = belowHi;
    const GRealPoint high =
        belowHi.x == aboveHi.x ? belowHi : GRealPoint(hi, Interpolate(belowHi, aboveHi, hi));
    if (increasing)
        points->push_back(high);
    else
        points->insert(points->begin(), high);
}

// --- The closest point ---

bool GDataWorld::FindClosestPoint(const std::pair<int, int>& columns, double target, GRealPoint* point,
                                  std::int32_t* row, std::int64_t timeOrigin, bool shiftReturned) const
{
    if (row)
        *row = -1;
    if (point)
        *point = GRealPoint(0.0, 0.0);
    auto* xColumn = dynamic_cast<GColumn*>(GetDeepChildPtrFromID(columns.first));
    auto* yColumn = dynamic_cast<GColumn*>(GetDeepChildPtrFromID(columns.second));
    if (!xColumn || !yColumn || xColumn->GetNumCells() == 0 || yColumn->GetNumCells() == 0)
        return false;
    const bool shifted = xColumn->IsTimeOfDay() && timeOrigin > 0;
    ClosestSearch search(xColumn->GetCellStore(), yColumn->GetCellStore(), target, shifted,
                         shifted ? TimeShift(xColumn->GetStartTime(), timeOrigin) : 0.0, shiftReturned);
    const std::size_t n = std::min(xColumn->GetNumCells(), yColumn->GetNumCells());
    if (xColumn->IsSorted())
        search.Bisect(n);
    else
        search.Scan(n);
    // Rows that came no nearer than the start (a NaN target, values at the
    // limits) leave nothing chosen, and the answer says so.
    if (search.GetChosenRow() < 0)
        return false;
    if (row)
        *row = static_cast<std::int32_t>(search.GetChosenRow());
    if (point)
        *point = search.GetChosenPoint();
    return true;
}

// --- The extent of traces ---

bool GDataWorld::GetValidDataRange(const std::vector<std::pair<int, int>>& pairs,
                                   std::pair<double, double>& xRange, std::pair<double, double>& yRange,
                                   bool xErrors, bool yErrors, bool stacked, int graphID) const
{
    xRange = {kEmptyLow, kEmptyHigh};
    yRange = {kEmptyLow, kEmptyHigh};
    const GUIGraph2D* graph = RegistryGraph(graphID);
    const std::int64_t origin = graph ? graph->GetBaseColumnTimeOrigin() : 0;
    const bool xLog = graph && graph->GetXLog();
    StackTotals totals;
    std::vector<StackedPoint> outOfOrder;
    bool found = false;
    for (const auto& [xColumnID, yColumnID] : pairs)
    {
        GColumn* xColumn = RegistryColumn(xColumnID);
        GColumn* yColumn = RegistryColumn(yColumnID);
        if (!xColumn || !yColumn)
            continue;
        GColumn* xErrorColumn =
            xColumn->GetErrorColumnID() != 0 ? GetColumn(xColumn->GetErrorColumnID()) : nullptr;
        GColumn* yErrorColumn =
            yColumn->GetErrorColumnID() != 0 ? GetColumn(yColumn->GetErrorColumnID()) : nullptr;
        // Without error calculations, or without the column a size is taken
        // from, every size is 0.
        const bool withXErrors = xErrors && xColumn->GetUseErrorCalculations() &&
                                 (xColumn->GetErrorConstant() || xErrorColumn != nullptr);
        const bool withYErrors = yErrors && yColumn->GetUseErrorCalculations() &&
                                 (yColumn->GetErrorConstant() || yErrorColumn != nullptr);
        const LogExclusions log = LogExclusionsOf(graph, yColumnID);
        const PointColumn x(*xColumn, true, origin);
        const PointColumn y(*yColumn, false, 0);
        const std::size_t n = std::min(x.Size(), y.Size());

        // Widens the extent by one (stacked) point with its error bars.
        auto take = [&](std::size_t row, double px, double py)
        {
            const auto r = static_cast<std::uint32_t>(row);
            const double xError = withXErrors ? xColumn->GetCalculatedErrorValue(r, xErrorColumn) : 0.0;
            const double yError = withYErrors ? yColumn->GetCalculatedErrorValue(r, yErrorColumn) : 0.0;
            if (!found)
            {
                // A logarithmic axis starts one decade wide.
                found = true;
                xRange.first = px - xError;
                xRange.second = xLog ? xRange.first * 10 : px + xError;
                yRange.first = py - yError;
                yRange.second = log.y ? yRange.first * 10 : py + yError;
                return;
            }
            xRange.first = std::min(xRange.first, px - xError);
            xRange.second = std::max(xRange.second, px + xError);
            yRange.first = std::min(yRange.first, py - yError);
            yRange.second = std::max(yRange.second, py + yError);
        };

        if (!stacked)
        {
            ForEachPlotPoint(x, y, 0, n, log, take);
            continue;
        }
        // Rows of text count up, and x that never decreases (shifted or not)
        // comes in order: its points are added up as they come.
        if (x.IsText() || xColumn->IsSorted())
        {
            totals.Begin(n);
            ForEachPlotPoint(x, y, 0, n, log,
                             [&](std::size_t row, double px, double py)
                             { take(row, px, totals.Add(px, py)); });
            totals.End();
            continue;
        }
        // Other points are added up in order of x (rows in order where x is
        // equal); the first of them in row order still opens the extent.
        outOfOrder.clear();
        ForEachPlotPoint(x, y, 0, n, log,
                         [&outOfOrder](std::size_t row, double px, double py) {
                             outOfOrder.push_back(StackedPoint{px, py, row});
                         });
        if (outOfOrder.empty())
            continue;
        const std::size_t firstRow = outOfOrder.front().row;
        std::stable_sort(outOfOrder.begin(), outOfOrder.end(),
                         [](const StackedPoint& a, const StackedPoint& b) { return a.x < b.x; });
        totals.Begin(outOfOrder.size());
        for (StackedPoint& point : outOfOrder)
            point.y = totals.Add(point.x, point.y);
        totals.End();
        const auto first =
            std::find_if(outOfOrder.begin(), outOfOrder.end(),
                         [firstRow](const StackedPoint& point) { return point.row == firstRow; });
        take(first->row, first->x, first->y);
        for (auto point = outOfOrder.begin(); point != outOfOrder.end(); ++point)
            if (point != first)
                take(point->row, point->x, point->y);
    }
    return found;
}
