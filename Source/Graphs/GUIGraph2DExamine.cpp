// The examine and tangent readouts of the two-dimensional graph: which row
// of a trace belongs to an x value, interpolated points and slopes, nudging
// the examine line, and the readout announced to the page.
#include "GUIGraph2D.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFunctionModel.h"
#include "GMathEngine.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GUtils.h"
#include "GXDrawingContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Distances below this count as none.
constexpr double kTiny = 1.1e-99;
// Both codes are compared with GetType() in CalculateExamineData, which decides from them how each
// plotted id is read.
constexpr int kFunctionModelType = 67;
constexpr int kColumnType = 68;

// Null for id 0 and for an object of any other class, because the cast then fails.
// GetInterpolatedTangent relies on that null to tell a column trace from a function model.
GColumn* ColumnOf(int id)
{
    return id == 0 ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

// Null while there is no application brain, so callers test the result before they use it.
GDataWorld* World()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDataWorld() : nullptr;
}

// The indexes of the nearest point at or left of x and of the nearest point
// right of x; a side without one takes the other's. A later point wins only
// when strictly nearer, so the first of equal x values is kept.
bool Bracket(const std::vector<GRealPoint>& points, double x, std::size_t& low, std::size_t& high)
{
    // The largest size_t cannot be the index of a stored point, so it can mark a side that is
    // still unfilled.
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    low = high = kNone;
    double lowDistance = 0.0;
    double highDistance = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const double d = x - points[i].x;
        // An exact hit has d equal to 0 and counts as the low side. With x values 1, 3, 3, 7 and x
        // = 3, low is index 1 and high is index 3. The points need not be sorted, since the whole
        // list is scanned. A NaN x fails both tests and is passed over.
        if (d >= 0.0 && (low == kNone || d < lowDistance))
        {
            low = i;
            lowDistance = d;
        }
        else if (d < 0.0 && (high == kNone || -d < highDistance))
        {
            high = i;
            highDistance = -d;
        }
    }
    // Both sides are unfilled when the list is empty or no point could be compared with x.
    if (low == kNone && high == kNone)
        return false;
    // Left of all the data both indexes end up on the nearest point, and likewise on the right.
    // Callers recognise this case by the two points having the same x.
    if (low == kNone)
        low = high;
    if (high == kNone)
        high = low;
    return true;
}

// The pair's points bracketing x, as the graph plots them: a time-of-day
// base column of another run is already aligned by the graph's time origin.
bool BracketingPoints(const STracePair& pair, double x, int graphID, GRealPoint& a, GRealPoint& b)
{
    GDataWorld* world = World();
    if (!world)
        return false;
    const std::vector<GRealPoint> points = world->GetValidXYPoints(pair.baseColumnID, pair.traceID, nullptr, graphID);
    std::size_t low = 0;
    std::size_t high = 0;
    if (!Bracket(points, x, low, high))
        return false;
    a = points[low];
    b = points[high];
    return true;
}
} // namespace

bool GUIGraph2D::GetValidTracePoint(const STracePair& pair, double x, GRealPoint* point) const
{
    GDataWorld* world = World();
    if (!GUtils::Assert(world != nullptr, __FILE__, "GUIGraph2D::GetValidTracePoint", __LINE__))
        return false;
    return world->FindClosestPoint({pair.baseColumnID, pair.traceID}, x, point, nullptr, 0, false);
}

