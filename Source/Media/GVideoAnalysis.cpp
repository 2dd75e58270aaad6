/*
 * Turns clicks on a movie or picture into rows of data columns, and rewrites those rows when the
 * origin, scale or rotation changes. The marks themselves live in the columns: the analysis holds
 * ids of data sets, columns and a graph, and looks them up again on use, so that an object gone in
 * the meantime shows up as null. SetVAType lays out the state table that decides which tools are
 * open, SetVAMode takes up a tool, the TryAdd methods convert a click and store it, and
 * AdvanceVAState moves the gel procedure one step on. UpdateFramePoints rebuilds the list of
 * marked rows that selecting and recalibrating walk through, so it has to run before them. The
 * conversions between page and analysis need the owner, which must be set first.
 */
#include "GVideoAnalysis.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIMoviePlayer.h"
#include "GUIObject.h"
#include "GUIQuickTime.h"
#include "GUIQuickTimeMovie.h"
#include "GUITable.h"
#include "GUtils.h"
#include "GXColor.h"
#include "GXMouseEvent.h"
#include "SEventsWithEntryDlgData.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace
{
constexpr int kDataWorldID = 6;
constexpr int kDataTableType = 73;
constexpr int kCurveFitBoxType = 89;
// Marks a little past the end of the window still belong to it: frame times
// are rounded.
constexpr double kWindowSlack = 0.001;

// The cast gives null when the object under the fixed id is absent or of another class, so callers
// test the result before using it.
GDataWorld* DataWorld()
{
    return dynamic_cast<GDataWorld*>(GStdObject::GetObjectPtrFromID(kDataWorldID));
}

// Id 0 stands for "no column". An id that leads to no object, or to one that is not a column,
// gives null as well, and the Verify methods take that null as the sign that a series has lost its
// column.
GColumn* ColumnOf(int id)
{
    return id == 0 ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The columns are new to data tables and the data browser.
void AnnounceNewColumns(std::vector<int> ids)
{
    // The message carries the address of this call's own parameter, so a receiver has to read the
    // ids before SendMessage returns.
    GMessenger::SendMessage(Msg::kNewDataObjects, &ids);
}

// The name, or the name with the number a data set adds to keep its
// columns' names apart ("X Velocity 2").
bool IsNameOrNumberedName(const std::wstring& name, const std::wstring& base)
{
    if (name == base)
        return true;
    const std::wstring space = Text(L"ZUZI_SPACE");
    const std::wstring stem = base + space;
    // The length test also keeps out a name that is just the stem: the digit check below runs over
    // an empty range there and would answer true. With the base "X Velocity", "X Velocity 2"
    // passes, while "X Velocity 2b" and "X Velocity " fail.
    if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(stem.size()), name.end(),
                       [](wchar_t c) { return std::iswdigit(c) != 0; });
}

// Rows holding a number of their own (not left empty, not NaN).
template <typename Change> void ChangeFiniteTimes(GColumn* column, Change change)
{
    for (std::uint32_t row = 0; row < column->GetNumCells(); ++row)
    {
        double value = 0.0;
        if (column->GetValue(row, value, false) && std::isfinite(value) && !column->IsLeftEmpty(row))
            column->SetValue(row, change(value));
    }
    // One broadcast after the loop covers all the rows, instead of making the receivers update
    // once for each changed cell.
    column->Broadcast(Msg::kColumnChanged, column);
}

// Whether the object lies over another visible object of the page.
bool CoversAnother(GPage& page, const GUIObject& object)
{
    // Hidden objects, the object itself and those subordinate to it do not count. Without the last
    // exception a graph would be reported as covering the boxes that are attached to it.
    for (const GUIObject* other : page.GetGUIObjectPtrVector())
        if (other != &object && other->IsVisible() && other->GetSubordinateToID() != object.GetID() &&
            other->GetXBounds().Intersects(object.GetXBounds()))
            return true;
    return false;
}

// The shares of its size the analysis's new graph may shrink to where the
// page has no room for it beside the others.
constexpr double kGraphShares[] = {1.0, 0.85, 0.7, 0.55, 0.4};
} // namespace

// A new analysis has no owner and no type. SetVAType must follow before the tools that depend on
// the state table can be used.
GVideoAnalysis::GVideoAnalysis()
{
    ResetData();
    ResetVA();
}

GVideoAnalysis::~GVideoAnalysis() = default;

// The length of one screen pixel in page units, the unit in which origins and scale points are
// kept.
double GVideoAnalysis::OnePixel()
{
    return GDrawing::PixelsToPageUnits(1.0);
}

void GVideoAnalysis::ResetData()
{
    // The frame points and the photo-distance points survive a reset.
    std::vector<SVAFramePoints> framePoints = std::move(data.framePoints);
    // Both lists are moved out before data is replaced as a whole below, and moved back
    // afterwards. A field added to the data is therefore reset here unless it gets the same
    // treatment.
    std::vector<GRealPoint> photoDistancePoints = std::move(data.photoDistancePoints);
    data = SVideoAnalysisData();
    data.framePoints = std::move(framePoints);
    data.photoDistancePoints = std::move(photoDistancePoints);
    // The scale begins one pixel long rather than with no length, because PixelToReal returns 0
    // for every distance when pixelDistance is not above zero.
    const double p1 = OnePixel();
    data.scaleEndPoint = GRealPoint(p1, 0.0);
    data.pixelDistance = p1;
}

// Goes further than ResetData: it also cuts the tie to the owner and forgets the type. The state
// table stays as it was until SetVAType builds another.
void GVideoAnalysis::ResetVA()
{
    owner = nullptr;
    pixelUnits = true;
    seriesMenuOpen = false;
    vaType = kVATypeNone;
    flipY = false;
    ResetData();
}

void GVideoAnalysis::ClearVA()
{
    ResetData();
    ResetVA();
}

// Replaces the whole state machine, so progress made so far is lost. A motion analysis runs 0, 1,
// 2, 9. A gel goes through the steps in between, and may skip 5 by going from 3 straight to 6,
// which makes the scale optional. State 9 leads to itself, so tests for a move to 9 still succeed
// once it has been reached.
void GVideoAnalysis::BuildStateTable(bool gel)
{
    state = GStateMachine<EVideoAnalysisState>();
    for (int s = 0; s <= 9; ++s)
        state.AddState(static_cast<EVideoAnalysisState>(s), L"UnNamed");
    static const int kMotion[][2] = {{0, 1}, {1, 2}, {2, 9}, {9, 9}};
    static const int kGel[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 5}, {3, 6}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 9}};
    if (gel)
        for (const auto& t : kGel)
            state.AddTransition(static_cast<EVideoAnalysisState>(t[0]), static_cast<EVideoAnalysisState>(t[1]));
    else
        for (const auto& t : kMotion)
            state.AddTransition(static_cast<EVideoAnalysisState>(t[0]), static_cast<EVideoAnalysisState>(t[1]));
    state.mCurrentState = kVAState0;
}

void GVideoAnalysis::ChangeTo(int target)
{
    state.ChangeState(static_cast<EVideoAnalysisState>(target));
}

// The states are entered one after another because the tables have no link from 0 to 2 or from 1
// to 9. A gel stops in 2, where the origin is the next step; everything else goes on to 9, where
// all the tools are open. Only a gel flips y, so that distances down the gel from the origin come
// out positive.
void GVideoAnalysis::SetVAType(int type)
{
    vaType = type;
    if (type == kVATypeGel)
    {
        flipY = true;
        BuildStateTable(true);
        ChangeTo(1);
        ChangeTo(2);
    }
    else
    {
        flipY = false;
        BuildStateTable(false);
        ChangeTo(1);
        ChangeTo(2);
        ChangeTo(9);
    }
}

// The answer depends on which states can be reached from the current one. A gel in state 2 can go
// to 3 alone, so only the origin tool opens. In 3, moves to 5 and 6 open origin, scale and
// standard. In 5 only the standard remains, and origin and scale stay shut until state 9. Points
// of lanes need state 9 itself, not just a way to it.
bool GVideoAnalysis::CanSetVAMode(int mode) const
{
    switch (mode)
    {
    case kVAModeNone:
    case kVAModeSelectPoint:
    case kVAModePhotoDistance:
        return true;
    case kVAModeAddPoint:
        return IsIn(9);
    case kVAModeSetOrigin:
        return Can(3) || Can(5) || Can(9);
    case kVAModeSetScale:
        return Can(5) || Can(9);
    case kVAModeAddLane:
        return Can(8) || Can(9);
    case kVAModeStandard:
        return Can(6) || Can(7) || Can(9);
    default:
        return false;
    }
}

bool GVideoAnalysis::SetVAMode(int mode)
{
    const bool allowed = CanSetVAMode(mode);
    // The selection is dropped even when the mode is refused, so a refused change still has this
    // one effect.
    data.pointSelected = false;
    if (!allowed)
        return false;
    if (mode == kVAModeSetOrigin)
        data.showAxis = true;
    else if (mode == kVAModeSetScale)
        data.showScale = true;
    else if (mode == kVAModeStandard && data.mode != kVAModeStandard)
    {
        // Taking up the standard tool for the first time creates the standard's series and moves
        // to 6, from which the step does not repeat. Later it only makes the first series current
        // again. The outer test on the current mode keeps a second choice of the same tool from
        // doing either.
        if ((IsIn(5) || IsIn(3)) && Can(6))
        {
            AddPointSeries();
            ChangeTo(6);
        }
        else if (IsIn(6) || IsIn(7) || IsIn(9))
            data.currentSeries = GetFirstSeriesIndex();
    }
    data.mode = mode;
    return true;
}

