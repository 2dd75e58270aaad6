#include "WinXPage.h"

#include "CPainterDC.h"
#include "GDrawing.h"
#include "GFontSpec.h"
#include "GStyledText.h"
#include "GUIObject.h"
#include "GUIText.h"
#include "GXDrawingContext.h"
#include "GXStTextPen.h"

#include <QPainter>

namespace
{
WinXPage* sInstalled = nullptr;
} // namespace

void WinXPage::DrawPageToDC(QPainter* painter, const GRealRect& pageRect, const GIntRect& deviceRect,
                            const std::vector<GUIObject*>& objects, GXDrawingContext* context, int resolution,
                            const std::wstring& footer, bool footerInPageRect)
{
    Get().Draw(painter, pageRect, deviceRect, objects, context, resolution, footer, footerInPageRect);
}

WinXPage& WinXPage::Get()
{
    static WinXPage real;
    return sInstalled ? *sInstalled : real;
}

WinXPage* WinXPage::Install(WinXPage* drawer)
{
    WinXPage* previous = sInstalled;
    sInstalled = drawer;
    return previous;
}

// The page's own context keeps its screen mapping: a printed or copied page
// is drawn through a copy of it pointed at the device. The element areas
// stay as the screen placed them: placing them anew moves the objects
// attached to a graph, and a page only printed or copied must not change.
void WinXPage::Draw(QPainter* painter, const GRealRect& pageRect, const GIntRect& deviceRect,
                    const std::vector<GUIObject*>& objects, GXDrawingContext* context, int resolution,
                    const std::wstring& footer, bool footerInPageRect)
{
    // A window without client area (minimised, or collapsed in a splitter)
    // or an empty page has nothing to show.
    if (!painter || !context || pageRect.IsEmpty() || deviceRect.IsEmpty())
        return;
    CPainterDC dc(painter);
    GXDrawingContext device(*context);
    device.mDeviceContext = &dc;
    device.mDrawBackgrounds = false;
    device.mResolution = resolution;
    device.mOriginOffset = GRealPoint();
    device.mUpdateRect = GRealRect();
    const GRealRect deviceArea(deviceRect.left, deviceRect.top, deviceRect.right, deviceRect.bottom);

    double footerHeight = 0.0;
    if (!footer.empty())
    {
        GDrawing::UpdatePrinterConversion(&dc);
        const GRealRect footerRect = footerInPageRect ? pageRect : GDrawing::sPrintablePageRect;
        if (!footerRect.IsEmpty())
        {
            device.SetTransformation(footerRect, deviceArea);
            GFontSpec spec;
            spec.size = footerInPageRect ? 10 : 7;
            spec.justification = 1;
            spec.verticalJustification = 2;
            GStyledText text;
            text.SetTextWithSingleStyle(footer, spec);
            GXStTextPen pen(&device, spec);
            footerHeight = pen.OSGetDrawInRectExtent(text, footerRect).y;
            GRealRect at = footerRect;
            at.top = footerRect.bottom - footerHeight;
            pen.OSDrawStyledRunsInRect(text, at, footerRect);
        }
    }

    GRealRect drawingArea = deviceArea;
    drawingArea.bottom -= 2.0 * footerHeight * resolution;
    if (drawingArea.IsEmpty())
        return;
    const GRealRect fitted = drawingArea.FitCentered(pageRect, GRealRect());
    if (fitted.IsEmpty())
        return;
    device.SetTransformation(pageRect, fitted);
    for (GUIObject* object : objects)
    {
        // The empty page's start-up hint (a text the program put there) is
        // for the screen: a printed or copied page leaves it out.
        if (!object || !object->IsVisible() || (object->IsAutoCreated() && dynamic_cast<GUIText*>(object)))
            continue;
        const GRealRect bounds = object->GetXBounds();
        device.mOriginOffset = GRealPoint(bounds.left, bounds.top);
        object->XDrawSelf(&device);
        object->XDrawAfterCachedBitmap(&device);
    }
}
