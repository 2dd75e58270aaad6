// The "GC Status" dialog the collection start shows after the run parameters
// went to the chromatograph: once a second it reads the instrument's state,
// temperature and pressure and shows them; Collect can be pressed only while
// the instrument reports "READY". The window colours the status text itself
// (red while the instrument is not ready, GetState).
#pragma once

#include "GQZTTimer.h"
#include "GQZTTimerMessageObj.h"
#include "GXPlatformDlg.h"

class ZIVAMiniGCSource;

class GMiniGCWaitForCollectDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2991,
        kHelpTopic = 149,
        kCollectID = 1,
        kCancelID = 2,
        kPressureID = 2328,
        kTemperatureID = 2329,
        kStatusID = 2330,
        kPressureLabelID = 2335,
        kTemperatureLabelID = 2336,
        kCelsiusID = 2641,
        kKilopascalID = 2659,
        kPollMs = 1000
    };

    GMiniGCWaitForCollectDlg();
    ~GMiniGCWaitForCollectDlg() override;

    // Shows the state at once, then polls it every second.
    void Initialize(GXPlatformWindow* window, ZIVAMiniGCSource* source);
    // Stops polling; true (Collect is enabled only while ready).
    bool OnOK() override;
    // Ends a running drop-counter calibration and stops polling.
    void OnCancel() override;
    void OnHelp() override { ShowHelp(); }
    void ShowHelp();
    void OnTimer() override;

    // The state code last read (GMiniGCDevice::EState) and the values.
    int GetState() const { return mState; }
    double GetTemperature() const { return mTemperature; }
    double GetPressure() const { return mPressure; }
    GQZTTimer& GetTimer() { return mTimer; }

private:
    void ReadState();
    void UpdateControls();

    ZIVAMiniGCSource* mSource = nullptr;
    GQZTTimerMessageObj mTimerTarget;
    GQZTTimer mTimer;
    double mTemperature = 0.0;
    double mPressure = 0.0;
    int mState = 1;
};
