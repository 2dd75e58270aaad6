/*
 * Builds, measures and draws the text of a box that shows a graph's values and slopes at an
 * examined x. An x that arrives by message or rebuild call goes to RebuildPointTangentStrings,
 * which clears the old lines and lets BuildModelLines or BuildTraceLines append new ones;
 * kBroadcastExamined instead leaves the lines alone and sends the page a row selection.
 * XComputeNewExtents and XDrawContent only read the finished lines, so a rebuild has to come
 * before them. The builders also fill mExaminedValues, which kExamineMoved passes on to the
 * plotted columns. NaN as x means that nothing is examined.
 */
#include "GUIHelperPointsTangent.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GFontSpec.h"
#include "GFunctionModel.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIGraphWithBins.h"
#include "GUtils.h"
#include "GXDrawingContext.h"
#include "GXStClip.h"
#include "GXStTextPen.h"
#include "SDataSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

namespace
{
// Marks a missing number. NaN compares unequal even to itself, so the code tests for it with
// std::isfinite and not with ==.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The two graph types, as returned by GetType(), whose x line starts with a fixed word instead of
// the base column's name.
constexpr int kHistogramGraphType = 71;
constexpr int kFFTGraphType = 72;
// Indexes for GXColor::GetStandardColor, not colour values.
constexpr int kBlack = 46;
constexpr int kWhite = 41;

GColumn* ColumnOf(int id)
{
    // Id 0 means no column. An id whose object is gone or is no GColumn also gives null, because
    // dynamic_cast turns both into null, so callers have to test the result.
    return id != 0 ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)) : nullptr;
}

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The row a position names when the column holds it; -1 otherwise (no
// position yet, or one taken from another graph's column).
std::int32_t RowInColumn(const GColumn& column, double position)
{
    const double row = std::floor(position);
    // The range is tested while the row is still a double, since casting NaN or a number too large
    // for int32 is undefined. With 10 cells, 9.8 gives row 9, while 10.0 and -0.5 (floored to -1)
    // both give -1.
    if (!std::isfinite(row) || row < 0.0 || row >= static_cast<double>(column.GetNumCells()))
        return -1;
    return static_cast<std::int32_t>(row);
}

// The names that two or more of the columns share: such a column is named
// with its data set, so that each row says which run it reads.
std::set<std::wstring> SharedNames(const std::vector<GColumn*>& columns)
{
    std::set<std::wstring> seen;
    std::set<std::wstring> shared;
    // insert() reports false in .second when the name is already in the set, so a name enters
    // shared from its second appearance on: A, B, A gives {A}. Null columns are passed over, which
    // lets BuildModelLines hand in ColumnOf results unchecked.
    for (const GColumn* column : columns)
        if (column && !seen.insert(column->GetLimitedName()).second)
            shared.insert(column->GetLimitedName());
    return shared;
}

std::wstring RowName(const GColumn& column, const std::set<std::wstring>& shared)
{
    const std::wstring name = column.GetLimitedName();
    // A shared name stays bare when its data set has no name, as there would be nothing to put
    // before the separator.
    if (!shared.count(name) || column.GetDataSetName().empty())
        return name;
    return column.GetDataSetName() + L" " + GTextUtils::GetStringByKey(L"ZUZI_SEPARATOR") + L" " + name;
}

// The column's error bar at the row under its own style and precision.
std::wstring ErrorText(GColumn& column, std::int32_t row, const SNumberFormat& format)
{
    // The row must be 0 or more: the cast would turn -1 into 4294967295. Both callers test this
    // first. A column without an error column (id 0) passes null as the second argument.
    const double error =
        column.GetCalculatedErrorValue(static_cast<std::uint32_t>(row), ColumnOf(column.GetErrorColumnID()));
    return L" +/- " + GTextUtils::ConvertNumberToString(error, format.precision, format.style, false);
}
} // namespace

GUIHelperPointsTangent::GUIHelperPointsTangent(GStdObject* parent) : GUIHelper(84, parent)
{
    ApplyTextOptions(GetDefaultTextOptions());
}

