// What the two-dimensional graph draws over its cached content on every
// paint: the mouse-position readout, the examine line and its circles, the
// tangent lines and the live values of an events-with-entry collection.
#include "GUIGraph2D.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GFunctionModel.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXStClip.h"
#include "GXStPen.h"
#include "GXStTextPen.h"
#include "SNumberFormat.h"

#include <algorithm>
#include <cmath>

namespace
{
const GXColor kBlack(0, 0, 0, 0xFFFF, 46);
// In local page units, not data units, so a circle stays 0.1 across whatever the axes span.
constexpr double kCircleRadius = 0.05;
// The whole length on the page; GetTangentLine puts half of it, 0.375, on either side of the
// point.
constexpr double kTangentLength = 0.75;

// Gives null for ID 0 and for an object that is not a GColumn, so callers test the result before
// using it.
GColumn* ColumnOf(int id)
{
    return id == 0 ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

bool IsFinitePoint(const GRealPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The centre is already in local coordinates. A centre with a NaN or infinite coordinate is
// dropped here, so callers can pass the result of DataToLocal unchecked.
void DrawCircle(GXStPen& pen, const GRealPoint& centre)
{
    if (!IsFinitePoint(centre))
        return;
    pen.OSOval(GRealRect(centre.x - kCircleRadius, centre.y - kCircleRadius, centre.x + kCircleRadius,
                         centre.y + kCircleRadius));
}
} // namespace

namespace
{
// The readout's starting format, replaced by the column's own.
SNumberFormat ReadoutFormat(GColumn* column)
{
    return column ? column->GetNumberFormat() : GAxis::DefaultNumberFormat();
}

// Decimals that tell neighbouring device pixels apart: fixed decimals, or
// significant figures beyond four.
void PixelDecimals(double perPixel, SNumberFormat& format, bool capAtNine)
{
    // Stays 0 when a pixel spans one unit or more, and also for a perPixel of 0, which is what
    // callers pass when the pixel size is unknown.
    int decimals = 0;
    // The bounds keep log10 away from zero and negative input. With 0.02 units per pixel, log10 is
    // about -1.7, which gives 2 decimals; 0.00002 gives 5 and so moves on to style 2.
    if (perPixel > 0.0 && perPixel < 1.0)
        decimals = static_cast<int>(std::ceil(std::fabs(std::log10(perPixel))));
    format.style = 1;
    if (decimals > 4)
    {
        format.style = 2;
        // The cap applies to style 2 alone, since fixed decimals never exceed four here. A step of
        // 1e-12 asks for 12 figures and gets 9.
        if (capAtNine)
            decimals = std::min(decimals, 9);
    }
    format.precision = decimals;
}

// A one-character name of the column, long name first; empty when it has none.
std::wstring OneLetterName(GColumn* column)
{
    std::wstring name;
    if (!column)
        return name;
    if (column->GetName().size() == 1)
        name = column->GetName();
    // Both tests run, so a one-character short name replaces a one-character long name.
    if (column->GetShortName().size() == 1)
        name = column->GetShortName();
    return name;
}
} // namespace

std::wstring GUIGraph2D::FormatValuePair(double a, double b, const SNumberFormat& format)
{
    std::wstring text;
    GColumn::FormatDifference(a, b, &text, format);
    return text;
}

// Builds two independent parts, the position under the mouse and the extent of the selection, and
// joins them through a localized template. Either part may be empty; when both are, the result is
// an empty string and the caller draws nothing.
std::wstring GUIGraph2D::BuildMousePositionText(GXDrawingContext* context)
{
    GColumn* xColumn = ColumnOf(GetBaseColumnID());
    const std::vector<int> yIDs = GetPlottedColumnIDsOfType68(false);
    std::vector<GColumn*> yColumns;
    for (int id : yIDs)
        if (GColumn* column = ColumnOf(id))
            yColumns.push_back(column);
    // The first plotted column that still exists supplies the starting Y format; the others can
    // still lower its precision or force its style below.
    GColumn* yColumn = yColumns.empty() ? nullptr : yColumns.front();
    SNumberFormat xFormat = ReadoutFormat(xColumn);
    SNumberFormat yFormat = ReadoutFormat(yColumn);

    const GRealRect plot = GetDataAreaRect();
    // Length of one device pixel in local units. Without a context it is 0, and the guards below
    // then turn every quotient into 0 instead of dividing by zero.
    const double pixel = context ? context->DeviceToLogicalDistance(1.0) : 0.0;
    const double xPixels = pixel > 0.0 ? plot.Width() / pixel : 0.0;
    const double yPixels = pixel > 0.0 ? plot.Height() / pixel : 0.0;
    // Data units covered by one pixel. A plot 5 wide with pixels of 0.01 has 500 of them; an axis
    // from 0 to 10 then moves 0.02 per pixel, which PixelDecimals turns into 2 decimals.
    const double ux = xPixels > 0.0 ? std::fabs(mXAxis.maximum - mXAxis.minimum) / xPixels : 0.0;
    const double uy = yPixels > 0.0 ? std::fabs(mYAxis.maximum - mYAxis.minimum) / yPixels : 0.0;

    PixelDecimals(ux, xFormat, true);
    if (xColumn && xColumn->GetForceScientific())
    {
        // Overrides the style PixelDecimals has just set, so it must come after that call. The
        // precision can only go down, to the column's own.
        xFormat.style = 4;
        xFormat.precision = std::min(xFormat.precision, xColumn->GetPrecision());
    }
    PixelDecimals(uy, yFormat, true);
    // One column that forces scientific notation is enough to switch the shared Y format, and the
    // lowest precision among such columns wins: 5 from the pixels with columns of 4 and 3 gives 3.
    for (GColumn* column : yColumns)
        if (column->GetForceScientific())
        {
            yFormat.style = 4;
            yFormat.precision = std::min(yFormat.precision, column->GetPrecision());
        }

    std::wstring position;
    // With the mouse outside the plot the position part stays empty, while the selection part
    // below can still be shown.
    if (plot.Contains(mLastHoverPosition))
    {
        if (GetBaseColumnTimeOrigin() == 0)
            xFormat.dataType = 0;
        xFormat.geoDecimals = 2;
        yFormat.geoDecimals = 2;
        const GRealPoint data = LocalToData(mLastHoverPosition, false);
        position = GTextUtils::GetStringByKey(L"ZUZI_MOUSE_POSITION");
        position = GTextUtils::ReplaceAll(position, GTextUtils::GetStringByKey(L"ZUZI_Y_SUB"),
                                          GAxis::FormatNumber(data.y, yFormat));
        position = GTextUtils::ReplaceAll(position, GTextUtils::GetStringByKey(L"ZUZI_X_SUB"),
                                          GAxis::FormatNumber(data.x, xFormat));
    }

    std::wstring delta;
    if (IsSelectionActive() && IsCursorDeltaShown())
    {
        // The formats still carry the style and precision settled for the position, so both are
        // worked out again from the pixel size, this time without the limit of nine figures.
        PixelDecimals(ux, xFormat, false);
        if (xColumn)
        {
            // Unlike in the position part, the column's precision limits the difference whether or
            // not scientific notation is forced: 3 decimals from the pixels and a column precision
            // of 2 give 2.
            xFormat.precision = std::min(xFormat.precision, xColumn->GetPrecision());
            if (xColumn->GetForceScientific())
                xFormat.style = 4;
        }
        PixelDecimals(uy, yFormat, false);
        for (GColumn* column : yColumns)
        {
            yFormat.precision = std::min(yFormat.precision, column->GetPrecision());
            if (column->GetForceScientific())
                yFormat.style = 4;
        }

        std::wstring xName = GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_X_NAME");
        if (const std::wstring letter = OneLetterName(xColumn); !letter.empty())
            xName = letter;
        // One letter shared by every plotted column names Y; anything else
        // gives the default name.
        std::wstring yName;
        bool allEqual = true;
        bool first = true;
        for (GColumn* column : yColumns)
        {
            const std::wstring letter = OneLetterName(column);
            const std::wstring taken = letter.empty() ? yName : letter;
            if (!first && taken != yName)
                allEqual = false;
            yName = taken;
            first = false;
        }
        // The size test also covers a graph with no plotted columns, or none with a one-letter
        // name: allEqual is still true then, but yName is empty.
        if (!allEqual || yName.size() != 1)
            yName = GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_Y_NAME");

        GRealRect selection = GetSelectionRect();
        selection.Normalize();
        // Takes back the 2 that the position part may have set on these same format objects.
        xFormat.geoDecimals = 0;
        yFormat.geoDecimals = 0;
        const std::wstring dx = FormatValuePair(selection.left, selection.right, xFormat);
        const std::wstring dy = FormatValuePair(selection.top, selection.bottom, yFormat);
        delta = GTextUtils::GetStringByKey(L"ZUZI_DELTA");
        delta = GTextUtils::ReplaceAll(delta, GTextUtils::GetStringByKey(L"ZUZI_DELTA_SUB"),
                                       std::wstring(1, L'\u0394'));
        delta = GTextUtils::ReplaceAll(delta, GTextUtils::GetStringByKey(L"ZUZI_X_SUB"), dx);
        delta = GTextUtils::ReplaceAll(delta, GTextUtils::GetStringByKey(L"ZUZI_X_NAME_SUB"), xName);
        delta = GTextUtils::ReplaceAll(delta, GTextUtils::GetStringByKey(L"ZUZI_Y_SUB"), dy);
        delta = GTextUtils::ReplaceAll(delta, GTextUtils::GetStringByKey(L"ZUZI_Y_NAME_SUB"), yName);
    }

    if (position.empty() && delta.empty())
        return std::wstring();
    std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_MOUSE_POSITION_AND_DELTA");
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_MOUSE_POSITION_AND_DELTA_POS_SUB"),
                                  position);
    text = GTextUtils::ReplaceAll(
        text, GTextUtils::GetStringByKey(L"ZUZI_MOUSE_POSITION_AND_DELTA_DELTA_SUB"), delta);
    return text;
}

// Draws the readout first under its own clip, because its area is separate from the plot, then the
// examine line, tangents and live values clipped to the data area. The inner braces end that
// clip's lifetime before the base class draws.
void GUIGraph2D::XDrawAfterCachedBitmap(GXDrawingContext* context)
{
    XDrawMousePosition(context);
    {
        GXStClip clip(context, GetDataAreaRect());
        if (IsExamineShown())
            XDrawExamineLine(context);
        if (IsTangentShown())
            XDrawTangentLines(context);
        // Entry 0 carries the x and the later ones the y values, so fewer than two entries leave
        // nothing to plot.
        if (mShowLiveEWEValues && mLiveEWEValues.size() >= 2)
            XDrawLiveEWEValues(context);
    }
    GUIGraph::XDrawAfterCachedBitmap(context);
}

void GUIGraph2D::XDrawMousePosition(GXDrawingContext* context)
{
    if (!IsCursorStatusShown())
        return;
    const GRealRect area = GetElementAreaRect(L"GXE_Graph2DMousePosition");
    GRealRect clipRect = area;
    // An empty update rectangle means no limit here: the whole readout area is drawn.
    if (!context->mUpdateRect.IsEmpty())
    {
        GRealRect update = PageToLocal(context->mUpdateRect);
        // The overlap test below relies on left not exceeding right and top not exceeding bottom,
        // so the converted rectangle is put in order first.
        update.Normalize();
        // A paint that misses the readout leaves before any text is built or measured. Rectangles
        // that merely share an edge still count as touching.
        if (update.right < area.left || update.left > area.right || update.bottom < area.top ||
            update.top > area.bottom)
            return;
        clipRect = area.Intersect(update);
    }
    GXStClip clip(context, clipRect);
    const std::wstring text = BuildMousePositionText(context);
    if (text.empty())
        return;
    GFontSpec font = GetFontSpecForContext(context);
    // Scaling has to come before the text pen is made, as the pen takes the font and the measured
    // width depends on it. Without a brain or preferences the font keeps its size.
    if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetPreferences())
        brain->GetPreferences()->ScaleFontSize(font);
    GXStTextPen pen(context, font);
    const double width = pen.OSGetDrawAtPointExtent(text).x;
    // Acting on a change alone keeps painting from asking for another paint forever: the new width
    // is stored, so the next pass with the same text finds it equal and invalidates nothing.
    if (width != mMousePositionWidth)
    {
        // The X-axis title moves clear of the readout at the next content
        // drawing.
        mMousePositionWidth = width;
        SetContentDirty(true);
        InvalidateArea(L"GXE_Graph2DXAxisTitle");
    }
    pen.OSDrawInRect(text, area, clipRect);
}

