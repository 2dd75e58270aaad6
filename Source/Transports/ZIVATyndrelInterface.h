// The interface window of the Tyndrel motion detector (source type 36): its
// one sensor site with the sensor's name and reading, the version line,
// Identify and Help.
// The window is made hidden with the model and goes with it; every refresh
// reaches it only while it shows.
#pragma once

#include "ZIVAInterface.h"

class ZIVATyndrelInterface : public ZIVAInterface
{
public:
    static constexpr int kHelpTopic = 93;

    ZIVATyndrelInterface(GStdObject* parent, int sourceID);
    ~ZIVATyndrelInterface() override;

    const char* GetClassName() const override { return "ZIVATyndrelInterface"; }

    // Makes the family's window, hidden, and gives it its title.
    bool OSInitialize() override;
    // Shows the window, sets it up and refreshes its site. The window must exist.
    void OSShow() override;
    // The window is never disabled as a whole: both refresh its controls.
    void Enable() override;
    void Disable() override;
    void OSUpdateControls() override;
    void RefreshSensorSites() override;
    void UpdateReadouts() override;
    void ShowHelp() override;
};
