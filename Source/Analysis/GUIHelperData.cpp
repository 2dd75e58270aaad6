/*
 * Binds a helper box to one trace of a graph and an x range on it. Messages about changed data
 * lead to UpdateCalculation and a redraw; layout, drawing and the text for other uses then take
 * their lines from GetContentLines. A new box is set up by InitializeRangeAndTrace once it hangs
 * on its graph, and SetRange changes it later; a box read from a document calculates after its
 * owner check. Columns and graph are held as IDs and looked up when needed, so a lookup that finds
 * nothing has to be expected throughout.
 */
#include "GUIHelperData.h"

#include "GApplicationBrain.h"
#include "GBulkSource.h"
#include "GColumn.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIGraphHistogram.h"
#include "GUtils.h"
#include "GXDrawingContext.h"
#include "GXStClip.h"
#include "GXStPen.h"
#include "GXStTextPen.h"
#include "SUnitChange.h"
#include "STracePair.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

namespace
{
constexpr int kHistogramGraphType = 71;
constexpr int kFFTGraphType = 72;
} // namespace

GUIHelperData::GUIHelperData(int type, GStdObject* parent) : GUIHelper(type, parent) {}

GUIHelperData::~GUIHelperData()
{
    // Done in this body because the members of this class still exist here; when the base
    // destructor runs, they are gone.
    DeactivateLocalEditIfActive(true);
}

// --- Document object ---

void GUIHelperData::WriteToXDUDStream(std::wostream& stream)
{
    using T = GFileIO::ETag;
    GUIHelper::WriteToXDUDStream(stream);
    GFileIO::WriteDouble(stream, T::kTagGUIHelperRangeMin, mRangeMin);
    GFileIO::WriteDouble(stream, T::kTagGUIHelperRangeMax, mRangeMax);
    GFileIO::WriteInt(stream, T::kTagGUIHelperTraceColumnID, mTraceColumnID);
    // Not a stored member: the graph is asked for it at the time of writing, and without an owning
    // graph 0 is written.
    GFileIO::WriteInt(stream, T::kTagGUIHelperBaseColumnID, GetXColumnID());
    GFileIO::WriteInt(stream, T::kTagGUIHelperPrecision, GetPrecision());
    GFileIO::WriteFlag(stream, T::kTagGUIHelperPrecisionDecimal, IsPrecisionDecimal());
    GFileIO::WriteFlag(stream, T::kTagGUIHelperMinimized, IsMinimized());
    GFileIO::WriteFlag(stream, T::kTagGUIHelperUseEntireRange, mUseEntireRange);
    GFileIO::WriteInt(stream, T::kTagGUIHelperUnderlyingHistogramFFTColumnID, mUnderlyingHistogramFFTColumnID);
}

bool GUIHelperData::ProcessTag(GFileIO& reader, int tag)
{
    using T = GFileIO::ETag;
    // Sorts out the tags of this class first, so the content is not fetched for a tag the base
    // class is to handle. A new tag needs a case here and another in the second switch: with the
    // first alone it would reach that switch's default and overwrite the underlying column ID.
    switch (tag)
    {
    case T::kTagGUIHelperRangeMin:
    case T::kTagGUIHelperRangeMax:
    case T::kTagGUIHelperTraceColumnID:
    case T::kTagGUIHelperPrecision:
    case T::kTagGUIHelperPrecisionDecimal:
    case T::kTagGUIHelperMinimized:
    case T::kTagGUIHelperUseEntireRange:
    case T::kTagGUIHelperUnderlyingHistogramFFTColumnID:
        break;
    default:
        // GUIHelperBaseColumnID too: the graph names the X column.
        return GUIHelper::ProcessTag(reader, tag);
    }
    // Lasts until the function returns, so broadcasts are held back while the setters below take
    // over the values read.
    StSuspendedBroadcasts quiet(*this);
    const std::wstring content = reader.GetTagContent(tag);
    const int integer = GTextUtils::ConvertStringToInteger(content);
    switch (tag)
    {
    case T::kTagGUIHelperRangeMin:
        mRangeMin = GTextUtils::ConvertStringToNumber(content);
        break;
    case T::kTagGUIHelperRangeMax:
        mRangeMax = GTextUtils::ConvertStringToNumber(content);
        break;
    case T::kTagGUIHelperTraceColumnID:
        mTraceColumnID = integer;
        break;
    case T::kTagGUIHelperPrecision:
        SetPrecision(integer);
        break;
    case T::kTagGUIHelperPrecisionDecimal:
        // 1 alone means true for the flags; 0, 2 or another number reads as false.
        SetPrecisionDecimal(integer == 1);
        break;
    case T::kTagGUIHelperMinimized:
        SetMinimized(integer == 1);
        break;
    case T::kTagGUIHelperUseEntireRange:
        mUseEntireRange = integer == 1;
        break;
    default:
        mUnderlyingHistogramFFTColumnID = integer;
        break;
    }
    return true;
}

