/*
 * Converts between page units in inches and the pixels of two devices, the main window and the
 * printer, each with its own scale and origin. The public conversions are thin overloads that hand
 * the device's static scale and origin to the shared ToPixels and ToPage helpers, and the Device
 * forms pick the device by a flag. These statics are shared by the whole program, so measurement
 * has to run before the conversions give results for the real device. Measuring again changes
 * later results but not pixels already computed.
 */
#include "GDrawing.h"

#include "GMainWindow.h"
#include "GUtils.h"

#include <cmath>
#include <cstdint>

double GDrawing::sScreenPixelsPerInch = 72.0;
double GDrawing::sPrinterPixelsPerInch = 300.0;
double GDrawing::sArrowheadSize = 0.08;
double GDrawing::sWindowScale = 72.0;
double GDrawing::sPrinterScale = 72.0;
GIntPoint GDrawing::sWindowOrigin;
GIntPoint GDrawing::sPrinterOrigin;
GIntRect GDrawing::sClientRect;
GIntRect GDrawing::sScreenRect;
// The two default pages agree at 72 units per inch: 720 / 72 = 10 and 540 / 72 = 7.5.
GIntRect GDrawing::sDevicePageRect(0, 0, 720, 540);
GRealRect GDrawing::sPrintablePageRect(0.0, 0.0, 10.0, 7.5);

namespace
{
constexpr int kMainWindowID = 7;
// A pixel count is a 32-bit integer: beyond this it would wrap.
constexpr double kFarthestPixel = 1073741824.0; // 2^30

// (value x scale + 0.5) truncated toward zero, held within +-2^30; NaN gives 0.
int ToPixels(double value, double scale)
{
    // Adding a half before the cut rounds positive values to the nearest pixel: 0.51 inch at 72
    // per inch is 36.72, plus 0.5 is 37.22, so 37.
    const double device = value * scale + 0.5;
    // NaN has to be caught first: it compares false with both limits and would reach the cast,
    // which is undefined for it.
    if (std::isnan(device))
        return 0;
    // The limit is half the range of an int, which leaves room for the callers to add an origin of
    // less than 2^30 without overflow.
    if (device > kFarthestPixel)
        return static_cast<int>(kFarthestPixel);
    if (device < -kFarthestPixel)
        return static_cast<int>(-kFarthestPixel);
    return static_cast<int>(device);
}

GIntRect ToPixels(const GRealRect& rect, double scale, const GIntPoint& origin)
{
    // Each edge is converted on its own instead of as a corner plus a size, so two rectangles that
    // share an edge on the page share it in pixels as well.
    return GIntRect(ToPixels(rect.left, scale) + origin.x, ToPixels(rect.top, scale) + origin.y,
                    ToPixels(rect.right, scale) + origin.x, ToPixels(rect.bottom, scale) + origin.y);
}

GRealRect ToPage(const GIntRect& rect, double scale, const GIntPoint& origin)
{
    return GRealRect((rect.left - origin.x) / scale, (rect.top - origin.y) / scale,
                     (rect.right - origin.x) / scale, (rect.bottom - origin.y) / scale);
}
} // namespace

// --- Start-up and measurement ---

void GDrawing::InitScreenGeometry()
{
    // The order matters: the defaults go in first so that the measurement can replace them, and
    // the conversion comes last because it copies the measured pixels per inch into the window
    // scale.
    SetDefaultScreenGeometry();
    OSMeasureScreen();
    UpdateClientConversion();
}

void GDrawing::SetDefaultScreenGeometry()
{
    sScreenRect = GIntRect(0, 0, 640, 480);
    sClientRect = GIntRect(0, 0, 640, 440);
}

