/*
 * Draws a temperature column as a thermometer with one or two scales and keeps the scales, the
 * linked graph and the shown value in step. The left scale is the master: the right scale's ends
 * are converted from it, and a change to a right end is converted back and sent through the left.
 * ResizeElementAreas computes the areas, ticks and outlines, so it has to run before the drawing
 * methods and GetLiquidLevel, which read them. XDrawSelf paints the still parts and
 * XDrawAfterCachedBitmap adds the liquid, so a new value needs a repaint but no new layout.
 */
#include "GUIThermometer.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GFontSpec.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GTextUtils.h"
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
#include "ZIVABrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kRed = 2;
constexpr int kWhite = 41;
constexpr int kLightGrey = 42;
constexpr int kBlack = 46;
const wchar_t* const kColumnNameArea = L"GXE_ThermometerColumnName";
const wchar_t* const kBulbArea = L"GXE_ThermometerBulb";
const wchar_t* const kStemArea = L"GXE_ThermometerStem";
// 10 cap points, 30 bulb points and one that repeats the first to close the outline.
// ResizeElementAreas writes them by fixed index, so both must change together.
constexpr std::size_t kGlassPoints = 41;
constexpr std::size_t kBulbPoints = 31;

// A length of x screen pixels at 72 per inch on this screen.
double ScreenLength(double x)
{
    return GXDrawing::ScreenPixelsToPoints(x);
}

GXColor Standard(int index)
{
    return GXColor::GetStandardColor(index);
}
} // namespace

GUIThermometer::GUIThermometer(GStdObject* parent)
    : GUIScaleMeter(77, parent), mBulbOutline(kBulbPoints), mGlassOutline(kGlassPoints)
{
    mSecondAxisUnits = 0;
    mHideColumnName = false;
    mSecondAxisPending = false;
    // The defaults mark their settings as given, and the empty chosen name sets column 0. The
    // colour and axis fields below are written afterwards and so have the last word.
    SetOptions(GetDefaultOptions());
    mBackgroundColor = Standard(kLightGrey);
    for (GAxis* axis : {&mAxis, &mSecondAxis})
    {
        // Direct writes start both scales at 0 to 100 without the setters that convert and
        // broadcast.
        axis->minimum = axis->defaultMinimum = 0.0;
        axis->maximum = axis->defaultMaximum = 100.0;
        axis->owner = this;
    }
    mSecondAxis.farSide = true;
    for (const wchar_t* name : {kColumnNameArea, kBulbArea, kStemArea})
        SetElementArea(name, GXElementArea(2, 16, -1));
    mAxis.InitializeAxisElementAreas(&mAreas, L"Left");
    mSecondAxis.InitializeAxisElementAreas(&mAreas, L"Right");
    PlaceAtNextPosition();
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUIThermometer::~GUIThermometer()
{
    // Has to run while this object's links and bounds still exist, since both decide what is
    // moved.
    DetachFromGraph();
}

void GUIThermometer::GetDefaultSize(double& width, double& height) const
{
    width = 1.2;
    height = 6.0;
}

void GUIThermometer::GetMinimumSize(double& width, double& height) const
{
    width = 0.5;
    height = 1.0;
}

std::wstring GUIThermometer::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_THERMOMETER");
}

void GUIThermometer::SetXBounds(const GRealRect& bounds)
{
    GUIScaleMeter::SetXBounds(bounds);
    SetContentDirty(true);
    OS_XInvalidate();
}

// --- Units ---

double GUIThermometer::ConvertTemperature(int from, int to, double value)
{
    constexpr double kFiveNinths = 0.5555555555555556;
    if (from == to || from == 0 || to == 0)
        return value;
    // The codes form a two-digit case with the source first: Celsius (1) to Fahrenheit (2) is case
    // 12, and 100 becomes 100 * 1.8 + 32 = 212. Case 21 takes 212 back to 180 * 5/9 = 100. A pair
    // without a case returns the value as it came.
    switch (from * 10 + to)
    {
    case 12:
        return value * 1.8 + 32.0;
    case 21:
        return (value - 32.0) * kFiveNinths;
    case 31:
        return value - 273.0;
    case 32:
        return (value - 273.0) * 1.8 + 32.0;
    case 13:
        return value + 273.0;
    case 23:
        return (value - 32.0) * kFiveNinths + 273.0;
    default:
        return value;
    }
}

