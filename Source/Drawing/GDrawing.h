// The program-wide screen and page geometry: the size of the screen and of
// the main page window, and the conversion between page units (inches) and
// window pixels. Only what the application brain's start-up needs exists so
// far; the printer geometry and the default fonts come with the drawing layer.
#pragma once

#include "GIntRect.h"
#include "GRealRect.h"

class GDrawing
{
public:
    // Once, while the application brain starts: the screen defaults, the
    // measured screen and main page window, the page-to-window conversion.
    static void InitScreenGeometry();
    // Screen (0, 0, 640, 480), main window client area (0, 0, 640, 440).
    static void SetDefaultScreenGeometry();
    // The main page window's client area, the screen's size and its pixels
    // per inch, as the platform reports them now.
    static void OSMeasureScreen();
    // The window scale becomes the screen's pixels per inch.
    static void UpdateClientConversion();
    // The main window's client area (as last measured) in page units.
    static GRealRect GetUsableScreenRect();
    // Window pixels to page units, edge by edge, not normalised.
    static GRealRect WindowToPage(const GIntRect& rect);

    // The printer's page size, margins and resolution as the printer in use
    // reports them now: sPrintablePageRect becomes its printable part with
    // the top-left corner at 0, 0 (all zero without a printer), and
    // sPrinterPixelsPerInch its resolution.
    static void UpdatePrinterConversion();

    static double sScreenPixelsPerInch;
    // 300 until a printer is measured.
    static double sPrinterPixelsPerInch;
    static double sWindowScale;
    static GIntPoint sWindowOrigin;
    static GIntRect sClientRect;
    static GIntRect sScreenRect;
    // The printable page in page units: (0, 0, 10, 7.5) until a printer is
    // measured.
    static GRealRect sPrintablePageRect;
    // Half-width of arrowheads, inches.
    static double sArrowheadSize;

    // The primary screen as read now: left 0, top 0, right the horizontal
    // resolution - 1, bottom the vertical resolution - 1.
    static GIntRect OSGetScreenRect();
};