// Choosing a tool does not complete its step; this is called once the step is done, as when the
// standard has its second band or a lane has been added. Each case demands the exact state before
// it, so repeating a step later changes nothing, and a motion analysis, already in 9, passes
// through untouched.
void GVideoAnalysis::AdvanceVAState(int mode)
{
    switch (mode)
    {
    case kVAModeSetOrigin:
        if (IsIn(2) && Can(3))
            ChangeTo(3);
        break;
    case kVAModeSetScale:
        if (IsIn(3) && Can(5))
            ChangeTo(5);
        break;
    case kVAModeStandard:
        if (IsIn(6) && Can(7))
            ChangeTo(7);
        break;
    case kVAModeAddLane:
        if (IsIn(7) && Can(8))
        {
            // State 8 is only passed through: the same call goes on to 9, where points can be
            // added to the new lane.
            ChangeTo(8);
            if (Can(9))
                ChangeTo(9);
        }
        break;
    default:
        break;
    }
}

// Scales a page distance into analysis units by the ratio of the calibrated segment. If a segment
// 2 page units long stands for 10 cm, a distance of 3 gives 3 * 10 / 2 = 15 cm. A segment without
// length gives 0 instead of a division by zero.
double GVideoAnalysis::PixelToReal(double d, double pixelDistance, double actualDistance)
{
    // A NaN pixel distance fails the comparison as well.
    return pixelDistance > 0.0 ? d * actualDistance / pixelDistance : 0.0;
}

// The inverse of PixelToReal, guarding the other distance because that is the divisor here: with
// the same scale, 15 cm gives 15 * 2 / 10 = 3 page units.
double GVideoAnalysis::RealToPixel(double r, double pixelDistance, double actualDistance)
{
    return actualDistance > 0.0 ? r * pixelDistance / actualDistance : 0.0;
}

// Turns the point about (0, 0), counterclockwise where y grows upwards: (1, 0) turned by a quarter
// circle becomes (0, 1). The angle is in radians, as cos and sin take it.
GRealPoint GVideoAnalysis::RotatePoint(double angle, const GRealPoint& p)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return GRealPoint(p.x * c - p.y * s, p.x * s + p.y * c);
}

