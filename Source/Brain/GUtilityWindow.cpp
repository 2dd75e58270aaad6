#include "GUtilityWindow.h"

// Showing, hiding and placing the platform window come with the window layer.
GUtilityWindow::GUtilityWindow(int type, GStdObject* parent) : GStdObject(type, parent) {}

GUtilityWindow::~GUtilityWindow() = default;

bool GUtilityWindow::OSIsVisible()
{
    return false;
}

GIntRect GUtilityWindow::OSGetBounds()
{
    return GIntRect();
}

void GUtilityWindow::OSSetBounds(const GIntRect&) {}
