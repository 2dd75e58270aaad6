/*
 * Maps values to positions on a straight or dial-shaped graph axis, chooses and draws its ticks
 * and labels, and turns drags and typed numbers into new ends. UpdateTicks fills majorTicks and
 * storedLabels, which layout and drawing read, so it has to run first after the ends change.
 * ResizeAxisElementAreas sets the rectangles for mapping and empties the edit areas, which label
 * drawing fills again. A press sets dragMode, which steers the moves, the release and the text
 * edit after it. New ends are only reported through out-parameters; the caller has to store them.
 */
#include "GAxis.h"

#include "GAbsoluteTimeHelper.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GFontSpec.h"
#include "GGeoDataUtils.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIObject.h"
#include "GUtils.h"
#include "GXColor.h"
#include "GXPageElement.h"
#include "GXStClip.h"
#include "GXStPen.h"
#include "GXStTextPen.h"
#include "SNumberFormat.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Zero and negative values give NaN, so a single std::isfinite test further on drops whatever has
// no place on a logarithmic axis.
double Log10OrNaN(double value)
{
    return value > 0.0 ? std::log10(value) : kNaN;
}

// Null for ID 0 and for an object that is not a GColumn. Columns are looked up at each use, so
// callers have to handle null.
GColumn* ColumnFromID(int id)
{
    return id != 0 ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)) : nullptr;
}

bool IsFinitePoint(const GRealPoint& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

struct SAreaSpec
{
    const wchar_t* name;
    int priority;
    int verticalCursor;
    int horizontalCursor;
    const wchar_t* toolTipKey;
};

// The stretch areas are named after the end that stays put: dragging GXE_AxisStretchMin keeps the
// minimum and moves the maximum, and GXE_AxisStretchMax does the reverse.
constexpr SAreaSpec kAreas[] = {
    {L"GXE_AxisStretchMin", 2, 13, 8, L"ZUZI_AXIS_TOOLTIP_STRETCH_MIN_CONSTANT"},
    {L"GXE_AxisScrollMiddle", 2, 14, 9, L"ZUZI_AXIS_TOOLTIP_SCROLL"},
    {L"GXE_AxisStretchMax", 2, 15, 10, L"ZUZI_AXIS_TOOLTIP_STRETCH_MAX_CONSTANT"},
    {L"GXE_AxisEditMax", 3, 19, 19, L"ZUZI_AXIS_TOOLTIP_EDIT_MAX"},
    {L"GXE_AxisEditMin", 3, 19, 19, L"ZUZI_AXIS_TOOLTIP_EDIT_MIN"},
};

const GXColor kBlack(0, 0, 0, 0xFFFF, 0);
const GXColor kClearBlack(0, 0, 0, 0, 0);
} // namespace

GAxis::~GAxis() = default;

// --- Mapping ---

double GAxis::ValueToLocal(double value) const
{
    return GetLocalMap()(value);
}

GAxis::SLocalMap GAxis::GetLocalMap() const
{
    double low = minimum;
    double high = maximum;
    if (logarithmic)
    {
        // From here low and high are exponents: 1 to 1000 becomes 0 to 3.
        low = Log10OrNaN(low);
        high = Log10OrNaN(high);
    }
    const double range = high - low;
    // The limits lie ten ranges outside the ends, with the smaller one in from whichever way the
    // axis runs: 0 to 10 and 10 to 0 both give -100 and 110.
    const double from = low < high ? low - 10.0 * range : high - 10.0 * std::fabs(range);
    const double to = low < high ? high + 10.0 * range : low + 10.0 * std::fabs(range);
    return SLocalMap{logarithmic,
                     vertical,
                     low == high,
                     low,
                     from,
                     to,
                     vertical ? axisRect.bottom : axisRect.left,
                     vertical ? axisRect.Height() : axisRect.Width(),
                     range};
}

// Screen y grows downwards, so a vertical axis counts up from its bottom edge. With left 100,
// width 200 and ends 0 to 10, coordinate 150 gives 0 + 50 * 10 / 200 = 2.5. Coordinates beyond the
// axis are extrapolated, which the logarithmic drag relies on.
double GAxis::LocalToValue(double coordinate) const
{
    const double length = vertical ? axisRect.Height() : axisRect.Width();
    if (length == 0.0)
        return kNaN;
    double low = minimum;
    double high = maximum;
    if (logarithmic)
    {
        low = Log10OrNaN(low);
        high = Log10OrNaN(high);
    }
    const double along = vertical ? axisRect.bottom - coordinate : coordinate - axisRect.left;
    const double value = low + along * (high - low) / length;
    return logarithmic ? std::pow(10.0, value) : value;
}

// Radians, counterclockwise from the right, with the minimum at the left end of the arc. With a
// dialSweep of pi, 0 to 10 puts 0 at pi, 5 at pi / 2 and 10 at 0; a smaller sweep is centred on
// the vertical.
double GAxis::ValueToDialAngle(double value) const
{
    if (minimum == maximum || !std::isfinite(value))
        return kNaN;
    double v = value;
    double low = minimum;
    double high = maximum;
    if (logarithmic)
    {
        v = Log10OrNaN(v);
        low = Log10OrNaN(low);
        high = Log10OrNaN(high);
    }
    return (high - v) * dialSweep / (high - low) + (kPi - dialSweep) / 2.0;
}