GUIHelperPointsTangent::~GUIHelperPointsTangent()
{
    DeactivateLocalEditIfActive(true);
}

// --- Text options ---

void GUIHelperPointsTangent::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    auto* box = dynamic_cast<GUIHelperPointsTangent*>(newest);
    if (!GUtils::Assert(box != nullptr, __FILE__, "GUIHelperPointsTangent::CopyFromMostRecentlyCreated", __LINE__))
        return;
    // Only the text options are taken over; the lines and examined values stay this box's own.
    ApplyTextOptions(GetTextOptionsFrom(*box));
}

// --- The lines ---

bool GUIHelperPointsTangent::IsAcceptableOwner(const GStdObject* owner) const
{
    // A null owner is refused as well, since the cast of null gives null.
    return dynamic_cast<const GUIGraph2D*>(owner) != nullptr;
}

void GUIHelperPointsTangent::AddLine(const std::wstring& line, const GXColor& color)
{
    // Text and colour are parallel lists joined by index. Adding lines only through here keeps
    // them the same length.
    mContentLines.push_back(line);
    mLineColors.push_back(color);
}

void GUIHelperPointsTangent::RebuildContent()
{
    RebuildContent(&mLastX);
}

void GUIHelperPointsTangent::RebuildContent(const double* x)
{
    if (!GUtils::Assert(x != nullptr, __FILE__, "GUIHelperPointsTangent::RebuildContent", __LINE__))
        return;
    // The x is passed by value, so it does no harm that RebuildContent() hands in the address of
    // mLastX, which the rebuild itself assigns.
    RebuildPointTangentStrings(*x);
}

void GUIHelperPointsTangent::RebuildPointTangentStrings(double x)
{
    // The old lines go and the new x is kept before the checks below, so a rebuild without a data
    // world or owner graph leaves an empty box, and a later RebuildContent() still uses this x.
    mContentLines.clear();
    mLineColors.clear();
    mLastX = x;
    GApplicationBrain* brain = GetAppBrain();
    const bool world = brain && brain->GetDataWorld();
    GUIGraph2D* graph = GetOwnerGraph("GUIHelperPointsTangent::RebuildPointTangentStrings");
    if (!GUtils::Assert(world, __FILE__, "GUIHelperPointsTangent::RebuildPointTangentStrings", __LINE__) || !graph)
        return;
    // The builders append to this list, so without clearing it the values of the last x would stay
    // in front and shift every index that kExamineMoved relies on.
    mExaminedValues.clear();
    const std::vector<STracePair> pairs = graph->GetTraces(false);
    const std::vector<int> models = graph->GetFunctionModelTraceIDs();
    // Without traces the box stays empty. The test also protects BuildModelLines, which calls
    // pairs.front().
    if (!pairs.empty())
    {
        // Interpolating with a model drawn reads the models only.
        if (!models.empty() && graph->IsInterpolationShown())
            BuildModelLines(*graph, pairs, models, x);
        else
            BuildTraceLines(*graph, pairs, x);
    }
    InvalidateAndRedraw();
}

