// The interface window of an Ohaus balance (source type 37): the balance's
// sensor button, its reading and units, its version line and Help. The
// window draws and refreshes its controls itself; this model makes it with
// itself, hands it the requests of the interface-window protocol while it
// shows, and opens the balance's help page. Requests that come while it is
// hidden are dropped: the next show refreshes everything.
#pragma once

#include "ZIVAInterface.h"

class ZIVAOhausScoutProInterface : public ZIVAInterface
{
public:
    static constexpr int kHelpTopic = 94;

    ZIVAOhausScoutProInterface(GStdObject* parent, int sourceID);
    ~ZIVAOhausScoutProInterface() override;

    const char* GetClassName() const override { return "ZIVAOhausScoutProInterface"; }

    // Makes the window, hidden, and gives it its title.
    bool OSInitialize() override;
    // Shows the window, binds its controls to the source and refreshes it.
    void OSShow() override;
    // The window stays enabled during a collection: both refresh its controls.
    void Enable() override;
    void Disable() override;
    void OSUpdateControls() override;
    // Message 337: the sensor button and the controls.
    void RefreshSensorSites() override;
    // Message 280: the readings.
    void UpdateReadouts() override;
    void ShowHelp() override;
};
