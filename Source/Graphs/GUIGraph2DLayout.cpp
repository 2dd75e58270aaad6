// The two-dimensional graph's named areas, their layout, the axis titles
// and the title.
#include "GUIGraph2D.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GMessageIds.h"
#include "GPreferences.h"
#include "GQZTData.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXStTextPen.h"

#include <algorithm>
#include <cmath>

namespace
{
// These strings are the keys under which the areas are stored: InitializeElementAreas registers
// them, ResizeElementAreas gives them their rectangles, and the drawing methods read those
// rectangles back.
const wchar_t* const kTitle = L"GXE_Graph2DTitle";
const wchar_t* const kDataArea = L"GXE_Graph2DDataArea";
const wchar_t* const kYTitle = L"GXE_Graph2DYAxisTitle";
const wchar_t* const kRightYTitle = L"GXE_Graph2DDoubleYAxisTitle";
const wchar_t* const kXTitle = L"GXE_Graph2DXAxisTitle";
const wchar_t* const kMousePosition = L"GXE_Graph2DMousePosition";
const wchar_t* const kYDrop = L"GXE_Graph2DYAxisDropTarget";
const wchar_t* const kRightYDrop = L"GXE_Graph2DRightYAxisDropTarget";
const wchar_t* const kXDrop = L"GXE_Graph2DXAxisDropTarget";
constexpr int kColumnDrag = 2;

// Changes the font in place; without an application object or preferences the size stays as it is.
void ScaleForLargeText(GFontSpec& font)
{
    GApplicationBrain* brain = GetAppBrain();
    if (brain && brain->GetPreferences())
        brain->GetPreferences()->ScaleFontSize(font);
}

// Text measured on the context's device; nothing is measured without one
// (a layout before the graph is ever shown).
GRealPoint Measure(GXDrawingContext* context, const GFontSpec& font, const std::wstring& text)
{
    // Callers take x as the text's width and y as its height. With a zero size the bands shrink to
    // their fixed padding and the layout can still run through.
    if (!context || !context->mDeviceContext)
        return GRealPoint(0, 0);
    return GXStTextPen(context, font).OSGetDrawAtPointExtent(text);
}

// Keeps the order of the IDs and drops those that do not resolve to a data object, so the result
// can be shorter than the input but never holds null.
std::vector<GQZTData*> DataObjects(const std::vector<int>& ids)
{
    std::vector<GQZTData*> objects;
    for (int id : ids)
        if (auto* object = dynamic_cast<GQZTData*>(GStdObject::GetObjectPtrFromID(id)))
            objects.push_back(object);
    return objects;
}

// The columns among the plotted objects: an axis title names what was
// measured, with its units. A fitted model drawn on the axis is named in the
// legend, beside its column; in the title every fit would add its model's
// name to the column's.
std::vector<GQZTData*> PlottedColumns(const std::vector<int>& ids)
{
    std::vector<GQZTData*> columns;
    for (int id : ids)
        if (auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)))
            columns.push_back(column);
    return columns;
}
} // namespace

GFontSpec GUIGraph2D::GetDefaultGraphFont()
{
    GFontSpec font;
    GFontSpec::InitDefaults(font, false);
    ScaleForLargeText(font);
    return font;
}

GFontSpec GUIGraph2D::GetTitleFont()
{
    GFontSpec font;
    GFontSpec::InitDefaults(font, false);
    font.size = static_cast<int>(font.size * 1.7);
    ScaleForLargeText(font);
    return font;
}

// The height of one sample text stands for a line of text, so the axis bands do not depend on the
// wording of their titles. It is 0 without a device.
double GUIGraph2D::GetTestHeight(GXDrawingContext* context, const GFontSpec& font)
{
    return Measure(context, font, GTextUtils::GetStringByKey(L"ZUZI_TEST_STRING")).y;
}