// The arc is half an ellipse around the middle of dialRect's bottom edge, half the width across
// and the full height up. A NaN angle gives a NaN point, which callers must test for.
GRealPoint GAxis::ValueToDialPoint(double value) const
{
    const double angle = ValueToDialAngle(value);
    const double pivotX = (dialRect.left + dialRect.right) / 2.0;
    return GRealPoint(pivotX + std::cos(angle) * dialRect.Width() / 2.0,
                      dialRect.bottom - std::sin(angle) * dialRect.Height());
}

// Limits a coordinate to the axis plus a margin, so drawing calls do not get huge numbers. low and
// high may come in either order. NaN passes through, so test for it first.
double GAxis::HoldInBand(double coordinate, double low, double high)
{
    const double extent = std::fabs(high - low);
    const double margin = kDrawingBand * extent + 1.0;
    return std::clamp(coordinate, std::min(low, high) - margin, std::max(low, high) + margin);
}

// --- Areas ---

void GAxis::InitializeAxisElementAreas(AreaMap* map, const std::wstring& suffix)
{
    // The map stays the caller's and must outlive its use here. vertical has to be set before this
    // call, because the cursors are chosen from it.
    if (!GUtils::Assert(map != nullptr, __FILE__, "GAxis::InitializeAxisElementAreas", __LINE__))
        return;
    areaMap = map;
    areaSuffix = suffix;
    for (const SAreaSpec& spec : kAreas)
    {
        const std::wstring name = spec.name + suffix;
        (*areaMap)[name] = GXElementArea();
        GXElementArea& area = (*areaMap)[name];
        area.priority = spec.priority;
        area.cursor = vertical ? spec.verticalCursor : spec.horizontalCursor;
        area.kind = 9;
        area.toolTip = GTextUtils::GetStringByKey(spec.toolTipKey);
    }
}

// Uses find, because operator[] would add an unknown name as a new area. Without a map or a match
// nothing happens, so an axis without areas can still be laid out and drawn.
void GAxis::SetAreaRect(const std::wstring& name, const GRealRect& rect)
{
    if (!areaMap)
        return;
    auto found = areaMap->find(name + areaSuffix);
    if (found != areaMap->end())
        found->second.rect = rect;
}

void GAxis::ResizeAxisElementAreas(const GRealRect& rect, GXDrawingContext* context)
{
    axisRect = rect;
    const double portion = GTextUtils::GetNumberByKey(L"ZUZI_STRETCHY_AXIS_SCROLLING_PORTION", 0.25);
    // The two stretch areas share equally what the scroll area leaves: a portion of 0.25 gives
    // 0.375 each, so an axis 200 long is split at 75 and 125.
    const double e = (1.0 - portion) / 2.0;
    const double W = rect.Width();
    const double H = rect.Height();
    if (vertical)
    {
        // The areas cover just the strip of tick marks beside the axis line, leaving the labels to
        // the edit areas. farSide mirrors the strip to the other edge.
        const double inner = farSide ? rect.left : rect.right - tickLength;
        const double outer = farSide ? rect.left + tickLength : rect.right;
        SetAreaRect(L"GXE_AxisStretchMin", GRealRect(inner, rect.top, outer, rect.top + e * H));
        SetAreaRect(L"GXE_AxisScrollMiddle", GRealRect(inner, rect.top + e * H, outer, rect.top + (e + portion) * H));
        SetAreaRect(L"GXE_AxisStretchMax", GRealRect(inner, rect.top + (e + portion) * H, outer, rect.bottom));
    }
    else
    {
        const double top = farSide ? rect.bottom - tickLength : rect.top;
        const double bottom = farSide ? rect.bottom : rect.top + tickLength;
        SetAreaRect(L"GXE_AxisStretchMin", GRealRect(rect.left + (e + portion) * W, top, rect.right, bottom));
        SetAreaRect(L"GXE_AxisScrollMiddle", GRealRect(rect.left + e * W, top, rect.left + (e + portion) * W, bottom));
        SetAreaRect(L"GXE_AxisStretchMax", GRealRect(rect.left, top, rect.left + e * W, bottom));
    }
    if (dialForm && context)
    {
        SetAreaRect(L"GXE_AxisStretchMin", GRealRect());
        SetAreaRect(L"GXE_AxisScrollMiddle", GRealRect());
        SetAreaRect(L"GXE_AxisStretchMax", GRealRect());
        const std::vector<std::wstring> labels = GetTickLabels();
        if (labels.empty())
            dialRect = GRealRect();
        else
        {
            GXStTextPen pen(context, LabelFont(nullptr));
            const GRealPoint first = pen.OSGetDrawAtPointExtent(labels.front());
            const GRealPoint last = pen.OSGetDrawAtPointExtent(labels.back());
            // Keeps room for the end labels and a tick beside them, so the ticks must be current
            // by now. With a rectangle from 0 to 200, labels 20 and 30 wide and ticks of 5, the
            // arc runs from 25 to 165.
            dialRect = GRealRect(rect.left + first.x + tickLength, rect.top + first.y + tickLength,
                                 rect.right - last.x - tickLength, rect.bottom - 0.1);
            // A rectangle too small for the labels collapses to no size instead of turning inside
            // out.
            if (dialRect.right < dialRect.left)
                dialRect.right = dialRect.left;
            if (dialRect.bottom < dialRect.top)
                dialRect.bottom = dialRect.top;
        }
    }
    // Emptied so that a label no longer drawn does not go on answering at its old place.
    SetAreaRect(L"GXE_AxisEditMax", GRealRect());
    SetAreaRect(L"GXE_AxisEditMin", GRealRect());
    labelClipRect = rect;
    tickClipRect = rect;
}

