#include "ZIVAWattsUpInterface.h"

ZIVAWattsUpInterface::ZIVAWattsUpInterface(GStdObject* parent, int sourceID) : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

bool ZIVAWattsUpInterface::OSInitialize()
{
    return OSCreateInterfaceDialog();
}