void GUIGraph2D::InitializeElementAreas()
{
    // One row describes one area. A null toolTipKey leaves the tool tip unset, and acceptsColumns
    // makes column drags the accepted kind of drop.
    struct SArea
    {
        const wchar_t* name;
        int priority;
        int cursor;
        int kind;
        const wchar_t* toolTipKey;
        bool acceptsColumns;
    };
    // The three drop rows carry priority 3 against 2 for the plot and the titles, whose bands they
    // overlap once laid out. They and the plot are the rows that accept columns.
    const SArea areas[] = {
        {kTitle, 2, 16, -1, nullptr, false},
        {kDataArea, 2, 53, 9, nullptr, true},
        {kYTitle, 2, 37, 9, L"ZUZI_GRAPH_TOOLTIP_Y_LABEL", false},
        {kRightYTitle, 2, 37, 9, L"ZUZI_GRAPH_TOOLTIP_Y_LABEL", false},
        {kXTitle, 2, 36, 9, L"ZUZI_GRAPH_TOOLTIP_X_LABEL", false},
        {kMousePosition, 5, 16, -1, nullptr, false},
        {kYDrop, 3, 0, 9, nullptr, true},
        {kRightYDrop, 3, 0, 9, nullptr, true},
        {kXDrop, 3, 0, 9, nullptr, true},
    };
    for (const SArea& a : areas)
    {
        GXElementArea area(a.priority, a.cursor, a.kind);
        if (a.toolTipKey)
            area.toolTip = GTextUtils::GetStringByKey(a.toolTipKey);
        if (a.acceptsColumns)
            area.acceptDropKind = kColumnDrag;
        SetElementArea(a.name, area);
    }
    // The axes add their own areas to the same map, each under a different name so that the two
    // vertical axes can be told apart.
    mXAxis.InitializeAxisElementAreas(&mAreas, L"X");
    mYAxis.InitializeAxisElementAreas(&mAreas, L"Y");
    mRightYAxis.InitializeAxisElementAreas(&mAreas, L"DoubleY");
}

// Only the tip texts go; the areas and their rectangles stay.
void GUIGraph2D::ClearAxisTitleToolTips()
{
    for (const wchar_t* name : {kYTitle, kRightYTitle, kXTitle})
        mAreas[name].toolTip.clear();
}

void GUIGraph2D::SetAreaRect(const wchar_t* name, const GRealRect& rect)
{
    mAreas[name].rect = rect;
}

GRealRect GUIGraph2D::GetDataAreaRect() const
{
    return GetElementAreaRect(kDataArea);
}

// Area rectangles are relative to the graph's corner, hence the offset by its bounds: a plot
// starting at 0.8 in a graph whose left is 2.0 gives 2.8. Until a layout has given the plot a
// size, the base class answers instead.
GRealRect GUIGraph2D::GetHelperPlacementArea() const
{
    GRealRect plot = GetDataAreaRect();
    if (plot.Width() <= 0.0 || plot.Height() <= 0.0)
        return GUIGraph::GetHelperPlacementArea();
    const GRealRect bounds = GetXBounds();
    plot.Offset(bounds.left, bounds.top);
    return plot;
}