// --- Drawing ---

GFontSpec GAxis::LabelFont(GXDrawingContext* context) const
{
    GFontSpec font;
    if (const auto* object = dynamic_cast<const GUIObject*>(owner))
        font = object->GetFontSpecForContext(context);
    if (GPreferences* preferences = GetAppPrefs())
        preferences->ScaleFontSize(font);
    return font;
}

bool GAxis::OwnerHasOwnWindow() const
{
    return owner && owner->HasOwnWindow();
}

// Visits the majors and the minors between them in order, ending with the last major. Three majors
// with four minors per interval give (3 - 1) * 4 + 3 = 11 ticks, index 5 being the second major.
// Values outside the ends are visited too; the visitor has to drop them.
void GAxis::ForEachTick(const std::function<void(double value, bool major, int index, int count)>& visit) const
{
    const size_t majors = majorTicks.size();
    if (majors == 0)
        return;
    const int minors = std::max(minorTicksPerInterval, 0);
    const size_t perInterval = static_cast<size_t>(minors) + 1;
    const size_t count = (majors - 1) * static_cast<size_t>(minors) + majors;
    double step = majors > 1 ? (majorTicks[1] - majorTicks[0]) / static_cast<double>(perInterval) : 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        const size_t minor = i % perInterval;
        const double value = majorTicks[i / perInterval] + static_cast<double>(minor) * step;
        visit(value, minor == 0, static_cast<int>(i), static_cast<int>(count));
        // After the last minor of a decade the step grows tenfold: majors 1, 10, 100 with eight
        // minors go by 1 through 2 to 9, then by 10 through 20 to 90.
        if (logarithmic && minor == static_cast<size_t>(minors))
            step *= 10.0;
    }
}

void GAxis::XDrawAxis(GXDrawingContext* context)
{
    if (dialForm)
    {
        XDrawDial(context);
        return;
    }
    XDrawTickMarks(context);
    if (vertical)
        XDrawVerticalLabels(context);
    else
        XDrawHorizontalLabels(context);
}

void GAxis::XDrawTickMarks(GXDrawingContext* context)
{
    if (majorTicks.empty())
        return;
    GXStClip clip(context, tickClipRect);
    GXStPen pen(context, kBlack, 0.0, 1, kClearBlack, 1);
    // The list may reach past both ends, since ComputeAxisTicks starts at or below the low end and
    // stops at or above the high one, so ticks outside are skipped here.
    ForEachTick(
        [&](double value, bool major, int, int)
        {
            // A tick without a finite position (ends not set yet, a
            // logarithmic range reaching zero) has nowhere to go.
            if (!std::isfinite(value) || !GUtils::IsBetween(minimum, value, maximum))
                return;
            double position = ValueToLocal(value);
            if (!std::isfinite(position))
                return;
            const double length = major ? tickLength : tickLength / 2.0;
            if (vertical)
            {
                position = HoldInBand(position, axisRect.top, axisRect.bottom);
                const double x = farSide ? axisRect.left : axisRect.right;
                pen.MoveTo(GRealPoint(x, position));
                pen.LineTo(GRealPoint(farSide ? x + length : x - length, position));
            }
            else
            {
                position = HoldInBand(position, axisRect.left, axisRect.right);
                const double y = farSide ? axisRect.bottom : axisRect.top;
                pen.MoveTo(GRealPoint(position, y));
                pen.LineTo(GRealPoint(position, farSide ? y - length : y + length));
            }
        });
    pen.OSCommitLines();
}

void GAxis::XDrawHorizontalLabels(GXDrawingContext* context)
{
    GXStClip clip(context, labelClipRect);
    GFontSpec font = LabelFont(context);
    font.justification = 1;
    font.verticalJustification = 1;
    const std::vector<std::wstring> labels = GetTickLabels();
    GXStTextPen pen(context, font);
    const bool setAreas = !OwnerHasOwnWindow();
    bool first = true;
    for (size_t i = 0; i < majorTicks.size() && i < labels.size(); ++i)
    {
        const double value = majorTicks[i];
        if (!std::isfinite(value) || !GUtils::IsBetween(minimum, value, maximum))
            continue;
        double x = ValueToLocal(value);
        if (!std::isfinite(x))
            continue;
        x = HoldInBand(x, axisRect.left, axisRect.right);
        const double y = farSide ? axisRect.bottom - tickLength : axisRect.top + tickLength;
        const GRealPoint size = pen.OSGetDrawAtPointExtent(labels[i]);
        // Kept for ActivateLocalEdit, which gives the text edit the height of a label.
        labelHeight = size.y;
        GRealRect rect(x - size.x / 2.0, y, x + size.x / 2.0, y + size.y);
        rect = rect.PinInside(labelClipRect);
        if (labelRotation != 0.0)
        {
            GFontSpec rotated = font;
            rotated.rotation = labelRotation;
            GXStTextPen rotatedPen(context, rotated);
            const double radians = labelRotation * kPi / 180.0;
            // The anchor lies back along the text's direction, so the text ends at the tick. At 90
            // degrees a label 40 wide and 10 high starts 40 below y and, after the correction that
            // follows, 5 to the left of x.
            GRealPoint anchor(x - std::cos(radians) * size.x, y + std::sin(radians) * size.x);
            if (labelRotation == 90.0)
                anchor.x -= size.y / 2.0;
            rotatedPen.OSDrawAtPoint(labels[i], anchor, labelClipRect);
        }
        else
            pen.OSDrawAtPoint(labels[i], GRealPoint(rect.left, rect.top), labelClipRect);
        if (!setAreas)
            continue;
        if (rect.Width() < 1.0)
        {
            rect.right = rect.left + 1.0;
            rect = rect.PinInside(labelClipRect);
        }
        // The first label drawn stands for the minimum; each later one overwrites the maximum's
        // area until the last is left. A lone label serves both, and the order of kDragAreas then
        // picks the minimum.
        if (first)
            SetAreaRect(L"GXE_AxisEditMin",
                        GRealRect(std::min(axisRect.left, rect.left), rect.top, rect.right, rect.bottom));
        SetAreaRect(L"GXE_AxisEditMax",
                    GRealRect(rect.left, rect.top, std::max(axisRect.right, rect.right), rect.bottom));
        first = false;
    }
}

