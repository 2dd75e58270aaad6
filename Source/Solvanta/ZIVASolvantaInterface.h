// The interface window of the Solvanta and Solvanta Mini interfaces (source
// types 43 and 44): the unit's sensor sites and catalogues, the handheld's
// two built-in sensors (temperature on channel 7, microphone on channel 8)
// with their Configure buttons, its function-generator and power-amplifier
// buttons, the Mini's Identify and the system-update button. A screen
// smaller than 1012 x 460 gets the small dialog (no microphone, no
// generator buttons). The model reads and sets the controls through the
// dialog bridge; the window is made hidden with the model and goes with it,
// and every refresh reaches it only while it shows. The window's refresh
// runs UpdateControls.
#pragma once

#include "GMessageIds.h"
#include "ZIVAInterface.h"

class ZIVASolvantaInterface : public ZIVAInterface
{
public:
    static constexpr int kLargeTemplateID = 3029;
    static constexpr int kSmallTemplateID = 3030;
    static constexpr int kHelpTopic = 98;
    // The screen below which the small dialog is made.
    static constexpr int kLargeWidth = 1012;
    static constexpr int kLargeHeight = 460;
    // Controls.
    static constexpr int kCH4GroupID = 2636;
    static constexpr int kTemperatureCheckID = 2591;
    static constexpr int kTemperatureConfigureID = 2589;
    static constexpr int kMicrophoneCheckID = 2590;
    static constexpr int kMicrophoneConfigureID = 2588;
    static constexpr int kFunctionGeneratorID = 2249;
    static constexpr int kPowerAmplifierID = 2250;
    static constexpr int kLibraryVersionID = 2164;
    // The message of a change of sensors or calibrations (the catalogue's name
    // under the one the class has long answered to).
    static constexpr int kSensorsChangedMessage = Msg::kSensorsChanged;

    ZIVASolvantaInterface(GStdObject* parent, int sourceID);
    ~ZIVASolvantaInterface() override;

    const char* GetClassName() const override { return "ZIVASolvantaInterface"; }

    // 337: the sites, then the controls; the rest as any interface window.
    int Message(int message, void* data) override;
    // Chooses the dialog for the screen and makes the window, hidden, with
    // its title.
    bool OSInitialize() override;
    // Shows the window, sets its sensor controls up and refreshes its sites.
    void OSShow() override;
    // The window is never disabled as a whole: both refresh its controls.
    void Enable() override;
    void Disable() override;
    // The controls of a visible window.
    void OSUpdateControls() override;
    // The sites and then the controls of a visible window.
    void RefreshSensorSites() override;
    // The family's analog and digital catalogues ('+'); nothing without a
    // window that takes them.
    void BuildSensorCatalog() override;
    void ShowHelp() override;

    // The dialog the screen called for: 3029 or 3030.
    int GetTemplateID() const { return mTemplateID; }

    // The controls' states from the source: the built-in sensors' boxes
    // (disabled while a drop counter is calibrated), and what shows for
    // this unit. Nothing for a source of another family.
    void UpdateControls();
    // The user clicked a built-in sensor's box: the sensor is connected or
    // removed.
    void OnBuiltInTemperature();
    void OnBuiltInMicrophone();
    // The handheld's generator window, in function-generator (1) or
    // power-amplifier (2) mode.
    void OnFGENButton();
    void OnPAMPButton();

    // The update button shows only when ZUZI_SOLVANTA_ALLOW_FIRMWARE_UPGRADE
    // is "yes", read once per process (again after this, for tests).
    static void ForgetCachedSettings();

protected:
    // Makes the window of the dialog in place of any window the model has.
    void OSMakeWindow(int templateID);

private:
    void ToggleBuiltInSensor(int channel, int checkID, int configureID);
    void ShowFunctionGenerator(int mode);
    // The controller is busy with a drop counter's calibration.
    static bool IsBusy();

    int mTemplateID = kLargeTemplateID;
};
