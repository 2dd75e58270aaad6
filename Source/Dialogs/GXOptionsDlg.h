// The X-axis dialog of one cartesian graph: its base column, scaling and
// tick labels. It behaves as the X part of the graph sheet's axes page,
// except that outside the strip-chart scaling a scaling change leaves the
// log box alone, the log box is read without the undecided state, and the
// tick-label angle stays as chosen when the log box changes.
#pragma once

#include "GXPlatformDlg.h"
#include "SAxisLimitPairs.h"

#include <string>

struct SGraphXAxisOptions;

class GXOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3075,
        kTemplateWithLogID = 3074,
        kScalingID = 2865,
        kColumnID = 2866,
        kLogID = 2867,
        kRightID = 2868,
        kRightLabelID = 2869,
        kLeftID = 2870,
        kLeftLabelID = 2871,
        kRotationID = 2872,
        kAllMajorID = 2873,
        kHelpTopic = 3
    };

    GXOptionsDlg() = default;
    ~GXOptionsDlg() override = default;

    // The record is borrowed for the dialog's run.
    void Initialize(GXPlatformWindow* window, SGraphXAxisOptions* record);
    // Reads the controls and checks the axis (the check shows its message).
    bool OnOK() override;
    void OnHelp() override;

    void OnScaling();
    void OnLog();
    void OnLeftTextChanged();
    void OnRightTextChanged();

private:
    void WriteText(int controlID, const std::wstring& text);

    SGraphXAxisOptions* mRecord = nullptr;
    SAxisLimitPairs mPairs;
    double mStripWidth = 0.0;
    bool mControlsReady = true;
};