void GAxis::XDrawVerticalLabels(GXDrawingContext* context)
{
    GXStClip clip(context, labelClipRect);
    GFontSpec font = LabelFont(context);
    font.justification = farSide ? 0 : 2;
    font.verticalJustification = 1;
    const std::vector<std::wstring> labels = GetTickLabels();
    GXStTextPen pen(context, font);
    const bool setAreas = !OwnerHasOwnWindow();
    bool first = true;
    for (size_t i = 0; i < majorTicks.size() && i < labels.size(); ++i)
    {
        const double value = majorTicks[i];
        if (!std::isfinite(value) || !GUtils::IsBetween(minimum, value, maximum))
            continue;
        double y = ValueToLocal(value);
        if (!std::isfinite(y))
            continue;
        y = HoldInBand(y, axisRect.top, axisRect.bottom);
        const double x = farSide ? axisRect.left + tickLength : axisRect.right - tickLength;
        const GRealPoint size = pen.OSGetDrawAtPointExtent(labels[i]);
        labelHeight = size.y;
        // The label is centred on the tick and grows away from the axis line, to the right only
        // when farSide is set.
        GRealRect rect = farSide ? GRealRect(x, y - size.y / 2.0, x + size.x, y + size.y / 2.0)
                                 : GRealRect(x - size.x, y - size.y / 2.0, x, y + size.y / 2.0);
        rect = rect.PinInside(labelClipRect);
        pen.OSDrawAtPoint(labels[i], GRealPoint(rect.left, rect.top), labelClipRect);
        if (!setAreas)
            continue;
        if (first)
            SetAreaRect(L"GXE_AxisEditMin", GRealRect(std::min(axisRect.left, rect.left), rect.top, rect.right,
                                                      std::max(axisRect.bottom, rect.bottom)));
        SetAreaRect(L"GXE_AxisEditMax", GRealRect(std::min(axisRect.left, rect.left),
                                                  std::min(axisRect.top, rect.top), rect.right, rect.bottom));
        first = false;
    }
}

void GAxis::XDrawDial(GXDrawingContext* context)
{
    if (majorTicks.empty())
        return;
    GXStClip clip(context, labelClipRect);
    const std::vector<std::wstring> labels = GetTickLabels();
    GFontSpec font = LabelFont(context);
    if (owner && owner->XHasFontScale())
        font.size = static_cast<int>(font.size * owner->XGetFontScale());
    else
        ScaleFontForHemisphere(&font);
    GXStTextPen textPen(context, font);
    GXStPen pen(context, kBlack, 0.0, 1, kClearBlack, 1);
    const bool setAreas = !OwnerHasOwnWindow();
    size_t major = 0;
    bool first = true;
    ForEachTick(
        [&](double value, bool isMajor, int index, int count)
        {
            // The counter moves on before the range test, so a major outside the ends still uses
            // up its label and later labels stay matched to their ticks.
            const size_t label = major;
            if (isMajor)
                ++major;
            if (!std::isfinite(value) || !GUtils::IsBetween(minimum, value, maximum))
                return;
            const double angle = ValueToDialAngle(value);
            const GRealPoint p = ValueToDialPoint(value);
            if (!std::isfinite(angle) || !IsFinitePoint(p))
                return;
            const double length = isMajor ? tickLength : tickLength / 2.0;
            const GRealPoint from(HoldInBand(p.x, axisRect.left, axisRect.right),
                                  HoldInBand(p.y, axisRect.top, axisRect.bottom));
            const GRealPoint to(HoldInBand(p.x + std::cos(angle) * length, axisRect.left, axisRect.right),
                                HoldInBand(p.y - std::sin(angle) * length, axisRect.top, axisRect.bottom));
            pen.MoveTo(from);
            pen.LineTo(to);
            if (!isMajor || label >= labels.size())
                return;
            const GRealPoint size = textPen.OSGetDrawAtPointExtent(labels[label]);
            labelHeight = size.y;
            // Starts with the label's bottom right corner at the tick's outer end. With 11 ticks
            // and a label 30 wide, the shift below is 0 for the first tick, 15 for the sixth and
            // 30 for the last.
            GRealRect rect(to.x - size.x, to.y - size.y, to.x, to.y);
            // Labels spread from ending at their tick (leftmost) to beginning
            // at it (rightmost); a lone tick keeps its label ending there.
            if (count > 1)
                rect.Offset(index * size.x / (count - 1), 0.0);
            rect = rect.PinInside(axisRect);
            pen.OSCommitLines();
            textPen.OSDrawAtPoint(labels[label], GRealPoint(rect.left, rect.top), labelClipRect);
            if (!setAreas)
                return;
            if (first)
                SetAreaRect(L"GXE_AxisEditMin", rect);
            SetAreaRect(L"GXE_AxisEditMax", rect);
            first = false;
        });
    pen.OSCommitLines();
}

