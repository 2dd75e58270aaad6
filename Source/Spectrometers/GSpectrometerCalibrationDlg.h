// The spectrometer's dark and reference calibration. Opening takes the dark
// spectrum with the lamp off, then switches the lamp on and counts its
// warm-up down once a second. Finish Calibration, with a blank in the light
// path, searches the integration time that puts the reference peak into the
// target band (halving the step each pass) and takes the reference with it.
// The disable box lets the user close with OK and use raw values instead.
// OK is offered only when both spectra are there and of one length, so the
// source never receives a pair it cannot use.
#pragma once

#include "GQZTTimer.h"
#include "GQZTTimerMessageObj.h"
#include "GXPlatformDlg.h"

struct SSpectrometerCalibrationDlgData;

class GSpectrometerCalibrationDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3049,
        kHelpTopic = 139,
        kWarmUpTextID = 2616,
        kEndWarmUpID = 2615,
        kInstructionID = 2613,
        kFinishID = 2612,
        kDisableID = 2614,
        kOKID = 1,
        kTimerMs = 1000
    };
    // Counts a reference that misses the band must stand above the dark.
    static constexpr double kMinimumPeakAboveDark = 100.0;

    GSpectrometerCalibrationDlg();
    // Stops the warm-up timer.
    ~GSpectrometerCalibrationDlg() override;

    // The dark step: the dark spectrum with the lamp off, then the lamp on
    // and the warm-up count-down started.
    void Initialize(GXPlatformWindow* window, SSpectrometerCalibrationDlgData* data);
    // One second of the warm-up; completes it when no second remains.
    void OnTimer() override;
    // Also the end-warm-up button.
    void OnWarmUpComplete();
    // Finish Calibration: the integration-time search and the reference.
    void OnFinishCalibration();
    // The disable box was clicked.
    void OnDisableCalibration();
    // OK is offered only when it may close the dialog; it checks again.
    bool OnOK() override;
    void OnHelp() override;

    unsigned GetWarmUpSecondsLeft() const { return mWarmUpSeconds; }
    bool IsWarmUpDone() const { return mWarmUpDone; }
    bool IsReferenceDone() const { return mReferenceDone; }
    GQZTTimer& GetTimer() { return mTimer; }

private:
    // The search; true with the integration time found.
    bool SearchIntegrationTime(int* found);
    // Both spectra are there and of one length.
    bool HaveSpectra() const;
    void ShowWaiting();
    void Enable(int controlID, bool enable);

    SSpectrometerCalibrationDlgData* mData = nullptr;
    bool mReferenceDone = false;
    bool mWarmUpDone = false;
    int mRangeMinIndex = 0;
    int mRangeMaxIndex = 0;
    unsigned mWarmUpSeconds = 0;
    int mSP2Samples = 15;
    int mSP2DarkTime = 70;
    GQZTTimerMessageObj mTimerTarget;
    GQZTTimer mTimer;
};
