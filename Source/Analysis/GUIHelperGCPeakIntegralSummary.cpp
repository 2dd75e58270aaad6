/*
 * Shows a graph's peak integral boxes as a table with a title, column heads and one row per peak.
 * The peaks are held as ids and looked up at each use: RebuildContent turns them into
 * tab-separated lines, the layout sizes the box by the number of lines, and XDrawContent splits
 * the lines again into five column areas. Setting the ids also subscribes the table to the peaks,
 * whose changes arrive in Message and rebuild the text. On its first layout the table takes the
 * bottom of the graph's space, and when deleted untagged it takes its peaks along.
 */
#include "GUIHelperGCPeakIntegralSummary.h"

#include "GFileIO.h"
#include "GFontSpec.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GQZTData.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIHelperDataGCPeakIntegral.h"
#include "GUtils.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXStClip.h"
#include "GXStTextPen.h"

#include <algorithm>
#include <cmath>

namespace
{
// The fields joined in RebuildContent, the spans in ResizeColumnAreas and the index j in
// XDrawContent all follow this order. A column added or moved must change in each of them,
// together with the counts of 5.
const wchar_t* const kColumnAreas[5] = {
    L"GXE_HelperGCPeakTableNumColumn", L"GXE_HelperGCPeakTableCompoundNameColumn",
    L"GXE_HelperGCPeakTableRetentionTimeColumn", L"GXE_HelperGCPeakTableAreaColumn",
    L"GXE_HelperGCPeakTableAreaPercentageColumn"};
// Layout areas only: the background and the move area win every hit test.
constexpr int kColumnAreaPriority = 7;
// Also the text size at which ResizeColumnAreas scales by exactly 1, so a new value here shifts
// the column widths as well as the default font.
constexpr int kDefaultTextSize = 14;
// The title keeps this size whatever text size the options set.
constexpr int kTitleTextSize = 13;
// Width of the number column whatever the font size (inches).
constexpr double kNumberColumnWidth = 1.0;

double S(double inches)
{
    return GXDrawing::ScreenPixelsToPoints(inches);
}

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Null for an object that is not a peak integral box, so callers can pass over an id that no
// longer leads to a peak.
GUIHelperDataGCPeakIntegral* Peak(int id)
{
    return dynamic_cast<GUIHelperDataGCPeakIntegral*>(GStdObject::GetObjectPtrFromID(id));
}

// Empty fields are kept, so n tabs give n + 1 fields: 3, tab, tab, 5.2 splits into 3, an empty
// field and 5.2. A peak without a compound name therefore still has its measures in their own
// columns.
std::vector<std::wstring> SplitAtTabs(const std::wstring& line)
{
    std::vector<std::wstring> fields;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t tab = line.find(L'\t', start);
        fields.push_back(line.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start));
        if (tab == std::wstring::npos)
            return fields;
        start = tab + 1;
    }
}
} // namespace

GUIHelperGCPeakIntegralSummary::GUIHelperGCPeakIntegralSummary(GStdObject* parent) : GUIHelper(92, parent)
{
    // Priority and the other settings of the areas are given once here; ResizeColumnAreas later
    // replaces only their rectangles.
    for (const wchar_t* name : kColumnAreas)
        SetElementArea(name, GXElementArea(kColumnAreaPriority, 0, -2));
    SetDlgOptions(GetDefaultDlgOptions());
}

GUIHelperGCPeakIntegralSummary::~GUIHelperGCPeakIntegralSummary() = default;

bool GUIHelperGCPeakIntegralSummary::IsAcceptableOwner(const GStdObject* owner) const
{
    return dynamic_cast<const GUIGraph2D*>(owner) != nullptr;
}

std::wstring GUIHelperGCPeakIntegralSummary::GetContextualMenuKey() const
{
    return Text(L"ZUZI_RMB_HELPER_GCPEAKSUMMARY");
}

// --- The peaks ---

