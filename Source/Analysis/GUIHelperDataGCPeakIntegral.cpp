/*
 * Computes the area of a chromatogram peak above a straight baseline and shows the peak's number
 * in a small box over the plot. Peaks in a group share one baseline, drawn from the first point of
 * the leftmost peak to the last point of the rightmost; a peak with no group is both ends itself.
 * The integral moves the ends of the shading polygon onto that baseline, and the box is then
 * centred on the polygon until the user drags it. Group ends are held as a pointer with an ID and
 * checked at each use, while IDs read from a document are kept apart as plain numbers.
 */
#include "GUIHelperDataGCPeakIntegral.h"

#include "GColumn.h"
#include "GFileIO.h"
#include "GFontSpec.h"
#include "GMessageIds.h"
#include "GQZTData.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXStClip.h"
#include "GXStTextPen.h"

#include <cmath>
#include <vector>

namespace
{
constexpr int kLabelFontSize = 16;
constexpr double kLabelInset = 0.076;
constexpr double kGapAbovePlot = 0.16;

// The result is -1 for a zero ID, an ID with no object, or an object that is not a data column of
// this type.
int PrecisionOf(int columnID)
{
    const auto* column =
        columnID != 0 ? dynamic_cast<const GQZTData*>(GStdObject::GetObjectPtrFromID(columnID)) : nullptr;
    return column ? column->GetPrecision() : -1;
}
} // namespace

GUIHelperDataGCPeakIntegral::GUIHelperDataGCPeakIntegral(GStdObject* parent)
    : GUIHelperDataIntegral(86, parent)
{
    SetLocked(true);
}

GUIHelperDataGCPeakIntegral::~GUIHelperDataGCPeakIntegral() = default;

// --- The group ---

GUIHelperDataGCPeakIntegral* GUIHelperDataGCPeakIntegral::Resolve(const SPeakReference& reference) const
{
    auto* self = const_cast<GUIHelperDataGCPeakIntegral*>(this);
    // An empty reference stands for the peak itself, so callers get a peak to work with and need
    // no null test. The cast above is what lets a const method return this peak.
    if (!reference.peak || reference.peak == this)
        return self;
    // Only a peak still registered under the ID it had when it was named.
    if (GetObjectPtrFromID(reference.id) != reference.peak)
        return self;
    // The stored pointer has only been compared up to here, not followed, so a peak that has since
    // been deleted is never touched.
    return reference.peak;
}

GUIHelperDataGCPeakIntegral* GUIHelperDataGCPeakIntegral::GetLeftmostPeak() const
{
    return Resolve(mLeftmostPeak);
}

GUIHelperDataGCPeakIntegral* GUIHelperDataGCPeakIntegral::GetRightmostPeak() const
{
    return Resolve(mRightmostPeak);
}

void GUIHelperDataGCPeakIntegral::SetLeftmostPeak(GUIHelperDataGCPeakIntegral* peak)
{
    // The peak itself is stored as an empty reference, the same as null. For another peak the ID
    // is taken now, because Resolve() later compares the registered object with it.
    mLeftmostPeak = peak && peak != this ? SPeakReference{peak, peak->GetID()} : SPeakReference{};
}

void GUIHelperDataGCPeakIntegral::SetRightmostPeak(GUIHelperDataGCPeakIntegral* peak)
{
    mRightmostPeak = peak && peak != this ? SPeakReference{peak, peak->GetID()} : SPeakReference{};
}

void GUIHelperDataGCPeakIntegral::RemapReferencedID(int oldID, int newID)
{
    GUIHelperDataIntegral::RemapReferencedID(oldID, newID);
    // Without this a renumbered peak would fail the ID check in Resolve(), and the group would
    // quietly shrink to this peak alone.
    for (SPeakReference* reference : {&mLeftmostPeak, &mRightmostPeak})
        if (reference->peak && reference->id == oldID)
            reference->id = newID;
}

// --- The calculation ---