void GUIHelperPointsTangent::BuildModelLines(GUIGraph2D& graph, const std::vector<STracePair>& pairs,
                                             const std::vector<int>& models, double x)
{
    const GXColor black = GXColor::GetStandardColor(kBlack);
    // Two fits of one column are told apart by their models' names, fits of
    // columns of one name (two runs) by the columns' data sets.
    std::vector<int> columns;
    std::vector<GColumn*> fitted;
    bool withNames = false;
    // This first pass only finds out how the rows must be labelled, because the first row already
    // depends on all models. If models 11 and 12 both fit column 7, the second finds 7 in the list
    // and withNames is set for every row.
    for (int id : models)
    {
        const int column = graph.GetFitColumnOfModel(id);
        if (column == 0)
            continue;
        if (std::find(columns.begin(), columns.end(), column) != columns.end())
            withNames = true;
        else
            fitted.push_back(ColumnOf(column));
        // Added only after the search above; added before it, each column would find itself and
        // count as a repeat.
        columns.push_back(column);
    }
    const std::set<std::wstring> shared = SharedNames(fitted);
    const bool finite = std::isfinite(x);
    const std::wstring space = Text(L"ZUZI_SPACE");
    const std::wstring colon = Text(L"ZUZI_COLON");
    for (std::size_t i = 0; i < models.size(); ++i)
    {
        auto* model = dynamic_cast<GFunctionModel*>(GetObjectPtrFromID(models[i]));
        if (!model)
            continue;
        // A model that no curve-fit box of the graph shows (its box was
        // let go of while the model still draws) has no column to name:
        // passed over like one that is gone.
        GColumn* column = ColumnOf(graph.GetFitColumnOfModel(models[i]));
        if (!column || !column->IsVisible())
            continue;
        const int style = GTextUtils::GetPrecisionType(model->GetUseDecimalPlaces(), false);
        const int precision = model->GetPrecision();
        if (i == 0)
        {
            GColumn* base = ColumnOf(pairs.front().baseColumnID);
            if (!GUtils::Assert(base != nullptr, __FILE__, "GUIHelperPointsTangent::BuildModelLines", __LINE__))
                return;
            // A copy of the format, so that the extra digit (precision 2 shows as 3) does not
            // change the column's own setting.
            SNumberFormat format = base->GetNumberFormat();
            ++format.precision;
            AddLine(base->GetLimitedName() + L": " + (finite ? base->FormatValueString(x, &format) : L"--") + L" " +
                        base->GetUnits(),
                    black);
        }
        std::wstring line = withNames ? model->GetName() + space : std::wstring();
        line += RowName(*column, shared) + colon + space;
        const double value = model->CalculateValue(x);
        if (graph.IsExamineShown())
            line += finite ? GTextUtils::ConvertNumberToString(value, precision + 1, style, false)
                           : Text(L"ZUZI_NO_VALUE");
        // Kept even when only the slope is displayed: the list feeds the columns' listeners, not
        // just the text.
        mExaminedValues.push_back(value);
        if (graph.IsTangentShown())
            line += L"  " + Text(L"ZUZI_SLOPE") +
                    GTextUtils::ConvertNumberToString(graph.GetTangentSlopeOfModel(models[i]), precision, style,
                                                      false);
        // In the colour of the fit the row reads.
        AddLine(line, model->GetColor());
    }
}

// Expects mExaminedX to be set for this line already; x itself is used only to tell whether
// anything is examined. hasPoint is true when the trace has an examined point or the graph
// interpolates.
std::wstring GUIHelperPointsTangent::BuildXLine(GUIGraph2D& graph, GColumn& base, std::int32_t row, bool hasPoint,
                                                double x)
{
    const int type = graph.GetType();
    const bool interpolating = graph.IsInterpolationShown();
    // A local copy, which may gain a digit below; the error bar further down asks the column again
    // and so keeps the plain precision.
    SNumberFormat format = base.GetNumberFormat();
    const std::wstring units = base.GetUnits();
    const std::wstring space = Text(L"ZUZI_SPACE");
    std::wstring line = type == kHistogramGraphType ? Text(L"ZUZI_BIN")
                        : type == kFFTGraphType     ? Text(L"ZUZI_FREQUENCY")
                                                    : base.GetLimitedName();
    if (!base.HasValidNumber())
    {
        // Examined x is the row; while interpolating it is the x given,
        // where a text column's rows lie at their positions from 1. A
        // position the column does not hold shows nothing.
        const std::int32_t textRow = RowInColumn(base, interpolating ? mExaminedX - 1.0 : mExaminedX);
        line += textRow >= 0 ? L": " + base.GetCellString(static_cast<std::uint32_t>(textRow), false) : L": --";
    }
    else if (type == kHistogramGraphType && hasPoint)
    {
        // The examined x is the middle of a bin, and the line names its two edges: x 5 with bin
        // size 2 reads 4 to 6. Units follow the lower edge here and the upper edge at the end of
        // the method. On a graph without bins half is 0 and both edges equal x.
        auto* bins = dynamic_cast<GUIGraphWithBins*>(&graph);
        const double half = bins ? bins->GetBinSize() / 2.0 : 0.0;
        auto edge = [&](double v)
        { return GTextUtils::ConvertNumberToString(v, format.precision + 1, format.style, false); };
        line += L": " + edge(mExaminedX - half);
        if (!units.empty())
            line += space + units;
        line += L" - " + edge(mExaminedX + half);
    }
    else if (base.IsTimeOfDay() && graph.GetBaseColumnTimeOrigin() > 0 && hasPoint)
        line += L": " + base.FormatValueString(mExaminedX);
    else if (std::isfinite(x) && hasPoint)
    {
        // Only an interpolated x gets one more digit than the column shows.
        if (interpolating)
            ++format.precision;
        line += L": " + base.FormatValueString(mExaminedX, &format);
    }
    else
        line += L": --";
    if (graph.GetShowBaseErrorBars() && base.GetUseErrorCalculations() && graph.IsExamineShown() && row >= 0)
        line += ErrorText(base, row, base.GetNumberFormat());
    if (!units.empty())
        line += space + units;
    return line;
}