double GVideoAnalysis::PointDistance(const GRealPoint& a, const GRealPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The order of the steps matters: offset from the origin, scale, rotation, flip. With the content
// at (1, 1), the origin at (0, 3), a 1:1 scale and no rotation, the page point (3, 2) gives dx = 2
// and dy = 3 - 1 = 2. A gel point at page y 5 gives dy = 3 - 4 = -1, which the flip turns into a
// distance of 1.
GRealPoint GVideoAnalysis::ConvertVAPointPageToMovie(const GRealPoint& origin, double pixelDistance,
                                                     double actualDistance, double angle,
                                                     const GRealPoint& page) const
{
    if (!GUtils::Assert(owner != nullptr, __FILE__, "GVideoAnalysis::ConvertVAPointPageToMovie", __LINE__))
        return GRealPoint();
    // The origin is kept relative to the content's corner, not to the page, so moving the object
    // on the page changes neither the origin nor the values.
    const GRealPoint content = owner->GetContentOrigin();
    const double dx = (page.x - content.x) - origin.x;
    // Analysis y grows upwards from the origin.
    const double dy = origin.y - (page.y - content.y);
    GRealPoint p(PixelToReal(dx, pixelDistance, actualDistance), PixelToReal(dy, pixelDistance, actualDistance));
    p = RotatePoint(angle, p);
    if (flipY)
        p.y = -p.y;
    return p;
}

// Undoes ConvertVAPointPageToMovie step by step in reverse: flip, rotation by the negative angle,
// scale, offset. With the content at (1, 1), the origin at (0, 3) and a 1:1 scale, (2, 2) goes
// back to (0 + 2 + 1, 3 - 2 + 1) = (3, 2). RecomputePoints relies on the two being exact
// opposites, so a change to one has to be made in the other.
GRealPoint GVideoAnalysis::ConvertVAPointMovieToPage(const GRealPoint& origin, double pixelDistance,
                                                     double actualDistance, double angle,
                                                     const GRealPoint& point) const
{
    if (!GUtils::Assert(owner != nullptr, __FILE__, "GVideoAnalysis::ConvertVAPointMovieToPage", __LINE__))
        return GRealPoint();
    GRealPoint p = point;
    if (flipY)
        p.y = -p.y;
    p = RotatePoint(-angle, p);
    const double dx = RealToPixel(p.x, pixelDistance, actualDistance);
    const double dy = RealToPixel(p.y, pixelDistance, actualDistance);
    const GRealPoint content = owner->GetContentOrigin();
    return GRealPoint(origin.x + dx + content.x, origin.y - dy + content.y);
}

// A shorthand that uses the calibration stored now. Code that compares an old calibration with a
// new one has to pass both sets of values itself.
GRealPoint GVideoAnalysis::PageToMovie(const GRealPoint& page) const
{
    return ConvertVAPointPageToMovie(data.origin, data.pixelDistance, data.actualDistance, data.rotationAngle, page);
}

// Both points and the distance between them are set together, since pixelDistance must match the
// segment. Two equal points would give a length of 0 and turn every reading into 0, so the end is
// put one page unit to the right and counts as one real unit.
void GVideoAnalysis::SetScale(GRealPoint start, GRealPoint end, double actual)
{
    if (start.x == end.x && start.y == end.y)
    {
        end.x = start.x + 1.0;
        actual = 1.0;
    }
    data.scaleStartPoint = start;
    data.scaleEndPoint = end;
    data.actualDistance = actual;
    data.pixelDistance = PointDistance(start, end);
    data.lastScaleStartPoint = start;
    data.lastScaleEndPoint = end;
}

// Keeps the marks where they are on the page and changes their values: each row goes to the page
// with the calibration held in data and comes back with the new one. With a pixel distance of 2
// and an actual distance changed from 2 to 10, an x of 3 becomes 15. The new calibration is not
// stored here, and storing it before the call would make old and new equal and leave the values as
// they were.
void GVideoAnalysis::RecomputePoints(const GRealPoint& newOrigin, double newPixel, double newActual, double newAngle)
{
    // The window spans the whole movie and -1 stands for all series, so marks outside the frame
    // now shown are converted too. The frame points are left holding that full list.
    UpdateFramePoints(0.0, owner ? owner->GetDuration() : 0.0, -1);
    for (const SVAFramePoints& record : data.framePoints)
    {
        GColumn* xColumn = ColumnOf(record.xColumnID);
        GColumn* yColumn = ColumnOf(record.yColumnID);
        if (!xColumn || !yColumn)
            continue;
        for (int row : record.rows)
        {
            double x = 0.0;
            double y = 0.0;
            xColumn->GetValue(static_cast<std::uint32_t>(row), x, false);
            yColumn->GetValue(static_cast<std::uint32_t>(row), y, false);
            const GRealPoint page = ConvertVAPointMovieToPage(data.origin, data.pixelDistance, data.actualDistance,
                                                              data.rotationAngle, GRealPoint(x, y));
            const GRealPoint moved = ConvertVAPointPageToMovie(newOrigin, newPixel, newActual, newAngle, page);
            xColumn->SetValue(static_cast<std::uint32_t>(row), moved.x);
            yColumn->SetValue(static_cast<std::uint32_t>(row), moved.y);
        }
        // The receivers are told after the last row of the record, when both columns are in the
        // new calibration throughout.
        xColumn->Broadcast(Msg::kColumnChanged, xColumn);
        yColumn->Broadcast(Msg::kColumnChanged, yColumn);
    }
}

void GVideoAnalysis::RescaleVAPoints(double newPixelDistance, double newActualDistance)
{
    // Calibrated values are shown in significant figures.
    for (const SVAPointSeries& series : data.pointSeries)
        for (int id : {series.xColumnID, series.yColumnID})
            if (GColumn* column = ColumnOf(id))
            {
                column->SetPrecision(4);
                column->SetUseDecimalPlaces(false);
            }
    // Columns made from now on take the calibrated number format too, as SetXYColumnSettings looks
    // at this flag.
    pixelUnits = false;
    RecomputePoints(data.origin, newPixelDistance, newActualDistance, data.rotationAngle);
}

// Rewrites the values for another origin without touching data.origin. At a 1:1 scale and with no
// rotation, an origin 1 further to the right makes each x smaller by 1 and leaves y alone.
void GVideoAnalysis::MoveVAOrigin(const GRealPoint& newOrigin)
{
    RecomputePoints(newOrigin, data.pixelDistance, data.actualDistance, data.rotationAngle);
}

void GVideoAnalysis::RotateVAPoints(double newAngle)
{
    RecomputePoints(data.origin, data.pixelDistance, data.actualDistance, newAngle);
}

void GVideoAnalysis::InitVAOriginAndOldRectSize()
{
    // The segment is one pixel long and stands for 1, so uncalibrated values count screen pixels.
    // If a pixel were 0.01 page units, a point 0.5 to the right of the origin would read 0.5 * 1 /
    // 0.01 = 50.
    const double p1 = OnePixel();
    data.scaleStartPoint = GRealPoint(0.0, 0.0);
    data.scaleEndPoint = GRealPoint(p1, 0.0);
    data.actualDistance = 1.0;
    data.pixelDistance = p1;
    if (!GUtils::Assert(owner != nullptr, __FILE__, "GVideoAnalysis::InitVAOriginAndOldRectSize", __LINE__))
        return;
    // The frame's bottom-left corner, as the bounds and control sets place
    // it now (the areas may not be laid out yet).
    data.origin = GRealPoint(0.0, owner->GetFrameRectIn(owner->GetContentRectForBounds()).Height());
}

// Resizing the content moves the origin and the scale points with it, so the values in the columns
// need no change. Going from 4 by 3 to 8 by 6 takes an origin of (1, 3) to (2, 6) and a pixel
// distance of 2 to 4. The actual distance stays, so a mark of the same value is drawn twice as far
// from the origin.
void GVideoAnalysis::FitToContentRect(const GRealRect& newRect)
{
    // Four zeros mean that no size has been recorded yet. The new rectangle is then taken as the
    // old one, and the method ends below without scaling anything.
    const GRealRect& old = data.oldContentRect;
    if (old.left == 0.0 && old.top == 0.0 && old.right == 0.0 && old.bottom == 0.0)
        data.oldContentRect = newRect;
    // Only the size counts. A move alone needs no work, because the points are kept relative to
    // the content.
    if (data.oldContentRect.Width() == newRect.Width() && data.oldContentRect.Height() == newRect.Height())
        return;
    // A recorded side of 0 is replaced by 1, so that the divisions below stay finite.
    const double w = data.oldContentRect.Width() == 0.0 ? 1.0 : data.oldContentRect.Width();
    const double h = data.oldContentRect.Height() == 0.0 ? 1.0 : data.oldContentRect.Height();
    const double sx = newRect.Width() / w;
    const double sy = newRect.Height() / h;
    SetScale(GRealPoint(data.scaleStartPoint.x * sx, data.scaleStartPoint.y * sy),
             GRealPoint(data.scaleEndPoint.x * sx, data.scaleEndPoint.y * sy), data.actualDistance);
    data.origin = GRealPoint(data.origin.x * sx, data.origin.y * sy);
    data.oldContentRect = newRect;
}

// Rebuilds the list from nothing for the time window given, for one series or for all with -1. The
// columns are verified first, which may remove series and shift the indexes after them. A caller
// that passes an index therefore verifies beforehand and keeps no reference into the series list
// across this call.
void GVideoAnalysis::UpdateFramePoints(double t0, double t1, int series)
{
    data.framePoints.clear();
    VerifyVAColumns();
    // The window arrives in movie time while the time column holds movie time plus the offset, so
    // both ends are shifted. A frame from 1.0 to 1.04 with an offset of 2 is looked up from 3.0 to
    // 3.041, the slack included.
    const double low = t0 + data.offsetTime;
    const double high = t1 + data.offsetTime + kWindowSlack;
    const bool still = owner && owner->IsStillPicture();
    GDataWorld* world = DataWorld();
    for (int i = 0; i < static_cast<int>(data.pointSeries.size()); ++i)
    {
        if (series != -1 && i != series)
            continue;
        const SVAPointSeries& s = data.pointSeries[static_cast<std::size_t>(i)];
        SVAFramePoints record;
        record.baseColumnID = s.baseColumnID;
        record.xColumnID = s.xColumnID;
        record.yColumnID = s.yColumnID;
        if (still)
        {
            const GColumn* xColumn = ColumnOf(s.xColumnID);
            const GColumn* yColumn = ColumnOf(s.yColumnID);
            if (xColumn && yColumn)
            {
                // A picture has no times, so the window is ignored and each row with a number in
                // both columns counts. The shorter column sets the limit, since a row needs both
                // values.
                const std::uint32_t count = std::min(xColumn->GetNumCells(), yColumn->GetNumCells());
                for (std::uint32_t r = 0; r < count; ++r)
                    if (xColumn->IsValidNumber(r) && yColumn->IsValidNumber(r))
                        record.rows.push_back(static_cast<int>(r));
            }
        }
        else if (world)
            world->GetValidRowsInRange2Traces(s.baseColumnID, s.xColumnID, s.yColumnID, low, high, &record.rows);
        // A series without marks in the window gets no record. An empty list therefore means
        // "nothing marked here", and a position in it is not the index of a series.
        if (!record.rows.empty())
            data.framePoints.push_back(std::move(record));
    }
}

// Drops the series whose data set is gone. The current series is not adjusted, so a caller that
// goes on to use it has to check its range again.
void GVideoAnalysis::VerifyVADataSets()
{
    GDataWorld* world = DataWorld();
    if (!GUtils::Assert(world != nullptr, __FILE__, "GVideoAnalysis::VerifyVADataSets", __LINE__))
        return;
    auto& series = data.pointSeries;
    series.erase(std::remove_if(series.begin(), series.end(),
                                [world](const SVAPointSeries& s) { return world->GetDataSet(s.dataSetID) == nullptr; }),
                 series.end());
}

void GVideoAnalysis::VerifyVAColumns()
{
    if (!GUtils::Assert(owner != nullptr, __FILE__, "GVideoAnalysis::VerifyVAColumns", __LINE__))
        return;
    const bool still = owner->IsStillPicture();
    auto& series = data.pointSeries;
    series.erase(std::remove_if(series.begin(), series.end(),
                                [still](const SVAPointSeries& s)
                                {
                                    // A picture's series has no time column, since
                                    // AddMotionPointSeries makes none for it. Demanding one here
                                    // would remove all of a picture's series.
                                    const bool xy = ColumnOf(s.xColumnID) && ColumnOf(s.yColumnID);
                                    return still ? !xy : !(xy && ColumnOf(s.baseColumnID));
                                }),
                 series.end());
}

// --- Data sets, columns and the graph ---

void GVideoAnalysis::AddPointSeries()
{
    if (vaType == kVATypeMotion)
        AddMotionPointSeries();
    else
        AddGelPointSeries();
}

void GVideoAnalysis::GetPointSeriesMenuNames(std::vector<std::wstring>& names) const
{
    // A gel's menu shows the lanes by the names of their data sets and leaves the standard out,
    // which has a tool of its own. SelectPointSeriesFromMenu has to allow for that gap when it
    // turns an item into an index.
    const bool gel = vaType == kVATypeGel;
    for (const SVAPointSeries& series : data.pointSeries)
    {
        const GColumn* x = ColumnOf(series.xColumnID);
        const GColumn* y = ColumnOf(series.yColumnID);
        if (!x || !y)
            continue;
        if (gel)
        {
            if (series.isStandard)
                continue;
            const auto* dataSet = dynamic_cast<const GDataSet*>(GStdObject::GetObjectPtrFromID(series.dataSetID));
            names.push_back(dataSet ? dataSet->GetName() : std::wstring());
            continue;
        }
        std::wstring name = Text(L"ZUZI_VA_POINT_SERIES_MENU_NAME");
        name = GTextUtils::ReplaceAll(name, Text(L"ZUZI_VA_POINT_SERIES_MENU_SUB_X"), x->GetName());
        name = GTextUtils::ReplaceAll(name, Text(L"ZUZI_VA_POINT_SERIES_MENU_SUB_Y"), y->GetName());
        names.push_back(name);
    }
}

bool GVideoAnalysis::SelectPointSeriesFromMenu(int item)
{
    if (item == 0)
    {
        // The new series comes first, then the state. For a gel in state 7 the step leads through
        // 8 to 9, and without it SetVAMode below would refuse the add-point mode.
        AddPointSeries();
        AdvanceVAState(kVAModeAddLane);
    }
    else if (item > 0)
    {
        // Item 0 is the entry that adds a series. For motion, item 1 is therefore series 0. For a
        // gel it is series 1, as the standard at index 0 is not in the menu.
        const int series = vaType == kVATypeGel ? item : item - 1;
        if (series >= 0 && series < static_cast<int>(data.pointSeries.size()))
            data.currentSeries = series;
    }
    return SetVAMode(kVAModeAddPoint);
}

// The first series becomes the standard and each later one a lane measured against it. The series
// is filled in as a local copy and joins the list only at the end, so the helpers get a pointer to
// it and look up the standard in the list.
void GVideoAnalysis::AddGelPointSeries()
{
    // A series whose data set the user deleted is gone before counting.
    VerifyVADataSets();
    SVAPointSeries series;
    const int n = static_cast<int>(data.pointSeries.size());
    if (n == 0)
    {
        IntialVAStartupTasks();
        if (!CreateNewVADataSet(0, &series.dataSetID))
            return;
        series.isStandard = true;
        // The order follows what each step needs: the graph has to exist before traces and the fit
        // box can be attached, the distance column before it can be the graph's base, and the
        // base-pair column before it is plotted and fitted.
        CreateGelGraph();
        CreateXYColumns(&series, false);
        CreateGelStandardColumns(&series);
        // Distance is the graph's horizontal axis, base pairs its vertical.
        SetGraphBaseColumn(series.yColumnID);
        AddGraphTraces({series.extraColumnID});
        CreateGelLinearFit(&series);
    }
    else
    {
        const SVAPointSeries* standard = FindGelStandard();
        const int standardDataSetID = standard ? standard->dataSetID : data.pointSeries.front().dataSetID;
        if (!CreateNewVADataSet(standardDataSetID, &series.dataSetID))
            return;
        CreateXYColumns(&series, false);
        if (GColumn* distance = ColumnOf(series.yColumnID))
        {
            // Colour and point style are set before CreateGelLaneColumns runs, because the
            // base-pair column copies both from the distance column at that moment.
            distance->SetColor(GXColor::GetPaletteColor(static_cast<unsigned>(n + 2)));
            distance->SetPointStyle(GetLanePointStyle(n));
        }
        CreateGelLaneColumns(&series);
    }
    data.pointSeries.push_back(series);
    // The series just added becomes the current one, so the next mark goes to it.
    data.currentSeries = static_cast<int>(data.pointSeries.size()) - 1;
}

namespace
{
// The base-pair column's settings, shared by the standard's and the lanes'.
void SetBasePairSettings(GColumn* bp, const GColumn* distance)
{
    // Sizes are shown as whole numbers. Colour and point style are copied as they are now, so the
    // distance column must already have its own. Later changes to it are not carried over here.
    bp->SetPrecision(0);
    bp->SetUseDecimalPlaces(true);
    bp->SetAutomaticDecimal(false);
    bp->SetPointInterval(1);
    bp->SetAutomaticInterval(false);
    bp->SetColor(distance->GetColor());
    bp->SetPointStyle(distance->GetPointStyle());
}

// The width is kept as text among the strings. A value that cannot be used is not caught here but
// in SizeGelColumns, which ignores any width that is not finite and above zero.
double SettingWidth(const wchar_t* key)
{
    return GTextUtils::ConvertStringToNumber(Text(key));
}
} // namespace

void GVideoAnalysis::CreateGelStandardColumns(SVAPointSeries* series)
{
    const char* const kFunction = "GVideoAnalysis::CreateGelStandardColumns";
    GDataWorld* world = DataWorld();
    if (!GUtils::Assert(world != nullptr && series != nullptr, __FILE__, kFunction, __LINE__))
        return;
    GDataSet* dataSet = world->GetDataSet(series->dataSetID);
    if (!GUtils::Assert(dataSet != nullptr, __FILE__, kFunction, __LINE__))
        return;
    GColumn* bp = dataSet->CreateColumn(Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_BP_NAME"));
    if (!GUtils::Assert(bp != nullptr, __FILE__, kFunction, __LINE__))
        return;
    GColumn* distance = ColumnOf(series->yColumnID);
    if (!GUtils::Assert(distance != nullptr, __FILE__, kFunction, __LINE__))
        return;
    bp->SetShortName(Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_BP_SHORTNAME"));
    // The largest unsigned value as the end covers all rows. The column has to start empty because
    // marking a band writes its size to the row number taken from the x column, and the three
    // columns must stay in step.
    bp->DeleteRows(0, static_cast<std::uint32_t>(-1));
    SetBasePairSettings(bp, distance);
    // The user may correct a typed size in the table.
    bp->SetUserEditable(true);
    bp->SetLocked(true);
    // The id is what later steps look for: the trace, the fit, the prompt for a band's size and
    // the equations of the lanes all reach this column through it.
    series->extraColumnID = bp->GetID();
    AnnounceNewColumns({bp->GetID()});
    SizeGelColumns(bp, SettingWidth(L"ZUZI_GEL_ANALYSIS_BP_COLUMN_WIDTH"));
}

// A lane's sizes are not typed in but computed by an equation that reads them off the standard's
// distances and sizes. The standard must therefore already be in the list, with its columns in
// place.
void GVideoAnalysis::CreateGelLaneColumns(SVAPointSeries* series)
{
    const char* const kFunction = "GVideoAnalysis::CreateGelLaneColumns";
    GDataWorld* world = DataWorld();
    if (!GUtils::Assert(world != nullptr && series != nullptr, __FILE__, kFunction, __LINE__))
        return;
    GDataSet* dataSet = world->GetDataSet(series->dataSetID);
    if (!GUtils::Assert(dataSet != nullptr, __FILE__, kFunction, __LINE__))
        return;
    // Without a standard there is nothing to read sizes from.
    const SVAPointSeries* standard = FindGelStandard();
    if (!standard)
        return;
    const GColumn* standardDistance = ColumnOf(standard->yColumnID);
    const GColumn* standardBP = ColumnOf(standard->extraColumnID);
    GColumn* distance = ColumnOf(series->yColumnID);
    if (!GUtils::Assert(standardDistance && standardBP && distance, __FILE__, kFunction, __LINE__))
        return;
    std::wstring equation = GTextUtils::ReplaceAll(Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_EQU"),
                                                   Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_EQU_SUB1"),
                                                   Text(L"ZUZI_ElectrophoresisInterpolate"));
    // The standard's columns belong to another data set, so the equation names them with their
    // qualified names. The lane's own distance column is found by its plain name.
    equation = GTextUtils::ReplaceAll(equation, Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_EQU_SUB2"),
                                      standardDistance->GetQualifiedName());
    equation = GTextUtils::ReplaceAll(equation, Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_EQU_SUB3"),
                                      standardBP->GetQualifiedName());
    equation = GTextUtils::ReplaceAll(equation, Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_EQU_SUB4"),
                                      distance->GetName());
    GColumn* bp = dataSet->AddNewNamedColumn(Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_BP_NAME"),
                                             Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_BP_SHORTNAME"),
                                             std::wstring(), equation);
    if (!GUtils::Assert(bp != nullptr, __FILE__, kFunction, __LINE__))
        return;
    SetBasePairSettings(bp, distance);
    if (GetGraph())
        AddGraphTraces({bp->GetID()});
    AnnounceNewColumns({bp->GetID()});
    SizeGelColumns(bp, SettingWidth(L"ZUZI_GEL_ANALYSIS_BP_COLUMN_WIDTH"));
    SizeGelColumns(distance, SettingWidth(L"ZUZI_GEL_ANALYSIS_DISTANCE_COLUMN_WIDTH"));
}

// Whatever its name says, this attaches an exponential fit. On the graph's logarithmic y axis such
// a curve appears as a straight line.
void GVideoAnalysis::CreateGelLinearFit(SVAPointSeries* series)
{
    const char* const kFunction = "GVideoAnalysis::CreateGelLinearFit";
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!GUtils::Assert(page != nullptr && series != nullptr, __FILE__, kFunction, __LINE__))
        return;
    GStdObject* object = GDocument::CreateGUIObjectOfType(kCurveFitBoxType, page);
    auto* fit = dynamic_cast<GUIHelperDataCurveFit*>(object);
    // The cast fails for a null object and for one of another class. The object belongs to this
    // method until it is attached to the graph, so it is deleted on this way out, which for null
    // does nothing.
    if (!GUtils::Assert(fit != nullptr, __FILE__, kFunction, __LINE__))
    {
        delete object;
        return;
    }
    const GColumn* bp = ColumnOf(series->extraColumnID);
    GUIGraphCartesian* graph = GetGraph();
    if (!GUtils::Assert(bp != nullptr && graph != nullptr, __FILE__, kFunction, __LINE__))
    {
        delete fit;
        return;
    }
    // From here on the graph has the box, tied to the base-pair column that it fits. The paths
    // that delete it lie before this line.
    graph->AddHelperDataObjectWithOffset(fit, bp->GetID());
    fit->InitializeExponentialFit();
    // The box takes the size its text needs; then it goes out of the way of
    // the bands, to the graph's top-right corner.
    fit->SetXBoundsForSubordinate(&page->GetDrawingContext());
    const GRealRect box = fit->GetXBounds();
    const GRealRect area = graph->GetXBounds();
    // The right edges are aligned and the box keeps its size: in a graph from (0, 0) to (10, 8), a
    // box 3 wide and 1 high goes to (7, 0, 10, 1).
    const GRealRect placed(area.right - box.Width(), area.top, area.right, area.top + box.Height());
    fit->SetXBounds(placed);
    // The offset from the graph is taken after the move. Taken earlier, it would still describe
    // the place the box had when it was attached.
    fit->SetSubordinateOffset(placed.GetOffsetFrom(area));
    fit->SetUsingEntireRange(true);
    fit->SetLocked(true);
}

// The pointer leads into the series list and is valid only until a series is added or removed.
// Null means that there is no standard.
const SVAPointSeries* GVideoAnalysis::FindGelStandard() const
{
    const auto found = std::find_if(data.pointSeries.begin(), data.pointSeries.end(),
                                    [](const SVAPointSeries& s) { return s.isStandard; });
    return found == data.pointSeries.end() ? nullptr : &*found;
}

std::wstring GVideoAnalysis::GetElectrophoresisDataSetName(int standardDataSetID) const
{
    const char* const kFunction = "GVideoAnalysis::GetElectrophoresisDataSetName";
    GDataWorld* world = DataWorld();
    if (!GUtils::Assert(world != nullptr, __FILE__, kFunction, __LINE__))
        return std::wstring();
    const std::wstring base = Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_STD_NAME");
    const std::wstring numberSub = Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_NUMBER_SUB");
    if (standardDataSetID == 0)
    {
        // A name is free when asking for a unique version of it returns it unchanged. The plain
        // name is tried first, then the numbered ones from 2 upwards, so with the plain name and
        // number 2 taken the result carries 3.
        if (world->MakeUniqueDataSetName(base) == base)
            return base;
        for (int k = 2;; ++k)
        {
            const std::wstring candidate =
                GTextUtils::ReplaceAll(Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_STD_NAME_WITH_NUMBER"),
                                       numberSub, GTextUtils::ConvertIntToString(k));
            if (world->MakeUniqueDataSetName(candidate) == candidate)
                return candidate;
        }
    }

    const GDataSet* standard = world->GetDataSet(standardDataSetID);
    if (!GUtils::Assert(standard != nullptr, __FILE__, kFunction, __LINE__))
        return std::wstring();
    // What the standard's name adds to the plain standard name, and the
    // number in it: lanes of a numbered standard carry its number.
    const std::wstring q =
        base.empty() ? standard->GetName() : GTextUtils::ReplaceAll(standard->GetName(), base, L"");
    std::wstring p;
    // The number begins at the first digit from 1 to 9, so leading zeros are skipped, and zeros
    // after that are kept: "10" stays "10".
    const auto first = std::find_if(q.begin(), q.end(), [](wchar_t c) { return c >= L'1' && c <= L'9'; });
    for (auto it = first; it != q.end() && std::iswdigit(*it); ++it)
        p += *it;

    const std::wstring laneSub = Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_LANE_SUB");
    const std::wstring plain = Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_NAME");
    const std::wstring pattern = GTextUtils::ReplaceAll(plain, laneSub, L"");
    // Lanes are numbered from 2, each one above the highest number found. With lanes 2 and 5
    // present the next is 6, so a gap is not filled and a new lane sorts after the existing ones.
    int lane = 2;
    for (int id : world->GetChildIDVector())
    {
        const GDataSet* dataSet = world->GetDataSet(id);
        if (!GUtils::Assert(dataSet != nullptr, __FILE__, kFunction, __LINE__))
            continue;
        const std::wstring name = dataSet->GetName();
        if ((!q.empty() && name.find(q) == std::wstring::npos) || pattern.empty() ||
            name.find(pattern) == std::wstring::npos)
            continue;
        // With the fixed words and the standard's mark taken out, only the lane's number should be
        // left to read. Names that lack either part were passed over above, as they belong to
        // other data sets or other standards.
        std::wstring rest = GTextUtils::ReplaceAll(name, pattern, L"");
        if (!q.empty())
            rest = GTextUtils::ReplaceAll(rest, q, L"");
        lane = std::max(lane, GTextUtils::ConvertStringToInteger(rest) + 1);
    }
    const std::wstring laneText = GTextUtils::ConvertIntToString(lane);
    if (q.empty())
        return GTextUtils::ReplaceAll(plain, laneSub, laneText);
    const std::wstring numbered =
        GTextUtils::ReplaceAll(Text(L"ZUZI_VA_DATASET_ELECTROPHORESIS_NAME_WITH_NUMBER"), numberSub, p);
    return GTextUtils::ReplaceAll(numbered, laneSub, laneText);
}

// The text follows from the moves open now, tested from the earliest step on. State 3 can go to
// both 5 and 6, and testing 5 first makes it show the text of the scale step. States 5 and 6 share
// one text, since both wait for bands of the standard.
std::wstring GVideoAnalysis::GetGelAnalysisStatusText() const
{
    if (Can(3))
        return Text(L"ZUZI_VA_GEL_ANALYSIS_STATUS1");
    if (Can(5))
        return Text(L"ZUZI_VA_GEL_ANALYSIS_STATUS2");
    if (Can(6) || Can(7))
        return Text(L"ZUZI_VA_GEL_ANALYSIS_STATUS3");
    if (Can(8))
        return Text(L"ZUZI_VA_GEL_ANALYSIS_STATUS4");
    if (Can(9))
        return Text(L"ZUZI_VA_GEL_ANALYSIS_STATUS5");
    return std::wstring();
}

void GVideoAnalysis::SizeGelColumns(GColumn* column, double width)
{
    const char* const kFunction = "GVideoAnalysis::SizeGelColumns";
    GApplicationBrain* brain = GetAppBrain();
    const GDocument* document = brain ? brain->GetDocument() : nullptr;
    // A missing or unreadable width setting leaves the tables' widths alone.
    if (!column || !document || !std::isfinite(width) || width <= 0.0)
        return;
    // Goes through the data tables that exist at this moment. A table made later does not get the
    // width from this call.
    for (int id : document->GetObjectIDsOfType(kDataTableType))
    {
        auto* table = dynamic_cast<GUITable*>(GStdObject::GetObjectPtrFromID(id));
        if (GUtils::Assert(table != nullptr, __FILE__, kFunction, __LINE__))
            table->SetColumnWidth(column->GetID(), width);
    }
}

// Clears away empty data sets before the first series is made, so that their names are free for
// the data set about to be created.
void GVideoAnalysis::IntialVAStartupTasks()
{
    GDataWorld* world = DataWorld();
    if (!GUtils::Assert(world != nullptr, __FILE__, "GVideoAnalysis::IntialVAStartupTasks", __LINE__))
        return;
    world->DeleteEmptyAutoCreatedDataSet();
    std::vector<std::wstring> unused;
    for (int i = 0; i < world->GetChildCount(); ++i)
    {
        auto* dataSet = dynamic_cast<GDataSet*>(world->GetChildPtrFromIndex(i));
        if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GVideoAnalysis::IntialVAStartupTasks", __LINE__))
            continue;
        // A data set goes only if it is empty, was marked as belonging to a video analysis and is
        // not tied to a movie or picture. The names are collected first and deleted after the
        // loop, because deleting inside it would shift the children still to be visited.
        if (dataSet->IsEmpty() && dataSet->GetVideoAnalysis() && IsDataSetUnused(dataSet))
            unused.push_back(dataSet->GetName());
    }
    for (const std::wstring& name : unused)
        world->DeleteDataSet(name, false);
    // The data set with the standard analysis name is checked again without asking for the
    // video-analysis mark, so an empty one made in another way gives up the name too.
    if (GDataSet* named = world->GetDataSet(Text(L"ZUZI_VA_DATASET_NAME")))
        if (named->IsEmpty() && IsDataSetUnused(named))
            world->DeleteDataSet(named->GetName(), false);
}

// Looks for a movie or picture in the document whose data set this is. With no document or no data
// set there is nothing that could refer to it, and the answer is true.
bool GVideoAnalysis::IsDataSetUnused(const GDataSet* dataSet)
{
    GApplicationBrain* brain = GetAppBrain();
    const GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document || !dataSet)
        return true;
    for (int type : {74, 75})
        for (int id : document->GetObjectIDsOfType(type))
            if (const auto* media = dynamic_cast<const GUIQuickTime*>(GStdObject::GetObjectPtrFromID(id)))
                if (media->movieDataSetID == dataSet->GetID())
                    return false;
    return true;
}

// The id of the standard matters only for a gel: 0 asks for the name of a new standard, any other
// value for that of a lane belonging to it. When false is returned, the caller's id has not been
// written.
bool GVideoAnalysis::CreateNewVADataSet(int standardDataSetID, int* out)
{
    GDataWorld* world = DataWorld();
    if (!GUtils::Assert(world != nullptr, __FILE__, "GVideoAnalysis::CreateNewVADataSet", __LINE__) || !out)
        return false;
    const std::wstring name = vaType == kVATypeMotion ? world->MakeUniqueDataSetName(Text(L"ZUZI_VA_DATASET_NAME"))
                                                      : GetElectrophoresisDataSetName(standardDataSetID);
    GDataSet* dataSet = world->CreateDataSet(name);
    if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GVideoAnalysis::CreateNewVADataSet", __LINE__))
        return false;
    dataSet->SetSourceName(Text(L"ZUZI_VIDEOANALYSIS_SOURCE"));
    *out = dataSet->GetID();
    // IntialVAStartupTasks recognises abandoned data sets by this mark and would leave the set
    // alone without it.
    dataSet->SetVideoAnalysis(true);
    return true;
}

void GVideoAnalysis::CreateVABaseColumn(SVAPointSeries* series)
{
    const char* const kFunction = "GVideoAnalysis::CreateVABaseColumn";
    if (!GUtils::Assert(series != nullptr, __FILE__, kFunction, __LINE__))
        return;
    // Cleared first, so that each early return below leaves the series plainly without a time
    // column.
    series->baseColumnID = 0;
    GDataWorld* world = DataWorld();
    if (!GUtils::Assert(world != nullptr, __FILE__, kFunction, __LINE__))
        return;
    GDataSet* dataSet = world->GetDataSet(series->dataSetID);
    if (!dataSet)
        return;
    const std::wstring name = Text(L"ZUZI_VA_DATASET_BASE_COLUMN_NAME");
    // The column is searched by name before one is made. All motion series of a data set thus
    // share one time column, and the settings and the emptying below touch only a column that is
    // new.
    GColumn* column = dataSet->GetColumnByName(name);
    if (!column)
    {
        column = dataSet->CreateColumn(name);
        if (!GUtils::Assert(column != nullptr, __FILE__, kFunction, __LINE__))
            return;
        column->DeleteRows(0, static_cast<std::uint32_t>(-1));
        column->SetShortName(Text(L"ZUZI_VA_DATASET_BASE_COLUMN_SHORTNAME"));
        column->SetUnits(Text(L"ZUZI_VA_BASEUNITS"));
        column->SetPrecision(4);
        column->SetUseDecimalPlaces(false);
        column->SetUserEditable(false);
        column->SetLocked(true);
        column->SetPointInterval(1);
        column->SetAutomaticInterval(false);
        AnnounceNewColumns({column->GetID()});
    }
    series->baseColumnID = column->GetID();
}

void GVideoAnalysis::SetXYColumnSettings(GColumn* column) const
{
    // Empties the column as well as formatting it, so it is meant for columns just created. On one
    // with marks it would delete them.
    column->DeleteRows(0, static_cast<std::uint32_t>(-1));
    // Uncalibrated positions are whole page units.
    if (pixelUnits)
    {
        column->SetPrecision(0);
        column->SetUseDecimalPlaces(true);
    }
    else
    {
        column->SetPrecision(4);
        column->SetUseDecimalPlaces(false);
    }
    column->SetAutomaticDecimal(false);
    column->SetPointStyle(1);
    column->SetUnits(data.scaleUnits);
    // Positions come from marks on the picture, so typing over them in a table is turned off.
    column->SetUserEditable(false);
    column->SetLocked(true);
    column->SetPointInterval(1);
    column->SetAutomaticInterval(false);
}

void GVideoAnalysis::CreateXYColumns(SVAPointSeries* series, bool showInTables)
{
    const char* const kFunction = "GVideoAnalysis::CreateXYColumns";
    GDataWorld* world = DataWorld();
    if (!GUtils::Assert(world != nullptr && series != nullptr, __FILE__, kFunction, __LINE__))
        return;
    GDataSet* dataSet = world->GetDataSet(series->dataSetID);
    if (!GUtils::Assert(dataSet != nullptr, __FILE__, kFunction, __LINE__))
        return;
    // The ids are written back only when both columns exist. If making the y column fails, the
    // series is left with two zeros rather than with half a pair.
    series->xColumnID = 0;
    series->yColumnID = 0;

    const std::wstring xName = Text(L"ZUZI_VA_DATASET_X_COLUMN");
    GColumn* x = dataSet->CreateColumn(xName);
    if (!GUtils::Assert(x != nullptr, __FILE__, kFunction, __LINE__))
        return;
    x->SetShortName(xName);
    SetXYColumnSettings(x);
    // Keeps the x column out of the tables. Both gel callers ask for this, as a gel is read by the
    // distance along y.
    if (!showInTables)
        x->SetTakenUpByTables(false);

    const bool gel = vaType != kVATypeMotion;
    const std::wstring yName = Text(gel ? L"ZUZI_VA_DATASET_GEL_Y_COLUMN" : L"ZUZI_VA_DATASET_Y_COLUMN");
    GColumn* y = dataSet->CreateColumn(yName);
    if (!GUtils::Assert(y != nullptr, __FILE__, kFunction, __LINE__))
        return;
    y->SetShortName(gel ? Text(L"ZUZI_VA_DATASET_GEL_Y_SHORT_COLUMN") : yName);
    SetXYColumnSettings(y);

    series->xColumnID = x->GetID();
    series->yColumnID = y->GetID();
    AnnounceNewColumns({x->GetID(), y->GetID()});
    if (vaType == kVATypeGel)
        SizeGelColumns(y, GTextUtils::ConvertStringToNumber(Text(L"ZUZI_GEL_ANALYSIS_DISTANCE_COLUMN_WIDTH")));
}

void GVideoAnalysis::CreatePointSeriesColumns(SVAPointSeries* series)
{
    CreateXYColumns(series, true);
    // Velocities are derivatives over time, which a picture does not have. They are computed but
    // not plotted, as the last argument is false.
    if (!owner || !owner->IsStillPicture())
        CreateSpecialVAAnalysisColumns(series, false);
}

// Adds a computed velocity column for x and one for y. Both position columns must exist first,
// because the equations refer to them by name.
void GVideoAnalysis::CreateSpecialVAAnalysisColumns(SVAPointSeries* series, bool addTraces)
{
    const char* const kFunction = "GVideoAnalysis::CreateSpecialVAAnalysisColumns";
    GDataWorld* world = DataWorld();
    if (!GUtils::Assert(world != nullptr && series != nullptr, __FILE__, kFunction, __LINE__))
        return;
    GDataSet* dataSet = world->GetDataSet(series->dataSetID);
    if (!GUtils::Assert(dataSet != nullptr, __FILE__, kFunction, __LINE__))
        return;
    struct Velocity
    {
        int sourceID;
        const wchar_t* name;
        const wchar_t* shortName;
    };
    const Velocity velocities[] = {
        {series->xColumnID, L"ZUZI_VA_DATASET_X_DERIVATIVE", L"ZUZI_VA_DATASET_XSHORT_DERIVATIVE"},
        {series->yColumnID, L"ZUZI_VA_DATASET_Y_DERIVATIVE", L"ZUZI_VA_DATASET_YSHORT_DERIVATIVE"}};
    std::vector<int> made;
    for (const Velocity& velocity : velocities)
    {
        GColumn* source = ColumnOf(velocity.sourceID);
        if (!GUtils::Assert(source != nullptr, __FILE__, kFunction, __LINE__))
            return;
        std::wstring equation = GTextUtils::ReplaceAll(Text(L"ZUZI_VA_DATASET_DERIVATIVE_EQU"),
                                                       Text(L"ZUZI_VA_DATASET_DERIVATIVE_EQU_SUB1"),
                                                       Text(L"ZUZI_derivative"));
        // The plain name is enough because the velocity is added to the same data set as its
        // source.
        equation = GTextUtils::ReplaceAll(equation, Text(L"ZUZI_VA_DATASET_DERIVATIVE_EQU_SUB2"), source->GetName());
        GColumn* column =
            dataSet->AddNewNamedColumn(Text(velocity.name), Text(velocity.shortName), std::wstring(), equation);
        if (!GUtils::Assert(column != nullptr, __FILE__, kFunction, __LINE__))
            return;
        column->SetPointInterval(1);
        column->SetAutomaticInterval(false);
        // A velocity takes the colour of its position column, which shows in tables and graphs
        // which belong together.
        column->SetColor(source->GetColor());
        made.push_back(column->GetID());
    }
    SetVADerivativeUnits();
    AnnounceNewColumns(made);
    if (addTraces && GetGraph())
        AddGraphTraces(made);
}

// The units are built from those of length and time. If either is missing they are set to empty,
// which also clears units left from an earlier calibration.
void GVideoAnalysis::SetVADerivativeUnits()
{
    GColumn* base = ColumnOf(GetVABaseColumnID());
    if (!base)
        return;
    std::wstring units;
    const std::wstring timeUnits = base->GetUnits();
    if (!data.scaleUnits.empty() && !timeUnits.empty())
    {
        units = GTextUtils::ReplaceAll(Text(L"ZUZI_VA_DATASET_DERIVATIVE_UNITS"),
                                       Text(L"ZUZI_VA_DATASET_DERIVATIVE_UNITS_SUB1"), data.scaleUnits);
        units = GTextUtils::ReplaceAll(units, Text(L"ZUZI_VA_DATASET_DERIVATIVE_UNITS_SUB2"), timeUnits);
    }
    auto* dataSet = dynamic_cast<GDataSet*>(base->GetParent());
    if (!dataSet)
        return;
    const std::wstring xName = Text(L"ZUZI_VA_DATASET_X_DERIVATIVE");
    const std::wstring yName = Text(L"ZUZI_VA_DATASET_Y_DERIVATIVE");
    for (int id : dataSet->GetColumnIDs(true))
    {
        GColumn* column = ColumnOf(id);
        if (!GUtils::Assert(column != nullptr, __FILE__, "GVideoAnalysis::SetVADerivativeUnits", __LINE__))
            continue;
        // The velocities of later series carry the number that keeps their
        // names apart.
        const std::wstring name = column->GetName();
        // Only computed columns are touched, so a column the user typed values into keeps its
        // units even if it bears the same name.
        if (column->IsComputedColumn() && (IsNameOrNumberedName(name, xName) || IsNameOrNumberedName(name, yName)))
            column->SetUnits(units);
    }
}

// Passes the calibration's units on to the position columns. Only their options have changed and
// not their values, so the broadcast is the one for options.
void GVideoAnalysis::AdjustVAColumnScaleUnits()
{
    for (const SVAPointSeries& series : data.pointSeries)
        for (int id : {series.xColumnID, series.yColumnID})
        {
            GColumn* column = ColumnOf(id);
            if (!GUtils::Assert(column != nullptr, __FILE__, "GVideoAnalysis::AdjustVAColumnScaleUnits", __LINE__))
                continue;
            column->SetUnits(data.scaleUnits);
            column->Broadcast(Msg::kColumnOptionsChanged, column);
        }
}

// Null when no graph was made or when the id no longer leads to one. The helpers that add traces
// or set the base column then do nothing.
GUIGraphCartesian* GVideoAnalysis::GetGraph() const
{
    return data.graphID == 0 ? nullptr
                             : dynamic_cast<GUIGraphCartesian*>(GStdObject::GetObjectPtrFromID(data.graphID));
}

bool GVideoAnalysis::CreateGraph()
{
    return CreateAnalysisGraph(false);
}

bool GVideoAnalysis::CreateGelGraph()
{
    return CreateAnalysisGraph(true);
}

bool GVideoAnalysis::CreateAnalysisGraph(bool gel)
{
    const char* const kFunction = gel ? "GVideoAnalysis::CreateGelGraph" : "GVideoAnalysis::CreateGraph";
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!page)
        return false;
    GUIGraphCartesian* graph = nullptr;
    for (int id : page->GetObjectIDsByTypeVector({70}))
    {
        auto* candidate = dynamic_cast<GUIGraphCartesian*>(page->GetDeepChildPtrFromID(id));
        if (!GUtils::Assert(candidate != nullptr, __FILE__, kFunction, __LINE__))
            continue;
        // A graph that was made automatically and plots nothing is taken over before a new one is
        // created, so the page does not end up with an empty graph beside the analysis's own.
        if (candidate->GetNumPlottedColumns() == 0 && candidate->IsAutoCreated())
        {
            graph = candidate;
            break;
        }
    }
    if (!graph)
    {
        const int id = page->CreateNewUIObject(197, nullptr);
        graph = dynamic_cast<GUIGraphCartesian*>(page->GetDeepChildPtrFromID(id));
        if (!GUtils::Assert(graph != nullptr, __FILE__, kFunction, __LINE__))
            return false;
        graph->SetAutoCreated(true);
        // A new graph may come with traces already chosen, and the list is emptied so that only
        // the columns of the analysis are plotted.
        graph->ReplaceTraces({});
        if (!GUtils::Assert(owner != nullptr, __FILE__, kFunction, __LINE__))
            return false;
        // Where the user's new objects go: inside the page, beside the
        // others where there is room, made smaller (within reason) where
        // there is room only for less. Where there is none it stays whole
        // and comes to the front: under the movie it would be lost.
        const GRealRect made = graph->GetXBounds();
        // Each size is measured from the original one and placed before it is tested, and the
        // first that covers nothing is kept. For a graph 10 wide the widths tried are 10, 8.5, 7,
        // 5.5 and 4.
        for (const double share : kGraphShares)
        {
            graph->SetXBounds(GRealRect(made.left, made.top, made.left + share * made.Width(),
                                        made.top + share * made.Height()));
            page->PlaceNewObject(graph);
            if (!CoversAnother(*page, *graph))
                break;
        }
        // Tested again because the loop may have ended by running out of sizes. The graph is then
        // still at its smallest and is put back to full size.
        if (CoversAnother(*page, *graph))
        {
            graph->SetXBounds(made);
            page->PlaceNewObject(graph);
            page->MoveObjectsToFront({graph->GetID()});
        }
        else
            page->MoveObjectsToFront({owner->GetID()});
    }
    if (gel)
        graph->SetYLog(true);
    graph->SetXScaleMode(0);
    graph->SetYScaleMode(gel ? 3 : 0);
    graph->SetRightYScaleMode(gel ? 3 : 0);
    graph->SetConnectLines(false);
    graph->SetShowPointProtectors(true);
    // From here on GetGraph finds the graph, which the steps that add traces, the base column and
    // the fit depend on.
    data.graphID = graph->GetID();
    if (!GUtils::Assert(owner != nullptr, __FILE__, kFunction, __LINE__))
        return false;
    // A logarithmic axis cannot begin at zero, so a gel's y axis gets a positive lower end, while
    // the x axis begins at 0.
    if (gel)
        graph->SetYMin(10.0, false, true);
    graph->SetXMin(0.0, true);
    return true;
}