// Reports the size of the widest visible label on each side. Only x is compared, so y is the
// height of that widest label, not the greatest height. A side without visible labels stays at 0,
// which ComputeDataAreaRect takes to mean that no room is needed for right-hand labels.
void GUIGraph2D::GetMaxYTickLabelSize(GXStTextPen& pen, GRealPoint* leftSize, GRealPoint* rightSize)
{
    if (!GUtils::Assert(leftSize != nullptr && rightSize != nullptr, __FILE__, "GUIGraph2D::GetMaxYTickLabelSize",
                        __LINE__))
        return;
    *leftSize = GRealPoint();
    *rightSize = GRealPoint();
    // Graphs linked in x stand side by side: each takes the widest labels of
    // them all, so their plot areas line up.
    std::vector<int> ids = GetXLinkIDs();
    // Adding the graph's own ID means an unlinked graph still measures itself. A repeated ID would
    // not matter, since only the maximum is kept.
    ids.push_back(GetID());
    auto widen = [&pen](const GAxis& axis, const std::vector<int>& columns, bool logarithmic, GRealPoint* size)
    {
        // Labels stored with the axis are what it draws, when there is one per tick.
        const std::vector<std::wstring> labels = axis.storedLabels.size() == axis.majorTicks.size()
                                                     ? axis.storedLabels
                                                     : GAxis::BuildTickLabels(axis.majorTicks, columns, logarithmic);
        // The loop below reads majorTicks by the label's index, so the two counts must match; on a
        // mismatch this axis adds nothing to the size.
        if (!GUtils::Assert(labels.size() == axis.majorTicks.size(), __FILE__, "GUIGraph2D::GetMaxYTickLabelSize",
                            __LINE__))
            return;
        for (std::size_t i = 0; i < labels.size(); ++i)
        {
            // Ticks outside the axis range are passed over, so a long label that lies off the axis
            // does not widen the margin.
            if (!GUtils::IsBetween(axis.minimum, axis.majorTicks[i], axis.maximum))
                continue;
            const GRealPoint extent = pen.OSGetDrawAtPointExtent(labels[i]);
            if (extent.x > size->x)
                *size = extent;
        }
    };
    for (int id : ids)
    {
        auto* graph = id == GetID() ? this : dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(id));
        if (!graph)
            continue;
        // The axis columns are brought up to date first, because labels that are not stored are
        // built from columnIDs.
        graph->UpdateAxisColumns();
        widen(graph->mYAxis, graph->mYAxis.columnIDs, graph->mYAxis.logarithmic, leftSize);
        if (graph->mRightYAxisShown)
            widen(graph->mRightYAxis, graph->mRightYAxis.columnIDs, graph->mRightYAxis.logarithmic, rightSize);
    }
}

// Takes the room for the title, tick labels and axis titles off the bounds. It reads the title and
// Y-title rectangles and measures the current ticks, so ResizeElementAreas has to set those bands
// and update the ticks before calling it.
GRealRect GUIGraph2D::ComputeDataAreaRect(GXDrawingContext* context, const GRealRect& bounds)
{
    const GFontSpec font = GetDefaultGraphFont();
    if (!context || !context->mDeviceContext)
    {
        // No device to measure labels on: the least margins.
        GRealRect area = bounds;
        area.Normalize();
        area.top += std::max(0.15, GetElementAreaRect(kTitle).Height());
        area.left += GetElementAreaRect(kYTitle).Width() + 0.2;
        area.bottom -= 0.35;
        area.right -= 0.15;
        return area;
    }
    GXStTextPen pen(context, font);
    const double h = pen.OSGetDrawAtPointExtent(GTextUtils::GetStringByKey(L"ZUZI_TEST_STRING")).y;
    double top = 0.15;
    double left = 0.15;
    double right = 0.15;
    const double titleHeight = GetElementAreaRect(kTitle).Height();
    // A title band lower than 0.15 does not shrink the margin, which gives the same result as the
    // maximum taken in the branch without a device.
    if (titleHeight >= 0.15)
        top = titleHeight;
    GRealPoint leftSize;
    GRealPoint rightSize;
    GetMaxYTickLabelSize(pen, &leftSize, &rightSize);
    const double leftLabels = leftSize.x;
    const double rightLabels = rightSize.x;
    const double bandWidth = GetElementAreaRect(kYTitle).Width();
    // From the edge inwards this is title band, gap, widest label, gap. A band of 0.25 and labels
    // 0.4 wide give 0.25 + 0.1 + 0.4 + 0.1 = 0.85.
    left = bandWidth + 0.1 + leftLabels + 0.1;
    const std::vector<std::wstring> labels = mXAxis.GetVisibleTickLabels();
    double labelBand = 0.15;
    if (!labels.empty())
    {
        const GRealPoint last = pen.OSGetDrawAtPointExtent(labels.back());
        if (mXAxis.labelRotation == 0.0)
        {
            // Half of the last label can reach past the plot's right edge, so that half plus 0.1
            // is kept free: a label 0.5 wide gives 0.35.
            right = last.x / 2 + 0.1;
            labelBand = h;
        }
        else
        {
            // For turned labels the unrotated height takes the place of the width. The band below
            // the plot then follows the tallest rotated label, which needs a second pen that
            // carries the rotation.
            right = last.y / 2 + 0.1;
            GFontSpec rotated = font;
            rotated.rotation = mXAxis.labelRotation;
            GXStTextPen rotatedPen(context, rotated);
            labelBand = 0.0;
            for (const std::wstring& label : labels)
                labelBand = std::max(labelBand, rotatedPen.OSGetDrawAtPointExtent(label).y);
        }
    }
    // With h at 0.16 and level labels this is 0.08 + 0.1 + 0.1 + 0.16 = 0.44. Without any labels,
    // labelBand keeps its 0.15.
    const double bottom = h / 2 + 0.1 + 0.1 + labelBand;
    if (rightLabels > 0.0)
    {
        // The margin must hold the overhanging X label or the right axis, whichever needs more,
        // and then a gap. A band of 0.25 with labels 0.4 wide gives 0.75, and 0.85 with the gap,
        // the same as on the left.
        right = std::max(right, bandWidth + rightLabels + 0.1);
        right += 0.1;
    }
    GRealRect area = bounds;
    // The rectangle is normalized first, so that adding to top and left and subtracting from
    // bottom and right moves each edge inwards.
    area.Normalize();
    area.top += top;
    area.left += left;
    area.bottom -= bottom;
    area.right -= right;
    return area;
}

