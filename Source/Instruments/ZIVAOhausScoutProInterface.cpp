/*
 * Makes the window in the constructor, deletes it in the destructor, and turns both Enable and
 * Disable into the same refresh, so neither changes the window's state by itself.
 */
#include "ZIVAOhausScoutProInterface.h"

#include "GHelp.h"

ZIVAOhausScoutProInterface::ZIVAOhausScoutProInterface(GStdObject* parent, int sourceID)
    : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

ZIVAOhausScoutProInterface::~ZIVAOhausScoutProInterface()
{
    OSDeleteInterfaceDialog();
}

void ZIVAOhausScoutProInterface::Enable()
{
    OSUpdateControls();
}

void ZIVAOhausScoutProInterface::Disable()
{
    OSUpdateControls();
}

void ZIVAOhausScoutProInterface::ShowHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