int GUIHelperData::Message(int message, void* data)
{
    const char* const poster = "GUIHelperData::Message";
    switch (message)
    {
    case Msg::kShowAnalysisBoxes:
        SetVisible(true);
        if (GPage* page = GetCurrentPage(false))
            GMessenger::PostMessageToObject(page->GetID(), Msg::kRedraw, poster, __FILE__, __LINE__);
        return 0;
    case Msg::kDropStaleLinks:
        InvalidateAndRedraw();
        return 0;
    case Msg::kRecalculate:
    case Msg::kDeferredRecalculate:
    case Msg::kColumnEmptied:
    case Msg::kColumnRowsChanged:
    case Msg::kHelperRefresh:
    case Msg::kCollectionStopped:
    case Msg::kChanged:
    case Msg::kOptionsChanged:
        UpdateCalculation();
        InvalidateAndRedraw();
        return 0;
    case Msg::kClearAllData:
        // The recalculation follows when the queue is next delivered.
        GMessenger::PostMessageToObject(GetID(), Msg::kDeferredRecalculate, poster, __FILE__, __LINE__);
        GMessenger::PostMessageToObject(2, Msg::kRedraw, poster, __FILE__, __LINE__);
        return 0;
    case Msg::kColumnChanged:
    {
        // Held as GStdObject pointers because data is compared by address: where a class has
        // several bases, a GColumn pointer can differ from the GStdObject pointer to the same
        // object. If either column is missing, the message is ignored.
        GStdObject* xColumn = dynamic_cast<GColumn*>(GetObjectPtrFromID(GetXColumnID()));
        GStdObject* traceColumn = dynamic_cast<GColumn*>(GetObjectPtrFromID(mTraceColumnID));
        if (xColumn && traceColumn && (data == xColumn || data == traceColumn))
        {
            UpdateCalculation();
            InvalidateAndRedraw();
        }
        return 0;
    }
    case Msg::kColumnVisibilityChanged:
        // A column that is gone by now has no visibility to follow.
        if (data && *static_cast<const int*>(data) == mTraceColumnID)
            if (auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(mTraceColumnID)))
                SetVisible(column->IsVisible());
        return 0;
    case Msg::kHelperRecalculate:
        // On false the box is on its way out, so no calculation may follow. When no check is
        // pending the answer is true, and the message is a plain recalculation.
        if (!CheckOwnerAfterReading())
            return 0;
        UpdateCalculation();
        GMessenger::SendMessage(Msg::kRedraw, nullptr);
        return 0;
    case Msg::kGraphBoundsChanged:
    case Msg::kRangeChanged:
        // Passed on to those listening to this box, without recalculating or redrawing it; the
        // base class would redraw on kRangeChanged.
        Broadcast(message, data);
        return 0;
    case Msg::kUnitsConverted:
        // The values are converted after this message: the recalculation
        // follows when the queue is next delivered, and then the drawings
        // that show the box's results (a fit's line, an integral's shading
        // on its graph) are made again from them. A column calculated from
        // the converted one is computed again from the new values, in the
        // new units, so a box on it follows as well.
        if (data && ShowsColumn(static_cast<const SUnitChange*>(data)->columnID))
        {
            GMessenger::PostMessageToObject(GetID(), Msg::kDeferredRecalculate, poster, __FILE__, __LINE__);
            GMessenger::PostMessageToObject(2, Msg::kRedraw, poster, __FILE__, __LINE__);
        }
        return 0;
    case Msg::kLatestRunCopied:
    {
        const auto* pairs = static_cast<const std::vector<IDPair>*>(data);
        if (!GUtils::Assert(pairs != nullptr, __FILE__, poster, __LINE__))
            return 0;
        // Each pair holds an old and a new column ID: with 12 and 40, a box on column 12 goes over
        // to 40. A box that no pair names keeps its column but is recalculated as well.
        for (const IDPair& pair : *pairs)
            if (mTraceColumnID == pair.first)
                mTraceColumnID = pair.second;
        UpdateCalculation();
        return 0;
    }
    case Msg::kTraceColumnGone:
        if (data && *static_cast<const int*>(data) == mTraceColumnID)
            SetTagged(true);
        return 0;
    default:
        // 557 renumbers through RemapReferencedID.
        return GUIHelper::Message(message, data);
    }
}