void GUIHelperPointsTangent::BuildTraceLines(GUIGraph2D& graph, const std::vector<STracePair>& pairs, double x)
{
    const bool interpolating = graph.IsInterpolationShown();
    const bool examine = graph.IsExamineShown();
    const bool finite = std::isfinite(x);
    const std::wstring space = Text(L"ZUZI_SPACE");
    const std::wstring noValue = Text(L"ZUZI_NO_VALUE");
    int previousBase = 0;
    std::int32_t previousRow = 0;
    std::vector<GColumn*> shown;
    // Names are compared among visible traces only, so a hidden trace of the same name does not
    // make the rows longer.
    for (const STracePair& pair : pairs)
        if (GColumn* trace = ColumnOf(pair.traceID); trace && trace->IsVisible())
            shown.push_back(trace);
    const std::set<std::wstring> shared = SharedNames(shown);
    for (const STracePair& pair : pairs)
    {
        GColumn* base = ColumnOf(pair.baseColumnID);
        GColumn* trace = ColumnOf(pair.traceID);
        if (!base || !trace || !trace->IsVisible())
            continue;
        // A trace the graph has examined nothing on (no point near x yet)
        // has no row: what depends on the row shows no value.
        const SExaminePoint* examined = graph.FindExaminePoint(pair);
        const std::int32_t row = examined ? examined->row : -1;
        // Traces examined at the same row of the same base column share one x line. Rows 3, 3 and
        // 4 of one base give two x lines, the second before the third trace. The first row shown
        // is sure to get one: previousBase starts at 0, and a pair with base id 0 was skipped
        // above.
        const bool newXLine = pair.baseColumnID != previousBase || row != previousRow;
        previousBase = pair.baseColumnID;
        previousRow = row;

        SNumberFormat traceFormat = trace->GetNumberFormat();
        // On a base column without numbers the row index stands in for x, counted from 0;
        // BuildXLine reads it back as a row. With no examined point x is NaN.
        const double pointX = !examined                 ? kNaN
                              : !base->HasValidNumber() ? static_cast<double>(row)
                                                        : examined->x;
        GRealPoint point(pointX, kNaN);
        bool valid = false;
        if (interpolating)
        {
            GRealPoint found;
            valid = graph.GetInterpolatedTracePoint(pair, x, &found);
            // The point sits at the x given even where the trace has no value there, so the x line
            // still shows x while the trace's row shows no value.
            point = GRealPoint(x, valid ? found.y : kNaN);
        }
        else if (examined)
        {
            point.y = examined->y;
            valid = true;
        }
        // A trace without a value adds NaN rather than nothing, so the values after it keep their
        // places in the list.
        mExaminedValues.push_back(point.y);

        if (newXLine)
        {
            // Must precede BuildXLine, which reads it. With several x lines, the x of the last one
            // is what remains for GetExaminedX and the base column's broadcast.
            mExaminedX = point.x;
            AddLine(BuildXLine(graph, *base, row, examined || interpolating, x), base->GetColor());
        }

        std::wstring line;
        if (examine)
        {
            line = RowName(*trace, shared);
            if (!valid)
                line += noValue;
            else
            {
                line += L": ";
                // Columns of this data type show the cell's own string instead of a formatted
                // number. While interpolating that is the cell of the examined row, and "--" if
                // there is none.
                if (trace->GetDataType() == 4)
                    line += row >= 0 && static_cast<std::uint32_t>(row) < trace->GetNumCells()
                                ? trace->GetValueString(static_cast<std::uint32_t>(row))
                                : L"--";
                else if (finite)
                {
                    // The extra digit goes into a copy, so the error bar and the slope below still
                    // use the column's own precision.
                    SNumberFormat format = traceFormat;
                    if (interpolating)
                        ++format.precision;
                    line += trace->FormatValueString(point.y, &format);
                }
                else
                    line += L"--";
                if (graph.GetShowTraceErrorBars() && trace->GetUseErrorCalculations() && row >= 0)
                    line += ErrorText(*trace, row, traceFormat);
                const std::wstring units = trace->GetUnits();
                if (graph.GetType() != kHistogramGraphType && !units.empty())
                    line += space + units + space;
            }
        }
        if (graph.IsTangentShown())
        {
            // With examine on, line already holds the name and value and the slope is appended;
            // with tangent alone it is still empty and needs the name first.
            if (!examine)
                line = RowName(*trace, shared);
            double slope = kNaN;
            bool found = false;
            // An interpolated slope is asked for by x, otherwise by row. Without an examined row
            // found stays false and the no-value text is shown.
            if (interpolating)
                found = graph.GetInterpolatedTangent(pair, x, &slope, nullptr);
            else if (row >= 0)
                found = graph.GetValidTangentValueFromIndex(pair, row, &slope, nullptr, 0);
            line += L"  " + Text(L"ZUZI_SLOPE") + (found ? trace->FormatValueString(slope, &traceFormat) : noValue);
            const std::wstring traceUnits = trace->GetUnits();
            const std::wstring baseUnits = base->GetUnits();
            // The unit is trace unit over base unit, such as m/s for metres against seconds, and
            // is left out if either is missing, since half a quotient would mislead.
            if (!traceUnits.empty() && !baseUnits.empty())
                line += space + traceUnits + Text(L"ZUZI_FORWARDSLASH") + baseUnits;
        }
        AddLine(line, trace->GetColor());
    }
}