// Compares the column's units with the localized unit names, so only an exact match yields a code.
// Any other text gives 0, for which ConvertTemperature changes nothing, and the right scale then
// repeats the left scale's numbers.
int GUIThermometer::GetColumnTemperatureUnits() const
{
    GColumn* column = GetColumnPtr();
    if (!column)
        return 0;
    const std::wstring units = column->GetUnits();
    for (int code : {2, 1, 3})
        if (units == GetTemperatureUnitsText(code))
            return code;
    return 0;
}

std::wstring GUIThermometer::GetTemperatureUnitsText(int code)
{
    switch (code)
    {
    case 1:
        return GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_CELSIUS");
    case 2:
        return GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_FARENHEIT");
    case 3:
        return GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_KELVIN");
    default:
        return std::wstring();
    }
}

// --- Scales ---

void GUIThermometer::AxisEndChanged(bool isMinimum, double value)
{
    (isMinimum ? mSecondAxis.minimum : mSecondAxis.maximum) =
        ConvertTemperature(GetColumnTemperatureUnits(), mSecondAxisUnits, value);
}

// Sends a right-hand end through the left scale. With a Celsius column and a Fahrenheit right
// scale, a new maximum of 212 sets the left maximum to 100, and AxisEndChanged turns that back
// into 212. An equal value returns before anything is set or broadcast.
void GUIThermometer::SetSecondAxisEnd(bool isMinimum, double value)
{
    double& end = isMinimum ? mSecondAxis.minimum : mSecondAxis.maximum;
    if (value == end)
        return;
    end = value;
    // The left end follows, and recomputes the right one from it.
    SetAxisEnd(isMinimum, ConvertTemperature(mSecondAxisUnits, GetColumnTemperatureUnits(), value), true);
}

void GUIThermometer::SetAxisLog(bool log)
{
    // An unchanged flag stops here, so repeating a setting sends no further broadcast.
    if (log == mAxis.logarithmic)
        return;
    mAxis.logarithmic = log;
    mSecondAxis.logarithmic = log;
    SAxisLogChange change{1, log, GetID()};
    Broadcast(Msg::kLogChanged, &change);
    if (log)
    {
        // The negated test also catches NaN, which a plain comparison with 0 would let through.
        if (!(mAxis.minimum > 0.0))
            SetAxisMin(1.0, true);
        // Raising the left minimum may still leave the right one without a place. A Fahrenheit
        // minimum of 0 becomes 1, which is about -17.2 Celsius; the right minimum is then raised
        // to 1, and the left one follows to 33.8.
        if (!(mSecondAxis.minimum > 0.0))
            SetSecondAxisMin(1.0);
        // The maximum needs a place on the scale as much as the minimum.
        if (!(mAxis.maximum > 0.0))
            SetAxisMax(1.0, true);
    }
    InvalidateAndRedraw();
}

// Derives both right ends from the left ones by direct writes, so changing the units neither moves
// the left scale nor broadcasts.
void GUIThermometer::SetSecondAxisUnits(int code)
{
    mSecondAxisUnits = code;
    if (!GetColumnPtr())
    {
        // The column's units are not known yet, so the conversion is left to XDrawSelf, which
        // calls this method again.
        mSecondAxisPending = true;
        return;
    }
    const int columnCode = GetColumnTemperatureUnits();
    mSecondAxis.minimum = ConvertTemperature(columnCode, code, mAxis.minimum);
    mSecondAxis.maximum = ConvertTemperature(columnCode, code, mAxis.maximum);
}

// The cast gives null for an ID without an object and for links to other kinds of object, so both
// are passed over.
GUIGraph2D* GUIThermometer::GetLinkedGraph()
{
    for (int id : GetYLinkIDs())
        if (auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(id)))
            return graph;
    return nullptr;
}

