#include "GXDrawing.h"

#include "GDrawing.h"
#include "GXColor.h"
#include "GXStPen.h"

void GXDrawing::XDrawRaisedPanel(GXDrawingContext* context, const GRealRect& rect)
{
    // A screen pixel at 72 per inch.
    constexpr double d = 0.013888;
    {
        GXStPen panel(context, GXColor::GetStandardColor(45), 0.0, 1, gDarkDisplayGray, 0);
        panel.OSRectangle(rect);
    }
    GXStPen light(context, gLightDisplayGray, 0.0, 1, gLightDisplayGray, 1);
    light.MoveTo(GRealPoint(rect.left + d, rect.bottom - d));
    light.LineTo(GRealPoint(rect.left + d, rect.top + d));
    light.LineTo(GRealPoint(rect.right - d, rect.top + d));
}

double GXDrawing::ScreenPixelsToPoints(double d)
{
    const double perInch = GDrawing::sScreenPixelsPerInch;
    // An unmeasured or nonsensical screen counts as 72 per inch.
    if (!(perInch > 0.0))
        return d;
    return d * 72.0 / perInch;
}