// Finds the ends of a segment of fixed page length, centred on the point, that has the slope as it
// appears on the chosen Y axis. For slope 1 where an x unit is 1 and a y unit 2 on the page, the
// drawn angle is about 63.4 degrees and the ends lie about 0.168 across and 0.335 along y from the
// centre.
void GUIGraph2D::GetTangentLine(double slope, const GRealPoint& point, GRealPoint* start, GRealPoint* end,
                                bool onRight) const
{
    if (!GUtils::Assert(start != nullptr && end != nullptr, __FILE__, "GUIGraph2D::GetTangentLine", __LINE__))
        return;
    // A unit step along the slope in data units gives the direction as drawn,
    // whatever the axes' scales; the segment then has one length on the page.
    const double a = std::atan(slope);
    const GRealPoint from = DataToLocal(GRealPoint(point.x - std::cos(a), point.y - std::sin(a)), onRight);
    const GRealPoint to = DataToLocal(GRealPoint(point.x + std::cos(a), point.y + std::sin(a)), onRight);
    const GRealPoint centre = DataToLocal(point, onRight);
    const double g = std::atan2(to.y - from.y, to.x - from.x);
    // A NaN from the conversion reaches g through the differences. Both ends are then set to NaN,
    // which the caller recognizes with IsFinitePoint and does not draw.
    if (!std::isfinite(g))
    {
        *start = *end = GRealPoint(std::nan(""), std::nan(""));
        return;
    }
    const double dx = std::cos(g) * kTangentLength / 2;
    const double dy = std::sin(g) * kTangentLength / 2;
    *start = GRealPoint(centre.x - dx, centre.y - dy);
    *end = GRealPoint(centre.x + dx, centre.y + dy);
}

