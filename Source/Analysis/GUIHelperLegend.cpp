/*
 * Works out what the graph's legend lists, then measures, places and draws it.
 * GetLegendDataObjects supplies the items: RebuildContent turns them into text lines and a
 * parallel vector of colours and symbols, while XComputeNewExtents measures the same items
 * straight from the graph. XDrawContent rebuilds the lines before it draws, so the measuring and
 * the building loop have to filter the items alike. Placement is put off: SetInitialBounds only
 * sets a flag, and the next ResizeElementAreas that finds an owner moves the box into the graph's
 * upper right corner.
 */
#include "GUIHelperLegend.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GFileIO.h"
#include "GFontSpec.h"
#include "GFunctionModel.h"
#include "GGraphMatch.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIGraphFFT.h"
#include "GUtils.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXStClip.h"
#include "GXStPen.h"
#include "GXStTextPen.h"

#include <algorithm>

namespace
{
constexpr int kFunctionModelType = 67;
constexpr int kFFTGraphType = 72;
// The room of the sample line and symbol before the text.
constexpr double kSampleWidth = 0.25;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// ID 0 stands for no column, and an object of another class gives null too, so callers test the
// result.
GColumn* ColumnOf(int id)
{
    return id != 0 ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)) : nullptr;
}

// A column counts as a match through its data set; one whose parent is not a data set never does.
bool IsGraphMatch(const GColumn& column)
{
    const auto* set = dynamic_cast<const GDataSet*>(column.GetParent());
    return set && set->GetGraphMatch();
}
} // namespace

GUIHelperLegend::GUIHelperLegend(GStdObject* parent) : GUIHelper(90, parent)
{
    ApplyTextOptions(GetDefaultTextOptions());
}

GUIHelperLegend::~GUIHelperLegend()
{
    DeactivateLocalEditIfActive(true);
}

// --- Text options ---

void GUIHelperLegend::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    auto* legend = dynamic_cast<GUIHelperLegend*>(newest);
    if (!GUtils::Assert(legend != nullptr, __FILE__, "GUIHelperLegend::CopyFromMostRecentlyCreated", __LINE__))
        return;
    // Only the text options are taken over; the items still come from this legend's own graph.
    ApplyTextOptions(GetTextOptionsFrom(*legend));
}

// --- The items ---

bool GUIHelperLegend::IsAcceptableOwner(const GStdObject* owner) const
{
    return dynamic_cast<const GUIGraph2D*>(owner) != nullptr;
}

bool GUIHelperLegend::ShowsPeakFrequency() const
{
    // The class alone is not enough: the graph's type must also be 72, so a GUIGraphFFT of another
    // type gets no peak lines.
    const auto* fft = dynamic_cast<const GUIGraphFFT*>(GetObjectPtrFromID(GetSubordinateToID()));
    return fft && fft->GetType() == kFFTGraphType && fft->GetShowPeakFrequency();
}

std::vector<GQZTData*> GUIHelperLegend::GetLegendDataObjects() const
{
    // Filled in two passes, columns first and models second, which is also the order of the
    // legend's lines. Columns without cells stay in this list; RebuildContent and
    // XComputeNewExtents each drop them.
    std::vector<GQZTData*> items;
    auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID()));
    if (!graph)
        return items;
    for (int id : graph->GetPlottedColumnIDsOfType68(false))
    {
        // An ID that leads to no column is reported as a failed check and skipped, so it costs one
        // line and not the whole legend.
        GColumn* column = ColumnOf(id);
        if (!GUtils::Assert(column != nullptr, __FILE__, "GUIHelperLegend::GetLegendDataObjects", __LINE__))
            continue;
        if (column->IsVisible())
            items.push_back(column);
    }
    for (int id : graph->GetDistinctFunctionModelIDs())
    {
        // 0 means that the model has no fit column, an ordinary case passed over without a failed
        // check; a nonzero ID that leads to no column is reported. A model follows its column:
        // hiding the column takes the equation out of the legend too.
        const int columnID = graph->GetFitColumnOfModel(id);
        if (columnID == 0)
            continue;
        GColumn* column = ColumnOf(columnID);
        if (!GUtils::Assert(column != nullptr, __FILE__, "GUIHelperLegend::GetLegendDataObjects", __LINE__) ||
            !column->IsVisible())
            continue;
        auto* model = dynamic_cast<GFunctionModel*>(GetObjectPtrFromID(id));
        if (GUtils::Assert(model != nullptr, __FILE__, "GUIHelperLegend::GetLegendDataObjects", __LINE__))
            items.push_back(model);
    }
    return items;
}