// Docks beside the first linked graph on the same page. A graph on another page is skipped and the
// search goes on.
void GUIThermometer::AttachToGraph()
{
    GPage* page = GetPage();
    if (!page)
        return;
    for (int id : GetYLinkIDs())
    {
        auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(id));
        if (!graph || graph->GetPage() != page)
            continue;
        const GRealRect old = graph->GetXBounds();
        // The thermometer takes the graph's height and its left strip: a graph from 2.0 to 8.0
        // leaves 2.0 to 3.2 for the thermometer. The graph's right edge stays, so the graph gets
        // narrower.
        const GRealRect own(old.left, old.top, old.left + 1.2, old.bottom);
        GRealRect moved = old;
        moved.left = own.right + ScreenLength(0.02);
        graph->SetBounds(moved, true);
        SetBounds(own, true);
        return;
    }
}

// Does nothing without a page or without a linked graph on the same page.
void GUIThermometer::DetachFromGraph()
{
    // While the page itself goes, nothing is moved on it.
    GPage* page = GetPage();
    if (!page)
        return;
    GUIGraph2D* graph = GetLinkedGraph();
    if (!graph || graph->GetPage() != page)
        return;
    // A width of 1.2 gives a shift of 1.25.
    const double shift = mBounds.Width() + 0.05;
    // Read before any object moves, so the test in the loop compares against one fixed edge.
    const double graphLeft = graph->GetXBounds().left;
    for (int id : GetYLinkIDs())
    {
        auto* object = dynamic_cast<GUIObject*>(GetObjectPtrFromID(id));
        if (!object || object == graph || object->GetPage() != page)
            continue;
        GRealRect bounds = object->GetXBounds();
        // Only linked objects that start between the thermometer's right edge and the graph's left
        // edge move. They shift whole and keep their width.
        if (bounds.left >= mBounds.right && bounds.left < graphLeft)
        {
            bounds.left -= shift;
            bounds.right -= shift;
            object->SetBounds(bounds, true);
        }
    }
    GRealRect bounds = graph->GetXBounds();
    // Only the left edge moves, so the graph grows into the freed room instead of sliding.
    bounds.left -= shift;
    graph->SetBounds(bounds, true);
}

// --- Column and values ---

void GUIThermometer::ShowValue(double value)
{
    GUIScaleMeter::ShowValue(value);
    // A repeated value needs no repaint.
    if (!ValueDiffers(value))
        return;
    mShownValue = value;
    OS_XInvalidate();
}

// Accepts a column only if its sensor is among the controller's temperature sensors. Without a
// controller, or without a sensor for the column, the answer is no.
bool GUIThermometer::IsSuitableColumn(int columnID)
{
    ZIVABrain* controller = GetDUDBrain(false);
    ZIVASensor* sensor = controller ? controller->GetSensorForColumnID(columnID) : nullptr;
    if (!sensor)
        return false;
    std::vector<ZIVASensor*> sensors;
    controller->GetTemperatureSensors(sensors, 0);
    return std::find(sensors.begin(), sensors.end(), sensor) != sensors.end();
}

void GUIThermometer::SetDefaultRange()
{
    if (GUIGraph2D* graph = GetLinkedGraph())
    {
        // A graph ranging from 20 to 80 sets the ends to 20 and 80. One ranging from 80 to 20
        // changes nothing, and the return below still keeps the sensor's range from being used
        // instead.
        if (graph->GetYMax() > graph->GetYMin())
        {
            SetAxisMin(graph->GetYMin(), true);
            SetAxisMax(graph->GetYMax(), true);
        }
        return;
    }
    GColumn* column = GetColumnPtr();
    ZIVABrain* controller = GetDUDBrain(false);
    if (!column || !column->GetSensorColumn() || !controller)
        return;
    double minimum = 0.0;
    double maximum = 0.0;
    controller->GetDisplayRangeForColumn(mColumnID, &minimum, &maximum);
    SetAxisMin(minimum, true);
    SetAxisMax(maximum, true);
}

void GUIThermometer::DependentDataChanged()
{
    InvalidateAndRedraw();
    // Linking comes first because SetDefaultRange looks for a linked graph and would otherwise
    // take the sensor's range.
    LinkToGraphOfColumn();
    SetDefaultRange();
}

