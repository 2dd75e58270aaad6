// The interface window of the Tarvik interface (source type 32): four
// analog and two digital sensor sites, the analog and digital sensor
// catalogues, the version and battery line, the analog-output waveform, the
// enhanced-timing switch, and Identify, Update Tarvik OS and Help.
// The window is made hidden with the model and goes with it; every refresh
// reaches it only while it shows, and it is never disabled as a whole.
#pragma once

#include "ZIVAInterface.h"

class ZIVATarvikInterface : public ZIVAInterface
{
public:
    static constexpr int kSourceType = 32;
    static constexpr int kHelpTopic = 90;

    ZIVATarvikInterface(GStdObject* parent, int sourceID);
    ~ZIVATarvikInterface() override;

    const char* GetClassName() const override { return "ZIVATarvikInterface"; }

    // 337 (sensors or calibrations changed): the sites, then the controls
    // are refreshed; 0. The rest go to the common interface.
    int Message(int message, void* data) override;
    // Makes the window, hidden, from the compact layout on a small screen
    // and the wide one otherwise, and gives it its title.
    bool OSInitialize() override;
    // Shows the window, sets it up and refreshes its sites. The window must
    // exist.
    void OSShow() override;
    // Both only refresh the controls.
    void Enable() override;
    void Disable() override;
    void OSUpdateControls() override;
    // The analog catalogue: the sensors the Tarvik supports; the digital
    // one: its digital sensors, outputs included.
    void BuildSensorCatalog() override;
    void RefreshSensorSites() override;
    void UpdateReadouts() override;
    void ShowHelp() override;
};
