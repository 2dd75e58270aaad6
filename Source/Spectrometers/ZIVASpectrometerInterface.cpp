#include "ZIVASpectrometerInterface.h"

ZIVASpectrometerInterface::ZIVASpectrometerInterface(GStdObject* parent, int sourceID)
    : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

bool ZIVASpectrometerInterface::OSInitialize()
{
    return OSCreateInterfaceDialog();
}
