#include "ZIVABrightwingInterface.h"

bool ZIVABrightwingInterface::OSInitialize()
{
    OSCreateInterfaceDialog();
    UpdateTitle();
    return true;
}

void ZIVABrightwingInterface::OSShow()
{
    GUtilityWindow::OSShow();
    RefreshControls();
}