void GUIHelperData::RemapReferencedID(int oldID, int newID)
{
    GUIHelper::RemapReferencedID(oldID, newID);
    if (oldID != 0 && oldID == mTraceColumnID)
        mTraceColumnID = newID;
    if (oldID == mUnderlyingHistogramFFTColumnID)
        mUnderlyingHistogramFFTColumnID = newID;
}

void GUIHelperData::DebugTrace()
{
    GUIHelper::DebugTrace();
    const GXColor color = GetFontSpec().color;
    std::wostringstream text;
    // The classic locale gives a decimal point and no digit grouping, so the trace reads the same
    // under any regional setting.
    text.imbue(std::locale::classic());
    text << L"    min: " << mRangeMin << L" max: " << mRangeMax << L" TraceColumnID: " << mTraceColumnID << L"\n";
    text << L"    Color" << L" (" << color.red << L", " << color.green << L", " << color.blue << L")"
         << L" Precision " << GetPrecision() << L" Prec Decimal? " << (IsPrecisionDecimal() ? 1 : 0) << L"\n";
    GUtils::Trace(text.str(), __FILE__, "GUIHelperData::DebugTrace", __LINE__);
}

std::wstring GUIHelperData::GetSelectedTabText() const
{
    std::wstring text;
    for (const std::wstring& line : GetContentLines())
        text += line + L"\n";
    return text;
}

// --- Helper ---

bool GUIHelperData::IsDataReady() const
{
    // The acquisition controller clears the ID of a column that a running
    // collection is filling.
    for (int id : {mTraceColumnID, GetXColumnID()})
    {
        // id is a copy, so a receiver that sets it to 0 leaves mTraceColumnID untouched. An ID
        // that is 0 afterwards makes GetContentLines answer with the waiting line; the X column's
        // ID is already 0 when no graph owns the box.
        GMessenger::SendMessageToObject(4, Msg::kIsColumnFilledByCollection, &id);
        if (id == 0)
            return false;
    }
    return true;
}