// The main-window model sets the window origin. Brains made for tests of
// other subsystems may have none; the origin is then (0, 0) all the same.
void GDrawing::UpdateClientConversion()
{
    sWindowScale = sScreenPixelsPerInch;
    if (auto* mainWindow = dynamic_cast<GMainWindow*>(GStdObject::GetObjectPtrFromID(kMainWindowID)))
        mainWindow->ResetClientOrigin();
    else
        sWindowOrigin = GIntPoint{0, 0};
}

bool GDrawing::UpdatePrinterConversion(CDC* dc)
{
    // The defaults are restored before measuring, so a failed measurement does not leave the page
    // rectangles of an earlier printer behind.
    SetDefaultPageGeometry();
    // Without a printer the default page stays in points: at the stored
    // printer resolution it would shrink to a fraction of its size.
    if (!OSMeasurePrinter(dc))
        return false;
    ApplyPrinterMetrics();
    return true;
}

void GDrawing::SetDefaultPageGeometry()
{
    sDevicePageRect = GIntRect(0, 0, 720, 540);
    sPrintablePageRect = GRealRect(0.0, 0.0, 10.0, 7.5);
}

void GDrawing::ApplyPrinterMetrics()
{
    // Scale and origin must be set before the last step, since PrinterToPage reads both. With 300
    // pixels per inch, a device page from 0 to 3000 becomes 0 to 10 inches.
    sPrinterScale = sPrinterPixelsPerInch;
    sPrinterOrigin = GIntPoint{0, 0};
    sPrintablePageRect = PrinterToPage(sDevicePageRect);
}

int GDrawing::GetFooterHeight(const GIntRect& rect)
{
    // Whole-number division: a height of 540 gives 13, and one below 40 gives 0. Height is never
    // negative for a reversed rectangle, so the footer is not either.
    return rect.Height() / 40;
}

// --- Queries ---

GRealRect GDrawing::GetUsableScreenRect()
{
    // Computed from the current statics at each call. With the default client area of 640 x 440,
    // scale 72 and origin (0, 0), it is about 8.89 x 6.11 inches.
    return WindowToPage(sClientRect);
}

double GDrawing::GetMonitorPixelSize()
{
    // The resolution is a divisor here, so zero would give an infinite pixel size.
    GUtils::Assert(sScreenPixelsPerInch != 0.0, __FILE__, "GDrawing::GetMonitorPixelSize", __LINE__);
    return 1.0 / sScreenPixelsPerInch;
}

double GDrawing::GetPrinterPixelSize()
{
    GUtils::Assert(sPrinterPixelsPerInch != 0.0, __FILE__, "GDrawing::GetPrinterPixelSize", __LINE__);
    return 1.0 / sPrinterPixelsPerInch;
}

// --- Conversions ---

GIntRect GDrawing::PageToWindow(const GRealRect& rect)
{
    return ToPixels(rect, sWindowScale, sWindowOrigin);
}

GIntPoint GDrawing::PageToWindow(const GRealPoint& point)
{
    return GIntPoint{ToPixels(point.x, sWindowScale) + sWindowOrigin.x,
                     ToPixels(point.y, sWindowScale) + sWindowOrigin.y};
}

int GDrawing::PageToWindow(double distance)
{
    // No origin is added, because a length does not depend on position. One under half a pixel
    // becomes 0: 0.005 inch at scale 72 is 0.36, plus 0.5 is 0.86, cut to 0.
    return ToPixels(distance, sWindowScale);
}

int GDrawing::PageToWindow(double value, bool horizontal)
{
    return ToPixels(value, sWindowScale) + (horizontal ? sWindowOrigin.x : sWindowOrigin.y);
}

GIntRect GDrawing::PageToPrinter(const GRealRect& rect)
{
    return ToPixels(rect, sPrinterScale, sPrinterOrigin);
}

GIntPoint GDrawing::PageToPrinter(const GRealPoint& point)
{
    return GIntPoint{ToPixels(point.x, sPrinterScale) + sPrinterOrigin.x,
                     ToPixels(point.y, sPrinterScale) + sPrinterOrigin.y};
}

