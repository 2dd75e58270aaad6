#include "ZIVAWrenInterface.h"

ZIVAWrenInterface::ZIVAWrenInterface(GStdObject* parent, int sourceID) : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

bool ZIVAWrenInterface::OSInitialize()
{
    return OSCreateInterfaceDialog();
}
