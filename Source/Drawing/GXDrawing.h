// Free drawing functions shared by page objects, graphs and controls, and
// conversions between the screen's pixels and page units that do not depend
// on a drawing context: lengths meant to look the same on every screen
// (handles, insets, gaps) are given in points and converted here.
#pragma once

#include "GRealRect.h"

class GXDrawingContext;

class GXDrawing
{
public:
    // The raised panel of a page element's resize handle: the rectangle
    // filled with the dark display gray and outlined in graphite, with a
    // light-gray highlight along its left and top just inside the edge.
    static void XDrawRaisedPanel(GXDrawingContext* context, const GRealRect& rect);

    // d screen pixels at 72 per inch, in page units on this screen: d x 72 /
    // the screen's horizontal pixels per inch (GDrawing's device metrics).
    static double ScreenPixelsToPoints(double d);
};