void GVideoAnalysis::AddGraphTraces(const std::vector<int>& columnIDs)
{
    if (GUIGraphCartesian* graph = GetGraph())
        for (int id : columnIDs)
            graph->AddTrace(id, 0);
}

void GVideoAnalysis::SetGraphBaseColumn(int columnID)
{
    if (GUIGraphCartesian* graph = GetGraph())
        graph->SetBaseColumnID(columnID, true);
}

void GVideoAnalysis::AddMotionPointSeries()
{
    const char* const kFunction = "GVideoAnalysis::AddMotionPointSeries";
    VerifyVADataSets();
    SVAPointSeries series;
    // The first series brings the data set and the graph with it. Later ones join the data set of
    // the first and so use the same time column and graph.
    if (data.pointSeries.empty())
    {
        IntialVAStartupTasks();
        CreateNewVADataSet(0, &series.dataSetID);
        if (!GUtils::Assert(owner != nullptr, __FILE__, kFunction, __LINE__))
            return;
        // The movie is then in step with the analysis's data.
        if (owner->movieDataSetID == 0)
            owner->movieDataSetID = series.dataSetID;
        CreateGraph();
    }
    else
        series.dataSetID = data.pointSeries.front().dataSetID;
    // An id of 0 means that no data set could be made. Leaving here keeps an incomplete series out
    // of the list.
    if (series.dataSetID == 0)
        return;
    const bool still = owner && owner->IsStillPicture();
    if (!still)
        CreateVABaseColumn(&series);
    CreatePointSeriesColumns(&series);
    // A picture's graph plots Y against X.
    AddGraphTraces(still ? std::vector<int>{series.yColumnID} : std::vector<int>{series.xColumnID, series.yColumnID});
    SetGraphBaseColumn(still ? series.xColumnID : series.baseColumnID);
    data.pointSeries.push_back(series);
    data.currentSeries = static_cast<int>(data.pointSeries.size()) - 1;
}

