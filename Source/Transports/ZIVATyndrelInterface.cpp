#include "ZIVATyndrelInterface.h"

ZIVATyndrelInterface::ZIVATyndrelInterface(GStdObject* parent, int sourceID) : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

bool ZIVATyndrelInterface::OSInitialize()
{
    return OSCreateInterfaceDialog();
}