// --- Passing the examined values on ---

void GUIHelperPointsTangent::BroadcastExaminedValues(double x)
{
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    GUIGraph2D* graph = GetOwnerGraph("GUIHelperPointsTangent::BroadcastExaminedValues");
    // world can only be non-null if brain is, so this check also covers the use of brain at the
    // end.
    if (!GUtils::Assert(world != nullptr, __FILE__, "GUIHelperPointsTangent::BroadcastExaminedValues", __LINE__) ||
        !graph)
        return;
    SDataSelection selection;
    for (const STracePair& pair : graph->GetTraces(false))
    {
        GRealPoint point;
        std::int32_t row = -1;
        if (!world->FindClosestPoint({pair.baseColumnID, pair.traceID}, x, &point, &row,
                                     graph->GetBaseColumnTimeOrigin(), false))
            continue;
        selection.hasSelection = true;
        // Each trace adds two one-row records, its base column's and its own, with start and end
        // on the same row. Two traces on one base therefore give four records, and the base column
        // appears twice.
        for (int id : {pair.baseColumnID, pair.traceID})
        {
            SColumnSelection entry;
            entry.columnID = id;
            entry.starts = {row};
            entry.ends = {row};
            selection.records.push_back(entry);
        }
    }
    // Sent even if no trace had a point near x; the records are then empty.
    if (GPage* page = brain->GetCurrentPage())
        page->MessageToAllChildren(Msg::kExaminedRows, &selection, true);
}

