// Free drawing functions shared by page objects, graphs and controls, and
// conversions between the screen's pixels and page units that do not depend
// on a drawing context: lengths meant to look the same on every screen
// (handles, insets, gaps) are given in points and converted here.
#pragma once

#include "GFontSpec.h"
#include "GRealPoint.h"
#include "GRealRect.h"
#include "GXColor.h"
#include "SDisplayString.h"

#include <functional>
#include <string>
#include <vector>

class GQZTData;
class GXDrawingContext;

class GXDrawing
{
public:
    // A data point's symbol centred on the point, size s across (logical):
    // 1 circle, 2 square, 3 triangle up, 4 diamond, 5 vertical bar,
    // 6 horizontal bar, 7 triangle down, all filled; 8 to 14 the same shapes
    // outlined; 15 an outlined plus, 16 a filled one; anything else nothing.
    static void XDrawPointSymbol(GXDrawingContext* context, const GRealPoint& point, int type,
                                 const GXColor& color, double size);

    // A 3-D frame, raised or (pressed) sunk, inside the rectangle; filled
    // first with the fill colour when fill is set.
    static void XDrawBevelledFrame(GXDrawingContext* context, const GRealRect& rect, bool fill,
                                   const GXColor& fillColor, bool pressed);

    // A light-grey bevelled button with a black triangle pointing up or
    // down; pressed, the triangle moves a pixel right and down.
    static void XDrawArrowButton(GXDrawingContext* context, const GRealRect& rect, bool up, bool pressed);

    // The raised panel of a page element's resize handle: the rectangle
    // filled with the dark display gray and outlined in graphite, with a
    // light-gray highlight along its left and top just inside the edge.
    static void XDrawRaisedPanel(GXDrawingContext* context, const GRealRect& rect);

    // The value and its units as large as the rectangle allows, centred:
    // layout 0 on two lines, 1 on one, 2 whichever suits the rectangle's
    // shape better. Returns the layout used (0 two lines, 1 one line).
    static int XDrawValueAndUnits(GXDrawingContext* context, const GRealRect& rect, const std::wstring& value,
                                  const std::wstring& units, GFontSpec font, int layout);

    // The axis label of several columns and function models within the
    // width: repeated columns merged into one black entry, names shortened
    // step by step until they fit; empty when nothing fits.
    static std::vector<SDisplayString>
    XGenerateMultiColumnDisplayStrings(GXDrawingContext* context, const std::vector<GQZTData*>& objects,
                                       double width, const GFontSpec& font);

    // One string per item: the long ones, switched to short from the first
    // item on until the total (widths plus a gap between items) fits the
    // available width. The final total goes to totalWidth when given.
    static std::vector<std::wstring> XFindIdealStringVector(const std::vector<std::wstring>& longStrings,
                                                            const std::vector<double>& longWidths,
                                                            const std::vector<std::wstring>& shortStrings,
                                                            const std::vector<double>& shortWidths,
                                                            double gap, double available,
                                                            double* totalWidth = nullptr);

    // d screen pixels at 72 per inch, in page units on this screen: d x 72 /
    // the screen's horizontal pixels per inch (GDrawing's device metrics).
    static double ScreenPixelsToPoints(double d);

    // Two texts as large as the rectangle allows, centred: layout 0 stacks
    // them (each in half the height), 1 puts them on one line with a blank
    // between, 2 takes whichever of the two has proportions nearer the
    // rectangle's. The font size is the largest at which the texts fit,
    // whole points, at least 1. Returns the layout used. A second text still
    // wider than its room at that size is drawn as fitSecond (given the text,
    // the room and the measure of the drawn font) returns it, when given.
    static int XDrawTwoTextsFitted(
        GXDrawingContext* context, const GFontSpec& font, const std::wstring& first, const std::wstring& second,
        const GRealRect& rect, int layout,
        const std::function<std::wstring(const std::wstring&, double, const std::function<double(const std::wstring&)>&)>&
            fitSecond = {});

    // The height in inches of a line of text in a font of that many points.
    static double FontSizeToLineHeight(int size);
};
