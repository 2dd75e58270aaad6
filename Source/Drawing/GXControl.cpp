#include "GXControl.h"

#include "GApplicationBrain.h"
#include "GDrawing.h"
#include "GPage.h"
#include "GXDrawingContext.h"

bool GXControl::HitTest(const GRealPoint& point) const
{
    return mBounds.Contains(point);
}

void GXControl::XMouseEvent(const GXMouseEvent& /*event*/) {}

void GXControl::XEventHook(void* /*data*/) {}

void GXControl::XDraw(GXDrawingContext* /*context*/) {}

double GXControl::PixelsToLogical(double pixels)
{
    if (GPage* page = GetCurrentPage(false))
        return page->GetDrawingContext().DeviceToLogicalDistance(pixels);
    const double perInch = GDrawing::sScreenPixelsPerInch > 0.0 ? GDrawing::sScreenPixelsPerInch : 72.0;
    return pixels / perInch;
}