// --- Placement and drawing ---

void GUIHelperPointsTangent::SetInitialBounds()
{
    auto* owner = dynamic_cast<GUIObject*>(GetObjectPtrFromID(GetSubordinateToID()));
    if (!GUtils::Assert(owner != nullptr, __FILE__, "GUIHelperPointsTangent::SetInitialBounds", __LINE__))
        return;
    const GRealRect graph = owner->GetXBounds();
    auto* graph2D = dynamic_cast<GUIGraph2D*>(owner);
    const double left = graph.left + 1.5;
    const double top = graph.top + (graph2D && !graph2D->GetGraphTitle().empty() ? 0.4 : 0.25);
    // For a graph whose corner is at (2, 1) and has no title, the box spans 3.5 to 4.5 across and
    // 1.25 to 1.5 down, and the offset stored next is (1.5, 0.25).
    SetXBounds(GRealRect(left, top, left + 1.0, top + 0.25));
    SetSubordinateOffset(GRealPoint(left - graph.left, top - graph.top));
    // NaN gives the lines their text without an examined x, so a new box is not blank when the
    // graph has traces.
    RebuildPointTangentStrings(kNaN);
    InvalidateAndRedraw();
}

void GUIHelperPointsTangent::XComputeNewExtents(GXDrawingContext* context, double& width, double& height)
{
    // Without a device context no text can be measured: the height stays 0 and the width is only
    // the indent.
    width = 0.0;
    height = 0.0;
    if (context && context->mDeviceContext)
    {
        for (const std::wstring& line : mContentLines)
        {
            // Lines stack, so heights add up while only the widest counts: 2.0 and 2.5 wide at 0.2
            // high each need 2.5 plus the indent by 0.4.
            const GRealPoint extent = GetLineExtent(context, GetFontSpec(), line);
            width = std::max(width, extent.x);
            height += extent.y;
        }
    }
    width += Scaled(kTextIndent);
}

void GUIHelperPointsTangent::XDrawContent(GXDrawingContext* context)
{
    if (!GetOwnerGraph("GUIHelperPointsTangent::XDrawContent") || !context || !context->mDeviceContext)
        return;
    const GRealRect r = GetBackgroundAreaRect();
    GXStClip clip(context, r);
    if (mContentLines.empty() || mLineColors.empty())
        return;
    // Text starts below the strip of squares at the top and is indented by the same amount that
    // XComputeNewExtents adds to the width.
    GRealPoint at(r.left + Scaled(kTextIndent), r.top + Scaled(kSquareSide) + Scaled(kGapBelowSquares));
    const std::size_t count = std::min(mContentLines.size(), mLineColors.size());
    // The rows take their traces' colours, darkened where too pale to read.
    const GXColor under =
        IsBackgroundTransparent() ? GXColor::GetStandardColor(kWhite) : GetBackgroundColor();
    for (std::size_t i = 0; i < count; ++i)
    {
        GFontSpec font = GetFontSpec();
        font.color = mLineColors[i].GetReadableOn(under);
        GXStTextPen pen(context, font);
        pen.OSDrawAtPoint(mContentLines[i], at, r);
        // Each line moves the next one down by its own measured height.
        at.y += pen.OSGetDrawAtPointExtent(mContentLines[i]).y;
    }
}

std::wstring GUIHelperPointsTangent::GetContextualMenuKey() const
{
    return Text(L"ZUZI_RMB_HELPER_EXAMINE");
}

// --- Document object and messages ---

void GUIHelperPointsTangent::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageHelperPointsTangent, true);
    GUIHelper::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageHelperPointsTangent, true);
}

