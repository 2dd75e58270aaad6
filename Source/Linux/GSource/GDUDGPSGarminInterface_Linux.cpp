// The Garmin window is a device-interface window; until its own layout
// comes, the model makes the common interface window, whose controls the
// model sets through the dialog bridge.
#include "GDUDGPSGarminInterface.h"

#include "GUtils.h"

bool GDUDGPSGarminInterface::OSInitialize()
{
    OSCreateInterfaceDialog();
    UpdateTitle();
    return true;
}

void GDUDGPSGarminInterface::OSShow()
{
    GUtilityWindow::OSShow();
    if (!GUtils::Assert(mPlatformWindow != nullptr, __FILE__, "GDUDGPSGarminInterface::OSShow", __LINE__))
        return;
    UpdateDetailsButton();
    RefreshReadouts();
}