// --- Options ---

SGUIThermometerDlgOptions GUIThermometer::GetDefaultOptions()
{
    // Each flag set here makes SetOptions apply the matching field, so passing the result on
    // unchanged resets those settings, including the column.
    SGUIThermometerDlgOptions options;
    options.columnGiven = true;
    if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetDataWorld())
        options.columnNames = brain->GetDataWorld()->GetQualifiedColumnNames();
    options.hideColumnNameGiven = true;
    options.logGiven = true;
    options.minimumGiven = true;
    options.minimum = 0.0;
    options.maximumGiven = true;
    options.maximum = 100.0;
    options.secondAxisUnitsGiven = true;
    options.columnUnitsGiven = true;
    return options;
}

SGUIThermometerDlgOptions GUIThermometer::GetOptions() const
{
    SGUIThermometerDlgOptions options = GetDefaultOptions();
    options.chosenName = MatchChosenName(options.columnNames);
    options.hideColumnName = mHideColumnName;
    options.log = mAxis.logarithmic;
    options.minimum = mAxis.minimum;
    options.maximum = mAxis.maximum;
    options.secondAxisUnits = mSecondAxisUnits;
    if (GColumn* column = GetColumnPtr())
        options.columnUnits = column->GetUnits();
    return options;
}

// Applies only the fields marked as given. The column comes first, since it decides the units and
// may replace the range that the later steps read.
void GUIThermometer::SetOptions(const SGUIThermometerDlgOptions& options)
{
    // There must be no return before ResumeBroadcastsAndNotify below, or the object would stay
    // silent.
    SuspendBroadcasts();
    if (options.columnGiven)
    {
        // An empty name removes the column, while a name that matches no column (ID 0) or the
        // present one leaves it alone.
        if (options.chosenName.empty())
            SetColumn(0);
        else if (const int id = FindColumnIDByFullName(options.chosenName); id != 0 && id != mColumnID)
        {
            SetColumn(id);
            // The links belong to the previous column. They go before SetDefaultRange, which would
            // otherwise take the old graph's range. The list is a copy, so removing links cannot
            // disturb it.
            if (const std::vector<int> links = GetYLinkIDs(); !links.empty())
            {
                RemoveYLinkIDs(links);
                SetDefaultRange();
            }
        }
    }
    if (options.hideColumnNameGiven)
        mHideColumnName = options.hideColumnName;
    // Read after the column change, so an end that is not given keeps the range the new column has
    // just brought.
    const double minimum = options.minimumGiven ? options.minimum : mAxis.minimum;
    const double maximum = options.maximumGiven ? options.maximum : mAxis.maximum;
    if (options.secondAxisUnitsGiven)
        SetSecondAxisUnits(options.secondAxisUnits);
    const bool log = options.logGiven ? options.log : mAxis.logarithmic;
    // Broadcasts resume before the scale settings are applied, so linked objects hear of the new
    // ends and flag.
    ResumeBroadcastsAndNotify();
    ApplyScaleSettings(minimum, maximum, log);
}

void GUIThermometer::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    CopyKeepingOwnColumn(*this, newest, "GUIThermometer::CopyFromMostRecentlyCreated");
}

// --- Messages and persistence ---

int GUIThermometer::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kColumnChanged:
        return 0;
    case Msg::kPreferencesChanged:
        InvalidateAndRedraw();
        return GUIScaleMeter::Message(message, data);
    // The scale is laid out level with the linked graph's plot area, so a graph with new bounds
    // makes this layout stale.
    case Msg::kGraphBoundsChanged:
        InvalidateAndRedraw();
        return 0;
    default:
        return GUIScaleMeter::Message(message, data);
    }
}

void GUIThermometer::DebugTrace()
{
    GUIScaleMeter::DebugTrace();
}

