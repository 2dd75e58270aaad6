#include "GVideoSyncWindow.h"

GVideoSyncWindow::GVideoSyncWindow(GStdObject* parent) : GUtilityWindow(10, parent) {}

GVideoSyncWindow::~GVideoSyncWindow() = default;

bool GVideoSyncWindow::OSInitialize()
{
    return true;
}
