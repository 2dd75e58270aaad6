/*
 * Shows a column's reading as a needle on a dial whose range, scale and geometry are kept in
 * mAxis. SetDefaultRange looks for suitable ends when the column changes, and AutoscaleToValue
 * widens them when a reading falls outside. ResizeElementAreas divides the bounds between the
 * column's name and the axis. XDrawSelf then paints the frame, name, axis and face, and
 * XDrawAfterCachedBitmap adds the needle; both take their geometry from mAxis.dialRect, so needle
 * and face agree.
 */
#include "GUIGauge.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GFontSpec.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraph.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "GXColor.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXMouseEvent.h"
#include "GXStClip.h"
#include "GXStPen.h"
#include "GXStTextPen.h"
#include "SAxisLogChange.h"
#include "SCalibrationRecord.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kLightGrey = 42;
const wchar_t* const kColumnNameArea = L"GXE_GaugeColumnName";

// The default size: a dial radius of 1.85 inches, the width twice the
// radius and the height 1.18 times it.
constexpr double kRadius = 1.85;
// This gives 3.7 by 2.183 inches. XGetFontScale treats the default height as scale 1, so changing
// it also changes the text size of existing gauges.
constexpr double kDefaultWidth = 2.0 * kRadius;
constexpr double kDefaultHeight = 1.18 * kRadius;
} // namespace

GUIGauge::GUIGauge(GStdObject* parent) : GUIScaleMeter(78, parent)
{
    mColumnNameFontSize = 9;
    mHideColumnName = true;
    mAutoscale = false;
    SetOptions(GetDefaultOptions());
    // Set after SetOptions, so a new gauge starts at 0 to 100 whatever the options left behind,
    // and the axis defaults agree with the current ends.
    mAxis.minimum = mAxis.defaultMinimum = 0.0;
    mAxis.maximum = mAxis.defaultMaximum = 100.0;
    mAxis.owner = this;
    mAxis.dialForm = true;
    // 100 degrees in radians, so the dial is less than a half circle.
    mAxis.dialSweep = 1.7453292519943295;
    SetElementArea(kColumnNameArea, GXElementArea(2, 16, -1));
    mAxis.InitializeAxisElementAreas(&mAreas, std::wstring());
    PlaceAtNextPosition();
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUIGauge::~GUIGauge() = default;

// --- Size ---

void GUIGauge::GetDefaultSize(double& width, double& height) const
{
    width = kDefaultWidth;
    height = kDefaultHeight;
}

void GUIGauge::GetMinimumSize(double& width, double& height) const
{
    width = 1.6;
    height = 0.8;
}

bool GUIGauge::IsSmall() const
{
    return mBounds.Width() < 1.75 || mBounds.Height() < 1.75;
}

bool GUIGauge::IsLarge() const
{
    return mBounds.Width() > 5.0 || mBounds.Height() > 5.0;
}

// The scale follows the height alone: 2.183 inches gives 1, 1 inch gives about 0.46 and is raised
// to 0.5, and 4 inches gives about 1.83 and is lowered to 1.5. NaN needs its own test because
// clamp would pass it through.
double GUIGauge::XGetFontScale() const
{
    const double ratio = mBounds.Height() / kDefaultHeight;
    if (std::isnan(ratio))
        return 0.5;
    return std::clamp(ratio, 0.5, 1.5);
}

std::wstring GUIGauge::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_GAUGE");
}

// --- Range ---

void GUIGauge::SetAxisLog(bool log)
{
    // An unchanged setting returns before the broadcast, so listeners hear only of real changes.
    if (log == mAxis.logarithmic)
        return;
    mAxis.logarithmic = log;
    SAxisLogChange change{1, log, GetID()};
    Broadcast(Msg::kLogChanged, &change);
    if (log)
    {
        // Both ends must lie above 0 on a logarithmic dial.
        if (!(mAxis.minimum > 0.0))
            SetAxisMin(1.0, true);
        if (!(mAxis.maximum > 0.0))
            SetAxisMax(1.0, true);
    }
    InvalidateAndRedraw();
}

