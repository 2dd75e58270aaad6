// The drop counter's calibration: drops per millilitre typed (manual) or
// measured (automatic: the controller counts drops while a known volume
// runs through, and the user types the volume).
#pragma once

#include "GQZTTimer.h"
#include "GQZTTimerMessageObj.h"
#include "GXPlatformDlg.h"

#include <vector>

struct SCalibrateDropCounterDlgData;

class GCalibrateDropCounterDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2903,
        kHelpTopic = 106,
        kManualID = 1458,
        kDropsPerMLLabelID = 1456,
        kDropsPerMLID = 1454,
        kAutomaticID = 1453,
        kFirstInstructionID = 1448,
        kInstructionCount = 5,
        kVolumeLabelID = 1457,
        kVolumeID = 1455,
        kStartID = 1461,
        kDropsID = 1460,
        kRateID = 1459,
        kOKID = 1,
        kTimerMs = 100
    };

    GCalibrateDropCounterDlg();
    // Stops a count still running.
    ~GCalibrateDropCounterDlg() override;

    void Initialize(GXPlatformWindow* window, SCalibrateDropCounterDlgData* data);
    void EnableControls();
    void OnManual();
    void OnAutomatic();
    void OnStart();
    void OnDropsPerMLChanged();
    void UpdateCounts();
    double ComputeDropsPerML() const;

    // Refused for a rate that is not a positive number.
    bool OnOK() override;
    void OnHelp() override;
    void OnCancel() override;
    void OnTimer() override;

    unsigned GetDropCount() const { return mDropCount; }
    GQZTTimer& GetTimer() { return mTimer; }

private:
    void ChooseMode(int radioID);
    void StopCounting();
    double ReadNumber(int editID) const;
    bool IsManual() const;

    SCalibrateDropCounterDlgData* mData = nullptr;
    std::vector<int> mRadioGroup;
    unsigned mDropCount = 0;
    bool mCounting = false;
    GQZTTimerMessageObj mTimerTarget;
    GQZTTimer mTimer;
};