void GAxis::ScaleFontForHemisphere(GFontSpec* spec) const
{
    if (!GUtils::Assert(spec != nullptr, __FILE__, "GAxis::ScaleFontForHemisphere", __LINE__))
        return;
    if (!dialForm || !owner)
        return;
    if (owner->IsSmall())
        spec->size = static_cast<int>(spec->size * 0.6);
    if (owner->IsLarge())
        spec->size = static_cast<int>(spec->size * 1.4);
}

// --- Ticks and labels ---

void GAxis::UpdateTicks()
{
    // Cleared first because only the time-of-day branch asks for a caption; one from an earlier
    // column would otherwise stay.
    caption.clear();
    GColumn* first = columnIDs.empty() ? nullptr : ColumnFromID(columnIDs.front());
    if (first && first->IsTimeOfDay())
    {
        if (GAbsoluteTimeHelper::ComputeTimeOfDayTicks(first->GetID(), minimum, maximum, &majorTicks,
                                                       &storedLabels, &caption, &minorTicksPerInterval))
            return;
    }
    else if (first && first->GetGeoRole() != 0)
    {
        if (const auto* graph = dynamic_cast<const GUIGraph2D*>(owner))
        {
            // The helper also needs to know where the other axis starts: a vertical axis passes
            // the x minimum, a horizontal one the value axis's. If it answers false, ordinary
            // ticks follow below.
            const double otherMinimum = vertical ? graph->GetXMin() : graph->GetValueAxisMin();
            if (GGeoDataUtils::ComputeUTMAxisTicks(first->GetID(), minimum, maximum, otherMinimum, &majorTicks,
                                                   &storedLabels, &minorTicksPerInterval))
                return;
        }
    }
    // GetTickLabels prefers stored labels, so old ones would otherwise be shown against the new
    // ticks.
    storedLabels.clear();
    ComputeAxisTicks(minimum, maximum, &majorTicks, &minorTicksPerInterval, logarithmic, categoryColumnID);
}

std::vector<std::wstring> GAxis::GetTickLabels() const
{
    if (!storedLabels.empty())
        return storedLabels;
    return BuildTickLabels(majorTicks, columnIDs, logarithmic);
}

std::vector<std::wstring> GAxis::GetVisibleTickLabels() const
{
    std::vector<double> visible;
    std::vector<std::wstring> labels;
    // Stored labels can be picked by index only when there is one per tick. Otherwise labels are
    // built from the visible ticks alone, so decimals and thinning follow what is on show.
    const bool stored = storedLabels.size() == majorTicks.size();
    for (size_t i = 0; i < majorTicks.size(); ++i)
        if (GUtils::IsBetween(minimum, majorTicks[i], maximum))
        {
            visible.push_back(majorTicks[i]);
            if (stored)
                labels.push_back(storedLabels[i]);
        }
    return stored ? labels : BuildTickLabels(visible, columnIDs, logarithmic);
}

std::wstring GAxis::FormatNumber(double value, const SNumberFormat& format)
{
    std::wstring text;
    GColumn::FormatValueWithFormat(value, &text, format);
    return text;
}