void GUIHelperGCPeakIntegralSummary::SetPeakIntegralIDs(const std::vector<int>& ids)
{
    mPeakIntegralIDs = ids;
    // Being a broadcast target of each peak is what brings its changes to Message. An id that
    // finds no peak stays in the list but is not subscribed to.
    for (int id : mPeakIntegralIDs)
        if (GUIHelperDataGCPeakIntegral* peak = Peak(id))
            peak->AddBroadcastTarget(GetID());
    RebuildContent();
}

void GUIHelperGCPeakIntegralSummary::RebuildContent()
{
    // Cleared before the checks below, so an early return leaves an empty table and no outdated
    // rows.
    mContentLines.clear();
    if (mPeakIntegralIDs.empty())
        return;
    // The title names a single trace column, that of the first listed peak; the other peaks are
    // not compared with it.
    GUIHelperDataGCPeakIntegral* first = Peak(mPeakIntegralIDs.front());
    const auto* column =
        first ? dynamic_cast<const GQZTData*>(GetObjectPtrFromID(first->GetTraceColumnID())) : nullptr;
    if (!column)
        return;
    mContentLines.push_back(GTextUtils::ReplaceAll(Text(L"ZUZI_HELPER_GCPEAKSUMMARY_FOR"),
                                                   Text(L"ZUZI_HELPER_COLUMN_NAME_SUB"),
                                                   column->GetQualifiedName()));
    // The heads use the same tab layout as the rows, so XDrawContent can place both with one loop.
    mContentLines.push_back(Text(L"ZUZI_GCPEAKINTEGRATION_SUMMARY_COLUMNNAME_PEAKNUM") + L"\t" +
                            Text(L"ZUZI_GCPEAKINTEGRATION_SUMMARY_COLUMNNAME_COMPOUNDNAME") + L"\t" +
                            Text(L"ZUZI_GCPEAKINTEGRATION_SUMMARY_COLUMNNAME_RETENTIONTIME") + L"\t" +
                            Text(L"ZUZI_GCPEAKINTEGRATION_SUMMARY_COLUMNNAME_AREA") + L"\t" +
                            Text(L"ZUZI_GCPEAKINTEGRATION_SUMMARY_COLUMNNAME_PERCENTAREA"));

    // A peak deleted since keeps its place in the list but has no row.
    std::vector<GUIHelperDataGCPeakIntegral*> peaks;
    // A percentage needs the total first, so the areas are collected in one pass and the rows
    // written in a second. peaks[i] and areas[i] belong to the same peak, and each integral is
    // calculated once per rebuild.
    std::vector<double> areas;
    double total = 0.0;
    for (int id : mPeakIntegralIDs)
        if (GUIHelperDataGCPeakIntegral* peak = Peak(id))
        {
            peaks.push_back(peak);
            areas.push_back(peak->CalculateIntegral());
            total += areas.back();
        }
    const int style = mPrecisionDecimal ? 1 : 2;
    for (std::size_t i = 0; i < peaks.size(); ++i)
    {
        // Areas of 30 and 90 give a total of 120 and shares of 25 and 75. A total of 0 shows 0 for
        // each peak, as there is nothing to divide by.
        const double percentage = total != 0.0 ? areas[i] / total * 100.0 : 0.0;
        // The retention time is the x of the peak's maximum. It is written with a fixed precision
        // of 3; mPrecision governs area and percentage only.
        const double retention = peaks[i]->GetPeakMaximum().x;
        mContentLines.push_back(
            GTextUtils::ConvertIntToString(peaks[i]->GetPeakNumber()) + L"\t" + peaks[i]->GetCompoundName() +
            L"\t" + GTextUtils::ConvertNumberToString(retention, 3, style, false) + L"\t" +
            GTextUtils::ConvertNumberToString(areas[i], mPrecision, style, false) + L"\t" +
            GTextUtils::ConvertNumberToString(percentage, mPrecision, style, false));
    }
}