// Moves only the end the value has passed. On a dial from 0 to 100 the value 130 asks for a range
// covering 0 to 130, and only the new maximum is taken; the value -5 replaces only the minimum.
void GUIGauge::AutoscaleToValue(double value)
{
    const double minimum = mAxis.minimum;
    const double maximum = mAxis.maximum;
    if (GUtils::IsBetween(minimum, value, maximum))
        return;
    const bool log = mAxis.logarithmic;
    double low = std::min(minimum, value);
    double high = std::max(maximum, value);
    // A logarithmic range cannot start at or below 0, so both ends are held at 1 or more before
    // the range is computed.
    if (log)
    {
        low = low > 1.0 ? low : 1.0;
        high = high > 1.0 ? high : 1.0;
    }
    const std::pair<double, double> ends = GUIGraph::ComputeAutoscaleRange(low, high, log);
    // Equal ends would leave the dial without width, so that case is opened up below: an end of 5
    // gives 4 to 6 on a linear dial and 1 to 15 on a logarithmic one.
    if (ends.first != ends.second)
    {
        if (value < minimum)
            SetAxisMin(ends.first, true);
        else
            SetAxisMax(ends.second, true);
        return;
    }
    const double end = ends.first;
    if (log)
    {
        SetAxisMin(1.0, true);
        SetAxisMax(end + 10.0, true);
    }
    else
    {
        SetAxisMin(end - 1.0, true);
        SetAxisMax(end + 1.0, true);
    }
}

// Returns the first graph on the current page that plots the gauge's column, in the page's own
// order, or null when there is none. Column id 0 means no column and is not searched for.
GUIGraph2D* GUIGauge::FindGraphOfOurColumn() const
{
    GPage* page = GetCurrentPage(false);
    if (!page || mColumnID == 0)
        return nullptr;
    for (int id : page->GetObjectIDsOfType(70))
    {
        auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(id));
        if (!GUtils::Assert(graph != nullptr, __FILE__, "GUIGauge::FindGraphOfOurColumn", __LINE__))
            continue;
        const std::vector<int> plotted = graph->GetPlottedColumnIDs(false);
        if (std::find(plotted.begin(), plotted.end(), mColumnID) != plotted.end())
            return graph;
    }
    return nullptr;
}

// Tries the sources in a fixed order and stops at the first that applies: the sensor's own gauge
// range, a graph of the column on the page, the calibration's entry for a calculated column, then
// the controller's display range. If none applies, or there is no column, the ends stay as they
// are.
void GUIGauge::SetDefaultRange()
{
    GColumn* column = GetColumnPtr();
    if (!column)
        return;
    ZIVABrain* controller = GetDUDBrain(false);
    auto apply = [this](double minimum, double maximum)
    {
        SetAxisMin(minimum, true);
        SetAxisMax(maximum, true);
    };

    ZIVASensor* sensor = controller ? controller->GetSensorForColumnID(mColumnID) : nullptr;
    if (column->GetSensorColumn() && sensor)
    {
        const SSensorRecord& entry = sensor->GetSensorMapRecord();
        // Two zeros count as no range given, while 0 and 50 are used.
        if (entry.autoAddGauge && (entry.gaugeLeft != 0.0 || entry.gaugeRight != 0.0))
        {
            apply(entry.gaugeLeft, entry.gaugeRight);
            return;
        }
    }
    // A graph whose ends are equal or reversed is passed over, and the search goes on with the
    // next source.
    if (GUIGraph2D* graph = FindGraphOfOurColumn(); graph && graph->GetYMin() < graph->GetYMax())
    {
        apply(graph->GetYMin(), graph->GetYMax());
        return;
    }
    if (GColumn* dependent = column->GetDependentSensorColumn())
    {
        ZIVASensor* owner = controller ? controller->GetSensorForColumnID(dependent->GetID()) : nullptr;
        SCalibrationRecord calibration;
        if (owner && owner->GetCurrentCalibrationRecord(&calibration))
            for (const SColumnInfo& entry : calibration.calcColumns)
                if (entry.name == column->GetName())
                {
                    apply(entry.yMin, entry.yMax);
                    break;
                }
        // Returns even when no calibration entry has the column's name, so such a column keeps its
        // present range.
        return;
    }
    if (column->GetSensorColumn() && controller)
    {
        double minimum = 0.0;
        double maximum = 0.0;
        controller->GetDisplayRangeForColumn(mColumnID, &minimum, &maximum);
        apply(minimum, maximum);
    }
}