// The order of the steps matters: the title bands give the outer margins, the ticks give the
// labels to measure, the plot follows from both, and the axis, X-title and drop areas are then
// hung on the plot.
void GUIGraph2D::ResizeElementAreas(GXDrawingContext* context)
{
    GUIGraph::ResizeElementAreas(context);
    const GRealRect bounds = GetBackgroundAreaRect();
    const GFontSpec font = GetDefaultGraphFont();
    const double testHeight = GetTestHeight(context, font);

    const double titleHeight = Measure(context, GetTitleFont(), GetGraphTitle()).y;
    SetAreaRect(kTitle, GRealRect(bounds.left, bounds.top, bounds.right,
                                  bounds.top + titleHeight + GXDrawing::ScreenPixelsToPoints(0.05)));
    const double bandWidth = testHeight + 0.1;
    SetAreaRect(kYTitle, GRealRect(bounds.left, bounds.top, bounds.left + bandWidth, bounds.bottom));
    // While the right axis is hidden its title rectangle is left alone; XDrawAxisTitles reads it
    // only when the axis is shown.
    if (mRightYAxisShown)
        SetAreaRect(kRightYTitle, GRealRect(bounds.right - bandWidth, bounds.top, bounds.right, bounds.bottom));

    for (GAxis* axis : {&mXAxis, &mYAxis, &mRightYAxis})
        axis->UpdateTicks();
    const GRealRect plot = ComputeDataAreaRect(context, bounds);
    // The comparison has to come before SetAreaRect replaces the old rectangle. Listeners hear of
    // a real change only, and after the new rectangle is in place.
    const bool plotChanged = GetElementAreaRect(kDataArea) != plot;
    SetAreaRect(kDataArea, plot);
    if (plotChanged)
        Broadcast(Msg::kGraphBoundsChanged, this);

    mYAxis.ResizeAxisElementAreas(GRealRect(bounds.left, plot.top, plot.left, plot.bottom), context);
    // A hidden right axis gets an empty rectangle, so areas from a time when it was shown do not
    // linger.
    mRightYAxis.ResizeAxisElementAreas(mRightYAxisShown ? GRealRect(plot.right, plot.top, bounds.right, plot.bottom)
                                                        : GRealRect(0, 0, 0, 0),
                                       context);
    mXAxis.ResizeAxisElementAreas(GRealRect(plot.left, plot.bottom, plot.right, bounds.bottom), context);

    SetAreaRect(kXTitle, GRealRect(plot.left, bounds.bottom - testHeight, plot.right, bounds.bottom));
    // The drop strips fill the margins from the plot to 0.04 short of the graph's edge, and so lie
    // over the tick labels and axis titles.
    SetAreaRect(kYDrop, GRealRect(bounds.left + 0.04, plot.top, plot.left, plot.bottom));
    SetAreaRect(kRightYDrop, GRealRect(plot.right, plot.top, bounds.right - 0.04, plot.bottom));
    SetAreaRect(kXDrop, GRealRect(plot.left, plot.bottom, plot.right, bounds.bottom - 0.04));
    const GRealRect mouse(bounds.left + GXDrawing::ScreenPixelsToPoints(0.1),
                          bounds.bottom - testHeight - GXDrawing::ScreenPixelsToPoints(0.05), bounds.right,
                          bounds.bottom);
    SetAreaRect(kMousePosition, mouse);
    // The mouse readout starts at the lower left, so the Y-title band ends where it begins. The
    // band's width, on which the plot depends, does not change.
    mAreas[kYTitle].rect.bottom = mouse.top;

    RebuildHelperBrackets();
    if (mAutoscalePending)
    {
        // An autoscale asked for before the graph had a size (a new graph
        // over data) runs now; the ticks and areas above were laid out on
        // the old ranges, so a change lays the graph out again, once: the
        // flag is down by then.
        const std::array<double, 6> before = GetAxisRanges();
        DoAutoscale(mPendingAutoscaleMode, &mPendingAutoscaleValues);
        // If DoAutoscale leaves the flag up there is no second pass, so the call cannot go on
        // repeating itself. Unchanged ranges need no new layout either.
        if (!mAutoscalePending && GetAxisRanges() != before)
        {
            ResizeElementAreas(context);
            // The inner call has already sent kElementMoved for the final layout, so this one
            // stops before sending it again.
            return;
        }
    }
    int id = GetID();
    Broadcast(Msg::kElementMoved, &id);
}