// --- Options ---

SGCPeakIntegralSummaryOptions GUIHelperGCPeakIntegralSummary::GetDefaultDlgOptions()
{
    SGCPeakIntegralSummaryOptions options;
    GFontSpec font;
    GFontSpec::InitDefaults(font, false);
    options.fontName = font.GetFontName();
    options.textSize = kDefaultTextSize;
    options.textColor = GXColor::GetStandardColor(46);
    options.precision = 2;
    options.precisionDecimal = true;
    options.applyFont = true;
    options.applyTextSize = true;
    options.applyTextColor = true;
    // SetDlgOptions takes precision and style only when their flags are set, so the constructor
    // depends on these for its defaults.
    options.applyPrecision = true;
    options.applyPrecisionDecimal = true;
    return options;
}

SGCPeakIntegralSummaryOptions GUIHelperGCPeakIntegralSummary::GetDlgOptions() const
{
    SGCPeakIntegralSummaryOptions options;
    GetAppearanceOptions(options);
    options.precision = mPrecision;
    options.precisionDecimal = mPrecisionDecimal;
    return options;
}

void GUIHelperGCPeakIntegralSummary::SetDlgOptions(const SGCPeakIntegralSummaryOptions& options)
{
    // Broadcasts are held back until all the fields are set, so that listeners hear of the change
    // when it is complete.
    SuspendBroadcasts();
    ApplyAppearanceOptions(options);
    if (options.applyPrecision)
        mPrecision = options.precision;
    if (options.applyPrecisionDecimal)
        mPrecisionDecimal = options.precisionDecimal;
    ResumeBroadcastsAndNotify();
}

// --- Layout ---

void GUIHelperGCPeakIntegralSummary::XComputeNewExtents(GXDrawingContext* context, double& width,
                                                        double& height)
{
    const GUIGraph2D* graph = GetOwnerGraph("GUIHelperGCPeakIntegralSummary::XComputeNewExtents");
    if (!graph)
    {
        // A box on its way out for want of a graph keeps its size.
        double extraWidth = 0.0;
        double extraHeight = 0.0;
        GetSubordinateExtraSize(extraWidth, extraHeight);
        width = std::max(0.0, GetXBounds().Width() - extraWidth);
        height = std::max(0.0, GetXBounds().Height() - extraHeight);
        return;
    }
    // The width follows the graph and not the text; only the height depends on the content.
    width = graph->GetXBounds().Width() - S(0.12);
    height = 0.0;
    // With no lines yet, this call builds them but still answers a height of 0; the rows count
    // from the next call on.
    if (mContentLines.empty())
    {
        RebuildContent();
        return;
    }
    // Without a device context nothing can be measured, so the line height stays 0 and only the
    // margins make up the height.
    double lineHeight = 0.0;
    if (context && context->mDeviceContext)
    {
        GXStTextPen pen(context, GetFontSpec());
        lineHeight = pen.OSGetDrawAtPointExtent(mContentLines.front()).y;
    }
    // Title and heads count as lines too: three peaks make five lines, each taken to be as high as
    // the first one in the box's own font.
    height = static_cast<double>(mContentLines.size()) * lineHeight + S(0.16) + S(0.04) + S(0.04);
}

void GUIHelperGCPeakIntegralSummary::ResizeElementAreas(GXDrawingContext* context)
{
    GUIHelper::ResizeElementAreas(context);
    // Placing comes before the column areas, as it moves the box whose inside they divide up.
    if (mInitialBoundsPending)
        PlaceBelowGraph();
    ResizeColumnAreas();
}