void GUIHelperLegend::RebuildContent()
{
    // Both vectors are cleared and filled in step, one entry to each line, because XDrawContent
    // pairs them by index. Two filled columns without a model on an FFT graph that shows peaks
    // give four lines and four entries.
    mContentLines.clear();
    mEntries.clear();
    const bool peaks = ShowsPeakFrequency();
    const std::wstring space = Text(L"ZUZI_SPACE");
    for (GQZTData* item : GetLegendDataObjects())
    {
        if (!GUtils::Assert(item != nullptr, __FILE__, "GUIHelperLegend::RebuildContent", __LINE__))
            continue;
        if (item->GetType() == kFunctionModelType)
        {
            // The static cast rests on the type number just tested and on GetLegendDataObjects
            // adding nothing but GColumn and GFunctionModel objects.
            auto* model = static_cast<GFunctionModel*>(item);
            mContentLines.push_back(ModelLine(*model));
            // A model brings no point style, so it gets symbol 0 at the fixed size 0.1; its colour
            // and sample line work as for a column.
            mEntries.push_back(SLegendEntry{model->GetColor(), 0, 0.1, true});
            continue;
        }
        auto* column = dynamic_cast<GColumn*>(item);
        if (!column || column->GetNumCells() == 0)
            continue;
        std::wstring line = space + column->GetQualifiedDisplayName();
        if (IsGraphMatch(*column))
            line += GGraphMatch::GetGraphMatchRMSEString(column);
        const SLegendEntry entry{column->GetColor(), column->GetPointStyle(),
                                 GColumn::GetPointProtectorSize(column->GetPointSize()), true};
        mContentLines.push_back(line);
        mEntries.push_back(entry);
        if (peaks)
        {
            mContentLines.push_back(GetPeakFrequencyText(*column));
            // The frequency line takes the column's colour, but drawSample is false, so the sample
            // and symbol appear once, beside the column's name.
            mEntries.push_back(SLegendEntry{entry.color, entry.symbol, entry.symbolSize, false});
        }
    }
}

// Without its column (gone since) the line is the equation alone.
std::wstring GUIHelperLegend::ModelLine(const GFunctionModel& model) const
{
    std::wstring line = Text(L"ZUZI_SPACE");
    const auto* graph = dynamic_cast<const GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID()));
    // ColumnOf turns the 0 of a model without a fit column into null, so the name and colon are
    // left out and the equation follows the leading space.
    if (const GColumn* column = graph ? ColumnOf(graph->GetFitColumnOfModel(model.GetID())) : nullptr)
        line += column->GetQualifiedDisplayName() + Text(L"ZUZI_COLON") + Text(L"ZUZI_SPACE");
    return line + model.GetEquationString(true, true);
}

// --- The FFT's peak ---

std::pair<double, double> GUIHelperLegend::GetFFTPeakFrequency(GColumn& amplitude) const
{
    // Each early return below hands back this (0, 0), so a caller cannot tell a missing peak from
    // a range that really is 0 to 0.
    std::pair<double, double> range{0.0, 0.0};
    const bool fft = dynamic_cast<GUIGraphFFT*>(GetObjectPtrFromID(GetSubordinateToID())) != nullptr;
    if (!GUtils::Assert(fft, __FILE__, "GUIHelperLegend::GetFFTPeakFrequency", __LINE__))
        return range;
    // Stays -1 when no maximum is found. Otherwise the row is looked up by value, as the one
    // nearest to the maximum.
    std::int32_t row = -1;
    double maximum = 0.0;
    if (amplitude.GetMax(maximum, nullptr, false))
        row = amplitude.GetNearestValidRow(maximum, 2);
    auto* set = dynamic_cast<GDataSet*>(amplitude.GetParent());
    if (!GUtils::Assert(set != nullptr, __FILE__, "GUIHelperLegend::GetFFTPeakFrequency", __LINE__))
        return range;
    // The frequencies are the data set's other column.
    GColumn* frequency = nullptr;
    // Names are compared, not IDs, and the first column with a different name wins, so in a set of
    // more than two columns the order of the children decides.
    for (int id : set->GetChildIDVector())
        if (GColumn* column = ColumnOf(id); column && column->GetName() != amplitude.GetName())
        {
            frequency = column;
            break;
        }
    if (!frequency && set->GetChildCount() > 0)
        frequency = dynamic_cast<GColumn*>(set->GetChildPtrFromIndex(set->GetChildCount() - 1));
    if (!frequency || row < 0)
        return range;
    // The range runs from the value at the peak's row to the next one: a peak in row 3 asks for
    // values 3 and 4. The test above must come first, since -1 cast to unsigned would become a
    // huge index.
    frequency->GetNthValidValue(static_cast<std::uint32_t>(row), range.first);
    frequency->GetNthValidValue(static_cast<std::uint32_t>(row) + 1, range.second);
    return range;
}