// --- Values ---

void GUIGauge::ShowValue(double value)
{
    GUIScaleMeter::ShowValue(value);
    if (!ValueDiffers(value))
        return;
    mShownValue = value;
    // Autoscaling comes before the redraw so that the needle is drawn against the widened range.
    if (mAutoscale)
        AutoscaleToValue(value);
    InvalidateAndRedraw();
}

// A value off the scale leaves the needle at the nearer end. On 0 to 100 the value 120 points to
// 100; on a reversed dial from 100 to 0, 120 points to the minimum, 100, and -5 to the maximum, 0.
double GUIGauge::GetNeedleAngle() const
{
    const double value = mShownValue;
    const double minimum = mAxis.minimum;
    const double maximum = mAxis.maximum;
    if (GUtils::IsBetween(minimum, value, maximum))
        return mAxis.ValueToDialAngle(value);
    if (minimum <= maximum)
        return mAxis.ValueToDialAngle(value < minimum ? minimum : maximum);
    return mAxis.ValueToDialAngle(value > minimum ? minimum : maximum);
}

// --- Options ---

SGUIGaugeDlgOptions GUIGauge::GetDefaultOptions()
{
    SGUIGaugeDlgOptions options;
    options.columnGiven = true;
    if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetDataWorld())
        options.columnNames = brain->GetDataWorld()->GetQualifiedColumnNames();
    options.hideColumnNameGiven = true;
    options.autoscaleGiven = true;
    options.logGiven = true;
    options.minimumGiven = true;
    options.minimum = 0.0;
    options.maximumGiven = true;
    options.maximum = 100.0;
    return options;
}

// Begins with the defaults for the given flags and the column names, so the result describes the
// whole gauge and can be handed back to SetOptions.
SGUIGaugeDlgOptions GUIGauge::GetOptions() const
{
    SGUIGaugeDlgOptions options = GetDefaultOptions();
    options.chosenName = MatchChosenName(options.columnNames);
    options.hideColumnName = mHideColumnName;
    options.autoscale = mAutoscale;
    options.log = mAxis.logarithmic;
    options.minimum = mAxis.minimum;
    options.maximum = mAxis.maximum;
    return options;
}

void GUIGauge::SetOptions(const SGUIGaugeDlgOptions& options)
{
    SuspendBroadcasts();
    if (options.columnGiven)
    {
        if (options.chosenName.empty())
        {
            SetColumn(0);
            // With no column SetDefaultRange returns at once, so the dial keeps its ends.
            SetDefaultRange();
        }
        else if (const int id = FindColumnIDByFullName(options.chosenName); id != 0 && id != mColumnID)
        {
            SetColumn(id);
            if (const std::vector<int> links = GetYLinkIDs(); !links.empty())
                RemoveYLinkIDs(links);
            SetDefaultRange();
        }
    }
    if (options.hideColumnNameGiven)
        mHideColumnName = options.hideColumnName;
    // Read after the column change, so an end that is not given comes from the new column's
    // default range, while a given end overrides it.
    double minimum = options.minimumGiven ? options.minimum : mAxis.minimum;
    double maximum = options.maximumGiven ? options.maximum : mAxis.maximum;
    const bool log = options.logGiven ? options.log : mAxis.logarithmic;
    if (options.autoscaleGiven)
        mAutoscale = options.autoscale;
    // Logarithmic ends are raised first, so that ends both at or below 1
    // become the full default range rather than a range of no width.
    if (log)
    {
        if (!(minimum > 1.0))
            minimum = 1.0;
        if (!(maximum > 1.0))
            maximum = 1.0;
    }
    // Covers ends that were given equal as well as ends raised to the same value: 0 and 0.5 on a
    // logarithmic dial both become 1 and then turn into 1 to 1000000, and a linear 5 to 5 becomes
    // 0 to 100.
    if (GUtils::IsNearlyEqual(minimum, maximum))
    {
        minimum = log ? 1.0 : 0.0;
        maximum = log ? 1000000.0 : 100.0;
    }
    ResumeBroadcastsAndNotify();
    // Runs after the hold on broadcasts has ended, and applies both ends and the scale type
    // together, once they have been made consistent.
    ApplyScaleSettings(minimum, maximum, log);
}

