#include "ZIVAInterface.h"

ZIVAInterface::ZIVAInterface(GStdObject* parent, int sourceID)
    : GUtilityWindow(31, parent), mSourceID(sourceID)
{
}

ZIVAInterface::~ZIVAInterface()
{
    OSDeleteInterfaceDialog();
}

int ZIVAInterface::Message(int message, void* data)
{
    switch (message)
    {
    case 280:
        UpdateReadouts();
        return 0;
    case 308:
        OSUpdateControls();
        Disable();
        return 0;
    case 309:
        OSUpdateControls();
        Enable();
        return 0;
    case 336:
        ToggleShown();
        return 0;
    case 337:
        RefreshSensorSites();
        return 0;
    default:
        return GUtilityWindow::Message(message, data);
    }
}

// The families fill these in with their dialogs.
void ZIVAInterface::BuildSensorCatalog() {}

void ZIVAInterface::RefreshSensorSites() {}

void ZIVAInterface::UpdateReadouts() {}

void ZIVAInterface::ShowHelp() {}
