// The interface window of the HGPS sensor (source type 45): the live
// latitude, longitude and altitude, the position error, the satellites in
// use, the device's description and Help. The model sets the controls
// through the dialog bridge; the window is made hidden with the model and
// goes with it (or earlier, when it is released).
#pragma once

#include "ZIVAInterface.h"

class GDUDHGPSInterface : public ZIVAInterface
{
public:
    static constexpr int kTemplateID = 3040;
    // The GPS topic, as the Garmin window's.
    static constexpr int kHelpTopic = 96;
    static constexpr int kLatitudeID = 2789;
    static constexpr int kLongitudeID = 2790;
    static constexpr int kAltitudeID = 2786;
    static constexpr int kAccuracyID = 2785;
    static constexpr int kSatellitesID = 2791;
    static constexpr int kDescriptionID = 2788;
    static constexpr int kHelpButtonID = 2153;

    GDUDHGPSInterface(GStdObject* parent, int sourceID);
    ~GDUDHGPSInterface() override;

    const char* GetClassName() const override { return "GDUDHGPSInterface"; }

    // Makes the window, hidden, and gives it its title.
    bool OSInitialize() override;
    // Each refreshes the readouts.
    void Enable() override;
    void Disable() override;
    void OSUpdateControls() override;
    void RefreshSensorSites() override;
    void UpdateReadouts() override;
    void ShowHelp() override;

    // The device's texts and the three readouts; the readouts are empty
    // while the live readouts do not run.
    void RefreshReadouts();
    // The window goes now; the model stays.
    void ReleasePlatformWindow();

    // The readout controls of channels 1 to 3.
    static const int kReadoutIDs[3];
};
