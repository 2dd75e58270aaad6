// The program-wide screen, window and printed-page geometry: the size of the
// screen, of the main page window and of the printed page, the conversions
// between page units (inches) and window or printer pixels, and the default
// font. Users read the values below directly.
#pragma once

#include "GFontSpec.h"
#include "GIntRect.h"
#include "GRealPoint.h"
#include "GRealRect.h"

#include <limits>
#include <string>
#include <type_traits>

class CDC;

class GDrawing
{
public:
    // --- Start-up and measurement ---

    // Once, while the application brain starts: the screen defaults, the
    // measured screen and main page window, the page-to-window conversion.
    static void InitScreenGeometry();
    // Screen (0, 0, 640, 480), main window client area (0, 0, 640, 440).
    static void SetDefaultScreenGeometry();
    // The main page window's client area, the screen's size and its pixels
    // per inch, as the platform reports them now.
    static void OSMeasureScreen();
    // The window scale becomes the screen's pixels per inch; the main-window
    // model sets the window origin.
    static void UpdateClientConversion();

    // Measures the printer on dc, or the default printer when dc is null, and
    // converts its printable page to page units. False when there is no
    // printer (the user is told): the default page stays, and a print path
    // stops there.
    static bool UpdatePrinterConversion(CDC* dc = nullptr);
    // Device page (0, 0, 720, 540) in points, page (0, 0, 10, 7.5).
    static void SetDefaultPageGeometry();
    // The printer's resolution and printable page, less the footer and the
    // margins. False, with the defaults kept, when there is no printer.
    static bool OSMeasurePrinter(CDC* dc);
    // Printer scale, origin (0, 0) and the page rectangle from the device page.
    static void ApplyPrinterMetrics();
    // The height of a printed footer: a fortieth of the page's height.
    static int GetFooterHeight(const GIntRect& rect);

    // --- Queries ---

    // The main window's client area (as last measured) in page units.
    static GRealRect GetUsableScreenRect();
    // The primary screen as read now: left 0, top 0, right the horizontal
    // resolution - 1, bottom the vertical resolution - 1.
    static GIntRect OSGetScreenRect();
    // Inches per pixel of the screen and of the printer.
    static double GetMonitorPixelSize();
    // A length of n screen pixels in page units (inches).
    static double PixelsToPageUnits(double n) { return n * GetMonitorPixelSize(); }
    static double GetPrinterPixelSize();

    // No page the program shows reaches further than this many inches from
    // its corner, in any direction: a document's page objects are kept
    // within it.
    static constexpr double kLargestPageExtent = 200.0;

    // A coordinate, size or count read from outside (a document, a device)
    // or computed from one, as a whole number of the integer type: truncated
    // toward zero and held within low..high (the type's range by default);
    // NaN gives 0 held within them. Every conversion of such a double to an
    // integer goes through it: a cast of one out of the type's range is
    // undefined.
    template <typename Integer>
    static Integer ClampToWhole(double x, Integer low = std::numeric_limits<Integer>::min(),
                                Integer high = std::numeric_limits<Integer>::max())
    {
        static_assert(std::is_integral_v<Integer> && sizeof(Integer) <= 8);
        if (x != x)
            x = 0.0;
        // Compared as doubles: 2^63 and 2^64 are exact, the largest 64-bit
        // values are not.
        if (!(x < static_cast<double>(high)))
            return high;
        if (!(x > static_cast<double>(low)))
            return low;
        return static_cast<Integer>(x);
    }

    // --- Conversions ---
    // To pixels: (value x scale + 0.5) truncated toward zero, plus the
    // origin's x or y (not for distances); a value far off the device stops
    // at +-2^30 pixels. To page units: (pixels - origin) / scale. Rectangles
    // edge by edge, not normalised. The Device forms take the printer flag.

    static GIntRect PageToWindow(const GRealRect& rect);
    static GIntPoint PageToWindow(const GRealPoint& point);
    static int PageToWindow(double distance);
    static int PageToWindow(double value, bool horizontal);
    static GIntRect PageToPrinter(const GRealRect& rect);
    static GIntPoint PageToPrinter(const GRealPoint& point);
    static int PageToPrinter(double distance);
    static int PageToPrinter(double value, bool horizontal);
    static GIntRect PageToDevice(const GRealRect& rect, bool printer);
    static GIntPoint PageToDevice(const GRealPoint& point, bool printer);
    static int PageToDevice(double distance, bool printer);
    static int PageToDevice(double value, bool horizontal, bool printer);

    static GRealRect WindowToPage(const GIntRect& rect);
    static GRealPoint WindowToPage(const GIntPoint& point);
    static double WindowToPage(int distance);
    static double WindowToPage(int value, bool horizontal);
    static GRealRect PrinterToPage(const GIntRect& rect);
    static GRealPoint PrinterToPage(const GIntPoint& point);
    static double PrinterToPage(int distance);
    static double PrinterToPage(int value, bool horizontal);
    static GRealRect DeviceToPage(const GIntRect& rect, bool printer);
    static GRealPoint DeviceToPage(const GIntPoint& point, bool printer);
    static double DeviceToPage(int distance, bool printer);
    static double DeviceToPage(int value, bool horizontal, bool printer);

    // --- The default font ---

    // A font with the defaults (GFontSpec::InitDefaults); the small one is 8
    // points, the rich-edit control's default.
    static GFontSpec GetDefaultFontSpec(bool forTable);
    static GFontSpec GetSmallDefaultFontSpec(bool forTable);
    // The configured default font when it is installed, else the first
    // installed family in sorted order.
    static std::wstring OSDefaultFontName();

    // --- The values ---

    static double sScreenPixelsPerInch;
    // 300 until a printer is measured.
    static double sPrinterPixelsPerInch;
    // Half-width of arrowheads, inches.
    static double sArrowheadSize;
    static double sWindowScale;
    static double sPrinterScale;
    static GIntPoint sWindowOrigin;
    static GIntPoint sPrinterOrigin;
    static GIntRect sClientRect;
    static GIntRect sScreenRect;
    // The printable page in printer pixels: (0, 0, 720, 540) points until a
    // printer is measured.
    static GIntRect sDevicePageRect;
    // The printable page in page units: (0, 0, 10, 7.5) until a printer is
    // measured.
    static GRealRect sPrintablePageRect;
};
