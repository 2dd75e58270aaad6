// The Y-axis dialog of one cartesian graph: the columns on its left axis,
// their label and scaling. It behaves as the left-axis part of the graph
// sheet's axes page, the log box read without the undecided state; the
// data sets it offers are decided by the graph's base column.
#pragma once

#include "GXPlatformDlg.h"
#include "SAxisLimitPairs.h"

#include <string>

struct SGraphYAxisOptions;

class GYOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3078,
        kTemplateWithLogID = 3077,
        kScalingID = 2874,
        kColumnsID = 2875,
        kLabelID = 2877,
        kLogID = 2878,
        kTopID = 2879,
        kBottomID = 2880,
        kHelpTopic = 4
    };

    GYOptionsDlg();
    ~GYOptionsDlg() override = default;

    // The record is borrowed for the dialog's run.
    void Initialize(GXPlatformWindow* window, SGraphYAxisOptions* record);
    // Reads the controls and checks the axis (the check shows its message).
    bool OnOK() override;
    void OnHelp() override;

    void OnScaling();
    void OnLog();
    void OnBottomTextChanged();
    void OnTopTextChanged();

protected:
    // The controls of this axis's dialog.
    struct Controls
    {
        int columns;
        int scaling;
        int bottom;
        int top;
        int label;
        int log;
    };
    explicit GYOptionsDlg(const Controls& controls);

    // The scaling, the limits, the label and the log box into the record,
    // and whether its columns allow a log axis.
    void ReadAxis();
    void WriteText(int controlID, const std::wstring& text);

    Controls mControls;
    SGraphYAxisOptions* mRecord = nullptr;
    SAxisLimitPairs mPairs;
    bool mControlsReady = true;

private:
    void StoreTypedLimit(int editID, int index);
};
