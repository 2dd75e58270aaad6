#include "ZIVAWrenInterface.h"

#include "GHelp.h"

ZIVAWrenInterface::ZIVAWrenInterface(GStdObject* parent, int sourceID) : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

ZIVAWrenInterface::~ZIVAWrenInterface()
{
    OSDeleteInterfaceDialog();
}

void ZIVAWrenInterface::Enable()
{
    OSUpdateControls();
}

void ZIVAWrenInterface::Disable()
{
    OSUpdateControls();
}

void ZIVAWrenInterface::ShowHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
