#include "ZIVATyndrelInterface.h"

#include "GHelp.h"

ZIVATyndrelInterface::ZIVATyndrelInterface(GStdObject* parent, int sourceID) : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

ZIVATyndrelInterface::~ZIVATyndrelInterface()
{
    OSDeleteInterfaceDialog();
}

void ZIVATyndrelInterface::Enable()
{
    OSUpdateControls();
}

void ZIVATyndrelInterface::Disable()
{
    OSUpdateControls();
}

void ZIVATyndrelInterface::ShowHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
