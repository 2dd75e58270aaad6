/*
 * Integrates a trace over a range by the trapezoid rule and shows a title and the result as two
 * lines of text. UpdateCalculation drives the work: it finds the owner graph and its two columns,
 * gets the number through GetIntegralString and CalculateIntegral, then redraws and broadcasts.
 * CalculateIntegral also rebuilds mShadingPolygon, which CenterAndConstrainBounds averages, so the
 * box lands on the area only after a calculation. CalculateIntegral is virtual, so a derived box
 * can replace the area and the shading and keep the rest.
 */
#include "GUIHelperDataIntegral.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GFontSpec.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "StWaitCursor.h"

#include <limits>

namespace
{
// ID 0 stands for no column. An ID that leads to an object of another kind also gives null, so
// callers test the result.
GColumn* Column(int id)
{
    return id != 0 ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)) : nullptr;
}

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}
} // namespace

GUIHelperDataIntegral::GUIHelperDataIntegral(GStdObject* parent) : GUIHelperDataIntegral(85, parent) {}

GUIHelperDataIntegral::GUIHelperDataIntegral(int type, GStdObject* parent) : GUIHelperData(type, parent)
{
    SetDlgOptions(GetDefaultDlgOptions());
}

GUIHelperDataIntegral::~GUIHelperDataIntegral()
{
    DeactivateLocalEditIfActive(true);
}

// --- Options ---

SGUIHelperDataDlgOptions GUIHelperDataIntegral::GetDefaultDlgOptions()
{
    SGUIHelperDataDlgOptions options;
    GFontSpec font;
    GFontSpec::InitDefaults(font, false);
    options.fontName = font.GetFontName();
    options.textSize = GetHelperTextSize(font.size);
    options.textColor = GXColor::GetStandardColor(46);
    options.precision = 4;
    options.precisionDecimal = false;
    options.visible = true;
    options.useEntireRange = false;
    options.noBackground = 0;
    return options;
}

SGUIHelperDataDlgOptions GUIHelperDataIntegral::GetDlgOptions() const
{
    return GetDataDlgOptions();
}

void GUIHelperDataIntegral::SetDlgOptions(const SGUIHelperDataDlgOptions& options)
{
    ApplyDataDlgOptions(options);
}

void GUIHelperDataIntegral::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    auto* box = dynamic_cast<GUIHelperDataIntegral*>(newest);
    // A null object and one of another kind both fail the cast and leave the options unchanged; a
    // box derived from this class passes.
    if (!GUtils::Assert(box != nullptr, __FILE__, "GUIHelperDataIntegral::CopyFromMostRecentlyCreated", __LINE__))
        return;
    SetDlgOptions(box->GetDlgOptions());
}

// --- The calculation ---

std::vector<GRealPoint> GUIHelperDataIntegral::GetPointsInRange() const
{
    std::vector<GRealPoint> points;
    auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID()));
    if (!graph)
        return points;
    const int baseID = graph->GetBaseColumnOfTrace(mTraceColumnID);
    if (!Column(baseID) || !Column(mTraceColumnID))
        return points;
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!world)
        return points;
    // A NaN low end asks for all the data. Otherwise the ends are put in order, so a range of 5 to
    // 2 is read as 2 to 5.
    const double low = mUseEntireRange ? std::numeric_limits<double>::quiet_NaN() : std::min(mRangeMin, mRangeMax);
    const double high = std::max(mRangeMin, mRangeMax);
    world->GetValidPointsInRangeWithEndPoints(&points, baseID, mTraceColumnID, low, high, graph->GetID());
    return points;
}

// Adds one trapezoid per pair of neighbouring points and collects the outline in the same pass.
// Points (0,2), (1,4) and (3,4) give 3 + 8 = 11 and the outline (0,0), (0,2), (1,4), (3,4), (3,0).
// With fewer than two points the loop does not run, so the sum is 0 and the outline stays empty.
double GUIHelperDataIntegral::CalculateIntegral()
{
    double sum = 0.0;
    mShadingPolygon.clear();
    const std::vector<GRealPoint> points = GetPointsInRange();
    const std::size_t n = points.size();
    for (std::size_t i = 1; i < n; ++i)
    {
        const GRealPoint& p = points[i - 1];
        const GRealPoint& c = points[i];
        if (i == 1)
            mShadingPolygon.emplace_back(p.x, 0.0);
        // Two points at one x add no area; skipping them also keeps an infinite y from making the
        // sum NaN through infinity times zero.
        if (p.x != c.x)
            sum += (p.y + c.y) / 2.0 * (c.x - p.x);
        mShadingPolygon.push_back(p);
        if (i == n - 1)
        {
            mShadingPolygon.push_back(c);
            mShadingPolygon.emplace_back(c.x, 0.0);
        }
    }
    return sum;
}

