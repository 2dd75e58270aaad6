/*
 * Draws how often values occur as a bar graph, with a GHistogramSource sorting the input columns
 * into bins. Its settings travel in an options record: one method fills it from the graph, one
 * checks it and reports to the user, and one applies it. Applying does not check the values, so a
 * record edited by the user should be validated first. The record is also used to set up a new
 * graph and to take over the look of another one; the initial flag then keeps title and inputs out
 * of it and skips the rescaling.
 */
#include "GUIGraphHistogram.h"

#include "GDataSet.h"
#include "GFileIO.h"
#include "GHistogramSource.h"
#include "GMessageIds.h"
#include "GQZTData.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXDrawing.h"
#include "SAxisTitleRun.h"

#include <climits>
#include <cmath>

namespace
{
// Equal axis ends are refused only in this scale mode.
constexpr int kManualScaleMode = 2;

// The dialog shows counts as whole numbers; an end beyond the int range or
// NaN must not reach the conversion, whose result would be undefined.
int ToWholeNumber(double value)
{
    // NaN fails every comparison, so it would pass both range tests below and reach the cast.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    // The cast cuts towards zero: 99.9 gives 99 and -0.5 gives 0.
    return static_cast<int>(value);
}
} // namespace

GUIGraphHistogram::GUIGraphHistogram(GStdObject* parent) : GUIGraphWithBins(71, parent)
{
    // Passing true writes the bin values straight into the fields and leaves out title, inputs and
    // autoscaling.
    SetSGUIGraphHistogramMultiDlgOptions(GetDefaultSGUIGraphHistogramMultiDlgOptions(), true);
    RemoveAllTraces();
    SetBaseColumnID(0, false);
    SetXMin(0.0);
    SetXMax(100.0);
    SetYMin(0.0, true, false);
    SetYMax(100.0, true, false);
    mShowPoints = false;
    mShowLegend = false;
    mShowTangent = false;
    mInterpolate = false;
    mShowCursorStatus = false;
    mShowCursorDelta = false;
    mShowPeakFrequency = false;
    // The initial call above does not touch the title, so the graph gets its name here.
    mTitle = MakeNewBinGraphName();
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUIGraphHistogram::~GUIGraphHistogram()
{
    DeactivateLocalEditIfActive(true);
}

// --- Document ---

void GUIGraphHistogram::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageGraphHistogram, true);
    GUIGraphWithBins::WriteToXDUDStream(stream);
    // Uses the same tag as the FFT graph for this flag; ProcessTag below reads it back under that
    // tag.
    GFileIO::WriteTag(stream, GFileIO::kTagFFTShowPeakFrequency, mShowPeakFrequency ? L"1" : L"0");
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageGraphHistogram, true);
}

bool GUIGraphHistogram::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts quiet(*this);
    if (tag == GFileIO::kTagFFTShowPeakFrequency)
    {
        mShowPeakFrequency = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    }
    return GUIGraphWithBins::ProcessTag(reader, tag);
}

// --- Messages ---

int GUIGraphHistogram::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kLatestRunCopied:
    {
        // A graph whose source is gone (a document naming a missing one, or
        // a copy whose shared source went with the other graph) has no
        // inputs to follow.
        GBulkSource* source = GetBulkSource();
        if (!source)
            return GUIGraphWithBins::Message(message, data);
        const auto* copies = static_cast<const std::vector<IDPair>*>(data);
        if (!GUtils::Assert(copies != nullptr, __FILE__, "GUIGraphHistogram::Message", __LINE__))
            return 0;
        std::vector<int> inputs;
        source->GetInputIDs(inputs);
        std::vector<int> collected;
        // Each input stands alone here, so the order of the copies is kept and no pairs are
        // needed. Inputs {4, 9} with copies 9→19, 5→15, 4→14 give {19, 14}; column 5 is not an
        // input and is ignored.
        for (const IDPair& copy : *copies)
            if (std::find(inputs.begin(), inputs.end(), copy.first) != inputs.end())
                collected.push_back(copy.second);
        AddColumnsToGraph(collected);
        // If no input was copied, the colours and the active selection stay as they are. The
        // message counts as handled either way and does not go on to the bin graph.
        if (!collected.empty())
        {
            SyncOutputColumnColours(0);
            mSelectionActive = false;
        }
        return 0;
    }
    default:
        return GUIGraphWithBins::Message(message, data);
    }
}