void GUIHelperData::XDrawContent(GXDrawingContext* context)
{
    if (!context || !context->mDeviceContext)
        return;
    const GRealRect r = GetBackgroundAreaRect();
    GXStClip clip(context, r);
    const std::vector<std::wstring> lines = GetContentLines();
    // The minimised case needs this as well: count is 1 there whatever the number of lines, and
    // lines[0] must exist.
    if (lines.empty())
        return;
    const std::size_t count = IsMinimized() ? 1 : lines.size();
    GXStTextPen pen(context, GetFontSpec());
    GRealPoint at(r.left + Scaled(kTextIndent), r.top + Scaled(kSquareSide) + Scaled(kGapBelowSquares));
    for (std::size_t i = 0; i < count; ++i)
    {
        pen.OSDrawAtPoint(lines[i], at, r);
        at.y += pen.OSGetDrawAtPointExtent(lines[i]).y;
    }
}

void GUIHelperData::XComputeNewExtents(GXDrawingContext* context, double& width, double& height)
{
    width = 0.0;
    height = 0.0;
    if (context && context->mDeviceContext && dynamic_cast<GColumn*>(GetObjectPtrFromID(mTraceColumnID)))
    {
        for (const std::wstring& line : GetContentLines())
        {
            const GRealPoint extent = GetLineExtent(context, GetFontSpec(), line);
            height += extent.y;
            width = std::max(width, extent.x);
            if (IsMinimized())
                break;
        }
    }
    // This is the room left of the text; GetSubordinateExtraSize gives the same amount for the
    // right.
    width += Scaled(kTextIndent);
}

// --- Data-bound operations ---

void GUIHelperData::SetPrecision(int precision)
{
    mPrecision = precision;
}

int GUIHelperData::GetPrecision() const
{
    return mPrecision;
}

void GUIHelperData::SetPrecisionDecimal(bool decimal)
{
    mPrecisionDecimal = decimal;
}

bool GUIHelperData::IsPrecisionDecimal() const
{
    return mPrecisionDecimal;
}

bool GUIHelperData::IsXInRange(double x) const
{
    // The stored limits are ignored while the entire range is in use, but kept, so they apply
    // again once the flag is cleared.
    return mUseEntireRange || GUtils::IsBetween(mRangeMin, x, mRangeMax);
}

void GUIHelperData::InitializeRangeAndTrace(double rangeMinimum, double rangeMaximum, int traceColumnID)
{
    mRangeMin = rangeMinimum;
    mRangeMax = rangeMaximum;
    mTraceColumnID = traceColumnID;
    // Needs the trace column stored above, and finds the graph through GetSubordinateToID, so the
    // box must hang on its owner before this method is called. mInitialized is set only after the
    // first calculation.
    GuessUnderlyingColumnID();
    UpdateCalculation();
    mInitialized = true;
}

void GUIHelperData::CenterAndConstrainBounds() {}

bool GUIHelperData::GetEndPointForHelperLine(GRealPoint& point)
{
    const GUIGraph2D* graph = GetOwnerGraph("GUIHelperData::GetEndPointForHelperLine");
    if (!graph)
        return false;
    const bool right = IsRightYAxis();
    GRealRect visible = right ? graph->GetRightDataRange() : graph->GetDataRange();
    visible.Normalize();
    const STracePair pair{GetXColumnID(), mTraceColumnID};
    // The upper limit is tried first. With limits 2 and 8 and a view showing x from 0 to 5, the
    // point at 8 lies outside and the one at 2 is taken, provided its y is visible too. On false,
    // point is left unchanged.
    for (double x : {mRangeMax, mRangeMin})
    {
        GRealPoint found;
        if (graph->GetInterpolatedTracePoint(pair, x, &found) && visible.Contains(found))
        {
            point = found;
            return true;
        }
    }
    return false;
}

// --- Queries ---

SGUIHelperDataDlgOptions GUIHelperData::GetDataDlgOptions() const
{
    SGUIHelperDataDlgOptions options;
    GetAppearanceOptions(options);
    options.precision = GetPrecision();
    options.precisionDecimal = IsPrecisionDecimal();
    options.visible = IsVisible();
    options.useEntireRange = mUseEntireRange;
    return options;
}

