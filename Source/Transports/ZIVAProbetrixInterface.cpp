/*
 * Refreshes the interface window when a collection starts or stops, hands other messages to the
 * common interface, and ties the window's life to this object's.
 */
#include "ZIVAProbetrixInterface.h"

#include "GHelp.h"
#include "GMessageIds.h"

ZIVAProbetrixInterface::ZIVAProbetrixInterface(GStdObject* parent, int sourceID) : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

ZIVAProbetrixInterface::~ZIVAProbetrixInterface()
{
    OSDeleteInterfaceDialog();
}

int ZIVAProbetrixInterface::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kCollectionStarting:
    case Msg::kCollectionStopped:
        // The sites are refreshed before the controls.
        RefreshSensorSites();
        OSUpdateControls();
        return 0;
    default:
        return ZIVAInterface::Message(message, data);
    }
}

void ZIVAProbetrixInterface::ShowHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