void GUIHelperGCPeakIntegralSummary::PlaceBelowGraph()
{
    GUIGraph2D* graph = GetOwnerGraph("GUIHelperGCPeakIntegralSummary::ResizeElementAreas");
    if (!graph)
        return;
    GRealRect table = GetXBounds();
    const double height = table.Height();
    GRealRect owner = graph->GetXBounds();
    // The table takes the bottom strip of the graph's rectangle. With the graph from 100 to 500
    // and a table 120 high, the table covers 380 to 500 and the graph ends just above 380.
    table.bottom = owner.bottom;
    table.top = owner.bottom - height;
    SetXBounds(table);
    // The graph makes room for the table.
    owner.bottom = table.top - S(0.015);
    graph->SetXBounds(owner);
    // Measured from the graph's rectangle after it shrank, so the offset fits the positions both
    // have now.
    SetSubordinateOffset(table.GetOffsetFrom(owner));
    // Reached only when a graph was found; otherwise the flag stays set and the next layout tries
    // again. Once cleared, later layouts do not shrink the graph again.
    mInitialBoundsPending = false;
}

void GUIHelperGCPeakIntegralSummary::ResizeColumnAreas()
{
    GRealRect r = GetBackgroundAreaRect();
    const double across = S(0.03) + S(0.16);
    const double down = S(0.16) + S(0.04);
    r = GRealRect(r.left + across, r.top + down, r.right - across, r.bottom - down);
    // The cast makes this a floating-point division, so a size of 21 gives a scale of 1.5.
    const double t = GetFontSpec().size / static_cast<double>(kDefaultTextSize);
    const double g = S(0.16);
    const double numberRight = r.left + kNumberColumnWidth;
    const double nameLeft = numberRight + g;
    // The measures are laid out from the right edge with widths of 2.5 t, t and t, the number
    // column from the left with its fixed width. The name gets what remains after 1 + 4.5 t and
    // the four gaps g, so it gives way when the font grows: going from size 14 to 28 takes 4.5
    // more from it.
    const double spans[5][2] = {
        {r.left, numberRight},
        {nameLeft, nameLeft + r.Width() - (kNumberColumnWidth + 4.5 * t + 4.0 * g)},
        {r.right - 2.0 * g - 4.5 * t, r.right - 2.0 * g - 2.0 * t},
        {r.right - g - 2.0 * t, r.right - g - t},
        {r.right - t, r.right},
    };
    for (int i = 0; i < 5; ++i)
    {
        // The area is read, changed and stored back so that the priority given in the constructor
        // survives.
        GXElementArea area = GetElementArea(kColumnAreas[i]);
        area.rect = GRealRect(spans[i][0], r.top, spans[i][1], r.bottom);
        SetElementArea(kColumnAreas[i], area);
    }
}

// --- Drawing ---

void GUIHelperGCPeakIntegralSummary::XDrawContent(GXDrawingContext* context)
{
    if (!context || !context->mDeviceContext)
        return;
    if (mContentLines.empty())
        RebuildContent();
    const GRealRect background = GetBackgroundAreaRect();
    // Stays in force until the method returns, so text too long for the box is cut at its
    // background.
    GXStClip clip(context, background);
    const double inset = S(0.16) + S(0.04);
    GRealRect d(background.left + inset, background.top + inset, background.right - inset,
                background.bottom - inset);
    const std::vector<std::wstring> lines = GetContentLines();
    if (lines.empty())
        return;

    {
        GFontSpec title = GetFontSpec();
        title.size = kTitleTextSize;
        title.justification = 1;
        title.styles.underline = true;
        // The enclosing braces end this pen before the rows below create pens of their own.
        GXStTextPen pen(context, title);
        const double height = pen.OSGetDrawAtPointExtent(lines.front()).y;
        pen.OSDrawInRect(lines.front(), GRealRect(d.left, d.top, d.right, d.top + height), background);
        d.top += height;
    }
    for (std::size_t i = 1; i < lines.size(); ++i)
    {
        GFontSpec font = GetFontSpec();
        if (i == 1)
        {
            font.styles.bold = true;
            // Rounded down to a whole size: 14 becomes 16.8 and then 16.
            font.size = static_cast<int>(std::floor(font.size * 1.2));
        }
        double height = 0.0;
        {
            // The height is taken from the whole line before it is split, so all fields of a row
            // share it.
            GXStTextPen measure(context, font);
            height = measure.OSGetDrawAtPointExtent(lines[i]).y;
        }
        const std::vector<std::wstring> fields = SplitAtTabs(lines[i]);
        // The limit of 5 keeps j inside kColumnAreas; a compound name that holds a tab would
        // produce a sixth field, which is not drawn.
        for (std::size_t j = 0; j < fields.size() && j < 5; ++j)
        {
            // Number and name read from the left, the measures from the right.
            font.justification = j < 2 ? 0 : 2;
            // The justification is part of the font handed to the pen, so each field needs a new
            // pen.
            GXStTextPen pen(context, font);
            // The area supplies only left and right; top and height come from the running row
            // position d.top.
            const GRealRect column = GetElementAreaRect(kColumnAreas[j]);
            pen.OSDrawInRect(fields[j], GRealRect(column.left, d.top, column.right, d.top + height),
                             background);
        }
        d.top += height;
    }
}