void GUIHelperData::ApplyDataDlgOptions(const SGUIHelperDataDlgOptions& options)
{
    SuspendBroadcasts();
    ApplyAppearanceOptions(options);
    if (options.applyPrecision)
        SetPrecision(options.precision);
    if (options.applyPrecisionDecimal)
        SetPrecisionDecimal(options.precisionDecimal);
    if (options.applyVisible)
        SetVisible(options.visible);
    // No recalculation when the setting asked for is already in force. The new value is stored
    // before UpdateCalculation, so that IsXInRange answers by it during the calculation.
    if (options.applyUseEntireRange && options.useEntireRange != mUseEntireRange)
    {
        mUseEntireRange = options.useEntireRange;
        UpdateCalculation();
    }
    ResumeBroadcastsAndNotify();
}

bool GUIHelperData::IsAcceptableOwner(const GStdObject* owner) const
{
    const auto* graph = dynamic_cast<const GUIGraph2D*>(owner);
    if (!graph)
        return false;
    // A graph of type 71 must really be a GUIGraphHistogram, because GuessUnderlyingColumnID gets
    // the data source through that class. 2D graphs of other types are accepted as they are.
    return graph->GetType() != kHistogramGraphType || dynamic_cast<const GUIGraphHistogram*>(graph) != nullptr;
}

bool GUIHelperData::ShowsColumn(int columnID) const
{
    // When trace column 20 is calculated from column 12, both 20 and 12 give true. If the trace
    // column is gone, the plain comparison of IDs still works.
    auto* trace = dynamic_cast<GColumn*>(GetObjectPtrFromID(mTraceColumnID));
    return columnID == mTraceColumnID || (trace && trace->DependsOnColumn(columnID));
}

int GUIHelperData::GetXColumnID() const
{
    const auto* graph = dynamic_cast<const GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID()));
    // Asked of the graph at each call, so the answer follows a change of its X column. Unlike
    // GetOwnerGraph this never asserts; 0 stands for no graph.
    return graph ? graph->GetBaseColumnOfTrace(mTraceColumnID) : 0;
}

bool GUIHelperData::IsRightYAxis() const
{
    const GUIGraph2D* graph = GetOwnerGraph("GUIHelperData::IsRightYAxis");
    // A trace assigned to the right axis is treated as lying on the left one while the right axis
    // is not shown.
    return graph && graph->IsRightYAxisShown() && graph->IsOnRightYAxis(mTraceColumnID);
}

GRealRect GUIHelperData::GetRangeTracePoints(bool interpolate) const
{
    // Carries two points rather than an area: left and top hold the point at mRangeMin, right and
    // bottom the one at mRangeMax. Points (2, 5) and (8, 3) give top 5 and bottom 3, so
    // normalising it would mix them up. An end without a point stays at 0, 0.
    GRealRect result(0.0, 0.0, 0.0, 0.0);
    const auto* graph = dynamic_cast<const GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID()));
    if (!graph)
        return result;
    const STracePair pair{GetXColumnID(), mTraceColumnID};
    auto pointAt = [&](double x, GRealPoint* point)
    {
        return interpolate ? graph->GetInterpolatedTracePoint(pair, x, point)
                           : graph->GetValidTracePoint(pair, x, point);
    };
    GRealPoint point;
    if (pointAt(mRangeMin, &point))
    {
        result.left = point.x;
        result.top = point.y;
    }
    if (pointAt(mRangeMax, &point))
    {
        result.right = point.x;
        result.bottom = point.y;
    }
    return result;
}

GRealPoint GUIHelperData::GetDataPointForLine() const
{
    const GUIGraph2D* graph = GetOwnerGraph("GUIHelperData::GetDataPointForLine");
    if (!graph)
        return GRealPoint();
    // There is nothing to interpolate between two bars, so these graphs are asked for a valid
    // trace point instead. The point returned is the one at mRangeMax.
    const bool bars = graph->GetType() == kHistogramGraphType || graph->GetType() == kFFTGraphType;
    const GRealRect ends = GetRangeTracePoints(!bars);
    return GRealPoint(ends.right, ends.bottom);
}