void GVideoAnalysis::SetVADataOffsetTime(double newOffset)
{
    if (!GUtils::Assert(owner != nullptr, __FILE__, "GVideoAnalysis::SetVADataOffsetTime", __LINE__))
        return;
    // Looked up while the old offset is still in place, because the times in the column still
    // include it.
    UpdateFramePoints(0.0, owner->GetDuration(), -1);
    // Motion series share one time column, so shifting that of the first record is enough. Going
    // through all the records would add the difference once for each series.
    if (!data.framePoints.empty())
        if (GColumn* time = ColumnOf(data.framePoints.front().baseColumnID))
        {
            // Only the difference is added, as the times already hold the old offset: going from 2
            // to 5 turns 2.5 into 5.5.
            const double delta = newOffset - data.offsetTime;
            ChangeFiniteTimes(time, [delta](double value) { return value + delta; });
        }
    // Stored last, since both the lookup and the difference above need the old value.
    data.offsetTime = newOffset;
}

void GVideoAnalysis::ScaleTimeColumn(double a, double b)
{
    GColumn* time = ColumnOf(GetVABaseColumnID());
    if (!time)
        return;
    // With a = 30 and b = 15 the factor is 2 and a time of 0.5 becomes 1.0. The value of b must
    // not be zero, or the factor would not be finite.
    const double factor = a / b;
    ChangeFiniteTimes(time, [factor](double value) { return value * factor; });
}