void GUIGraph2D::XDrawExamineLine(GXDrawingContext* context)
{
    const double x = GetExaminePosition().x;
    // Outside the axis range neither the line nor any circle is drawn.
    if (!GUtils::IsBetween(mXAxis.minimum, x, mXAxis.maximum))
        return;
    GXStPen pen(context, kBlack, 0.0, 1, kBlack, 1);
    // The line joins the two ends of the Y axis, so it does not matter which of them is higher on
    // the page.
    const GRealPoint top = DataToLocal(GRealPoint(x, mYAxis.minimum), false);
    const GRealPoint bottom = DataToLocal(GRealPoint(x, mYAxis.maximum), false);
    // A bad end drops the line alone; the circles below are still tried.
    if (IsFinitePoint(top) && IsFinitePoint(bottom))
    {
        pen.MoveTo(top);
        pen.LineTo(bottom);
    }
    const std::vector<STracePair> visible = GetTraces(true);
    const std::vector<int> models = GetDistinctFunctionModelIDs();
    const bool interpolate = IsInterpolationShown();
    // Used to align clock-time runs: a base column starting at 3600 on a graph with origin 3000
    // has its circles moved 600 to the right.
    const std::int64_t origin = GetBaseColumnTimeOrigin();
    // Traces get circles unless interpolation is on and the graph has function models; in that
    // case the loop at the end marks the models instead. With interpolation off the models get
    // none.
    if (!visible.empty() && (models.empty() || !interpolate))
        for (const STracePair& pair : visible)
        {
            GColumn* base = ColumnOf(pair.baseColumnID);
            if (!base || !ColumnOf(pair.traceID))
                continue;
            GRealPoint point;
            // An interpolated point lies at the examine x itself, while a recorded one keeps the x
            // of its own data row and may sit beside the line.
            if (interpolate)
            {
                if (!GetInterpolatedTracePoint(pair, x, &point))
                    continue;
            }
            else
            {
                const SExaminePoint* examined = FindExaminePoint(pair);
                if (!examined)
                    continue;
                point = GRealPoint(examined->x, examined->y);
                // A text base column plots its rows at row + 1.
                if (!base->IsValidNumber(static_cast<std::uint32_t>(std::max(examined->row, 0))))
                {
                    // The max above keeps a negative row from becoming a huge unsigned index, but
                    // it tests row 0 in its place, so a record without a row must be passed over
                    // before row + 1 is used.
                    if (examined->row < 0)
                        continue;
                    point.x = examined->row + 1;
                }
                // The record keeps the column's own x: a run started at another
                // clock time is drawn aligned by the graph's time origin.
                if (origin > 0 && base->IsTimeOfDay())
                    point.x += static_cast<double>(base->GetStartTime()) - static_cast<double>(origin);
            }
            DrawCircle(pen, DataToLocal(point, IsTraceOnRight(pair.traceID)));
        }
    if (interpolate)
        for (int modelID : models)
        {
            // A model deleted while its circle shows is passed over.
            auto* model = dynamic_cast<GFunctionModel*>(GetObjectPtrFromID(modelID));
            if (!model)
                continue;
            // The model is evaluated at the shifted x, but its circle stays on the examine line,
            // measured against the left axis.
            DrawCircle(pen, DataToLocal(GRealPoint(x, model->CalculateValue(x + GetModelXOffset())), false));
        }
}

