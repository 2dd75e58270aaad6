#include "GDrawing.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "PlatformPrinter.h"

#include <QGuiApplication>
#include <QScreen>

namespace
{
// Null before the GUI application exists.
QScreen* PrimaryScreen()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::primaryScreen();
    return nullptr;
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

void GDrawing::UpdatePrinterConversion()
{
    PlatformPrinter& printer = PlatformPrinter::Get();
    const GRealRect printable = printer.GetPrintableRect();
    sPrintablePageRect = GRealRect(0.0, 0.0, printable.Width(), printable.Height());
    sPrinterPixelsPerInch = printer.GetResolution();
}