// --- Marking and editing points ---

namespace
{
// Half the side of the square around a marked point that a click selects.
constexpr double kSelectReach = 0.05;

// The player of a movie owner; null for a picture or a movie without one.
GUIMoviePlayer* PlayerOf(GUIQuickTime* owner)
{
    auto* movie = dynamic_cast<GUIQuickTimeMovie*>(owner);
    return movie ? movie->player : nullptr;
}

// A row of -1, meaning that no row was found, holds nothing. The test has to come before the cast,
// which would turn it into a huge row number.
bool HoldsNumber(const GColumn* column, int row)
{
    return row >= 0 && column->IsValidNumber(static_cast<std::uint32_t>(row));
}
} // namespace

// Stores a mark for the frame shown, or steps on if the frame already has one. The series and its
// columns are verified before any index into them is used, and the undo record is made before the
// first change.
int GVideoAnalysis::TryAddVAPoint(const GRealPoint& page)
{
    const char* const kFunction = "GVideoAnalysis::TryAddVAPoint";
    if (!GUtils::Assert(owner != nullptr, __FILE__, kFunction, __LINE__))
        return 0;
    // The mark takes the time of the frame shown, wherever in that frame the
    // clock stands (a seek, a replay); its window reaches back to that start.
    const double t1 = owner->GetShownFrameStartTime();
    const double t0 = std::min(owner->GetCurrentFrameStartTime(), t1);
    const double factor = owner->GetTimeFactor();
    // An index past the end of the list asks for a new series, which AddPointSeries also makes the
    // current one. This is how the first click creates the data set and the graph.
    if (data.currentSeries >= static_cast<int>(data.pointSeries.size()))
        AddPointSeries();
    // No mark after the end of the movie.
    if (owner->GetDuration() < t1)
        return 0;
    VerifyVADataSets();
    VerifyVAColumns();
    if (data.pointSeries.empty())
        return 0;
    const int last = static_cast<int>(data.pointSeries.size()) - 1;
    // Verifying may have removed series, so an index that no longer fits is set to the last one
    // left.
    if (data.currentSeries > last || data.currentSeries < 0)
        data.currentSeries = last;
    // A copy and not a reference: UpdateFramePoints verifies the columns again and may erase
    // elements of the list.
    const SVAPointSeries series = data.pointSeries[static_cast<std::size_t>(data.currentSeries)];
    UpdateFramePoints(t0, t1, data.currentSeries);

    GColumn* time = ColumnOf(series.baseColumnID);
    GUIMoviePlayer* player = PlayerOf(owner);
    // Applies to one mark per frame at a time factor of 1. The click then adds nothing and leaves
    // no undo record. With several marks per frame allowed, or with another factor, the click goes
    // on to store a mark.
    if (!data.framePoints.empty() && !data.multiplePointsPerFrame && factor == 1.0)
    {
        // The frame has its mark: the next frame is the one to mark.
        if (time && player)
            player->StepForward();
        owner->InvalidateAndRedraw();
        return 0;
    }

    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(Text(L"ZUZI_VAMOVIEADDPOINT"), true, false);
    GColumn* x = ColumnOf(series.xColumnID);
    GColumn* y = ColumnOf(series.yColumnID);
    if (x && y)
    {
        const GRealPoint point = ConvertVAPointPageToMovie(data.origin, data.pixelDistance,
                                                           data.actualDistance, data.rotationAngle, page);
        if (owner->IsStillPicture())
        {
            // The number of cells is the row just past the end, so the mark is appended. It is
            // read once, before x grows, so that y is written to the same row.
            const std::uint32_t row = x->GetNumCells();
            x->SetValue(row, point.x);
            y->SetValue(row, point.y);
            x->Broadcast(Msg::kColumnChanged, x);
            y->Broadcast(Msg::kColumnChanged, y);
        }
        else
        {
            // The column holds the frame's start plus the offset: a frame that starts at 0.5 with
            // an offset of 2 is stamped 2.5.
            const double stamp = data.offsetTime + t1;
            // The row may already exist through another series that shares the time column, and
            // its x and y cells are then still free for this one. Only when there is none is the
            // time appended and its row looked up again.
            int row = GUIQuickTime::FindRowOfValue(series.baseColumnID, stamp);
            if (row < 0 && time)
            {
                time->AppendValue(stamp);
                row = GUIQuickTime::FindRowOfValue(series.baseColumnID, stamp);
            }
            // A second mark of the frame gets a row of its own, of the same
            // time.
            if (row >= 0 && time && HoldsNumber(x, row) && HoldsNumber(y, row))
            {
                // The new row goes to the end whatever its time: with 9 rows it becomes row 9,
                // counted from 0. The sort below brings it to its place.
                row = static_cast<int>(time->GetNumCells());
                time->InsertValue(static_cast<std::uint32_t>(row), stamp);
            }
            if (row >= 0)
            {
                x->SetValue(static_cast<std::uint32_t>(row), point.x);
                y->SetValue(static_cast<std::uint32_t>(row), point.y);
            }
            // The step comes after the time stamp has been worked out, as moving the player
            // changes the frame shown. With several marks per frame at factor 1 the movie stays,
            // so that the next mark can go on the same frame.
            if (player && (!data.multiplePointsPerFrame || factor != 1.0))
                player->StepForward();
            GDataWorld* world = DataWorld();
            GDataSet* dataSet = world ? world->GetDataSet(GetVADataSetID()) : nullptr;
            // Marks are often made out of time order. All the columns are sorted along with the
            // time so that rows stay whole, and the broadcasts come after it so that receivers see
            // the final order.
            if (GUtils::Assert(world != nullptr && dataSet != nullptr, __FILE__, kFunction, __LINE__) && time)
                dataSet->Sort(time->GetID(), dataSet->GetColumnIDs(false), true);
            x->Broadcast(Msg::kColumnChanged, x);
            y->Broadcast(Msg::kColumnChanged, y);
        }
    }
    owner->InvalidateAndRedraw();
    return 0;
}