// --- Document object ---

void GUIHelperGCPeakIntegralSummary::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageHelperGCPeakIntegralSummary, true);
    GUIHelper::WriteToXDUDStream(stream);
    // Only the ids are stored, not the rows, which are built again from the peaks after reading.
    GFileIO::WriteTag(stream, GFileIO::kTagGCPeakIntegralSummaryPeakIDs,
                      GUtils::ConvertIntVectorToString(mPeakIntegralIDs, true, false));
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageHelperGCPeakIntegralSummary, true);
}

bool GUIHelperGCPeakIntegralSummary::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts quiet(*this);
    if (tag != GFileIO::kTagGCPeakIntegralSummaryPeakIDs)
        return GUIHelper::ProcessTag(reader, tag);
    // Reading goes through the setter, so the peaks found are subscribed to and the rows rebuilt,
    // just as when the ids are set by a caller.
    SetPeakIntegralIDs(GUtils::ConvertStringToIntVector(reader.GetTagContent(tag)));
    return true;
}

int GUIHelperGCPeakIntegralSummary::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kWriteBlock:
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    case Msg::kChanged:
        RebuildContent();
        InvalidateAndRedraw();
        return 0;
    case Msg::kDeleting:
        // Unless the deletion already takes every tagged object (the peaks
        // with it), the peaks go first: each graph lets its box go, then the
        // page deletes it.
        if (!IsTagged())
        {
            // The loop runs over a copy because the messages it sends may lead back here, and the
            // kObjectRenumbered case edits the member list.
            const std::vector<int> ids = mPeakIntegralIDs;
            for (int id : ids)
            {
                int peak = id;
                GMessenger::SendMessage(Msg::kHelperClosing, &peak);
                // Set again because the first receiver got a pointer to peak and could have
                // written through it.
                peak = id;
                GMessenger::SendMessage(Msg::kDeletePageObject, &peak);
            }
            mPeakIntegralIDs.clear();
        }
        return GUIHelper::Message(message, data);
    case Msg::kObjectRenumbered:
    {
        // The base class handles the renumbering first; its answer is passed on only when no id
        // pair came with the message.
        const int answer = GUIHelper::Message(message, data);
        const auto* pair = static_cast<const IDPair*>(data);
        if (!pair)
            return answer;
        const auto found = std::find(mPeakIntegralIDs.begin(), mPeakIntegralIDs.end(), pair->first);
        if (found != mPeakIntegralIDs.end())
        {
            // The new id goes to the end of the list, and the rows follow the list at the next
            // rebuild: 4, 7, 9 with 7 renumbered to 12 becomes 4, 9, 12.
            mPeakIntegralIDs.erase(found);
            mPeakIntegralIDs.push_back(pair->second);
        }
        return 0;
    }
    default:
        return GUIHelper::Message(message, data);
    }
}