std::wstring GUIHelperLegend::GetPeakFrequencyText(GColumn& amplitude) const
{
    GUIGraph2D* graph = GetOwnerGraph("GUIHelperLegend::GetPeakFrequencyText");
    if (!graph)
        return std::wstring();
    // The frequencies show as the graph's base column shows its values.
    const GColumn* base = ColumnOf(graph->GetBaseColumnOfTrace(amplitude.GetID()));
    // Without a base column the amplitude column's own number format is used. The same style gives
    // both the precision and the way it is counted, so the two ends of the range look alike.
    const GQZTData& style = base ? static_cast<const GQZTData&>(*base) : amplitude;
    const int type = style.GetUseDecimalPlaces() ? 1 : 2;
    const auto [low, high] = GetFFTPeakFrequency(amplitude);
    // Each end replaces its own placeholder, the low one first. When no peak was found, both ends
    // are written as zero.
    std::wstring text = GTextUtils::ReplaceAll(
        Text(L"ZUZI_PEAK_FREQUENCY"), Text(L"ZUZI_PEAK_FREQUENCY_MIN_SUB"),
        GTextUtils::ConvertNumberToString(low, style.GetPrecision(), type, false));
    return GTextUtils::ReplaceAll(text, Text(L"ZUZI_PEAK_FREQUENCY_MAX_SUB"),
                                  GTextUtils::ConvertNumberToString(high, style.GetPrecision(), type, false));
}

// --- Placement and drawing ---

void GUIHelperLegend::SetInitialBounds()
{
    // No drawing context is at hand here to measure the text with, so the request is only noted.
    mPlacementPending = true;
}

void GUIHelperLegend::ResizeElementAreas(GXDrawingContext* context)
{
    GUIHelper::ResizeElementAreas(context);
    if (!mPlacementPending)
        return;
    auto* owner = dynamic_cast<GUIObject*>(GetObjectPtrFromID(GetSubordinateToID()));
    if (!GUtils::Assert(owner != nullptr, __FILE__, "GUIHelperLegend::ResizeElementAreas", __LINE__))
        return;
    // Cleared only once the owner is found, so a legend without one stays pending and tries again
    // at its next layout. Once it is cleared, later layouts no longer move the box here.
    mPlacementPending = false;
    const GRealRect graph = owner->GetXBounds();
    const GRealRect own = GetXBounds();
    auto* graph2D = dynamic_cast<GUIGraph2D*>(owner);
    // The right edge is fixed and the left one follows from the width: a box 2 wide on a graph
    // from 1 to 9 lies from 6.75 to 8.75.
    const double right = graph.right - 0.25;
    const double left = right - own.Width();
    const double top = graph.top + (graph2D && !graph2D->GetGraphTitle().empty() ? 0.4 : 0.25);
    SetXBounds(GRealRect(left, top, right, top + own.Height()));
    // The offset is counted from the graph's upper left corner and has to agree with the bounds
    // just set; in the example above it is 5.75 across.
    SetSubordinateOffset(GRealPoint(left - graph.left, top - graph.top));
}