// Marks a band of the standard and asks for its size. Position and size are stored together or not
// at all.
int GVideoAnalysis::TryAddVAGelPointStandard(const GRealPoint& page)
{
    const char* const kFunction = "GVideoAnalysis::TryAddVAGelPointStandard";
    if (!GUtils::Assert(owner != nullptr, __FILE__, kFunction, __LINE__))
        return 0;
    // The standard tool makes the first series current; a series the user
    // deleted meanwhile leaves nothing to mark.
    VerifyVADataSets();
    // There is no falling back to the last series here, as there is in TryAddVAPoint: the last one
    // may be a lane, which has no size of its own to fill in.
    if (data.currentSeries < 0 || data.currentSeries >= static_cast<int>(data.pointSeries.size()))
        return 0;
    const SVAPointSeries series = data.pointSeries[static_cast<std::size_t>(data.currentSeries)];
    UpdateFramePoints(0.0, 5.0, data.currentSeries);
    GApplicationBrain* brain = GetAppBrain();
    if (brain)
        brain->RecordComboUndo(Text(L"ZUZI_VAMOVIEADDPOINT"), true, false);
    // Recorded before the prompt so that the state saved is the one without the band. An answer
    // that cannot be used takes the record away again below.
    GColumn* x = ColumnOf(series.xColumnID);
    GColumn* y = ColumnOf(series.yColumnID);
    GColumn* bp = ColumnOf(series.extraColumnID);
    if (x && y && bp)
    {
        const GRealPoint point = ConvertVAPointPageToMovie(data.origin, data.pixelDistance, data.actualDistance,
                                                           data.rotationAngle, page);
        // The press ends here: the prompt is modal, and the release the user
        // makes while it is open never reaches the page.
        GXMouseEvent release;
        release.position = page;
        release.button = 1;
        release.buttonDown = false;
        release.clickCount = 0;
        owner->XHandleMouseEvent(release);
        // The capture is let go as well, or mouse input would still be directed to the owner while
        // the dialog is open.
        if (owner->OSHasCapturedMouse())
            owner->OS_XCaptureMouse(false);

        SEventsWithEntryDlgData prompt;
        prompt.gelAnalysis = true;
        prompt.numEntries = 1;
        prompt.labels[0] = bp->GetName();
        prompt.units[0] = bp->GetUnits();
        prompt.numeric[0] = true;
        // A size is a whole, positive count of base pairs ("1e3" is a
        // thousand): nothing else is a band the log axis and the fit take.
        const double size = GDialogs::DoEventsWithEntryDlg(&prompt)
                                ? std::round(GTextUtils::ConvertStringToNumber(prompt.values[0]))
                                : NAN;
        if (std::isfinite(size) && size > 0)
        {
            // The x column's length gives the row for all three values, which keeps position and
            // size in one row.
            const std::uint32_t row = x->GetNumCells();
            x->SetValue(row, point.x);
            y->SetValue(row, point.y);
            bp->SetValue(row, size);
            x->Broadcast(Msg::kColumnChanged, x);
            y->Broadcast(Msg::kColumnChanged, y);
            bp->Broadcast(Msg::kColumnChanged, bp);
            // Two bands are the least a fit of the standard needs.
            if (row != 0)
                AdvanceVAState(kVAModeStandard);
        }
        else if (brain)
            // Nothing was marked: no step to undo.
            brain->DropLastUndoRecord();
    }
    owner->InvalidateAndRedraw();
    return 0;
}

