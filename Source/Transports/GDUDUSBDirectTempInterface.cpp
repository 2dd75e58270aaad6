#include "GDUDUSBDirectTempInterface.h"

#include "GHelp.h"

GDUDUSBDirectTempInterface::GDUDUSBDirectTempInterface(GStdObject* parent, int sourceID)
    : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

GDUDUSBDirectTempInterface::~GDUDUSBDirectTempInterface()
{
    OSDeleteInterfaceDialog();
}

void GDUDUSBDirectTempInterface::Enable()
{
    OSUpdateControls();
}

void GDUDUSBDirectTempInterface::Disable()
{
    OSUpdateControls();
}

void GDUDUSBDirectTempInterface::ShowHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
