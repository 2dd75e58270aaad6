#include "GDUDGPSGarminInterface.h"

GDUDGPSGarminInterface::GDUDGPSGarminInterface(GStdObject* parent, int sourceID)
    : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

bool GDUDGPSGarminInterface::OSInitialize()
{
    return OSCreateInterfaceDialog();
}