void GUIHelperLegend::XComputeNewExtents(GXDrawingContext* context, double& width, double& height)
{
    width = 0.0;
    height = 0.0;
    if (context && context->mDeviceContext)
    {
        const bool peaks = ShowsPeakFrequency();
        const std::wstring space = Text(L"ZUZI_SPACE");
        auto measure = [&](const std::wstring& text)
        {
            const GRealPoint extent = GetLineExtent(context, GetFontSpec(), text);
            width = std::max(width, extent.x);
            height += extent.y;
        };
        for (GQZTData* item : GetLegendDataObjects())
        {
            if (item->GetType() == kFunctionModelType)
            {
                measure(ModelLine(*static_cast<GFunctionModel*>(item)));
                continue;
            }
            auto* column = dynamic_cast<GColumn*>(item);
            // This is the same test as in RebuildContent; if the two differed, the box would be
            // sized for other lines than those drawn.
            if (!column || column->GetNumCells() == 0)
                continue;
            // The second space is not in the drawn line, so a column's line is measured slightly
            // wider than its text.
            std::wstring text = space + column->GetQualifiedDisplayName() + space;
            if (IsGraphMatch(*column))
                text += GGraphMatch::GetGraphMatchRMSEString(column);
            measure(text);
            if (peaks)
                measure(GetPeakFrequencyText(*column));
        }
    }
    // This is the room left of the text, where XDrawContent starts each line at kSampleWidth plus
    // the indent. Change both together, or the longest line is cut off.
    width += Scaled(kTextIndent) + kSampleWidth;
}

void GUIHelperLegend::XDrawContent(GXDrawingContext* context)
{
    GUIGraph2D* graph = GetOwnerGraph("GUIHelperLegend::XDrawContent");
    if (!graph || !context || !context->mDeviceContext)
        return;
    const GRealRect r = GetBackgroundAreaRect();
    GXStClip clip(context, r);
    // Rebuilding at each draw shows names, colours and equations as they are now. The box keeps
    // the size of its last layout, and the clip above cuts off what no longer fits.
    RebuildContent();
    // Vectors of unequal length would let the loop index past the shorter one, so nothing is drawn
    // then.
    if (!GUtils::Assert(mContentLines.size() == mEntries.size(), __FILE__, "GUIHelperLegend::XDrawContent",
                        __LINE__))
        return;
    const double pixel = context->DeviceToLogicalDistance(1.0);
    const double indent = Scaled(kTextIndent);
    double y = r.top + Scaled(kSquareSide) + Scaled(kGapBelowSquares);
    for (std::size_t i = 0; i < mContentLines.size(); ++i)
    {
        const SLegendEntry& entry = mEntries[i];
        GFontSpec font = GetFontSpec();
        font.color = entry.color;
        GXStTextPen pen(context, font);
        const double h = pen.OSGetDrawAtPointExtent(mContentLines[i]).y;
        pen.OSDrawInRect(mContentLines[i], GRealRect(r.left + kSampleWidth + indent, y, r.right, y + h), r);
        if (entry.drawSample)
        {
            // The sample runs three device pixels below the middle of the line, whatever the zoom,
            // because pixel is one device unit in logical measure.
            const double sampleY = y + h / 2.0 + 3.0 * pixel;
            {
                GXStPen line(context, entry.color, 0.0, 1, entry.color, 1);
                line.MoveTo(GRealPoint(r.left + pixel + indent, sampleY));
                line.LineTo(GRealPoint(r.left + pixel + kSampleWidth, sampleY));
            }
            // The symbol sits at the right end of the sample line. It depends on the graph's
            // setting, while the sample line is drawn regardless.
            if (graph->GetShowPointProtectors())
                GXDrawing::XDrawPointSymbol(context, GRealPoint(r.left + kSampleWidth, sampleY), entry.symbol,
                                            entry.color, entry.symbolSize);
        }
        y += h;
    }
}

std::wstring GUIHelperLegend::GetContextualMenuKey() const
{
    return Text(L"ZUZI_RMB_HELPER_LEGEND");
}

// --- Document object and messages ---

void GUIHelperLegend::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageHelperLegend, true);
    GUIHelper::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageHelperLegend, true);
}

bool GUIHelperLegend::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts quiet(*this);
    return GUIHelper::ProcessTag(reader, tag);
}

void GUIHelperLegend::DebugTrace()
{
    GUIHelper::DebugTrace();
}

int GUIHelperLegend::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDeleting:
        // The graph is changed and redrawn only if it still shows its legend, so one already
        // switched off causes no extra redraw. The message ends here and is not passed on to
        // GUIHelper::Message.
        if (auto* graph = dynamic_cast<GUIGraph*>(GetObjectPtrFromID(GetSubordinateToID()));
            graph && graph->IsLegendShown())
        {
            graph->SetLegendShown(false);
            graph->InvalidateAndRedraw();
        }
        return 0;
    case Msg::kWriteBlock:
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
