#include "ZIVABrightwingInterface.h"

ZIVABrightwingInterface::ZIVABrightwingInterface(GStdObject* parent, int sourceID)
    : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

bool ZIVABrightwingInterface::OSInitialize()
{
    return OSCreateInterfaceDialog();
}
