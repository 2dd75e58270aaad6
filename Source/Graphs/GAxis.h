// One value scale drawn beside a rectangle: the X and Y axes of a graph, the
// scale of a thermometer, the dial of a gauge. It keeps the range and how it
// maps onto the rectangle, the tick values and their labels, draws the marks
// and labels (or the dial), and owns five named hit areas in its owner's
// area map. It is a plain member of its owner, which sets the range, the
// orientation and the columns, persists them and forwards drawing, layout,
// mouse and edit calls to it.
#pragma once

#include "GRealPoint.h"
#include "GRealRect.h"
#include "GXEdit.h"
#include "GXElementArea.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

class GFontSpec;
class GXDrawingContext;
class GXPageElement;
struct SNumberFormat;

class GAxis
{
public:
    using AreaMap = std::map<std::wstring, GXElementArea>;

    GAxis() = default;
    virtual ~GAxis();
    GAxis(const GAxis&) = delete;
    GAxis& operator=(const GAxis&) = delete;

    // --- Mapping (page units: inches) ---
    // The position along the axis rectangle; a value far outside the range
    // is held ten ranges beyond its end. On a logarithmic axis values at or
    // below zero give NaN.
    double ValueToLocal(double value) const;
    // ValueToLocal with the axis's part worked out once, for converting many
    // values: a trace of a million points. Gives the same doubles; good
    // while the axis's range, scale and rectangle stay as they were.
    struct SLocalMap
    {
        double operator()(double value) const
        {
            double v = value;
            if (logarithmic)
                v = v > 0.0 ? std::log10(v) : std::numeric_limits<double>::quiet_NaN();
            if (flat)
                return v;
            if (v < from)
                v = from;
            if (v > to)
                v = to;
            return vertical ? origin - (v - low) * length / range : origin + (v - low) * length / range;
        }
        bool logarithmic;
        bool vertical;
        bool flat;
        double low;
        double from;
        double to;
        double origin;
        double length;
        double range;
    };
    SLocalMap GetLocalMap() const;
    // The value at a position; NaN for an axis rectangle without length.
    double LocalToValue(double coordinate) const;
    // Radians counter-clockwise from the x direction: the minimum on the
    // left, the maximum on the right, symmetric about straight up. NaN for
    // an empty range or a value that is not finite.
    double ValueToDialAngle(double value) const;
    // The value's point on the dial's upper half-ellipse, whose pivot is the
    // middle of the dial rectangle's bottom edge.
    GRealPoint ValueToDialPoint(double value) const;

    // --- Areas ---
    // Keeps the map (fatal without one) and suffix and stores the five drag
    // and edit areas under their names plus the suffix.
    void InitializeAxisElementAreas(AreaMap* areaMap, const std::wstring& suffix);
    // Takes the rectangle as the axis rectangle and lays the areas out on it;
    // with a context, a dial also measures its end labels to place the dial.
    void ResizeAxisElementAreas(const GRealRect& axisRect, GXDrawingContext* context);

    // --- Drawing ---
    void XDrawAxis(GXDrawingContext* context);
    void XDrawTickMarks(GXDrawingContext* context);
    void XDrawHorizontalLabels(GXDrawingContext* context);
    void XDrawVerticalLabels(GXDrawingContext* context);
    void XDrawDial(GXDrawingContext* context);
    // Dial labels of a small owner shrink, of a large owner grow; nothing for
    // other axes. Fatal without a font.
    void ScaleFontForHemisphere(GFontSpec* spec) const;

    // --- Ticks and labels ---
    // Recomputes ticks and minor count from the range and columns: time of
    // day and geographic columns have makers of their own.
    void UpdateTicks();
    // The stored labels when there are any, else labels of all ticks.
    std::vector<std::wstring> GetTickLabels() const;
    // The labels of the ticks inside the range only.
    std::vector<std::wstring> GetVisibleTickLabels() const;
    // The value's text under the format: time of day, latitude and
    // longitude, or the number in the format's style.
    static std::wstring FormatNumber(double value, const SNumberFormat& format);
    // The labels' default format: automatic style, no decimals, the clock
    // format of the string tables.
    static SNumberFormat DefaultNumberFormat();
    std::wstring GetCaption() const { return caption; }

