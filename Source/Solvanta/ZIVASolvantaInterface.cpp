#include "ZIVASolvantaInterface.h"

ZIVASolvantaInterface::ZIVASolvantaInterface(GStdObject* parent, int sourceID)
    : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

bool ZIVASolvantaInterface::OSInitialize()
{
    return OSCreateInterfaceDialog();
}