void GAxis::ComputeAxisTicks(double low, double high, std::vector<double>* ticks, int* minorCount,
                             bool isLogarithmic, int categoryID)
{
    if (!GUtils::Assert(ticks != nullptr && minorCount != nullptr, __FILE__, "GAxis::ComputeAxisTicks", __LINE__))
        return;
    ticks->clear();
    // A category column that has since been deleted leaves an ordinary axis.
    if (GColumn* category = ColumnFromID(categoryID))
    {
        const std::uint32_t rows = category->GetNumCells();
        ticks->reserve(rows);
        for (std::uint32_t row = 0; row < rows; ++row)
        {
            // A category axis gets one tick per row, whatever the ends are. A row without a usable
            // number stands at its row number counted from 1, so row index 2 gives 3.
            const double value = category->IsValidNumber(row) ? category->GetValueAt(row) : kNaN;
            ticks->push_back(std::isfinite(value) ? value : static_cast<double>(row) + 1.0);
        }
        *minorCount = 0;
        return;
    }
    // Ends that are not numbers give no scale; an infinite one would make
    // the stepping below run without end.
    if (!std::isfinite(low) || !std::isfinite(high))
        return;
    // The steps below need rising ends. For a falling axis the list is turned round afterwards, so
    // ticks run from minimum to maximum either way.
    const bool swapped = low > high;
    if (swapped)
        std::swap(low, high);
    const double range = GUtils::LimitMagnitude(high - low);
    if (!(range > 0.0))
        return;
    double step = 0.0;
    if (isLogarithmic)
    {
        // Starts at the power of ten at or below low: 5 to 500 gives 1, 10, 100, then 1000 from
        // the push after the loop. A low end at or below zero gives NaN, which fails the loop's
        // test at once and leaves NaN ticks that drawing skips.
        double v = std::pow(10.0, std::floor(Log10OrNaN(low)));
        *minorCount = 8;
        for (int steps = 0; high > v && steps < kMaxTickSteps; ++steps)
        {
            if (!(10.0 * v < low))
                ticks->push_back(v);
            v *= 10.0;
        }
        ticks->push_back(v);
    }
    else
    {
        // unit is the power of ten at or below the range, and n says how often it fits. n picks a
        // step of 1, 2 or 5 times a power of ten: a range of 20 gives n 2 and step 5, a range of
        // 70 gives n 7 and step 20.
        const double unit = std::pow(10.0, std::floor(std::log10(range)));
        const double n = range / unit;
        if (n <= 1.0)
        {
            step = 0.2 * unit;
            *minorCount = 1;
        }
        else if (n <= 2.5)
        {
            step = 0.5 * unit;
            *minorCount = 4;
        }
        else if (n <= 5.0)
        {
            step = unit;
            *minorCount = 4;
        }
        else
        {
            step = 2.0 * unit;
            *minorCount = 1;
        }
        // Counting from a multiple of unit keeps ticks on round numbers. For 37 to 57 the count
        // starts at 30 with step 5; 30 is skipped because 35 is still below the low end, and the
        // ticks run from 35 to 60.
        const double start = std::floor(low / unit) * unit;
        // A thousandth of the range absorbs rounding, so a tick that falls on an end does not
        // bring in an extra one beyond it.
        const double slack = range / 1000.0;
        // Ends too far apart for the width that LimitMagnitude leaves would
        // take ever more steps: the loop stops at a bounded count.
        for (int k = 0; k < kMaxTickSteps; ++k)
        {
            const double t = k * step + start;
            if (!(t < high - slack))
            {
                ticks->push_back(t);
                break;
            }
            if (t + step > low + slack)
                ticks->push_back(t);
        }
    }
    if (swapped)
        std::reverse(ticks->begin(), ticks->end());
    if (ticks->size() == 1)
        ticks->push_back(ticks->front() + (isLogarithmic ? 10.0 : step));
    if (categoryID != 0 && GStdObject::GetObjectPtrFromID(categoryID))
        *minorCount = 0;
}

int GAxis::DecimalsForTickStep(const std::vector<double>& ticks)
{
    if (ticks.size() < 2)
        return 0;
    // The mean step decides: 0.2 gives 1 decimal, 0.05 gives 2 and 20 gives 0. One digit is enough
    // for the steps of 1, 2 or 5 times a power of ten that ComputeAxisTicks makes.
    const double d = std::fabs(ticks.back() - ticks.front()) / static_cast<double>(ticks.size() - 1);
    if (!std::isfinite(d))
        return 10;
    if (d > 0.0)
    {
        const double e = std::floor(std::log10(d));
        if (e <= 0.0)
            return static_cast<int>(-e);
    }
    return 0;
}

namespace
{
// The superscript form of each character that has one: the plain characters
// in the symbol table's display run from ZUZI_INSERT_SYMBOL_DISPLAY65 on,
// their superscripts at the same distance from ZUZI_INSERT_SYMBOL61.
std::wstring Superscript(const std::wstring& text)
{
    const unsigned from = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_DISPLAY65");
    const unsigned to = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_DISPLAY_LAST");
    const unsigned symbols = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL61");
    std::wstring result;
    for (wchar_t c : text)
        for (unsigned i = from; i < to; ++i)
            if (GTextUtils::GetStringByIndex(i) == std::wstring(1, c))
            {
                result += GTextUtils::GetStringByIndex(symbols + (i - from));
                break;
            }
    return result;
}
} // namespace

std::vector<std::wstring> GAxis::BuildTickLabels(const std::vector<double>& ticks, const std::vector<int>& ids,
                                                 bool isLogarithmic)
{
    std::vector<std::wstring> labels;
    if (ticks.empty())
        return labels;
    if (GColumn* first = ids.empty() ? nullptr : ColumnFromID(ids.front()))
    {
        if (first->ContainsText())
        {
            labels.reserve(ticks.size());
            for (double tick : ticks)
                labels.push_back(first->GetRowTextForValue(tick));
            return labels;
        }
        if (first->IsTimeOfDay())
            return first->ComputeTimeOfDayTickStrings(ticks);
    }
    int style = 3;
    int precision = DecimalsForTickStep(ticks);
    int scientificPrecision = -1;
    GColumn* geographic = nullptr;
    for (int id : ids)
    {
        GColumn* column = ColumnFromID(id);
        if (!column)
            continue;
        if (column->GetGeoRole() == 1 || column->GetGeoRole() == 2)
            geographic = column;
        if (column->GetForceScientific())
        {
            // One column that forces scientific style switches the whole axis, and the largest
            // precision among such columns replaces the one derived from the ticks: 2 and 4 give
            // 4.
            style = 4;
            scientificPrecision = std::max(scientificPrecision, column->GetPrecision());
            precision = scientificPrecision;
        }
    }
    labels.reserve(ticks.size());
    if (isLogarithmic)
    {
        // Long axes are thinned: 12 ticks give skip 1, so every second one is labelled, and 25
        // give 2, every third. The others get blanks, since drawing matches labels to ticks by
        // index.
        const size_t skip = ticks.size() >= 12 ? ticks.size() / 10 : 0;
        size_t blanks = 0;
        for (double tick : ticks)
        {
            if (blanks > 0)
            {
                labels.push_back(L" ");
                --blanks;
                continue;
            }
            // A range reaching zero has ticks without a power of ten.
            if (tick > 0.0 && std::isfinite(tick))
            {
                // Rounds to the nearest whole exponent, since the logarithm of a computed power of
                // ten may come out slightly low: 2.9999 becomes 3.
                const int exponent = static_cast<int>(std::floor(std::log10(tick) + 0.5));
                labels.push_back(L"10" + Superscript(GTextUtils::ConvertIntToString(exponent)));
            }
            else
                labels.emplace_back();
            blanks = skip;
        }
        return labels;
    }
    // The last column's format replaces the default, and that of a column with geographic role 1
    // or 2 replaces both. Precision and style are overwritten in each case.
    SNumberFormat format = DefaultNumberFormat();
    GColumn* last = ids.empty() ? nullptr : ColumnFromID(ids.back());
    if (last)
        format = last->GetNumberFormat();
    if (geographic)
        format = geographic->GetNumberFormat();
    format.precision = precision;
    format.style = style;
    for (double tick : ticks)
        labels.push_back(last ? last->FormatValueString(tick, &format) : FormatNumber(tick, format));
    return labels;
}