void GUIThermometer::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    using T = GFileIO::ETag;
    GFileIO::WriteStartTag(stream, T::kTagPageThermometer, true);
    GUIScaleMeter::WriteToXDUDStream(stream);
    // Only the left ends are written; the right ones are recomputed from them and the units code.
    // They precede the log flag, so reading in this order lets SetAxisLog check the stored ends
    // and not the defaults.
    GFileIO::WriteDouble(stream, T::kTagMeterAxisMin, mAxis.minimum);
    GFileIO::WriteDouble(stream, T::kTagMeterAxisMax, mAxis.maximum);
    GFileIO::WriteFlag(stream, T::kTagMeterHideColumnName, mHideColumnName);
    GFileIO::WriteFlag(stream, T::kTagMeterLog, mAxis.logarithmic);
    GFileIO::WriteInt(stream, T::kTagMeterSecondAxis, mSecondAxisUnits);
    GFileIO::WriteEndTag(stream, T::kTagPageThermometer, true);
}

bool GUIThermometer::ProcessTag(GFileIO& reader, int tag)
{
    // Holds back broadcasts for the whole call, as the setters below would otherwise announce each
    // value while a document is being read.
    StSuspendedBroadcasts quiet(*this);
    using T = GFileIO::ETag;
    // Being lambdas, these fetch the content only in a case that uses it, so a tag handed to the
    // base has not been read here.
    auto number = [&] { return GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag)); };
    auto integer = [&] { return GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)); };
    switch (tag)
    {
    case T::kTagBackgroundColor:
    {
        // A thermometer is always light grey, whatever a document says.
        const bool result = GUIScaleMeter::ProcessTag(reader, tag);
        mBackgroundColor = Standard(kLightGrey);
        return result;
    }
    case T::kTagMeterAxisMin:
        SetAxisMin(number(), true);
        return true;
    case T::kTagMeterAxisMax:
        SetAxisMax(number(), true);
        return true;
    case T::kTagMeterLog:
        // Only 1 turns the flag on; any other number turns it off.
        SetAxisLog(integer() == 1);
        return true;
    case T::kTagMeterHideColumnName:
        mHideColumnName = integer() == 1;
        return true;
    case T::kTagMeterSecondAxis:
        SetSecondAxisUnits(integer());
        return true;
    default:
        return GUIScaleMeter::ProcessTag(reader, tag);
    }
}

// --- Mouse and in-place editing ---

GAxis* GUIThermometer::InteractingAxis()
{
    return mAxisInteraction == 1 ? &mAxis : mAxisInteraction == 2 ? &mSecondAxis : nullptr;
}

// An end that is not finite is left as it is, so one end can be changed alone. With the right
// scale active, a Fahrenheit maximum of 122 moves a Celsius left maximum to 50.
void GUIThermometer::ApplyAxisEnds(double minimum, double maximum)
{
    if (mAxisInteraction == 1)
    {
        if (std::isfinite(minimum))
            SetAxisMin(minimum, true);
        if (std::isfinite(maximum))
            SetAxisMax(maximum, true);
    }
    else if (mAxisInteraction == 2)
    {
        if (std::isfinite(minimum))
            SetSecondAxisMin(minimum);
        if (std::isfinite(maximum))
            SetSecondAxisMax(maximum);
    }
}

void GUIThermometer::XMouseDown(const GXMouseEvent& event)
{
    // Clears what an earlier press left behind, so at most one scale is active. The left scale is
    // asked first and wins where both would take the press.
    mAxisInteraction = 0;
    mAxis.dragMode = 0;
    mSecondAxis.dragMode = 0;
    if (mAxis.XMouseDown(event.position))
        mAxisInteraction = 1;
    // Without a right scale its areas are empty rectangles at the corner.
    else if (mSecondAxisUnits != 0 && mSecondAxis.XMouseDown(event.position))
        mAxisInteraction = 2;
}

// --- Layout and drawing ---