    // The major ticks of the range (in its order) and the minor ticks
    // between two of them; a category column's rows are the ticks instead.
    // Ends that are equal or not finite give no ticks and leave the minor
    // count. Fatal without the outputs.
    static void ComputeAxisTicks(double low, double high, std::vector<double>* ticks, int* minorCount,
                                 bool logarithmic, int categoryColumnID);
    // How many decimals tell neighbouring ticks apart.
    static int DecimalsForTickStep(const std::vector<double>& ticks);
    // One label per tick: row texts of a text column, clock times of a
    // time-of-day column, powers of ten on a logarithmic axis, otherwise
    // numbers in the axis columns' format.
    static std::vector<std::wstring> BuildTickLabels(const std::vector<double>& ticks,
                                                     const std::vector<int>& columnIDs, bool logarithmic);

    // --- Dragging and editing the ends ---
    // Whether the point (owner-local) hit one of the axis' areas; the area
    // sets the drag mode.
    bool XMouseDown(const GRealPoint& point);
    // New ends for a drag to the point; only the ends that change are
    // written, and the owner applies them before the next move. A linear
    // stretch keeps the value grabbed under the mouse; a logarithmic drag
    // moves the ends by the distance travelled, never onto or past the
    // kept end. Fatal without the outputs.
    bool XMouseMoveWhileDown(const GRealPoint& point, double* newMinimum, double* newMaximum);
    // Whether the press and release were on the same edit area.
    bool XMouseUp(const GRealPoint& point);
    // Opens the editor of the end pressed over its label, with the text or,
    // when it is empty, the end's value (all selected). False without a
    // current page.
    bool ActivateLocalEdit(const std::wstring& initialText);
    // Closes the editor; with accept a changed text that names a usable end
    // is checked (messages, and a question for an end that reverses the
    // axis) and written. Fatal without the outputs.
    bool DeactivateLocalEdit(bool accept, double* newMinimum, double* newMaximum);

    // Positions are held this far (in axis lengths) around the axis
    // rectangle before they reach a drawing context.
    static constexpr double kDrawingBand = 12.0;
    // Tick loops stop after this many steps whatever the range.
    static constexpr int kMaxTickSteps = 1001;

    // --- Fields the owner sets; the rest the axis keeps ---
    GXPageElement* owner = nullptr;
    double minimum = std::numeric_limits<double>::quiet_NaN();
    double defaultMinimum = 0.0;
    double maximum = std::numeric_limits<double>::quiet_NaN();
    double defaultMaximum = 0.0;
    bool logarithmic = false;
    bool vertical = true;
    bool dialForm = false;
    double dialSweep = 1.7453292519943295;
    bool farSide = false;
    double tickLength = 0.1;
    GRealRect axisRect;
    GRealRect labelClipRect;
    GRealRect tickClipRect;
    double labelRotation = 0.0;
    int categoryColumnID = 0;
    std::vector<double> majorTicks;
    int minorTicksPerInterval = 3;
    std::vector<int> columnIDs;
    AreaMap* areaMap = nullptr;
    std::wstring areaSuffix;
    int dragMode = 0;
    int editEnd = 0;
    double lastMouseCoordinate = 0.0;
    double valueAtMouseDown = 0.0;
    double labelHeight = 0.0;
    GXEdit edit;
    std::wstring textAtEditStart;
    GRealRect dialRect;
    std::vector<std::wstring> storedLabels;
    std::wstring caption;

private:
    void SetAreaRect(const std::wstring& name, const GRealRect& rect);
    // The owner's font for the context, after the large-text preference.
    GFontSpec LabelFont(GXDrawingContext* context) const;
    // The value of each tick position (majors and minors) with whether it is
    // a major; minors of a logarithmic axis step by decades.
    void ForEachTick(const std::function<void(double value, bool major, int index, int count)>& visit) const;
    bool OwnerHasOwnWindow() const;
    // The named area (with the suffix) holds the point, edges included.
    bool AreaContains(const wchar_t* name, const GRealPoint& point) const;
    // The label builder's default format, or the first column's.
    SNumberFormat EditNumberFormat() const;
    // The coordinate held inside the drawing band of the axis' extent from
    // low to high; NaN stays NaN.
    static double HoldInBand(double coordinate, double low, double high);
};
