/*
 * Ties the window's life to the object's: construction makes the window and destruction deletes
 * it, while a sensor change, enabling and disabling all end in a refresh of the controls.
 */
#include "ZIVATarvikInterface.h"

#include "GHelp.h"
#include "GMessageIds.h"

ZIVATarvikInterface::ZIVATarvikInterface(GStdObject* parent, int sourceID) : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

ZIVATarvikInterface::~ZIVATarvikInterface()
{
    OSDeleteInterfaceDialog();
}

int ZIVATarvikInterface::Message(int message, void* data)
{
    if (message == Msg::kSensorsChanged)
    {
        RefreshSensorSites();
        OSUpdateControls();
        return 0;
    }
    return ZIVAInterface::Message(message, data);
}

void ZIVATarvikInterface::Enable()
{
    OSUpdateControls();
}

void ZIVATarvikInterface::Disable()
{
    OSUpdateControls();
}

void ZIVATarvikInterface::ShowHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