GXColor GUIHelperData::GetTraceColor() const
{
    if (const auto* data = dynamic_cast<const GQZTData*>(GetObjectPtrFromID(mTraceColumnID)))
        return data->GetColor();
    return GXColor(0, 0, 0, 0xFFFF);
}

void GUIHelperData::GuessUnderlyingColumnID()
{
    const auto* graph = dynamic_cast<const GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID()));
    // An ID that came from the document or an earlier guess is kept; the guess fills in a missing
    // one.
    if (!graph || graph->GetType() != kHistogramGraphType || mUnderlyingHistogramFFTColumnID != 0)
        return;
    const auto* histogram = dynamic_cast<const GUIGraphHistogram*>(graph);
    if (!histogram)
    {
        if (!IsOwnerUnverified())
            GUtils::Assert(false, __FILE__, "GUIHelperData::GuessUnderlyingColumnID", __LINE__,
                           L"a histogram graph that is not a histogram");
        return;
    }
    const auto* trace = dynamic_cast<const GQZTData*>(GetObjectPtrFromID(mTraceColumnID));
    const std::wstring name = trace ? trace->GetQualifiedDisplayName() : std::wstring();
    std::vector<int> inputs;
    if (auto* source = dynamic_cast<GBulkSource*>(GetObjectPtrFromID(histogram->GetDataSourceID())))
        source->GetInputIDs(inputs);
    // A histogram whose source lost its inputs has no data column to name:
    // the box keeps none until it is set up again.
    if (inputs.empty() || inputs.front() == 0)
    {
        GUtils::Trace(L"GUIHelperData: the histogram's bin source has no input column", __FILE__,
                      "GUIHelperData::GuessUnderlyingColumnID", __LINE__);
        return;
    }
    // Stands when no name matches. With inputs named Force and Velocity, a trace name that
    // contains Velocity but not Force picks the second.
    int chosen = inputs.front();
    for (int id : inputs)
    {
        const auto* input = dynamic_cast<const GQZTData*>(GetObjectPtrFromID(id));
        if (input && name.find(input->GetName()) != std::wstring::npos)
        {
            chosen = id;
            break;
        }
    }
    mUnderlyingHistogramFFTColumnID = chosen;
}

void GUIHelperData::CenterAndConstrainBoundsAtDataPoint(const GUIGraph2D& graph, const GRealPoint& dataPoint)
{
    // DataToLocal answers relative to the graph, while bounds lie on the page, so the graph's
    // corner is added: local (2, 1) in a graph at (0.5, 3) becomes (2.5, 4).
    const GRealPoint local = graph.DataToLocal(dataPoint, false);
    const GRealRect owner = graph.GetXBounds();
    CenterAndConstrainBoundsAt(GetXBounds(), GRealPoint(local.x + owner.left, local.y + owner.top));
}