void GUIGraphHistogram::DebugTrace()
{
    GUIGraphWithBins::DebugTrace();
}

void GUIGraphHistogram::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    auto* other = dynamic_cast<GUIGraphHistogram*>(newest);
    if (!GUtils::Assert(other != nullptr, __FILE__, "GUIGraphHistogram::CopyFromMostRecentlyCreated", __LINE__))
        return;
    // Passing true takes over the look, axes and bins of the other graph but not its title or
    // columns. Its axis labels come along only if they are set, as the record's label flags are
    // off for empty ones.
    SetSGUIGraphHistogramMultiDlgOptions(other->GetSGUIGraphHistogramMultiDlgOptions(), true);
}

std::wstring GUIGraphHistogram::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_GRAPH_HISTOGRAM");
}

double GUIGraphHistogram::GetDefaultBarWidth() const
{
    // A bar is as wide as its bin, so the bars of neighbouring bins meet.
    return GetBinSize();
}

// --- Bin graph ---

std::wstring GUIGraphHistogram::MakeNewBinGraphName()
{
    return FirstFreeName(GTextUtils::GetStringByKey(L"ZUZI_HISTOGRAM_TITLE"));
}

GBulkSource* GUIGraphHistogram::CreateBinDataSource()
{
    return new GHistogramSource(this);
}

// --- The options record ---

SGUIGraphHistogramMultiDlgOptions GUIGraphHistogram::GetDefaultSGUIGraphHistogramMultiDlgOptions()
{
    SGUIGraphHistogramMultiDlgOptions o;
    o.applyTitle = true;
    o.applyTitleColor = true;
    o.titleColor = GXColor::GetStandardColor(46);
    o.applyShowLegend = true;
    o.showLegend = false;
    o.applyMajorTickStyle = true;
    o.majorTickStyle = 0;
    o.applyMajorTickColor = true;
    o.majorTickColor = GXColor::GetStandardColor(44);
    o.applyMinorTickStyle = true;
    o.minorTickStyle = 0;
    o.applyMinorTickColor = true;
    o.minorTickColor = GXColor::GetStandardColor(42);
    o.applyAddNewData = true;
    o.addNewData = false;
    o.applyBinSize = true;
    o.binSize = 1.0;
    o.applyBinDivide = true;
    // Half a bin away from zero, so with size 1.0 the bins divide at 0.5, 1.5, 2.5 and a whole
    // number such as 2 lies in the middle of its bin.
    o.binDivide = 0.5;
    o.applyXScaleMode = true;
    o.xScaleMode = 0;
    o.applyXMin = true;
    o.xMin = 0.0;
    o.applyXMax = true;
    o.xMax = 100.0;
    o.applyXLabel = true;
    o.applyStackColumns = true;
    o.stackColumns = false;
    // A default record must not replace a graph's inputs. The record read from a graph switches
    // this on.
    o.applyColumns = false;
    o.applyYScaleMode = true;
    o.yScaleMode = 1;
    o.applyYMin = true;
    o.yMin = 0;
    o.applyYMax = true;
    o.yMax = 100;
    o.applyYLabel = true;
    return o;
}

