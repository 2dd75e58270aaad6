// The setup panel of a spectrometer (source type 38): the floating window
// that shows the device's identity and lets the user set the integration
// time, the smoothing, the samples to average and the wavelength range
// within the model's limits, restore the model's defaults and update the
// SP1's firmware. The window is made hidden with the model and goes with
// it; every refresh reaches it only while it shows. Typed values go to the
// source only: the source uses them at its next device read.
#pragma once

#include "ZIVAInterface.h"

class ZIVASpectrometerSource;

class ZIVASpectrometerInterface : public ZIVAInterface
{
public:
    // Controls of the panel's window.
    enum : int
    {
        kSensorNameID = 2337,
        kSensorButtonID = 1425,
        kProductNameID = 2624,
        kVersionID = 2163,
        kSerialNumberID = 2623,
        kSampleTimeLabelID = 2625,
        kSampleTimeID = 2622,
        kBoxcarLabelID = 2628,
        kBoxcarID = 2618,
        kAverageLabelID = 2626,
        kAverageID = 2617,
        kRangeLabelID = 2627,
        kRangeMinID = 2620,
        kRangeMaxID = 2619,
        kRestoreDefaultsID = 2621
    };
    static constexpr int kControllerObjectID = 4;

    ZIVASpectrometerInterface(GStdObject* parent, int sourceID);
    ~ZIVASpectrometerInterface() override;

    const char* GetClassName() const override { return "ZIVASpectrometerInterface"; }

    // Makes the window, hidden, and gives it its title.
    bool OSInitialize() override;
    // Shows the window, fills its controls (live readouts paused) and
    // refreshes its site.
    void OSShow() override;
    // The window is never disabled as a whole: both refresh its controls.
    void Enable() override;
    void Disable() override;
    void OSUpdateControls() override;
    void RefreshSensorSites() override;

    // Fills the panel from the source: title, the five edits, the four
    // labels with the model's limits, the firmware control. Nothing when
    // the panel's source is no spectrometer.
    void SetupControls();
    // The information texts and the enabled state of the sensor button and
    // firmware control.
    void UpdateControls();

    // The edits' change handlers: a number within the model's limits goes
    // to the source; anything else is ignored and the edit keeps its text.
    void OnSampleTime();
    void OnBoxcar();
    void OnAverage();
    void OnWavelengthRangeMin();
    void OnWavelengthRangeMax();
    void OnRestoreDefaults();
    // Unless a collection runs, the controller updates the source's firmware.
    void OnUpdateFirmware();

private:
    // The source as the controller knows it, when it is a spectrometer.
    ZIVASpectrometerSource* FindSource() const;
    // The source by its object ID for a handler; it must exist.
    ZIVASpectrometerSource* HandlerSource(const char* function) const;
    // The edit's text, filtered, as a number; NaN when it is none.
    double ReadFilteredEdit(int editID);
    double ReadEdit(int editID);
};