void GUIHelperData::CenterAndConstrainBoundsOnSelection(GUIGraph2D& graph)
{
    const GRealRect selection = graph.GetSelectionRect();
    // Without an active selection, or with one of no width, the axes' limits are used: x from 0 to
    // 10 and y from -2 to 6 centre the box on (5, 2).
    const GRealRect r = graph.IsSelectionActive() && selection.right != selection.left
                            ? selection
                            : GRealRect(graph.GetXMin(), graph.GetYMax(), graph.GetXMax(), graph.GetYMin());
    CenterAndConstrainBoundsAtDataPoint(graph, GRealPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

void GUIHelperData::CenterAndConstrainBoundsAt(GRealRect bounds, const GRealPoint& centre)
{
    // The place is chosen here, so the next layout must not hand the box to the graph to find a
    // free one.
    SetWaitingForFreeSpace(false);
    const double width = bounds.Width();
    const double height = bounds.Height();
    bounds = GRealRect(centre.x - width / 2.0, centre.y - height / 2.0, centre.x + width / 2.0,
                       centre.y + height / 2.0);
    auto moveTo = [&](double left, double top)
    { bounds = GRealRect(left, top, left + width, top + height); };

    const auto* owner = dynamic_cast<const GUIObject*>(GetObjectPtrFromID(GetSubordinateToID()));
    if (owner)
    {
        std::vector<GUIObject*> others;
        owner->GetSubordinateObjects(others, 0);
        // The target only moves right and down, past a finite number of
        // boxes: the passes end.
        for (bool moved = true; moved;)
        {
            // Steps off a box that has the same top-left corner, and checks again because the new
            // place may be taken too: with others at (2, 1) and (2.75, 1.25), a box starting at
            // (2, 1) ends at (3.5, 1.5).
            GRealPoint target(bounds.left, bounds.top);
            for (const GUIObject* other : others)
            {
                if (other == this)
                    continue;
                const GRealRect at = other->GetXBounds();
                if (std::fabs(at.left - target.x) < 1.1e-99 && std::fabs(at.top - target.y) < 1.1e-99)
                {
                    target.x += 0.75;
                    target.y += 0.25;
                }
            }
            moved = target.x != bounds.left || target.y != bounds.top;
            moveTo(target.x, target.y);
        }

        // The right and bottom limits are applied after the left and top ones and win when the box
        // is larger than its owner: 4 wide in an owner from 0 to 3, it ends up from -1 to 3.
        const GRealRect limit = owner->GetXBounds();
        if (bounds.left < limit.left)
            moveTo(limit.left, bounds.top);
        if (bounds.right > limit.right)
            moveTo(limit.right - width, bounds.top);
        if (bounds.top < limit.top)
            moveTo(bounds.left, limit.top);
        if (bounds.bottom > limit.bottom)
            moveTo(bounds.left, limit.bottom - height);
    }
    SetXBounds(bounds);
    // The layout hangs the box at its offset from the owner: the new place
    // must outlast it.
    if (owner)
        SetSubordinateOffset(bounds.GetOffsetFrom(owner->GetXBounds()));
}

// --- Page element ---

void GUIHelperData::XDrawSubordinateData(GXDrawingContext* context)
{
    const GUIGraph2D* graph = GetOwnerGraph("GUIHelperData::XDrawSubordinateData");
    if (!graph || !context || !IsVisible())
        return;
    GRealPoint end;
    if (!GetEndPointForHelperLine(end))
        return;
    const GXColor color = GetFontSpec().color;
    GXStPen pen(context, color, 0.0, 1, color, 1);
    // The line is drawn in the graph's own coordinates, so the graph's corner is taken off the
    // box's centre, which is known on the page: a centre at (5, 4) over a graph at (1, 1) becomes
    // (4, 3).
    const GRealPoint from = graph->DataToLocal(end, IsRightYAxis());
    const GRealPoint centre = GetXBounds().Center();
    const GRealRect graphBounds = graph->GetXBounds();
    pen.MoveTo(from);
    pen.LineTo(GRealPoint(centre.x - graphBounds.left, centre.y - graphBounds.top));
}

// --- State ---

void GUIHelperData::SetRange(double rangeMinimum, double rangeMaximum, int traceColumnID)
{
    // Stored before the calculation so that it works with the new range. Unlike
    // InitializeRangeAndTrace, this leaves the underlying column and mInitialized alone.
    mRangeMin = rangeMinimum;
    mRangeMax = rangeMaximum;
    mTraceColumnID = traceColumnID;
    UpdateCalculation();
    InvalidateAndRedraw();
}

std::vector<std::wstring> GUIHelperData::GetDisplayNames() const
{
    std::vector<std::wstring> names;
    // Gives one name at most and an empty list when the column is gone, so callers cannot count on
    // a first entry.
    if (auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(mTraceColumnID)))
        names.push_back(column->GetQualifiedName());
    return names;
}
