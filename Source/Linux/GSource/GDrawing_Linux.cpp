#include "GDrawing.h"

#include <QGuiApplication>
#include <QScreen>

GIntRect GDrawing::OSGetScreenRect()
{
    // Without a screen (no application yet) a small display is assumed.
    int width = 640;
    int height = 480;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
        {
            width = screen->geometry().width();
            height = screen->geometry().height();
        }
    GIntRect rect;
    rect.right = width - 1;
    rect.bottom = height - 1;
    return rect;
}
