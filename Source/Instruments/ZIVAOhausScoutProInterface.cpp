#include "ZIVAOhausScoutProInterface.h"

ZIVAOhausScoutProInterface::ZIVAOhausScoutProInterface(GStdObject* parent, int sourceID)
    : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

bool ZIVAOhausScoutProInterface::OSInitialize()
{
    return OSCreateInterfaceDialog();
}