SGUIGraphHistogramMultiDlgOptions GUIGraphHistogram::GetSGUIGraphHistogramMultiDlgOptions()
{
    SGUIGraphHistogramMultiDlgOptions o = GetDefaultSGUIGraphHistogramMultiDlgOptions();
    o.applyColumns = true;
    o.title = GetGraphTitle();
    o.titleColor = GetTitleColor();
    o.showLegend = IsLegendShown();
    o.majorTickStyle = mMajorTickStyle;
    o.majorTickColor = mMajorTickColor;
    o.minorTickStyle = mMinorTickStyle;
    o.minorTickColor = mMinorTickColor;
    o.addNewData = GetAddNewData();
    o.binSize = GetBinSize();
    o.binDivide = GetBinDivide();
    o.xScaleMode = mXScaleMode;
    // An axis end that is not finite is replaced by the default, since the validation would
    // otherwise refuse a record the user has not even changed.
    o.xMin = std::isfinite(mXAxis.minimum) ? mXAxis.minimum : 0.0;
    o.xMax = std::isfinite(mXAxis.maximum) ? mXAxis.maximum : 100.0;
    // An empty label is marked as not to be applied, so passing this record to another graph does
    // not wipe out that graph's own label.
    o.applyXLabel = !mXLabel.empty();
    o.xLabel = mXLabel;
    o.stackColumns = mStackColumns;
    // Every input is a data column here; there are no base columns to filter out.
    o.columnIDs = GetSourceInputIDs();
    o.yScaleMode = mYScaleMode;
    o.yMin = ToWholeNumber(mYAxis.minimum);
    o.yMax = ToWholeNumber(mYAxis.maximum);
    o.applyYLabel = !mYLabel.empty();
    o.yLabel = mYLabel;
    return o;
}

void GUIGraphHistogram::SetSGUIGraphHistogramMultiDlgOptions(const SGUIGraphHistogramMultiDlgOptions& o,
                                                             bool initial)
{
    // Stays in force until ResumeBroadcastsAndNotify below, so every path through this method has
    // to reach that call.
    SuspendBroadcasts();
    if (o.applyTitle && !initial)
        mTitle = o.title;
    if (o.applyTitleColor)
        mTitleColor = o.titleColor;
    if (o.applyMajorTickStyle)
        mMajorTickStyle = o.majorTickStyle;
    if (o.applyMajorTickColor)
        mMajorTickColor = o.majorTickColor;
    if (o.applyMinorTickStyle)
        mMinorTickStyle = o.minorTickStyle;
    if (o.applyMinorTickColor)
        mMinorTickColor = o.minorTickColor;
    if (o.applyShowLegend)
        mShowLegend = o.showLegend;
    if (o.applyAddNewData)
        SetAddNewData(o.addNewData);

    // The current values are read first, so that a value whose flag is off keeps its present
    // setting. Changing only the size from 1.0 to 2.0 with divide 0.5 ends in one call with (2.0,
    // 0.5).
    double size = GetBinSize();
    double divide = GetBinDivide();
    bool binsChanged = false;
    if (o.applyBinSize && o.binSize != size)
    {
        size = o.binSize;
        binsChanged = true;
    }
    if (o.applyBinDivide && o.binDivide != divide)
    {
        divide = o.binDivide;
        binsChanged = true;
    }

    if (o.applyXScaleMode)
        SetXScaleMode(o.xScaleMode);
    if (o.applyXMin)
        SetXMin(o.xMin, true);
    if (o.applyXMax)
        SetXMax(o.xMax, true);
    if (o.applyXLabel)
        mXLabel = o.xLabel;

    if (o.applyStackColumns)
        mStackColumns = o.stackColumns;
    if (o.applyYScaleMode)
        mYScaleMode = o.yScaleMode;
    if (o.applyYMin)
        SetYMin(o.yMin, true, false);
    if (o.applyYMax)
        SetYMax(o.yMax, true, false);
    if (o.applyYLabel)
        mYLabel = o.yLabel;

    // Inputs are replaced before the bins are changed, so new bin parameters meet the new columns.
    if (o.applyColumns && !initial)
        SetSourceInputs(o.columnIDs);

    if (binsChanged)
    {
        if (initial)
        {
            // During the initial call the fields are written directly instead of going through
            // SetBinParameters.
            mBinSize = size;
            mBinDivide = divide;
        }
        else
            SetBinParameters(size, divide);
    }
    // The initial call keeps the limits from the record as they are; later calls fit the axes
    // after inputs and bins are final.
    if (!initial)
        DoAutoscale(5, nullptr);
    ResumeBroadcastsAndNotify();
    BroadcastAxisSettings();
}