void GUIGraph2D::XDrawTangentLines(GXDrawingContext* context)
{
    const double x = GetExaminePosition().x;
    const double px = context->DeviceToLogicalDistance(1);
    // Three device pixels expressed in local units, or six with thick graph lines, so the width
    // follows the device.
    double width = 3.0 * px;
    if (GApplicationBrain* brain = GetAppBrain();
        brain && brain->GetPreferences() && brain->GetPreferences()->mThickGraphLines)
        width *= 2.0;
    GXStPen pen(context, kBlack, width, 1, kBlack, 1);
    // Emptied before either branch, so a model that was deleted or yields no slope this time
    // leaves no old value behind.
    mTangentSlopes.clear();
    // Shared by models and traces; a segment GetTangentLine could not place is left out.
    auto drawLine = [&](double slope, const GRealPoint& point, bool onRight)
    {
        GRealPoint start;
        GRealPoint end;
        GetTangentLine(slope, point, &start, &end, onRight);
        if (!IsFinitePoint(start) || !IsFinitePoint(end))
            return;
        pen.MoveTo(start);
        pen.LineTo(end);
    };
    const std::vector<int> models = GetDistinctFunctionModelIDs();
    // The same choice as for the examine circles: with interpolation on, models take the place of
    // the traces, and the return below skips the trace loop.
    if (!models.empty() && IsInterpolationShown())
    {
        for (int modelID : models)
        {
            auto* model = dynamic_cast<GFunctionModel*>(GetObjectPtrFromID(modelID));
            if (!model)
                continue;
            double slope = 0.0;
            // A failed or infinite slope skips both the line and the stored entry, so
            // mTangentSlopes receives finite values.
            if (!model->CalculateTangent(x, px, &slope) || !std::isfinite(slope))
                continue;
            drawLine(slope, GRealPoint(x, model->CalculateValue(x)), false);
            mTangentSlopes[modelID] = slope;
        }
        return;
    }
    for (const STracePair& pair : GetTraces(true))
    {
        if (!ColumnOf(pair.baseColumnID) || !ColumnOf(pair.traceID))
            continue;
        GRealPoint found;
        std::int32_t row = -1;
        // The closest point is required in both modes: a pair without one gets no tangent. Its row
        // feeds the lookup by index when interpolation is off.
        if (!FindClosestTracePoint(pair, x, &found, &row))
            continue;
        double slope = 0.0;
        // Starts at the closest data point; the slope functions receive its address and can move
        // it to where the tangent belongs.
        GRealPoint centre = found;
        const bool have = IsInterpolationShown() ? GetInterpolatedTangent(pair, x, &slope, &centre)
                                                 : GetValidTangentValueFromIndex(pair, row, &slope, &centre,
                                                                                 GetBaseColumnTimeOrigin());
        if (have)
            drawLine(slope, centre, IsTraceOnRight(pair.traceID));
    }
}

void GUIGraph2D::XDrawLiveEWEValues(GXDrawingContext* context)
{
    // Repeats the caller's test so that front() below is valid whoever calls this.
    if (mLiveEWEValues.size() < 2)
        return;
    // One x serves the whole collection: values 5, 20 and 30 put symbols at (5, 20) and (5, 30),
    // each on its own column's Y axis.
    const double x = mLiveEWEValues.front().value;
    for (std::size_t i = 1; i < mLiveEWEValues.size(); ++i)
    {
        // A column deleted while its live value shows is passed over.
        GColumn* column = ColumnOf(mLiveEWEValues[i].columnID);
        if (!column)
            continue;
        const GRealPoint at =
            DataToLocal(GRealPoint(x, mLiveEWEValues[i].value), IsTraceOnRight(column->GetID()));
        if (!IsFinitePoint(at))
            continue;
        GXDrawing::XDrawPointSymbol(context, at, column->GetPointStyle(), column->GetColor(),
                                    GetPointProtectorSizeForContext(context, column));
    }
}