void GUIThermometer::ResizeElementAreas(GXDrawingContext* context)
{
    for (GAxis* axis : {&mAxis, &mSecondAxis})
    {
        axis->columnIDs.clear();
        if (mColumnID != 0)
            axis->columnIDs.push_back(mColumnID);
        // Ticks are rebuilt before the clearing below, which would otherwise be undone.
        axis->UpdateTicks();
    }
    // A right scale whose converted end has no place on a logarithmic scale
    // (a Fahrenheit column at 10 shown in Celsius) shows no ticks.
    if (mSecondAxis.logarithmic && !(mSecondAxis.minimum > 0.0 && mSecondAxis.maximum > 0.0))
        mSecondAxis.majorTicks.clear();
    GUIScaleMeter::ResizeElementAreas(context);
    // Text is measured only on a context with a device.
    GXDrawingContext* measure = context && context->mDeviceContext ? context : nullptr;

    const GRealRect back = GetBackgroundAreaRect();
    const double cx = (back.left + back.right) / 2.0;
    double gap = ScreenLength(0.1);
    // With the name hidden, or no device to measure on, this stays an empty rectangle at the top
    // and the gap alone separates the stem from the edge.
    GRealRect nameArea(back.left, back.top, back.left, back.top);
    if (!mHideColumnName && measure)
    {
        GColumn* column = GetColumnPtr();
        std::wstring text = column ? column->GetName() : std::wstring();
        if (text.empty())
            text = L"test";
        GXStTextPen pen(measure, GFontSpec());
        // Only the text's height is used; the row spans the full width whatever the name's length.
        nameArea = GRealRect(back.left, back.top, back.right, back.top + pen.OSGetDrawAtPointExtent(text).y);
        gap = 0.0;
    }
    mAreas[kColumnNameArea].rect = nameArea;
    const double g = ScreenLength(0.1);
    // Y grows downwards. On a panel from 0 to 1.2 the centre is 0.6, so the bulb's square runs
    // from 0.45 to 0.75 and the stem from 0.55 to 0.65, ending at the bulb's top.
    const GRealRect bulb(cx - 0.15, back.bottom - 0.3 - g, cx + 0.15, back.bottom - g);
    mAreas[kBulbArea].rect = bulb;
    const GRealRect stem(cx - 0.05, nameArea.bottom + gap, cx + 0.05, bulb.top);
    mAreas[kStemArea].rect = stem;

    // A thermometer docked beside its graph draws its scale level with the
    // graph's plot area, as long as it spans the graph's height.
    double extentTop = stem.top;
    double extentBottom = stem.bottom;
    if (GUIGraph2D* graph = GetLinkedGraph())
    {
        const double leniency = GTextUtils::GetNumberByKey(L"ZUZI_THERMOMETER_TO_GRAPH_LINK_LENIENCY", 0.05);
        const GRealRect graphBounds = graph->GetXBounds();
        // With a graph from 1.0 to 5.0 and a leniency of 0.05, a thermometer from 1.04 to 4.96
        // still counts as spanning it. One starting at 1.1 keeps its scale on its own stem.
        if (!(mBounds.top > graphBounds.top + leniency) && !(mBounds.bottom < graphBounds.bottom - leniency))
        {
            // The two objects have separate local coordinates, so the plot area goes through page
            // coordinates.
            const GRealRect plot = PageToLocal(graph->LocalToPage(graph->GetDataAreaRect()));
            extentTop = plot.top;
            extentBottom = plot.bottom;
        }
    }

    const double t = mAxis.tickLength;
    mAxis.ResizeAxisElementAreas(GRealRect(back.left, extentTop, stem.left, extentBottom), measure);
    mAxis.labelClipRect = GRealRect(back.left, std::max(nameArea.bottom, back.top), stem.left - t, back.bottom);
    // With the name shown the gap is 0, so this top lies level with the cap's centre (stem.top +
    // 0.1), and ticks stop where the straight glass ends.
    mAxis.tickClipRect = GRealRect(stem.left - t, mAxis.labelClipRect.top + 0.1, stem.left, stem.bottom);
    if (mSecondAxisUnits != 0)
    {
        mSecondAxis.ResizeAxisElementAreas(GRealRect(stem.right, extentTop, back.right, extentBottom), measure);
        mSecondAxis.labelClipRect = GRealRect(stem.right + t, mAxis.labelClipRect.top, back.right, back.bottom);
        mSecondAxis.tickClipRect = GRealRect(stem.right, mAxis.tickClipRect.top, stem.right + t, stem.bottom);
    }
    else
        mSecondAxis.ResizeAxisElementAreas(GRealRect(), measure);

    // The cap: a half circle over the stem, from its right side over the
    // top to its left side.
    constexpr double kCapRadius = 0.05;
    // 20 degrees in radians: nine steps make the half circle, from point 0 on the right to point 9
    // on the left. Points i and 9 - i have the same height, which the liquid drawing relies on.
    constexpr double kCapStep = 0.3490658503988659;
    const GRealPoint cap((stem.left + stem.right) / 2.0, stem.top + 0.1);
    for (std::size_t i = 0; i < 10; ++i)
        mGlassOutline[i] = GRealPoint(cap.x + kCapRadius * std::cos(i * kCapStep),
                                      cap.y - kCapRadius * std::sin(i * kCapStep));
    // The bulb: from the stem's bottom-left corner round to its bottom-right.
    const GRealPoint c((bulb.left + bulb.right) / 2.0, (bulb.top + bulb.bottom) / 2.0);
    // The minus signs turn downward y into ordinary angles. From the bulb's centre the stem's
    // corners lie 0.05 to the side and 0.15 up, giving about 108.4 degrees for the left corner and
    // 71.6 for the right.
    const double a1 = -std::atan2(stem.bottom - c.y, stem.left - c.x);
    const double a2 = -std::atan2(stem.bottom - c.y, stem.right - c.x);
    const double r = std::hypot(stem.right - c.x, stem.bottom - c.y);
    // The arc leaves out the stem's opening: 360 - 36.9 = 323.1 degrees in 29 steps of about 11.1,
    // so that 30 points include both corners.
    const double step = (2.0 * 3.14159265358979323846 - (a1 - a2)) / 29.0;
    for (std::size_t i = 0; i < 30; ++i)
        mGlassOutline[10 + i] = GRealPoint(c.x + r * std::cos(a1 + i * step), c.y - r * std::sin(a1 + i * step));
    mGlassOutline[40] = mGlassOutline[0];
    for (std::size_t i = 0; i < 30; ++i)
        mBulbOutline[i] = mGlassOutline[10 + i];
    // Closes the bulb straight across the stem's opening.
    mBulbOutline[30] = mBulbOutline[0];
}