// Does the same search as BracketingPoints but answers in column rows instead of coordinates.
// Either output pointer may be null, and neither is written on failure.
bool GUIGraph2D::GetBracketingIndexes(const STracePair& pair, double x, std::int32_t* lowRow,
                                      std::int32_t* highRow) const
{
    GDataWorld* world = World();
    if (!world)
        return false;
    std::vector<int> rows;
    const std::vector<GRealPoint> points = world->GetValidXYPoints(pair.baseColumnID, pair.traceID, &rows, GetID());
    std::size_t low = 0;
    std::size_t high = 0;
    if (!Bracket(points, x, low, high))
        return false;
    // Positions in the point list are not column rows; rows holds the row of each point. If rows
    // is 0, 2, 5 and low is 1, the row reported is 2.
    if (!GUtils::Assert(low < rows.size() && high < rows.size(), __FILE__, "GUIGraph2D::GetBracketingIndexes",
                        __LINE__))
        return false;
    if (lowRow)
        *lowRow = rows[low];
    if (highRow)
        *highRow = rows[high];
    return true;
}

// Linear interpolation between the two bracketing points: with (2, 10) and (4, 20), x = 3 gives 10
// + 10 * 1 / 2 = 15. Beyond either end both points are the same, so the end's y is held while the
// result still carries the requested x. That test also avoids a division by zero.
bool GUIGraph2D::GetInterpolatedTracePoint(const STracePair& pair, double x, GRealPoint* point) const
{
    GRealPoint a;
    GRealPoint b;
    if (!point || !ColumnOf(pair.baseColumnID) || !ColumnOf(pair.traceID) ||
        !BracketingPoints(pair, x, GetID(), a, b))
        return false;
    *point = GRealPoint(x, b.x == a.x ? a.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
    return true;
}

bool GUIGraph2D::GetInterpolatedTangent(const STracePair& pair, double x, double* slope, GRealPoint* point) const
{
    if (!World() || !slope || !ColumnOf(pair.baseColumnID))
        return false;
    if (!ColumnOf(pair.traceID))
    {
        // A trace id that is not a column is tried as a function model; anything else fails.
        auto* model = dynamic_cast<GFunctionModel*>(GetObjectPtrFromID(pair.traceID));
        if (!model)
            return false;
        // The model is evaluated at x plus the model offset, but the point keeps the graph's own x
        // so that it lines up with the examine line.
        if (point)
            *point = GRealPoint(x, model->CalculateValue(x + GetModelXOffset()));
        return true;
    }
    GRealPoint a;
    GRealPoint b;
    // The slope is that of the segment around x. At a data point the segment to its right is used,
    // because an exact hit is the low side: for (0, 0), (2, 4), (4, 4) and x = 2 the slope is 0,
    // not 2.
    if (!BracketingPoints(pair, x, GetID(), a, b))
        return false;
    // Beyond either end of the data both sides are one point: no slope.
    if (b.x - a.x == 0.0)
        return false;
    *slope = (b.y - a.y) / (b.x - a.x);
    if (point)
        *point = GRealPoint(x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
    return true;
}

bool GUIGraph2D::GetValidTangentValueFromIndex(const STracePair& pair, std::int32_t row, double* slope,
                                               GRealPoint* point, std::int64_t timeOrigin) const
{
    GDataWorld* world = World();
    if (!GUtils::Assert(GetAppBrain() != nullptr && world != nullptr && slope != nullptr, __FILE__,
                        "GUIGraph2D::GetValidTangentValueFromIndex", __LINE__))
        return false;
    // No graph: every valid point counts, whatever the axes can show.
    std::vector<int> rows;
    const std::vector<GRealPoint> points = world->GetValidXYPoints(pair.baseColumnID, pair.traceID, &rows, 0);
    // Too few points for a derivative: neither slope nor point is written, so the answer depends
    // on the value the caller put in slope. CalculateTangentData starts it as NaN, which makes
    // this false.
    if (points.size() < 2)
        return std::isfinite(*slope);

    // Finds the position of the row in the list of valid points, which relies on rows ascending.
    // With rows 0, 2, 5, target 2 gives index 1, and target 3, lying between two valid rows, also
    // gives index 1, the lower neighbour.
    const auto target = static_cast<std::uint32_t>(row);
    std::size_t index = 0;
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
    {
        const auto first = static_cast<std::uint32_t>(rows[k]);
        const auto next = static_cast<std::uint32_t>(rows[k + 1]);
        if (first <= target && target <= next)
        {
            index = target == next ? k + 1 : k;
            break;
        }
    }
    if (point)
    {
        *point = points[index];
        // Moves a time-of-day x from the column's own start to the given origin: a start of 1000
        // and an origin of 400 add 600. Converting before subtracting lets a column that starts
        // before the origin get a negative shift. An origin of 0 leaves x as it is.
        const GColumn* base = ColumnOf(pair.baseColumnID);
        if (timeOrigin > 0 && base && base->IsTimeOfDay())
            point->x += static_cast<double>(base->GetStartTime()) - static_cast<double>(timeOrigin);
    }
    *slope = GMathEngine::WeightedDerivativeAt(points, static_cast<int>(index), GMathEngine::GetNumDerivativePoints());
    // A NaN or infinite derivative is reported as no tangent, although slope has already been
    // overwritten.
    return std::isfinite(*slope);
}

void GUIGraph2D::CalculateExamineData(double x)
{
    // Cleared before any early return, so a failed or switched-off readout leaves no old points
    // behind.
    mExaminePoints.clear();
    mTangentPoints.clear();
    const std::vector<int> plotted = GetPlottedColumnIDs(true);
    if (!GUtils::Assert(World() != nullptr, __FILE__, "GUIGraph2D::CalculateExamineData", __LINE__))
        return;
    // The tangent alone is reason enough to collect examine points, because CalculateTangentData
    // works from them.
    if (IsExamineShown() || IsTangentShown())
    {
        // Without interpolation, columns give their closest data point and models are skipped.
        // With it, columns are interpolated unless a model is plotted, in which case the models
        // alone are evaluated.
        const bool interpolate = IsInterpolationShown();
        // Interpolating with a fitted model plotted reads the models only.
        const bool includeColumns =
            !interpolate || std::none_of(plotted.begin(), plotted.end(), [](int id)
                                         { return GetObjectPtrFromID(id)->GetType() == kFunctionModelType; });
        for (int id : plotted)
        {
            const STracePair pair{GetBaseColumnOfTrace(id), id};
            const int type = GetObjectPtrFromID(id)->GetType();
            GRealPoint point;
            // Stays -1 for interpolated and model points, which belong to no row.
            // CalculateTangentData and GetNextExamineX both depend on this mark.
            std::int32_t row = -1;
            bool found = false;
            if (type == kColumnType && includeColumns)
                found = interpolate ? GetInterpolatedTracePoint(pair, x, &point)
                                    : FindClosestTracePoint(pair, x, &point, &row);
            else if (type == kFunctionModelType && !includeColumns)
            {
                auto* model = dynamic_cast<GFunctionModel*>(GetObjectPtrFromID(id));
                found = model != nullptr;
                if (found)
                    point = GRealPoint(x, model->CalculateValue(x + GetModelXOffset()));
            }
            if (found)
                mExaminePoints.push_back(SExaminePoint{point.x, point.y, pair.baseColumnID, id, row});
        }
    }
    // Must come after the loop, since it reads the examine points just gathered.
    CalculateTangentData();
}

void GUIGraph2D::CalculateTangentData()
{
    mTangentPoints.clear();
    if (!IsTangentShown())
        return;
    for (const SExaminePoint& examined : mExaminePoints)
    {
        const STracePair pair{examined.baseColumnID, examined.traceID};
        // NaN matters here: GetValidTangentValueFromIndex tests this value when it has too few
        // points to compute a slope.
        double slope = std::numeric_limits<double>::quiet_NaN();
        GRealPoint point;
        // A point with a real row gets the weighted derivative around that row; one marked -1 gets
        // the slope at its x.
        const bool found = examined.row >= 0 ? GetValidTangentValueFromIndex(pair, examined.row, &slope, &point, 0)
                                             : GetInterpolatedTangent(pair, examined.x, &slope, &point);
        if (found)
            mTangentPoints.push_back(STangentPoint{point.x, point.y, slope});
    }
}

void GUIGraph2D::UpdateExamineAtPoint(const GRealPoint& point)
{
    if (!IsExamineShown() && !IsTangentShown())
        return;
    // The messages carry a pointer to this local, so it is valid only until this function returns.
    // The position is stored before they are sent, and also when there is no page.
    SExamineInfo info;
    BuildExamineInfo(point, info);
    SetExaminePosition(point);
    if (GPage* page = GetAppBrain() ? GetAppBrain()->GetCurrentPage() : nullptr)
    {
        page->Message(Msg::kExamineMoved, &info);
        page->Message(Msg::kExamineRow, &info);
    }
}

void GUIGraph2D::BuildExamineInfo(const GRealPoint& point, SExamineInfo& info) const
{
    // Resetting first lets a caller reuse the structure without data set ids piling up.
    info = SExamineInfo();
    info.graphID = GetID();
    info.x = point.x;
    info.y = point.y;
    if (GColumn* base = ColumnOf(GetBaseColumnID()))
    {
        info.baseColumnName = base->GetName();
        info.baseColumnUnits = base->GetUnits();
    }
    // Adds one id per trace pair whose base column sits in a visible data set, so pairs sharing a
    // set repeat its id.
    for (const STracePair& pair : TracePairs())
    {
        const GColumn* base = ColumnOf(pair.baseColumnID);
        const auto* set = base ? dynamic_cast<const GDataSet*>(base->GetParent()) : nullptr;
        if (set && set->IsVisible())
            info.dataSetIDs.push_back(set->GetID());
    }
}

void GUIGraph2D::NudgeExamine(bool forward)
{
    if (!IsExamineShown() && !IsTangentShown())
        return;
    GRealPoint point = GetExaminePosition();
    if (IsInterpolationShown())
    {
        GPage* page = GetAppBrain() ? GetAppBrain()->GetCurrentPage() : nullptr;
        if (!GUtils::Assert(page != nullptr, __FILE__, "GUIGraph2D::NudgeExamine", __LINE__))
            return;
        // One device unit converted to graph units, so the size of a nudge follows the current
        // drawing scale.
        const double step = page->GetDrawingContext().DeviceToLogicalDistance(1.0);
        point.x += forward ? step : -step;
    }
    else
        point.x = GetNextExamineX(point.x, forward);
    UpdateExamineAtPoint(point);
}

// For each examined trace, walks from its row to the first valid base value that differs from x,
// then moves by the smallest such distance. If x is 5 and the next values are 8 on one trace and 6
// on another, going forward gives 6. Base values are taken to rise with the row.
double GUIGraph2D::GetNextExamineX(double x, bool forward) const
{
    const int step = forward ? 1 : -1;
    double best = 0.0;
    for (const SExaminePoint& examined : mExaminePoints)
    {
        GColumn* base = ColumnOf(examined.baseColumnID);
        if (!base)
            continue;
        // Rows are unsigned: walking back past row 0 wraps beyond the count
        // and ends the walk.
        double d = 0.0;
        const std::uint32_t count = base->GetNumCells();
        // A row of -1 becomes the largest unsigned value, so the loop does not run and that point
        // adds no distance.
        for (auto row = static_cast<std::uint32_t>(examined.row); row < count; row += static_cast<std::uint32_t>(step))
        {
            if (!base->IsValidNumber(row))
                continue;
            d = std::fabs(base->GetValueAt(row) - x);
            if (d >= kTiny)
                break;
        }
        // A best of 0 means no distance yet. A walk that finds no differing value leaves d below
        // kTiny and is ignored; if all do, x is returned unchanged.
        if (best < kTiny)
            best = d;
        else if (d > kTiny)
            best = std::min(best, d);
    }
    return x + step * best;
}