// Not a plain getter: a call integrates again and rebuilds the shading polygon. The mode is 1 for
// decimal places and 2 for significant figures.
std::wstring GUIHelperDataIntegral::GetIntegralString()
{
    return GTextUtils::ConvertNumberToString(CalculateIntegral(), GetPrecision(), IsPrecisionDecimal() ? 1 : 2,
                                             false);
}

void GUIHelperDataIntegral::UpdateCalculation()
{
    // Without the graph or either column the box keeps its last text and outline, and nothing is
    // broadcast.
    auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID()));
    if (!graph)
        return;
    GColumn* trace = Column(mTraceColumnID);
    GColumn* base = Column(graph->GetBaseColumnOfTrace(mTraceColumnID));
    if (!trace || !base)
        return;
    StWaitCursor wait;
    const std::wstring baseUnits = base->GetUnits();
    const std::wstring traceUnits = trace->GetUnits();
    std::wstring value;
    // The wording with units needs both of them; if either is empty, the plain wording is used.
    if (!baseUnits.empty() && !traceUnits.empty())
    {
        value = Text(L"ZUZI_INTEGRAL_WITH_UNITS");
        value = GTextUtils::ReplaceAll(value, Text(L"ZUZI_INTEGRAL_BASEUNITS_SUB"), baseUnits);
        value = GTextUtils::ReplaceAll(value, Text(L"ZUZI_INTEGRAL_TRACEUNITS_SUB"), traceUnits);
    }
    else
        value = Text(L"ZUZI_INTEGRAL_WITHOUT_UNITS");
    value = GTextUtils::ReplaceAll(value, Text(L"ZUZI_INTEGRAL_VALUE_SUB"), GetIntegralString());
    const std::wstring title = GTextUtils::ReplaceAll(Text(L"ZUZI_INTEGRAL_FOR"), Text(L"ZUZI_HELPER_COLUMN_NAME_SUB"),
                                                      trace->GetQualifiedDisplayName());
    mContentLines = {title, value};
    InvalidateAndRedraw();
    Broadcast(Msg::kChanged, this);
}

void GUIHelperDataIntegral::CenterAndConstrainBounds()
{
    GUIGraph2D* graph = GetOwnerGraph("GUIHelperDataIntegral::CenterAndConstrainBounds");
    if (!graph)
        return;
    // The mean of the outline's corners, not the centroid of the area: the five corners in
    // CalculateIntegral's example give (7/5, 10/5) = (1.4, 2). An empty outline leaves the data
    // origin and avoids a division by zero.
    GRealPoint centre(0.0, 0.0);
    if (!mShadingPolygon.empty())
    {
        for (const GRealPoint& point : mShadingPolygon)
        {
            centre.x += point.x;
            centre.y += point.y;
        }
        centre.x /= static_cast<double>(mShadingPolygon.size());
        centre.y /= static_cast<double>(mShadingPolygon.size());
    }
    CenterAndConstrainBoundsAtDataPoint(*graph, centre);
}

std::wstring GUIHelperDataIntegral::GetContextualMenuKey() const
{
    return Text(L"ZUZI_RMB_HELPER_INTEGRAL");
}

// --- Document object ---

void GUIHelperDataIntegral::WriteToXDUDStream(std::wostream& stream)
{
    // Tested before the start tag, so that switched-off writing does not leave an empty element
    // behind.
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageHelperDataIntegral, true);
    GUIHelperData::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageHelperDataIntegral, true);
}

bool GUIHelperDataIntegral::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts quiet(*this);
    return GUIHelperData::ProcessTag(reader, tag);
}

void GUIHelperDataIntegral::DebugTrace()
{
    GUIHelperData::DebugTrace();
    GUtils::Trace(L"\n", __FILE__, "GUIHelperDataIntegral::DebugTrace", __LINE__);
}
