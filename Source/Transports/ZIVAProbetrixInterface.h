// The interface window of the Probetrix interface (source type 42): three
// analog sensor sites and the digital one, the analog and digital sensor
// catalogues, the version line with the NI-DAQmx version, and Help.
// The window is made hidden with the model and goes with it; every refresh
// reaches it only while it shows.
#pragma once

#include "ZIVAInterface.h"

class ZIVAProbetrixInterface : public ZIVAInterface
{
public:
    static constexpr int kHelpTopic = 97;

    ZIVAProbetrixInterface(GStdObject* parent, int sourceID);
    ~ZIVAProbetrixInterface() override;

    const char* GetClassName() const override { return "ZIVAProbetrixInterface"; }

    // 308 and 309 (a collection starts or stops): the sites, then the
    // controls are refreshed; 0. The rest go to the common interface.
    int Message(int message, void* data) override;
    // Makes the family's window, hidden, and gives it its title.
    bool OSInitialize() override;
    // Shows the window, sets it up and refreshes its sites. The window must
    // exist.
    void OSShow() override;
    void OSUpdateControls() override;
    void RefreshSensorSites() override;
    void UpdateReadouts() override;
    // The analog catalogue: the sensors the interface supports; the digital
    // one: its digital sensors, outputs included.
    void BuildSensorCatalog() override;
    void ShowHelp() override;
};
