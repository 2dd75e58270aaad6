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
    // Screen pixels of a page shown at its own size, whatever the window
    // shows it at: the controls scale with the page, and the room they take
    // in the object (which a document stores) does not follow the window.
    const double perInch = GDrawing::sScreenPixelsPerInch > 0.0 ? GDrawing::sScreenPixelsPerInch : 72.0;
    return pixels / perInch;
}
