#include "ZIVATarvikInterface.h"

ZIVATarvikInterface::ZIVATarvikInterface(GStdObject* parent, int sourceID) : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

bool ZIVATarvikInterface::OSInitialize()
{
    return OSCreateInterfaceDialog();
}
