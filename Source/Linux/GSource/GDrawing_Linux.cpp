#include "GDrawing.h"

#include "CDC.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "PlatformPrinter.h"
#include "WUtils.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// Null before the GUI application exists.
QScreen* PrimaryScreen()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::primaryScreen();
    return nullptr;
}

// A margin in inches from the string tables; a text that is not a number,
// or a negative margin, counts as none.
double Margin(const wchar_t* key)
{
    const double margin = GTextUtils::ConvertStringToNumber(GTextUtils::GetStringByKey(key));
    return std::isfinite(margin) && margin > 0.0 ? margin : 0.0;
}

// (int)(pixels per inch x margin), held within the page's size.
int MarginPixels(int perInch, double margin)
{
    return static_cast<int>(std::min(perInch * margin, 1.0e9));
}
} // namespace

void GDrawing::OSMeasureScreen()
{
    if (CWinTarn* app = CWinTarn::GetApp())
        if (CWinMainFrame* frame = app->GetMainFrame())
            if (CWinChildView* view = frame->GetActiveView())
                sClientRect = GIntRect(0, 0, view->width(), view->height());
    if (QScreen* screen = PrimaryScreen())
    {
        sScreenRect = OSGetScreenRect();
        if (screen->logicalDotsPerInchX() > 0.0)
            sScreenPixelsPerInch = screen->logicalDotsPerInchX();
    }
    sWindowScale = sScreenPixelsPerInch;
    sArrowheadSize = 0.06;
}

GIntRect GDrawing::OSGetScreenRect()
{
    // Without a screen (no application yet) a small display is assumed.
    int width = 640;
    int height = 480;
    if (const QScreen* screen = PrimaryScreen())
    {
        width = screen->geometry().width();
        height = screen->geometry().height();
    }
    return GIntRect(0, 0, width - 1, height - 1);
}

bool GDrawing::OSMeasurePrinter(CDC* dc)
{
    std::unique_ptr<CDC> printerDC;
    if (!dc)
    {
        printerDC = PlatformPrinter::Get().CreateMeasuringDC();
        dc = printerDC.get();
    }
    const int xPerInch = dc ? dc->GetDeviceCaps(CDC::LOGPIXELSX) : 0;
    const int yPerInch = dc ? dc->GetDeviceCaps(CDC::LOGPIXELSY) : 0;
    if (xPerInch <= 0 || yPerInch <= 0)
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_NO_PRINTER"));
        return false;
    }
    const int width = dc->GetDeviceCaps(CDC::HORZRES);
    const int height = dc->GetDeviceCaps(CDC::VERTRES);
    GIntRect page(0, 0, width, height);
    // Landscape chosen in the print set-up turns the sheet while printing.
    if (const CWinTarn* app = CWinTarn::GetApp(); app && app->IsLandscapeChosen() && app->IsPrinting())
        page = GIntRect(0, 0, height, width);

    sPrinterPixelsPerInch = std::min(xPerInch, yPerInch);
    sPrinterScale = sPrinterPixelsPerInch;

    const GApplicationBrain* brain = GetAppBrain();
    if (brain && brain->GetPreferences() && brain->GetPreferences()->mPrintOptions.mShowFooter)
        page.bottom -= GetFooterHeight(page);

    const int left = MarginPixels(xPerInch, Margin(L"ZUZI_PRINT_MARGIN_LEFT"));
    const int top = MarginPixels(yPerInch, Margin(L"ZUZI_PRINT_MARGIN_TOP"));
    const int right = MarginPixels(xPerInch, Margin(L"ZUZI_PRINT_MARGIN_RIGHT"));
    const int bottom = MarginPixels(yPerInch, Margin(L"ZUZI_PRINT_MARGIN_BOTTOM"));
    // Margins that leave nothing to print on are not used at all.
    if (static_cast<double>(left) + right < page.right - page.left &&
        static_cast<double>(top) + bottom < page.bottom - page.top)
    {
        page.left += left;
        page.top += top;
        page.right -= right;
        page.bottom -= bottom;
    }
    sDevicePageRect = page;
    sPrintablePageRect = PrinterToPage(sDevicePageRect);
    return true;
}

std::wstring GDrawing::OSDefaultFontName()
{
    const std::vector<std::wstring>& installed = WUtils::GetInstalledFontNames();
    const std::wstring configured = GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_FONT_WINDOWS");
    if (std::binary_search(installed.begin(), installed.end(), configured))
        return configured;
    if (!GUtils::Assert(!installed.empty(), __FILE__, "GDrawing::OSDefaultFontName", __LINE__))
        return std::wstring();
    return installed.front();
}
