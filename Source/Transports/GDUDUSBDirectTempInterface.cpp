#include "GDUDUSBDirectTempInterface.h"

GDUDUSBDirectTempInterface::GDUDUSBDirectTempInterface(GStdObject* parent, int sourceID)
    : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

bool GDUDUSBDirectTempInterface::OSInitialize()
{
    return OSCreateInterfaceDialog();
}
