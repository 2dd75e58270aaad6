#include "GDUDHGPSInterface.h"

GDUDHGPSInterface::GDUDHGPSInterface(GStdObject* parent, int sourceID) : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

bool GDUDHGPSInterface::OSInitialize()
{
    return OSCreateInterfaceDialog();
}
