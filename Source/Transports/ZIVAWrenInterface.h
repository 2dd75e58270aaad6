// The interface window of the Wren interface (source type 33): the sensor
// catalogue from which a sensor is dragged onto the one site, the sensor's
// name and reading, the version line, Identify and Help.
// The window is made hidden with the model and goes with it; every refresh
// reaches it only while it shows.
#pragma once

#include "ZIVAInterface.h"

class ZIVAWrenInterface : public ZIVAInterface
{
public:
    static constexpr int kHelpTopic = 91;

    ZIVAWrenInterface(GStdObject* parent, int sourceID);
    ~ZIVAWrenInterface() override;

    const char* GetClassName() const override { return "ZIVAWrenInterface"; }

    // Makes the family's window, hidden, and gives it its title.
    bool OSInitialize() override;
    // Shows the window, sets it up and refreshes its site. The window must exist.
    void OSShow() override;
    // The window is never disabled as a whole: both refresh its controls.
    void Enable() override;
    void Disable() override;
    void OSUpdateControls() override;
    // The catalogue of the sensors the Wren takes, under the analog title;
    // nothing without a window.
    void BuildSensorCatalog() override;
    void RefreshSensorSites() override;
    void UpdateReadouts() override;
    void ShowHelp() override;
};