// A time-of-day base column with an axis caption gets a single run, such as Time (s) for a column
// Time and caption s, which is not fitted to width. Other base columns go through the shared
// generator. With no base column the list is empty and XDrawAxisTitles draws no X title.
std::vector<SAxisTitleRun> GUIGraph2D::GetXAxisDisplayStrings(GXDrawingContext* context, double width,
                                                               const GFontSpec& font)
{
    auto* base = dynamic_cast<GColumn*>(GetObjectPtrFromID(GetBaseColumnID()));
    if (base && base->IsTimeOfDay() && !mXAxis.GetCaption().empty())
    {
        SAxisTitleRun entry;
        entry.text = base->GetName() + L" (" + mXAxis.GetCaption() + L")";
        entry.color = base->GetColor();
        const GRealPoint extent = Measure(context, font, entry.text);
        entry.width = extent.x;
        entry.height = extent.y;
        return {entry};
    }
    if (GetBaseColumnID() == 0)
        return {};
    return GXDrawing::XGenerateMultiColumnDisplayStrings(context, DataObjects({GetBaseColumnID()}), width, font);
}

// Serves both vertical axes, so a custom title on either side takes the colour mYLabelColor. The
// text stays one run and is not fitted to the axis length.
std::vector<SAxisTitleRun> GUIGraph2D::CustomTitle(GXDrawingContext* context, const std::wstring& text,
                                                    const GFontSpec& font) const
{
    SAxisTitleRun entry;
    entry.text = text;
    entry.color = mYLabelColor;
    const GRealPoint extent = Measure(context, font, text);
    entry.width = extent.x;
    entry.height = extent.y;
    return {entry};
}

// A non-empty mYLabel replaces the names of the plotted columns altogether. Otherwise the height
// is passed on as the length available, since this title runs vertically.
std::vector<SAxisTitleRun> GUIGraph2D::GetYAxisDisplayStrings(GXDrawingContext* context, double height,
                                                               const GFontSpec& font)
{
    if (!mYLabel.empty())
        return CustomTitle(context, mYLabel, font);
    return GXDrawing::XGenerateMultiColumnDisplayStrings(context, PlottedColumns(GetLeftYAxisColumnIDs()), height,
                                                         font);
}