int GDrawing::PageToPrinter(double distance)
{
    return ToPixels(distance, sPrinterScale);
}

int GDrawing::PageToPrinter(double value, bool horizontal)
{
    return ToPixels(value, sPrinterScale) + (horizontal ? sPrinterOrigin.x : sPrinterOrigin.y);
}

GIntRect GDrawing::PageToDevice(const GRealRect& rect, bool printer)
{
    return printer ? PageToPrinter(rect) : PageToWindow(rect);
}

GIntPoint GDrawing::PageToDevice(const GRealPoint& point, bool printer)
{
    return printer ? PageToPrinter(point) : PageToWindow(point);
}

// The flag of this two-argument form chooses the device, while the flag of the two-argument
// PageToWindow and PageToPrinter chooses the axis. Calls look alike and compile either way, so
// check which is meant when changing one to the other.
int GDrawing::PageToDevice(double distance, bool printer)
{
    return printer ? PageToPrinter(distance) : PageToWindow(distance);
}

int GDrawing::PageToDevice(double value, bool horizontal, bool printer)
{
    return printer ? PageToPrinter(value, horizontal) : PageToWindow(value, horizontal);
}

GRealRect GDrawing::WindowToPage(const GIntRect& rect)
{
    // The scale is a double, so fractions of an inch survive: pixel 36 at scale 72 and origin 0 is
    // 0.5 inch, and PageToWindow brings it back to 36.
    return ToPage(rect, sWindowScale, sWindowOrigin);
}

GRealPoint GDrawing::WindowToPage(const GIntPoint& point)
{
    return GRealPoint((point.x - sWindowOrigin.x) / sWindowScale, (point.y - sWindowOrigin.y) / sWindowScale);
}

double GDrawing::WindowToPage(int distance)
{
    return distance / sWindowScale;
}

double GDrawing::WindowToPage(int value, bool horizontal)
{
    return (value - (horizontal ? sWindowOrigin.x : sWindowOrigin.y)) / sWindowScale;
}

GRealRect GDrawing::PrinterToPage(const GIntRect& rect)
{
    return ToPage(rect, sPrinterScale, sPrinterOrigin);
}

GRealPoint GDrawing::PrinterToPage(const GIntPoint& point)
{
    return GRealPoint((point.x - sPrinterOrigin.x) / sPrinterScale, (point.y - sPrinterOrigin.y) / sPrinterScale);
}

double GDrawing::PrinterToPage(int distance)
{
    return distance / sPrinterScale;
}

double GDrawing::PrinterToPage(int value, bool horizontal)
{
    return (value - (horizontal ? sPrinterOrigin.x : sPrinterOrigin.y)) / sPrinterScale;
}

GRealRect GDrawing::DeviceToPage(const GIntRect& rect, bool printer)
{
    return printer ? PrinterToPage(rect) : WindowToPage(rect);
}

GRealPoint GDrawing::DeviceToPage(const GIntPoint& point, bool printer)
{
    return printer ? PrinterToPage(point) : WindowToPage(point);
}

double GDrawing::DeviceToPage(int distance, bool printer)
{
    return printer ? PrinterToPage(distance) : WindowToPage(distance);
}

double GDrawing::DeviceToPage(int value, bool horizontal, bool printer)
{
    return printer ? PrinterToPage(value, horizontal) : WindowToPage(value, horizontal);
}

// --- The default font ---

GFontSpec GDrawing::GetDefaultFontSpec(bool forTable)
{
    GFontSpec spec;
    // The constructor has already filled in the defaults of ordinary text; this second pass is
    // what applies forTable, which changes the family number only.
    GFontSpec::InitDefaults(spec, forTable);
    return spec;
}

GFontSpec GDrawing::GetSmallDefaultFontSpec(bool forTable)
{
    GFontSpec spec = GetDefaultFontSpec(forTable);
    spec.size = 8;
    return spec;
}