// --- Dragging and editing the ends ---

namespace
{
// The drag modes, in the order the areas are tested.
struct SDragArea
{
    const wchar_t* name;
    // 1 moves the maximum, 2 both ends, 3 the minimum; 4 and 5 mark a press on an end label. 0 in
    // dragMode means that no area was hit.
    int mode;
};
constexpr SDragArea kDragAreas[] = {
    {L"GXE_AxisStretchMin", 1}, {L"GXE_AxisScrollMiddle", 2}, {L"GXE_AxisStretchMax", 3},
    {L"GXE_AxisEditMin", 4},    {L"GXE_AxisEditMax", 5},
};
constexpr double kTiny = 1.1e-99;
} // namespace

bool GAxis::AreaContains(const wchar_t* name, const GRealPoint& point) const
{
    if (!areaMap)
        return false;
    const auto found = areaMap->find(name + areaSuffix);
    return found != areaMap->end() && found->second.rect.Contains(point);
}

SNumberFormat GAxis::DefaultNumberFormat()
{
    SNumberFormat format;
    format.style = 3;
    format.precision = 0;
    format.timeOfDayFormat = GTextUtils::GetStringByKey(L"ZUZI_TIME_OF_DAY_FORMAT_TIME");
    return format;
}

SNumberFormat GAxis::EditNumberFormat() const
{
    if (GColumn* first = columnIDs.empty() ? nullptr : ColumnFromID(columnIDs.front()))
        return first->GetNumberFormat();
    return DefaultNumberFormat();
}

bool GAxis::XMouseDown(const GRealPoint& point)
{
    dragMode = 0;
    const double c = vertical ? point.y : point.x;
    lastMouseCoordinate = c;
    // Stays fixed during a linear drag, which keeps this value under the mouse.
    valueAtMouseDown = LocalToValue(c);
    for (const SDragArea& area : kDragAreas)
        if (AreaContains(area.name, point))
        {
            dragMode = area.mode;
            break;
        }
    return dragMode != 0;
}

// Returns true only after writing an end. A stretch writes just one of the two, so a caller that
// reads both has to set them to the current ends beforehand.
bool GAxis::XMouseMoveWhileDown(const GRealPoint& point, double* newMinimum, double* newMaximum)
{
    if (!GUtils::Assert(newMinimum != nullptr && newMaximum != nullptr, __FILE__, "GAxis::XMouseMoveWhileDown",
                        __LINE__))
        return false;
    const double c = vertical ? point.y : point.x;
    const double v = LocalToValue(c);
    const double range = maximum - minimum;
    bool wrote = false;
    if (logarithmic)
    {
        // Only the movement since the previous event, so the caller must apply each step's ends
        // before the next. On a horizontal axis 200 long from 1 to 100, a move of 100 to the left
        // takes the maximum from position 300, which is 10^3 = 1000.
        const double d = lastMouseCoordinate - c;
        // Ends that are equal or not both above zero have no logarithmic
        // mapping: positions would be taken for values.
        const bool mapped = minimum > 0.0 && maximum > 0.0 && minimum != maximum && std::isfinite(minimum) &&
                            std::isfinite(maximum);
        const bool rising = maximum > minimum;
        auto moved = [&](double end) { return LocalToValue(ValueToLocal(end) + d); };
        auto usable = [](double end) { return std::isfinite(end) && end > 0.0; };
        if (mapped && d != 0.0)
        {
            if (dragMode == 1)
            {
                // The moving end may not reach or pass the kept one.
                const double end = moved(maximum);
                if (usable(end) && (rising ? end > minimum : end < minimum))
                {
                    *newMaximum = end;
                    wrote = true;
                }
            }
            else if (dragMode == 2)
            {
                const double low = moved(minimum);
                const double high = moved(maximum);
                if (usable(low) && usable(high) && low != high)
                {
                    *newMinimum = low;
                    *newMaximum = high;
                    wrote = true;
                }
            }
            else if (dragMode == 3)
            {
                const double end = moved(minimum);
                if (usable(end) && (rising ? end < maximum : end > maximum))
                {
                    *newMinimum = end;
                    wrote = true;
                }
            }
        }
    }
    else if (dragMode == 1 || dragMode == 3)
    {
        // Scales the range around the kept end so that the grabbed value stays under the mouse.
        // With 0 to 10, grabbing 8 and dragging it to where 4 stands gives 8 * 10 / 4 = 20 as the
        // new maximum.
        const double a = dragMode == 1 ? valueAtMouseDown - minimum : maximum - valueAtMouseDown;
        const double b = dragMode == 1 ? v - minimum : maximum - v;
        if (b != 0.0)
        {
            const double stretched = a * range / b;
            // Close to the kept end b nears zero and the range would grow without bound; with the
            // mouse past either end nothing is written.
            if (std::fabs(range) > kTiny && std::fabs(b) > kTiny && std::fabs(stretched) > kTiny &&
                GUtils::IsBetween(minimum, v, maximum))
            {
                if (dragMode == 1)
                    *newMaximum = minimum + stretched;
                else
                    *newMinimum = maximum - stretched;
                wrote = true;
            }
        }
    }
    else if (dragMode == 2)
    {
        // Dragging 5 to where 3 stands gives d = 2, so 0 to 10 becomes 2 to 12.
        const double d = valueAtMouseDown - v;
        if (d != 0.0)
        {
            *newMinimum = minimum + d;
            *newMaximum = maximum + d;
            wrote = true;
        }
    }
    // Updated even when nothing was written, so a refused step is not added to the next one.
    lastMouseCoordinate = c;
    return wrote;
}

