// Conversions between the screen's pixels and page units that do not depend
// on a drawing context: lengths meant to look the same on every screen
// (handles, insets, gaps) are given in points and converted here.
#pragma once

class GXDrawing
{
public:
    // d screen pixels at 72 per inch, in page units on this screen: d x 72 /
    // the screen's horizontal pixels per inch (GDrawing's device metrics).
    static double ScreenPixelsToPoints(double d);
};