// Stops at the first problem, shows one message and returns a code for it. Only 9 means accepted;
// 0 is a refusal, so the result must not be tested as a truth value. Fields whose apply flag is
// off are not checked.
int GUIGraphHistogram::ValidateSGUIGraphHistogramMultiDlgOptions(const SGUIGraphHistogramMultiDlgOptions& o)
{
    auto refuse = [](const wchar_t* key, int code)
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(key));
        return code;
    };
    // Written as a negated condition so that NaN and infinity are refused along with zero and
    // negative sizes.
    if (o.applyBinSize && !(std::isfinite(o.binSize) && o.binSize > 0.0))
        return refuse(L"ZUZI_BIN_SIZE_MUST_BE_POSITIVE", 0);
    if (o.applyBinDivide && !std::isfinite(o.binDivide))
        return refuse(L"ZUZI_BIN_DIVIDE_MUST_BE_NUMBER", 1);
    if (o.applyXMin && !std::isfinite(o.xMin))
        return refuse(L"ZUZI_BAD_AXISMIN", 3);
    if (o.applyXMax && !std::isfinite(o.xMax))
        return refuse(L"ZUZI_BAD_AXISMAX", 4);
    // The ends are compared only when both of them and the scale mode are to be applied; otherwise
    // the record does not say what the final axis will be. Ends 5 and 5 in the manual mode return
    // 7.
    if (o.applyYMin && o.applyYMax && o.applyYScaleMode && o.yScaleMode == kManualScaleMode && o.yMin == o.yMax)
        return refuse(L"ZUZI_BAD_AXISMINMAX", 7);
    if (o.applyXMin && o.applyXMax && o.applyXScaleMode && o.xScaleMode == kManualScaleMode && o.xMin == o.xMax)
        return refuse(L"ZUZI_BAD_AXISMINMAX", 8);
    // An empty histogram is allowed if the user agrees: yes gives 9, no gives 2.
    if (o.applyColumns && o.columnIDs.empty())
        return GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_NO_HISTOGRAM_COLUMN")) ? 9 : 2;
    return 9;
}

// --- Axis titles ---

std::vector<SAxisTitleRun> GUIGraphHistogram::GetXAxisDisplayStrings(GXDrawingContext* context, double width,
                                                                      const GFontSpec& font)
{
    // A label set by the user replaces the generated title and is not fitted to the width.
    if (!mXLabel.empty())
        return OneDisplayString(context, font, mXLabel, mXLabelColor);
    const auto* dataSet = dynamic_cast<const GDataSet*>(GetObjectPtrFromID(GetBinDataSetID()));
    // With no visible bin data set there are no columns to name, so the axis has no title.
    if (!dataSet || !dataSet->IsVisible())
        return {};
    // The set is a shown data set that new-column commands may add to: an
    // odd last column is no bin-centre column.
    const std::vector<int> columns = dataSet->GetColumnIDs(true);
    std::vector<GQZTData*> centres;
    // The columns alternate, with a bin-centre column first in each pair. Five columns give those
    // at positions 0 and 2; position 4 has no partner and is skipped.
    for (std::size_t i = 0; i + 1 < columns.size(); i += 2)
        if (auto* column = dynamic_cast<GQZTData*>(GetObjectPtrFromID(columns[i])))
            centres.push_back(column);
    return GXDrawing::XGenerateMultiColumnDisplayStrings(context, centres, width, font);
}

// Counts have the same meaning for every input, so one general text serves unless a label is set.
// The height is not used.
std::vector<SAxisTitleRun> GUIGraphHistogram::GetYAxisDisplayStrings(GXDrawingContext* context, double,
                                                                      const GFontSpec& font)
{
    const std::wstring text = mYLabel.empty() ? GTextUtils::GetStringByKey(L"ZUZI_COUNTSAXIS_LABEL") : mYLabel;
    return OneDisplayString(context, font, text, mYLabelColor);
}