void GUIHelperDataGCPeakIntegral::Baseline(double& slope, double& intercept) const
{
    // Both results are zero before the early return, so a group end without points gives a flat
    // baseline at 0.
    slope = 0.0;
    intercept = 0.0;
    const GUIHelperDataGCPeakIntegral* leftmost = GetLeftmostPeak();
    const GUIHelperDataGCPeakIntegral* rightmost = GetRightmostPeak();
    const std::vector<GRealPoint> first = leftmost->GetPointsInRange();
    const std::vector<GRealPoint> last = rightmost == leftmost ? first : rightmost->GetPointsInRange();
    if (first.empty() || last.empty())
        return;
    const GRealPoint a = first.front();
    const GRealPoint b = last.back();
    // Ends at (1, 2) and (5, 4) give a slope of -2 / -4 = 0.5 and an intercept of 2 - 0.5 = 1.5.
    // Ends at the same x have no slope: it becomes NaN, and the intercept with it.
    slope = b.x == a.x ? std::numeric_limits<double>::quiet_NaN() : (a.y - b.y) / (a.x - b.x);
    intercept = a.y - slope * a.x;
}

double GUIHelperDataGCPeakIntegral::GetBaselineSlope() const
{
    double slope = 0.0;
    double intercept = 0.0;
    Baseline(slope, intercept);
    return slope;
}

double GUIHelperDataGCPeakIntegral::GetBaselineIntercept() const
{
    double slope = 0.0;
    double intercept = 0.0;
    Baseline(slope, intercept);
    return intercept;
}

double GUIHelperDataGCPeakIntegral::CalculateIntegral()
{
    // The base class goes first: its total is the area before the baseline is taken off, and the
    // polygon's ends are corrected only afterwards.
    const double total = GUIHelperDataIntegral::CalculateIntegral();
    const std::vector<GRealPoint> points = GetPointsInRange();
    if (points.empty())
        return 0.0;
    // A single point spans no width, so there is no baseline area to subtract.
    if (points.size() == 1)
        return total;
    double slope = 0.0;
    double intercept = 0.0;
    Baseline(slope, intercept);
    auto baseline = [&](double x) { return slope * x + intercept; };
    // The baseline's area is summed by trapezoids over the peak's own points, which is exact for a
    // straight line. With y = 0.5x + 1.5 and points at x = 1 and 5, it is (4 + 2) / 2 * 4 = 12.
    double base = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        const GRealPoint& p = points[i - 1];
        const GRealPoint& c = points[i];
        // Points at the same x add no area. Skipping them also keeps a NaN baseline out of the
        // sum, since NaN times a zero width is still NaN.
        if (p.x == c.x)
            continue;
        base += (baseline(c.x) + baseline(p.x)) / 2.0 * (c.x - p.x);
    }
    // A baseline below zero is taken away as if it were above.
    const double area = total - std::fabs(base);
    // The first and last corners are moved from their old height to the baseline, so that the
    // shading ends on it.
    if (!mShadingPolygon.empty())
    {
        mShadingPolygon.front().y = baseline(mShadingPolygon.front().x);
        mShadingPolygon.back().y = baseline(mShadingPolygon.back().x);
    }
    return area;
}

GRealPoint GUIHelperDataGCPeakIntegral::GetPeakMaximum() const
{
    // The search starts from (0, 0), so only points above zero can win, and a range without one
    // returns (0, 0). Of equal maxima the first is kept.
    GRealPoint best(0.0, 0.0);
    for (const GRealPoint& point : GetPointsInRange())
        if (point.y > best.y)
            best = point;
    return best;
}

int GUIHelperDataGCPeakIntegral::GetAreaPrecision() const
{
    return PrecisionOf(mTraceColumnID);
}

int GUIHelperDataGCPeakIntegral::GetRetentionTimePrecision() const
{
    return PrecisionOf(GetXColumnID());
}

void GUIHelperDataGCPeakIntegral::UpdateCalculation()
{
    GUIHelperDataIntegral::UpdateCalculation();
    // Set after the base class's update, so that the number is the only content line whatever was
    // put there before.
    mContentLines = {GTextUtils::ConvertIntToString(mPeakNumber)};
}

// --- Placement ---

