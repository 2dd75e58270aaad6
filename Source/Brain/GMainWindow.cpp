#include "GMainWindow.h"

GMainWindow::GMainWindow(GStdObject* parent) : GStdObject(7, parent)
{
    mFrame = OSGetApplicationFrame();
}

GMainWindow::~GMainWindow() = default;
