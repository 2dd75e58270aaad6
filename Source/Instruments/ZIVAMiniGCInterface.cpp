#include "ZIVAMiniGCInterface.h"

ZIVAMiniGCInterface::ZIVAMiniGCInterface(GStdObject* parent, int sourceID) : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

bool ZIVAMiniGCInterface::OSInitialize()
{
    return OSCreateInterfaceDialog();
}