void GUIThermometer::DrawUnitsName(GXDrawingContext* context, const std::wstring& text, const GRealPoint& at,
                                   const GRealRect& clip)
{
    if (text.empty())
        return;
    GXStTextPen pen(context, GFontSpec());
    pen.OSDrawAtPoint(text, at, clip);
}

void GUIThermometer::XDrawSelf(GXDrawingContext* context)
{
    if (!context)
        return;
    if (mSecondAxisPending)
    {
        // Cleared before the call because SetSecondAxisUnits sets it again while there is still no
        // column, which carries the wait over to the next drawing.
        mSecondAxisPending = false;
        SetSecondAxisUnits(mSecondAxisUnits);
    }
    const GRealRect back = GetBackgroundAreaRect();
    GXStClip clip(context, back);
    GXDrawing::XDrawBevelledFrame(context, back, true, mBackgroundColor, false);

    if (GetColumnPtr() && !mHideColumnName)
    {
        const GRealRect area = GetElementAreaRect(kColumnNameArea);
        const GFontSpec font;
        const std::wstring name = ChooseColumnNameThatFits(context, font, area.Width());
        GXStTextPen pen(context, font);
        const GRealPoint extent = pen.OSGetDrawAtPointExtent(name);
        pen.OSDrawAtPoint(name, GRealPoint((area.left + area.right - extent.x) / 2.0, area.top), back);
    }

    {
        GXStPen glass(context, Standard(kWhite), 0.0, 1, Standard(kWhite), 0);
        glass.OSPolygon(mGlassOutline);
    }
    {
        GXStPen bulb(context, Standard(kRed), 0.0, 1, Standard(kRed), 0);
        bulb.OSPolygon(mBulbOutline);
    }
    {
        // Drawn after both fills, which would otherwise cover the line.
        GXStPen outline(context, Standard(kBlack), 0.0, 1, Standard(kBlack), 1);
        outline.OSPolygon(mGlassOutline);
    }

    const GRealRect bulb = GetElementAreaRect(kBulbArea);
    const double g = ScreenLength(0.1);
    {
        GXStTextPen measure(context, GFontSpec());
        const std::wstring left = GetTemperatureUnitsText(GetColumnTemperatureUnits());
        const GRealPoint leftSize = measure.OSGetDrawAtPointExtent(left);
        // The margin is the spare room beside the bulb, held between 0 and g. With 0.45 of room, a
        // text 0.5 wide leaves -0.05, so it starts right at the panel's edge.
        const double gapLeft = std::clamp(bulb.left - back.left - leftSize.x, 0.0, g);
        const std::wstring right = GetTemperatureUnitsText(mSecondAxisUnits);
        const GRealPoint rightSize = measure.OSGetDrawAtPointExtent(right);
        const double gapRight = std::clamp(back.right - bulb.right - rightSize.x, 0.0, g);
        DrawUnitsName(context, left, GRealPoint(back.left + gapLeft, back.bottom - leftSize.y - g), back);
        DrawUnitsName(context, right,
                      GRealPoint(back.right - rightSize.x - gapRight, back.bottom - rightSize.y - g), back);
    }

    mAxis.XDrawAxis(context);
    if (mSecondAxisUnits != 0)
        mSecondAxis.XDrawAxis(context);
}