void GUIHelperDataGCPeakIntegral::CenterAndConstrainBounds()
{
    GUIGraph2D* graph = GetOwnerGraph("GUIHelperDataGCPeakIntegral::CenterAndConstrainBounds");
    if (!graph)
        return;
    GRealPoint mean(0.0, 0.0);
    if (!mShadingPolygon.empty())
    {
        for (const GRealPoint& point : mShadingPolygon)
        {
            mean.x += point.x;
            mean.y += point.y;
        }
        // This is the plain mean of the polygon's corners, not its centre of area. Only its x
        // places the box; the height comes from the plot below.
        mean.x /= static_cast<double>(mShadingPolygon.size());
        mean.y /= static_cast<double>(mShadingPolygon.size());
    }
    const GRealRect owner = graph->GetXBounds();
    const GRealPoint local = graph->DataToLocal(mean, false);
    const double centreX = local.x + owner.left;
    const GRealRect old = GetXBounds();
    const double width = old.Width();
    const double height = old.Height();
    const double top =
        owner.top + graph->GetDataAreaRect().top + GXDrawing::ScreenPixelsToPoints(kGapAbovePlot);
    // The box keeps its size and is centred on the peak: a centre of 200 and a width of 36 give
    // 182 to 218. Its top depends on the graph alone, so labels of one graph line up.
    const GRealRect bounds(centreX - width / 2.0, top, centreX + width / 2.0, top + height);
    // A peak without a number to stand on (a baseline of NaN) keeps its place.
    if (!std::isfinite(bounds.left) || !std::isfinite(bounds.top))
        return;
    SetXBounds(bounds);
    SetSubordinateOffset(bounds.GetOffsetFrom(owner));
    CenterAndConstrainBoundsAt(bounds, GRealPoint(centreX, (bounds.top + bounds.bottom) / 2.0));
}

bool GUIHelperDataGCPeakIntegral::GetEndPointForHelperLine(GRealPoint& point)
{
    const GUIGraph2D* graph = GetOwnerGraph("GUIHelperDataGCPeakIntegral::GetEndPointForHelperLine");
    if (!graph)
        return false;
    GRealRect axes = graph->GetDataRange();
    // A reversed axis gives a range with its ends swapped, and Contains() needs them in order. If
    // the maximum is outside the axes, the point is left as it was.
    axes.Normalize();
    const GRealPoint maximum = GetPeakMaximum();
    if (!axes.Contains(maximum))
        return false;
    point = maximum;
    return true;
}

void GUIHelperDataGCPeakIntegral::XBoundsChangedByMouse(const GRealRect& oldBounds,
                                                        const GRealRect& newBounds)
{
    GUIHelperDataIntegral::XBoundsChangedByMouse(oldBounds, newBounds);
    // From now on SetXBoundsForSubordinate() leaves the box where the user put it. The flag is
    // saved with the document.
    mUserPositioned = true;
}

void GUIHelperDataGCPeakIntegral::GetMinimumSize(double& width, double& height) const
{
    width = 0.25;
    height = 0.2;
}

void GUIHelperDataGCPeakIntegral::XComputeNewExtents(GXDrawingContext*, double& width, double& height)
{
    width = 0.5;
    height = 0.2;
}

void GUIHelperDataGCPeakIntegral::SetXBoundsForSubordinate(GXDrawingContext* context)
{
    GUIHelperDataIntegral::SetXBoundsForSubordinate(context);
    // A peak hung on nothing (a dialog's, or one being taken off its graph)
    // has no peak to stand over.
    if (!mUserPositioned && GetSubordinateToID() != 0)
        CenterAndConstrainBounds();
}

// --- Drawing ---

void GUIHelperDataGCPeakIntegral::XDrawContent(GXDrawingContext* context)
{
    if (!context || !context->mDeviceContext)
        return;
    GFontSpec font = GetFontSpec();
    font.size = kLabelFontSize;
    font.justification = 1;
    // The font is stored back in the object before the pen is made, because the pen takes its font
    // from GetFontSpec().
    SetFontSpec(font);
    GRealRect r = GetBackgroundAreaRect();
    r.Inset(GXDrawing::ScreenPixelsToPoints(kLabelInset));
    GXStClip clip(context, r);
    GXStTextPen pen(context, GetFontSpec());
    pen.OSDrawInRect(GTextUtils::ConvertIntToString(mPeakNumber), r, r);
}

// --- Document object ---