bool GVideoAnalysis::TryVASelectPoint(const GRealPoint& page)
{
    if (!GUtils::Assert(owner != nullptr, __FILE__, "GVideoAnalysis::TryVASelectPoint", __LINE__))
        return false;
    // The window follows what is in view: with trails all marks up to now can be picked, without
    // them only those of the current frame.
    const double low = data.showTrails ? 0.0 : owner->GetCurrentFrameStartTime();
    UpdateFramePoints(low, owner->GetCurrentTime(), -1);
    bool found = false;
    for (const SVAFramePoints& record : data.framePoints)
    {
        const GColumn* x = ColumnOf(record.xColumnID);
        const GColumn* y = ColumnOf(record.yColumnID);
        if (!x || !y)
            continue;
        for (int row : record.rows)
        {
            double vx = 0.0;
            double vy = 0.0;
            if (!x->GetValue(static_cast<std::uint32_t>(row), vx, true) ||
                !y->GetValue(static_cast<std::uint32_t>(row), vy, true))
                continue;
            // The comparison is made on the page, so the reach is the same for the user whatever
            // the scale or rotation.
            const GRealPoint p = ConvertVAPointMovieToPage(
                data.origin, data.pixelDistance, data.actualDistance, data.rotationAngle, GRealPoint(vx, vy));
            // The reach is a square: for a mark at (2.00, 1.00) a click at (2.04, 0.96) hits and
            // one at (2.06, 1.00) misses. Where marks overlap, the first found wins, in the order
            // of the series.
            if (std::fabs(page.x - p.x) <= kSelectReach && std::fabs(page.y - p.y) <= kSelectReach)
            {
                data.pointSelected = true;
                data.selectedBaseColumnID = record.baseColumnID;
                data.selectedXColumnID = record.xColumnID;
                data.selectedYColumnID = record.yColumnID;
                // The row number and the three column ids are what moving, nudging and deleting
                // work from, so they are recorded together.
                data.selectedRow = row;
                data.selectionStarted = true;
                found = true;
                break;
            }
            data.pointSelected = false;
        }
        if (found)
            break;
    }
    owner->InvalidateAndRedraw();
    return found;
}

// Writes the new position over the selected mark and leaves its time alone, so a drag moves it in
// space only and the rows keep their order.
void GVideoAnalysis::MoveVASelectPoint(const GRealPoint& page)
{
    if (!GUtils::Assert(owner != nullptr, __FILE__, "GVideoAnalysis::MoveVASelectPoint", __LINE__))
        return;
    GColumn* x = ColumnOf(data.selectedXColumnID);
    GColumn* y = ColumnOf(data.selectedYColumnID);
    if (!x || !y || data.selectedRow < 0)
        return;
    const GRealPoint point = ConvertVAPointPageToMovie(data.origin, data.pixelDistance, data.actualDistance,
                                                       data.rotationAngle, page);
    const auto row = static_cast<std::uint32_t>(data.selectedRow);
    x->SetValue(row, point.x);
    y->SetValue(row, point.y);
    x->Broadcast(Msg::kColumnChanged, x);
    y->Broadcast(Msg::kColumnChanged, y);
    data.selectedPointMoved = true;
    GApplicationBrain* brain = GetAppBrain();
    // The graph is sought on the current page, and one that is not there is not redrawn.
    if (GPage* page = brain ? brain->GetCurrentPage() : nullptr; page && data.graphID != 0)
        if (auto* graph = dynamic_cast<GUIObject*>(page->GetDeepChildPtrFromID(data.graphID)))
            graph->InvalidateAndRedraw();
    owner->InvalidateAndRedraw();
}

// Directions 1 to 4 are left, right, up and down along the analysis axes. The step is added to the
// stored values directly, without a way through page coordinates.
void GVideoAnalysis::NudgeVASelectedPoint(int direction)
{
    if (!GUtils::Assert(owner != nullptr, __FILE__, "GVideoAnalysis::NudgeVASelectedPoint", __LINE__))
        return;
    const double dx = direction == 1 ? -1.0 : direction == 2 ? 1.0 : 0.0;
    const double dy = direction == 3 ? 1.0 : direction == 4 ? -1.0 : 0.0;
    GColumn* x = ColumnOf(data.selectedXColumnID);
    GColumn* y = ColumnOf(data.selectedYColumnID);
    if (!x || !y || data.selectedRow < 0)
        return;
    const auto row = static_cast<std::uint32_t>(data.selectedRow);
    double vx = 0.0;
    double vy = 0.0;
    x->GetValue(row, vx, false);
    y->GetValue(row, vy, false);
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!page)
        return;
    // The step is along the analysis axes: neither the rotation nor the y
    // flip turns it.
    const double step = PixelToReal(page->GetDrawingContext().DeviceToLogicalDistance(1.0),
                                    data.pixelDistance, data.actualDistance);
    x->SetValue(row, vx + dx * step);
    y->SetValue(row, vy + dy * step);
    x->Broadcast(Msg::kColumnChanged, x);
    y->Broadcast(Msg::kColumnChanged, y);
    owner->InvalidateAndRedraw();
}

bool GVideoAnalysis::DeleteSelectedVAPoint()
{
    if (data.pointSelected)
    {
        GColumn* x = ColumnOf(data.selectedXColumnID);
        GColumn* y = ColumnOf(data.selectedYColumnID);
        if (x && y && data.selectedRow >= 0)
        {
            const auto row = static_cast<std::uint32_t>(data.selectedRow);
            // The two cells are emptied but the row stays, because its time may be shared with
            // marks of other series. Removing cells would shift the later rows against the time
            // column.
            x->ClearCells(row, row);
            y->ClearCells(row, row);
        }
        data.pointSelected = false;
    }
    return true;
}

// Replaces the point at an index that exists and appends for any other, negative ones included.
// With one point stored, index 0 replaces it, while 1 and 5 both add a second. The points are kept
// in page coordinates, without conversion.
void GVideoAnalysis::SetVAPhotoDistancePoint(int index, const GRealPoint& page)
{
    auto& points = data.photoDistancePoints;
    if (index >= 0 && index < static_cast<int>(points.size()))
        points[static_cast<std::size_t>(index)] = page;
    else
        points.push_back(page);
}