bool GUIHelperPointsTangent::ProcessTag(GFileIO& reader, int tag)
{
    // Has to be a named local: it lives until the base class has read the tag and the result is
    // made, whereas an unnamed temporary would end before the reading starts.
    StSuspendedBroadcasts quiet(*this);
    return GUIHelper::ProcessTag(reader, tag);
}

void GUIHelperPointsTangent::DebugTrace()
{
    GUIHelper::DebugTrace();
}

int GUIHelperPointsTangent::Message(int message, void* data)
{
    // A case that returns 0 does not reach the base class; only messages not listed here do.
    switch (message)
    {
    case Msg::kExaminePositionChanged:
        // The graph sends its examined point, whose first field is x.
        if (data)
        {
            // Reads the data as a bare double, which works for the graph's point only as long as x
            // remains its first field.
            RebuildPointTangentStrings(*static_cast<const double*>(data));
            InvalidateAndRedraw();
        }
        return 0;
    case Msg::kExamineMoved:
    {
        const auto* info = static_cast<const SExamineInfo*>(data);
        GUIGraph2D* graph = info ? GetOwnerGraph("GUIHelperPointsTangent::Message") : nullptr;
        // Another graph's examine line is followed only if it is X-linked and its base column has
        // the same name, as its x would otherwise mean something else here. Null data leaves graph
        // null, so info is not read.
        if (!graph || info->baseColumnName != graph->GetBaseColumnName() ||
            (info->graphID != graph->GetID() && !graph->IsXLinkedTo(info->graphID)))
            return 0;
        // BuildModelLines does not set mExaminedX, so without this reset the base column would be
        // sent the x of an earlier rebuild.
        mExaminedX = kNaN;
        RebuildPointTangentStrings(info->x);
        // Meters linked to the columns show the examined values.
        const std::vector<int> shown = graph->GetPlottedColumnIDsOfType68(true);
        // Value i goes to column i, and the loop ends with the shorter list. The builders' order
        // of adding values therefore decides which column receives which number.
        for (std::size_t i = 0; i < shown.size() && i < mExaminedValues.size(); ++i)
            if (GColumn* column = ColumnOf(shown[i]))
            {
                // The address sent is that of a local that ends with this step, so a listener has
                // to read it during the broadcast.
                double value = mExaminedValues[i];
                column->Broadcast(Msg::kExaminedValue, &value);
            }
        if (GColumn* base = ColumnOf(graph->GetBaseColumnID()))
        {
            double x = mExaminedX;
            base->Broadcast(Msg::kExaminedValue, &x);
        }
        InvalidateAndRedraw();
        return 0;
    }
    case Msg::kBroadcastExamined:
        if (data)
            BroadcastExaminedValues(*static_cast<const double*>(data));
        return 0;
    case Msg::kHelperRecalculate:
        // Also the owner check of a box just read from a document.
        if (!CheckOwnerAfterReading())
            return 0;
        // The examined x is not kept across a recalculation: the rows show no value until the
        // graph sends a new position.
        RebuildPointTangentStrings(kNaN);
        InvalidateAndRedraw();
        return 0;
    case Msg::kDeleting:
        // Accepts any GUIGraph, not just a two-dimensional one, and does nothing if examine and
        // tangent are both off already.
        if (auto* graph = dynamic_cast<GUIGraph*>(GetObjectPtrFromID(GetSubordinateToID()));
            graph && (graph->IsExamineShown() || graph->IsTangentShown()))
        {
            GMessenger::SendMessage(Msg::kExamineMoved, nullptr);
            graph->SetExamineShown(false);
            graph->SetTangentShown(false);
            graph->InvalidateAndRedraw();
        }
        return 0;
    case Msg::kWriteBlock:
        // The sender must pass a std::wostream pointer as such: a pointer to a derived stream has
        // to be converted before it becomes void*, or the cast back would give a wrong address.
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    default:
        return GUIHelper::Message(message, data);
    }
}