void GUIHelperDataGCPeakIntegral::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    using T = GFileIO::ETag;
    GFileIO::WriteStartTag(stream, T::kTagPageHelperDataGCPeakIntegral, true);
    // Not the integral's block: the data-bound box's elements alone.
    GUIHelperData::WriteToXDUDStream(stream);
    GFileIO::WriteTag(stream, T::kTagGCPeakIntegralCompoundName,
                      GTextUtils::EscapeCharacters(mCompoundName, true));
    GFileIO::WriteInt(stream, T::kTagGCPeakIntegralPeakNumber, mPeakNumber);
    // The IDs are those of the resolved peaks, so a peak without a group, or one whose group end
    // is gone, writes its own ID.
    GFileIO::WriteInt(stream, T::kTagGCPeakIntegralGroupLeftmostID, GetLeftmostPeak()->GetID());
    GFileIO::WriteInt(stream, T::kTagGCPeakIntegralGroupRightmostID, GetRightmostPeak()->GetID());
    // For other readers: the baseline is recomputed from the data.
    double slope = 0.0;
    double intercept = 0.0;
    Baseline(slope, intercept);
    GFileIO::WriteDouble(stream, T::kTagGCPeakIntegralBaselineSlope, slope);
    GFileIO::WriteDouble(stream, T::kTagGCPeakIntegralBaselineIntercept, intercept);
    GFileIO::WriteFlag(stream, T::kTagGCPeakIntegralUserPositioned, mUserPositioned);
    GFileIO::WriteEndTag(stream, T::kTagPageHelperDataGCPeakIntegral, true);
}

bool GUIHelperDataGCPeakIntegral::ProcessTag(GFileIO& reader, int tag)
{
    using T = GFileIO::ETag;
    // This first switch decides who reads the element before its content is fetched. A tag added
    // to the second switch must be listed here too, or it goes to the base class.
    switch (tag)
    {
    case T::kTagGCPeakIntegralCompoundName:
    case T::kTagGCPeakIntegralPeakNumber:
    case T::kTagGCPeakIntegralGroupLeftmostID:
    case T::kTagGCPeakIntegralGroupRightmostID:
    case T::kTagGCPeakIntegralUserPositioned:
    case T::kTagLocked:
        break;
    default:
        // The baseline elements too: read and passed over.
        return GUIHelperDataIntegral::ProcessTag(reader, tag);
    }
    StSuspendedBroadcasts quiet(*this);
    const std::wstring content = reader.GetTagContent(tag);
    switch (tag)
    {
    case T::kTagGCPeakIntegralCompoundName:
        mCompoundName = GTextUtils::UnescapeCharacters(content);
        break;
    case T::kTagGCPeakIntegralPeakNumber:
        mPeakNumber = static_cast<std::uint16_t>(GTextUtils::ConvertStringToInteger(content));
        break;
    case T::kTagGCPeakIntegralGroupLeftmostID:
        // Only the number is kept here; the reference used by Resolve() is not set. Message()
        // keeps the number current if objects are renumbered.
        mStoredLeftmostID = GTextUtils::ConvertStringToInteger(content);
        break;
    case T::kTagGCPeakIntegralGroupRightmostID:
        mStoredRightmostID = GTextUtils::ConvertStringToInteger(content);
        break;
    case T::kTagGCPeakIntegralUserPositioned:
        mUserPositioned = GTextUtils::ConvertStringToInteger(content) == 1;
        break;
    // Only the locked tag can arrive here, as the first switch has sent all unlisted tags to the
    // base class.
    default:
        // A peak is always locked, whatever the document says.
        SetLocked(true);
        break;
    }
    return true;
}

int GUIHelperDataGCPeakIntegral::Message(int message, void* data)
{
    const int answer = GUIHelperDataIntegral::Message(message, data);
    if (message != Msg::kObjectRenumbered)
        return answer;
    // The pair holds the old ID and the new one: after (12, 40), a stored 12 becomes 40. The two
    // tests are independent because one peak may be both ends of the group.
    if (const auto* pair = static_cast<const IDPair*>(data))
    {
        if (mStoredLeftmostID == pair->first)
            mStoredLeftmostID = pair->second;
        if (mStoredRightmostID == pair->first)
            mStoredRightmostID = pair->second;
    }
    return 0;
}
