// The interface window of a Garmin GPS receiver (source type 39): the
// receiver's serial line, the live latitude, longitude and altitude, Help
// and Details (the receiver's own information, offered only when its
// protocol core has any). The model sets the controls through the dialog
// bridge; the window is made hidden with the model and goes with it.
#pragma once

#include "ZIVAInterface.h"

class GDUDGPSGarminInterface : public ZIVAInterface
{
public:
    static constexpr int kTemplateID = 3025;
    static constexpr int kHelpTopic = 96;
    static constexpr int kSerialLineID = 2086;
    static constexpr int kLatitudeID = 2093;
    static constexpr int kLongitudeID = 2094;
    static constexpr int kAltitudeID = 2092;
    static constexpr int kHelpButtonID = 2153;
    static constexpr int kDetailsButtonID = 2016;

    GDUDGPSGarminInterface(GStdObject* parent, int sourceID);
    ~GDUDGPSGarminInterface() override;

    const char* GetClassName() const override { return "GDUDGPSGarminInterface"; }

    // Makes the window, hidden, and gives it its title.
    bool OSInitialize() override;
    // Shows the window, enables Details by the core and fills the controls.
    void OSShow() override;
    // The window stays enabled during a collection; nothing to refresh.
    void Enable() override;
    void Disable() override;
    // The controls of a visible window.
    void OSUpdateControls() override;
    void RefreshSensorSites() override;
    void UpdateReadouts() override;
    void ShowHelp() override;

    // The serial line and the three readouts; the readouts are empty while
    // the live readouts do not run.
    void RefreshReadouts();
    // Details is enabled exactly when the receiver's core has details (the
    // live readouts paused while the core is asked).
    void UpdateDetailsButton();
    // The Details button: the core's details dialog.
    void OnDetails();

    // The readout controls of channels 1 to 3.
    static const int kReadoutIDs[3];
};
