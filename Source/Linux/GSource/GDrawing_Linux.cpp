#include "GDrawing.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"

#include <QGuiApplication>
#include <QScreen>

void GDrawing::OSMeasureScreen()
{
    if (CWinTarn* app = CWinTarn::GetApp())
        if (CWinMainFrame* frame = app->GetMainFrame())
            if (CWinChildView* view = frame->GetActiveView())
                sClientRect = GIntRect(0, 0, view->width(), view->height());
    if (QScreen* screen = QGuiApplication::primaryScreen())
    {
        const QSize size = screen->size();
        sScreenRect = GIntRect(0, 0, size.width() - 1, size.height() - 1);
        if (screen->logicalDotsPerInchX() > 0.0)
            sScreenPixelsPerInch = screen->logicalDotsPerInchX();
    }
    sWindowScale = sScreenPixelsPerInch;
    sArrowheadSize = 0.06;
}
