#include "GApplicationBrain.h"

#include <QCursor>
#include <QGuiApplication>

// The window layer's hold on redrawing and the current page's redraw stamp
// come with the main window and the pages; until then the answer is yes.
bool GApplicationBrain::OSCanUpdateUI()
{
    return true;
}

// Only the wait cursor and the arrow exist until the pages' own cursors do.
// The wait cursor stands over every window until the arrow is asked for.
void GApplicationBrain::OSSetCursorType(int type)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (type == 49)
    {
        if (!QGuiApplication::overrideCursor())
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    else if (type == 0)
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
}
