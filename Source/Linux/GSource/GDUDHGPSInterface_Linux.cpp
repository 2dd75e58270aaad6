// The HGPS window is a device-interface window; until its own layout comes,
// the model makes the common interface window, whose controls the model
// sets through the dialog bridge.
#include "GDUDHGPSInterface.h"

bool GDUDHGPSInterface::OSInitialize()
{
    OSCreateInterfaceDialog();
    UpdateTitle();
    return true;
}
