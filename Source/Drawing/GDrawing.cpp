#include "GDrawing.h"

double GDrawing::sScreenPixelsPerInch = 72.0;
double GDrawing::sWindowScale = 72.0;
double GDrawing::sPrinterPixelsPerInch = 300.0;
GIntPoint GDrawing::sWindowOrigin;
GIntRect GDrawing::sClientRect;
GRealRect GDrawing::sPrintablePageRect(0.0, 0.0, 10.0, 7.5);
GIntRect GDrawing::sScreenRect;
double GDrawing::sArrowheadSize = 0.08;

void GDrawing::InitScreenGeometry()
{
    SetDefaultScreenGeometry();
    OSMeasureScreen();
    UpdateClientConversion();
}

void GDrawing::SetDefaultScreenGeometry()
{
    sScreenRect = GIntRect(0, 0, 640, 480);
    sClientRect = GIntRect(0, 0, 640, 440);
}

// The main-window model sets the window origin, (0, 0) on every platform.
void GDrawing::UpdateClientConversion()
{
    sWindowScale = sScreenPixelsPerInch;
    sWindowOrigin = GIntPoint{0, 0};
}

GRealRect GDrawing::GetUsableScreenRect()
{
    return WindowToPage(sClientRect);
}

GRealRect GDrawing::WindowToPage(const GIntRect& rect)
{
    return GRealRect(
        (rect.left - sWindowOrigin.x) / sWindowScale, (rect.top - sWindowOrigin.y) / sWindowScale,
        (rect.right - sWindowOrigin.x) / sWindowScale, (rect.bottom - sWindowOrigin.y) / sWindowScale);
}
