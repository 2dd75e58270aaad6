#include "GVideoAnalysis.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDrawing.h"
#include "GUIQuickTime.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kDataWorldID = 6;
// Marks a little past the end of the window still belong to it: frame times
// are rounded.
constexpr double kWindowSlack = 0.001;

GDataWorld* DataWorld()
{
    return dynamic_cast<GDataWorld*>(GStdObject::GetObjectPtrFromID(kDataWorldID));
}

GColumn* ColumnOf(int id)
{
    return id == 0 ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}
} // namespace

GVideoAnalysis::GVideoAnalysis()
{
    ResetData();
    ResetVA();
}

GVideoAnalysis::~GVideoAnalysis() = default;

double GVideoAnalysis::OnePixel()
{
    return GDrawing::PixelsToPageUnits(1.0);
}

void GVideoAnalysis::ResetData()
{
    // The frame points and the photo-distance points survive a reset.
    std::vector<SVAFramePoints> framePoints = std::move(data.framePoints);
    std::vector<GRealPoint> photoDistancePoints = std::move(data.photoDistancePoints);
    data = SVideoAnalysisData();
    data.framePoints = std::move(framePoints);
    data.photoDistancePoints = std::move(photoDistancePoints);
    const double p1 = OnePixel();
    data.scaleEndPoint = GRealPoint(p1, 0.0);
    data.pixelDistance = p1;
}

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
    data.pointSelected = false;
    if (!allowed)
        return false;
    if (mode == kVAModeSetOrigin)
        data.showAxis = true;
    else if (mode == kVAModeSetScale)
        data.showScale = true;
    else if (mode == kVAModeStandard && data.mode != kVAModeStandard)
    {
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
            ChangeTo(8);
            if (Can(9))
                ChangeTo(9);
        }
        break;
    default:
        break;
    }
}

double GVideoAnalysis::PixelToReal(double d, double pixelDistance, double actualDistance)
{
    // A NaN pixel distance fails the comparison as well.
    return pixelDistance > 0.0 ? d * actualDistance / pixelDistance : 0.0;
}

double GVideoAnalysis::RealToPixel(double r, double pixelDistance, double actualDistance)
{
    return actualDistance > 0.0 ? r * pixelDistance / actualDistance : 0.0;
}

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

GRealPoint GVideoAnalysis::ConvertVAPointPageToMovie(const GRealPoint& origin, double pixelDistance,
                                                     double actualDistance, double angle,
                                                     const GRealPoint& page) const
{
    if (!GUtils::Assert(owner != nullptr, __FILE__, "GVideoAnalysis::ConvertVAPointPageToMovie", __LINE__))
        return GRealPoint();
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

GRealPoint GVideoAnalysis::PageToMovie(const GRealPoint& page) const
{
    return ConvertVAPointPageToMovie(data.origin, data.pixelDistance, data.actualDistance, data.rotationAngle, page);
}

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

void GVideoAnalysis::RecomputePoints(const GRealPoint& newOrigin, double newPixel, double newActual, double newAngle)
{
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
        xColumn->Broadcast(94, nullptr);
        yColumn->Broadcast(94, nullptr);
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
    pixelUnits = false;
    RecomputePoints(data.origin, newPixelDistance, newActualDistance, data.rotationAngle);
}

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
    const double p1 = OnePixel();
    data.scaleStartPoint = GRealPoint(0.0, 0.0);
    data.scaleEndPoint = GRealPoint(p1, 0.0);
    data.actualDistance = 1.0;
    data.pixelDistance = p1;
    if (!GUtils::Assert(owner != nullptr, __FILE__, "GVideoAnalysis::InitVAOriginAndOldRectSize", __LINE__))
        return;
    const GRealRect margins = owner->controlMargins;
    data.origin = GRealPoint(0.0, owner->GetXBounds().Height() - margins.top - margins.bottom);
}

void GVideoAnalysis::FitToContentRect(const GRealRect& newRect)
{
    const GRealRect& old = data.oldContentRect;
    if (old.left == 0.0 && old.top == 0.0 && old.right == 0.0 && old.bottom == 0.0)
        data.oldContentRect = newRect;
    if (data.oldContentRect.Width() == newRect.Width() && data.oldContentRect.Height() == newRect.Height())
        return;
    const double w = data.oldContentRect.Width() == 0.0 ? 1.0 : data.oldContentRect.Width();
    const double h = data.oldContentRect.Height() == 0.0 ? 1.0 : data.oldContentRect.Height();
    const double sx = newRect.Width() / w;
    const double sy = newRect.Height() / h;
    SetScale(GRealPoint(data.scaleStartPoint.x * sx, data.scaleStartPoint.y * sy),
             GRealPoint(data.scaleEndPoint.x * sx, data.scaleEndPoint.y * sy), data.actualDistance);
    data.origin = GRealPoint(data.origin.x * sx, data.origin.y * sy);
    data.oldContentRect = newRect;
}

void GVideoAnalysis::UpdateFramePoints(double t0, double t1, int series)
{
    data.framePoints.clear();
    VerifyVAColumns();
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
                const std::uint32_t count = std::min(xColumn->GetNumCells(), yColumn->GetNumCells());
                for (std::uint32_t r = 0; r < count; ++r)
                    if (xColumn->IsValidNumber(r) && yColumn->IsValidNumber(r))
                        record.rows.push_back(static_cast<int>(r));
            }
        }
        else if (world)
            world->GetValidRowsInRange2Traces(s.baseColumnID, s.xColumnID, s.yColumnID, low, high, &record.rows);
        if (!record.rows.empty())
            data.framePoints.push_back(std::move(record));
    }
}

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
                                    const bool xy = ColumnOf(s.xColumnID) && ColumnOf(s.yColumnID);
                                    return still ? !xy : !(xy && ColumnOf(s.baseColumnID));
                                }),
                 series.end());
}

void GVideoAnalysis::AddPointSeries()
{
    // The series' data set, columns and graph come with the video-analysis
    // data sets.
}

bool GVideoAnalysis::DeleteSelectedVAPoint()
{
    // Blanking the point's cells comes with the marking of points.
    data.pointSelected = false;
    return true;
}

void GVideoAnalysis::ScaleTimeColumn(double) {}

void GVideoAnalysis::SetVADataOffsetTime(double offset)
{
    data.offsetTime = offset;
}