double GUIThermometer::GetLiquidLevel() const
{
    if (!std::isfinite(mShownValue))
        return kNaN;
    // A scale without a place for the value (a logarithmic end at 0) fills
    // nothing.
    const double y = mAxis.ValueToLocal(mShownValue);
    if (!std::isfinite(y))
        return kNaN;
    const GRealRect stem = GetElementAreaRect(kStemArea);
    // A smaller y is higher. A value above the scale stops at the side of the cap, and one below
    // it gives the stem's bottom, so the column of liquid has no height.
    return std::min(std::max(y, mGlassOutline[0].y), stem.bottom);
}

void GUIThermometer::XDrawAfterCachedBitmap(GXDrawingContext* context)
{
    if (!context)
        return;
    const double level = GetLiquidLevel();
    if (std::isfinite(level))
    {
        // The level is held at the cap's side, so the unlimited position is needed to tell how far
        // the liquid reaches into the cap.
        const double y = mAxis.ValueToLocal(mShownValue);
        GRealRect stem = GetElementAreaRect(kStemArea);
        stem.top = level;
        // Starts one device pixel in, so the red does not cover the stem's left outline.
        stem.left += context->DeviceToLogicalDistance(1.0);
        {
            GXStPen liquid(context, Standard(kRed), 0.0, 1, Standard(kRed), 0);
            liquid.OSRectangle(stem);
        }
        std::vector<GRealPoint> right;
        std::vector<GRealPoint> left;
        // Climbs the right side of the cap and takes the matching left point at each height. For a
        // level 0.035 above the cap's centre, points 0, 1 and 2 (0, 0.017 and 0.032 up) qualify,
        // with 9, 8 and 7 opposite.
        for (std::size_t i = 0; i < 5 && mGlassOutline[i].y >= y; ++i)
        {
            right.push_back(mGlassOutline[i]);
            left.push_back(mGlassOutline[9 - i]);
        }
        if (!right.empty())
        {
            std::vector<GRealPoint> top = right;
            // The left points are added in reverse, so the outline goes up the right side and down
            // the left without crossing itself: 0, 1, 2, 7, 8, 9, 0.
            top.insert(top.end(), left.rbegin(), left.rend());
            top.push_back(right.front());
            {
                GXStPen liquid(context, Standard(kRed), 0.0, 1, Standard(kRed), 0);
                liquid.OSPolygon(top);
            }
            // The red fill lies over the cached outline here, so the cap's line is drawn again on
            // top.
            std::vector<GRealPoint> cap(mGlassOutline.begin(), mGlassOutline.begin() + 10);
            cap.push_back(cap.front());
            GXStPen outline(context, Standard(kBlack), 0.0, 1, Standard(kBlack), 1);
            outline.OSPolygon(cap);
        }
    }
    // Runs even when there is no level to draw, and after the liquid, so the base's overlay stays
    // on top.
    GUIScaleMeter::XDrawAfterCachedBitmap(context);
}