void GUIGauge::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    CopyKeepingOwnColumn(*this, newest, "GUIGauge::CopyFromMostRecentlyCreated");
}

// --- Messages and persistence ---

int GUIGauge::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kSetUpNewObject:
    {
        // The base class goes first because it gives the new gauge its column, and SetDefaultRange
        // does nothing without one.
        const int result = GUIScaleMeter::Message(message, data);
        SetDefaultRange();
        return result;
    }
    default:
        return GUIScaleMeter::Message(message, data);
    }
}

void GUIGauge::DebugTrace()
{
    GUIScaleMeter::DebugTrace();
    GUtils::Trace(L"", __FILE__, "GUIGauge::DebugTrace", __LINE__);
}

void GUIGauge::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    using T = GFileIO::ETag;
    GFileIO::WriteStartTag(stream, T::kTagPageGauge, true);
    GUIScaleMeter::WriteToXDUDStream(stream);
    // The ends are written before the logarithmic flag. When they are read in the same order,
    // SetAxisLog tests the document's ends and not those of a new gauge.
    GFileIO::WriteDouble(stream, T::kTagMeterAxisMin, mAxis.minimum);
    GFileIO::WriteDouble(stream, T::kTagMeterAxisMax, mAxis.maximum);
    // Written twice, as documents have always had it.
    GFileIO::WriteFlag(stream, T::kTagMeterHideColumnName, mHideColumnName);
    GFileIO::WriteFlag(stream, T::kTagMeterHideColumnName, mHideColumnName);
    GFileIO::WriteFlag(stream, T::kTagMeterAutoscale, mAutoscale);
    GFileIO::WriteFlag(stream, T::kTagMeterLog, mAxis.logarithmic);
    GFileIO::WriteEndTag(stream, T::kTagPageGauge, true);
}

bool GUIGauge::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts quiet(*this);
    using T = GFileIO::ETag;
    // Both helpers fetch the tag's content only when a case calls them, so tags passed on to the
    // base class are not read here first.
    auto number = [&] { return GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag)); };
    auto flag = [&] { return GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1; };
    switch (tag)
    {
    case T::kTagBackgroundColor:
    {
        // The gauge's face keeps its own colour whatever a document says.
        const GXColor kept = mBackgroundColor;
        // The base class still processes the tag, so its result is passed on, and only the colour
        // is put back afterwards.
        const bool result = GUIScaleMeter::ProcessTag(reader, tag);
        mBackgroundColor = kept;
        return result;
    }
    case T::kTagMeterAxisMin:
        SetAxisMin(number(), true);
        return true;
    case T::kTagMeterAxisMax:
        SetAxisMax(number(), true);
        return true;
    case T::kTagMeterAutoscale:
        mAutoscale = flag();
        return true;
    case T::kTagMeterHideColumnName:
        mHideColumnName = flag();
        return true;
    case T::kTagMeterLog:
        // Goes through SetAxisLog and not straight to the field, so that ends at or below 0 are
        // raised as well.
        SetAxisLog(flag());
        return true;
    default:
        return GUIScaleMeter::ProcessTag(reader, tag);
    }
}

// --- Mouse and in-place editing ---

void GUIGauge::ApplyAxisEnds(double minimum, double maximum)
{
    // Each end is judged separately: an infinite minimum with a maximum of 50 changes only the
    // maximum.
    if (std::isfinite(minimum))
        SetAxisMin(minimum, true);
    if (std::isfinite(maximum))
        SetAxisMax(maximum, true);
}

void GUIGauge::XMouseDown(const GXMouseEvent& event)
{
    // Clears what an earlier press left, so a press that misses the axis is not taken for a drag
    // of it.
    mAxisInteraction = false;
    mAxis.dragMode = 0;
    if (mAxis.XMouseDown(event.position))
        mAxisInteraction = true;
}