// Follows the same rule as the left axis, with mRightYLabel and the columns in
// mRightAxisColumnIDs.
std::vector<SAxisTitleRun> GUIGraph2D::GetRightYAxisDisplayStrings(GXDrawingContext* context, double height,
                                                                    const GFontSpec& font)
{
    if (!mRightYLabel.empty())
        return CustomTitle(context, mRightYLabel, font);
    return GXDrawing::XGenerateMultiColumnDisplayStrings(context, PlottedColumns(mRightAxisColumnIDs), height, font);
}

void GUIGraph2D::XDrawTitle(GXDrawingContext* context)
{
    GFontSpec font = GetTitleFont();
    font.color = GetTitleColor();
    GXStTextPen pen(context, font);
    const GRealRect band = GetElementAreaRect(kTitle);
    const GRealPoint extent = pen.OSGetDrawAtPointExtent(GetGraphTitle());
    // The spare width and height are split evenly: in a band 6.0 wide, a title 2.0 wide starts 2.0
    // from the left. One pen both measures and draws, so the sizes agree.
    pen.OSDrawAtPoint(GetGraphTitle(),
                      GRealPoint(band.left + (band.Width() - extent.x) / 2, band.top + (band.Height() - extent.y) / 2),
                      band);
}

// Draws into the bands set by the last ResizeElementAreas and changes none of them; the X band
// moved below is a local copy.
void GUIGraph2D::XDrawAxisTitles(GXDrawingContext* context)
{
    GFontSpec font = GetFontSpecForContext(context);
    ScaleForLargeText(font);

    GRealRect xBand = GetElementAreaRect(kXTitle);
    const std::vector<SAxisTitleRun> xStrings = GetXAxisDisplayStrings(context, xBand.Width(), font);
    if (!xStrings.empty())
    {
        const SAxisTitleRun& first = xStrings.front();
        // The title keeps clear of the mouse-position readout.
        const double clear = GetElementAreaRect(kMousePosition).left + mMousePositionWidth;
        const double start = xBand.left + (xBand.Width() - first.width) / 2;
        // In a band from 1.0 to 5.0 a title 2.0 wide starts at 2.0. If the readout ends at 2.3,
        // the band moves by 0.3, and centring in the moved band starts the title at exactly 2.3.
        if (start < clear)
            xBand.Offset(clear - start, 0);
        GFontSpec colored = font;
        colored.color = first.color;
        GXStTextPen pen(context, colored);
        pen.OSDrawAtPoint(first.text,
                          GRealPoint(xBand.left + (xBand.Width() - first.width) / 2,
                                     xBand.top + (xBand.Height() - first.height) / 2),
                          xBand);
    }
    auto drawVertical = [&](const std::vector<SAxisTitleRun>& strings, const GRealRect& band)
    {
        // The runs are laid end to end as one line, so their widths add up, while the tallest one
        // centres the whole line across the band.
        double total = 0.0;
        double tallest = 0.0;
        for (const SAxisTitleRun& s : strings)
        {
            total += s.width;
            tallest = std::max(tallest, s.height);
        }
        // Turned by 90 degrees the text reads upwards, so drawing starts at the lower end and y
        // falls by each run's width. In a band from 0 to 4, runs of 1.0 and 0.5 start at 2.75 and
        // 1.75 and end at 1.25, centred on 2.
        GRealPoint at(band.left + (band.Width() - tallest) / 2, (band.top + band.bottom) / 2 + total / 2);
        for (const SAxisTitleRun& s : strings)
        {
            GFontSpec rotated = font;
            rotated.rotation = 90.0;
            rotated.justification = 0;
            rotated.color = s.color;
            GXStTextPen pen(context, rotated);
            pen.OSDrawAtPoint(s.text, at, band);
            at.y -= s.width;
        }
    };
    const GRealRect yBand = GetElementAreaRect(kYTitle);
    drawVertical(GetYAxisDisplayStrings(context, yBand.Height(), font), yBand);
    if (mRightYAxisShown)
    {
        const GRealRect rightBand = GetElementAreaRect(kRightYTitle);
        drawVertical(GetRightYAxisDisplayStrings(context, rightBand.Height(), font), rightBand);
    }
}
