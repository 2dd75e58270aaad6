#include "ZIVAProbetrixInterface.h"

ZIVAProbetrixInterface::ZIVAProbetrixInterface(GStdObject* parent, int sourceID)
    : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

bool ZIVAProbetrixInterface::OSInitialize()
{
    return OSCreateInterfaceDialog();
}