// --- Layout and drawing ---

void GUIGauge::ResizeElementAreas(GXDrawingContext* context)
{
    // The axis receives its column and ticks before any area is laid out, since the later steps
    // work from them.
    mAxis.columnIDs.clear();
    if (mColumnID != 0)
        mAxis.columnIDs.push_back(mColumnID);
    mAxis.UpdateTicks();
    GUIScaleMeter::ResizeElementAreas(context);
    // Text is measured only on a context with a device.
    GXDrawingContext* measure = context && context->mDeviceContext ? context : nullptr;

    const GRealRect bounds = GetBackgroundAreaRect();
    // Starts with no height, so a hidden name leaves the whole area to the axis. A shown name
    // takes 16.5 percent: of a height of 2 inches it gets 0.33 and the axis the remaining 1.67.
    GRealRect nameArea(bounds.left, bounds.top, bounds.right, bounds.top);
    if (!mHideColumnName)
    {
        nameArea.bottom = bounds.top + 0.165 * bounds.Height();
        if (measure)
        {
            // An empty name can measure as nothing at every size: the sample
            // text stands in for it, and the area's height in points ends the
            // search whatever the text measures.
            GColumn* column = GetColumnPtr();
            std::wstring text = column ? column->GetName() : std::wstring();
            if (text.empty())
                text = L"test";
            mColumnNameFontSize = FitColumnNameFontSize(measure, text, nameArea);
        }
    }
    mAreas[kColumnNameArea].rect = nameArea;
    mAxis.ResizeAxisElementAreas(GRealRect(bounds.left, nameArea.bottom, bounds.right, bounds.bottom),
                                 measure);
}

// Finds the largest whole point size at which the text fits the area, by halving the interval
// between a size that fits and one that does not. Size 3 is the floor and is returned without a
// check that it fits. The last answer is kept with its text and area, so repeated layouts of an
// unchanged gauge measure nothing.
int GUIGauge::FitColumnNameFontSize(GXDrawingContext* measure, const std::wstring& text,
                                    const GRealRect& area)
{
    if (text == mFittedNameText && area.Width() == mFittedNameWidth && area.Height() == mFittedNameHeight)
        return mFittedNameSize;
    // The area's height in points bounds the size whatever the text measures.
    const double limit =
        std::min(std::floor(area.Height() * 72.0), static_cast<double>(std::numeric_limits<int>::max() - 1));
    auto fits = [&](int size)
    {
        GFontSpec font;
        font.size = size;
        GXStTextPen pen(measure, font);
        const GRealPoint extent = pen.OSGetDrawAtPointExtent(text);
        return extent.x <= area.Width() && extent.y <= area.Height();
    };
    // Text grows with its size: fits at `fitting`, not at `failing`. A wide
    // area (any large gauge: the largest size the platform draws fits it)
    // takes the limit at once, after one measurement.
    long long fitting = 3;
    // A limit under 4 makes this 4, which leaves nothing between the two sizes and yields 3
    // without measuring.
    long long failing = limit >= 4.0 ? static_cast<long long>(limit) + 1 : 4;
    if (failing > 4 && fits(static_cast<int>(failing - 1)))
        fitting = failing - 1;
    // With a limit of 25 and text that fits up to 16, the sizes tried after 25 are 14, 20, 17, 15
    // and 16. The interval then is 16 to 17 and the search ends with 16.
    while (failing - fitting > 1)
    {
        const long long middle = fitting + (failing - fitting) / 2;
        if (fits(static_cast<int>(middle)))
            fitting = middle;
        else
            failing = middle;
    }
    mFittedNameText = text;
    mFittedNameWidth = area.Width();
    mFittedNameHeight = area.Height();
    mFittedNameSize = static_cast<int>(fitting);
    return mFittedNameSize;
}