bool GAxis::XMouseUp(const GRealPoint& point)
{
    // A click counts only if it is released over the label it began on. dragMode stays set,
    // because ActivateLocalEdit reads from it which end to edit.
    if (dragMode == 4)
        return AreaContains(L"GXE_AxisEditMin", point);
    if (dragMode == 5)
        return AreaContains(L"GXE_AxisEditMax", point);
    return false;
}

bool GAxis::ActivateLocalEdit(const std::wstring& initialText)
{
    editEnd = dragMode;
    std::wstring text = initialText;
    const bool generated = text.empty();
    if (generated)
    {
        SNumberFormat format = EditNumberFormat();
        format.style = 2;
        format.precision = 4;
        text = FormatNumber(editEnd == 4 ? minimum : maximum, format);
    }
    GFontSpec font = LabelFont(nullptr);
    font.justification = 2;
    font.verticalJustification = 1;
    ScaleFontForHemisphere(&font);
    edit.OSCreate(owner, 102, font, true, text, GXColor(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 41), false);
    GPage* page = GetCurrentPage(false);
    if (!page)
        return false;
    GRealRect rect;
    if (areaMap)
    {
        const auto found = areaMap->find((editEnd == 4 ? L"GXE_AxisEditMin" : L"GXE_AxisEditMax") + areaSuffix);
        if (found != areaMap->end())
            rect = found->second.rect;
    }
    // The edit takes one label's height at the outer side of the area: the bottom for the minimum,
    // the top for the maximum.
    if (editEnd == 4)
        rect.top = rect.bottom - labelHeight;
    else
        rect.bottom = rect.top + labelHeight;
    edit.OSSetBounds(&page->GetDrawingContext(), rect);
    if (generated)
        edit.OSSetSelection(0, -1);
    else
        edit.OSSetSelection(static_cast<std::int32_t>(text.size()), -1);
    // Compared on closing, so text left as it was does not replace the end by its rounded display.
    textAtEditStart = text;
    return true;
}

bool GAxis::DeactivateLocalEdit(bool accept, double* newMinimum, double* newMaximum)
{
    if (!GUtils::Assert(newMinimum != nullptr && newMaximum != nullptr, __FILE__, "GAxis::DeactivateLocalEdit",
                        __LINE__))
        return false;
    if (!edit.HasEditWindow())
        return false;
    // Read before the edit is destroyed, which happens whether or not the input is accepted.
    const std::wstring text = edit.OSGetText();
    edit.OSDestroy();
    if (!accept || text == textAtEditStart)
        return false;
    double value = GColumn::TextToValue(text, EditNumberFormat(), kNaN);
    if (!std::isfinite(value))
        return false;
    // An end at or below zero has no logarithm and would turn the whole mapping into NaN.
    if (logarithmic && value <= 0.0)
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_BAD_LOGAXISMINMAX"));
        return false;
    }
    GColumn* first = columnIDs.empty() ? nullptr : ColumnFromID(columnIDs.front());
    if (first && first->ContainsText())
    {
        const std::int32_t row = first->GetRowFromText(text);
        if (row == -1)
        {
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_BAD_ROW"));
            return false;
        }
        value = row;
    }
    // Typing one end past the other turns the axis round, which the user must confirm; on an axis
    // already reversed nothing is asked. On 0 to 10, a minimum of 12 asks first, while 10 is
    // refused because equal ends leave no range.
    const bool normal = maximum > minimum;
    if (editEnd == 4)
    {
        if (value == maximum)
        {
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_BAD_AXISMINMAX"));
            return false;
        }
        if (normal && value > maximum && !GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_WARNING_AXISMINMAX")))
            return false;
        *newMinimum = value;
        return true;
    }
    if (editEnd == 5)
    {
        if (value == minimum)
        {
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_BAD_AXISMINMAX"));
            return false;
        }
        if (normal && value < minimum && !GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_WARNING_AXISMINMAX")))
            return false;
        *newMaximum = value;
        return true;
    }
    return false;
}