void GUIGauge::XDrawSelf(GXDrawingContext* context)
{
    if (!context)
        return;
    const GRealRect bounds = GetBackgroundAreaRect();
    GXStClip clip(context, bounds);
    GXDrawing::XDrawBevelledFrame(context, bounds, true, GXColor::GetStandardColor(kLightGrey), false);

    // Uses the size found by ResizeElementAreas and the column's own colour, and centres the name
    // by its measured extent: a text 1 inch wide in an area from 0 to 3 starts at 1.
    if (GColumn* column = GetColumnPtr(); column && !mHideColumnName)
    {
        const GRealRect area = GetElementAreaRect(kColumnNameArea);
        GFontSpec font;
        font.size = mColumnNameFontSize;
        font.color = column->GetColor();
        const std::wstring name = ChooseColumnNameThatFits(context, font, area.Width());
        GXStTextPen pen(context, font);
        const GRealPoint extent = pen.OSGetDrawAtPointExtent(name);
        const GRealPoint at((area.left + area.right - extent.x) / 2.0, (area.top + area.bottom - extent.y) / 2.0);
        pen.OSDrawAtPoint(name, at, bounds);
    }

    mAxis.XDrawAxis(context);

    const GRealRect dial = mAxis.dialRect;
    // The dial turns about the middle of its bottom edge. Half the width and the full height are
    // separate radii, so a dial that is not twice as wide as high becomes part of an ellipse.
    const GRealPoint pivot((dial.left + dial.right) / 2.0, dial.bottom);
    const double a = dial.Width() / 2.0;
    const double b = dial.Height();
    const double sweep = mAxis.dialSweep;
    std::vector<GRealPoint> face;
    for (int d = 0; d < 50; ++d)
    {
        // Fifty points span 49 equal steps. With the sweep of 100 degrees they run from 140
        // degrees at the left to 40 at the right, centred on the vertical; the sine is subtracted
        // because y grows downwards.
        const double t = kPi - (kPi - sweep) / 2.0 - d * sweep / 49.0;
        face.emplace_back(pivot.x + a * std::cos(t), pivot.y - b * std::sin(t));
    }
    // The pivot and a repeat of the first point close the arc into a sector that can be filled.
    face.push_back(pivot);
    face.push_back(face.front());
    {
        GXStPen pen(context, mBackgroundColor, 0.0, 1, mBackgroundColor, 0);
        pen.OSPolygon(face);
    }
    GXStPen edge(context, GXColor::GetStandardColor(46), 0.0, 1, GXColor::GetStandardColor(46), 1);
    // Starts at 40 degrees and sweeps 100, following the rim of the polygon just filled. Both must
    // use the same radii and sweep, or the outline would leave the face.
    edge.OSArcSpecial(GRealRect(pivot.x - a, pivot.y - b, pivot.x + a, pivot.y + b), (kPi - sweep) / 2.0, sweep);
}

void GUIGauge::XDrawAfterCachedBitmap(GXDrawingContext* context)
{
    if (!context)
        return;
    const double theta = GetNeedleAngle();
    // An angle that is not finite has no place on the dial, so the needle and hub are left out
    // while the base class still draws its part.
    if (std::isfinite(theta))
    {
        const GRealRect dial = mAxis.dialRect;
        const GRealPoint pivot((dial.left + dial.right) / 2.0, dial.bottom);
        const double a = dial.Width() / 2.0;
        const double b = dial.Height();
        auto at = [&](double angle, double length)
        { return GRealPoint(pivot.x + length * a * std::cos(angle), pivot.y - length * b * std::sin(angle)); };
        GXStPen pen(context, GXColor::GetStandardColor(46), 0.0, 1, GXColor::GetStandardColor(46), 0);
        // The needle is a slim kite: its tip reaches the rim, its two shoulders lie at a fifth of
        // the length and 0.2 radians to either side, and its tail is the pivot.
        pen.OSPolygonSpecial({at(theta - 0.2, 0.2), at(theta, 1.0), at(theta + 0.2, 0.2), pivot});
        // The hub uses the horizontal radius in both directions and so stays round on an
        // elliptical dial; a dial 3 inches wide gives a radius of 0.0375.
        const double r = 0.025 * a;
        pen.OSOvalSpecial(GRealRect(pivot.x - r, pivot.y - r, pivot.x + r, pivot.y + r));
    }
    GUIScaleMeter::XDrawAfterCachedBitmap(context);
}
