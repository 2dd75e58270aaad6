// The right Y-axis dialog of one cartesian graph: whether the graph shows a
// right axis, and its columns, label and scaling, checked against the left
// axis so that no column is plotted on both.
#pragma once

#include "GYOptionsDlg.h"

class GDoubleYOptionsDlg : public GYOptionsDlg
{
public:
    enum : int
    {
        kTemplateID = 2944,
        kScalingID = 1888,
        kAxisOnID = 1889,
        kColumnsID = 1890,
        kLabelID = 1891,
        kTopID = 1892,
        kBottomID = 1893,
        kLogID = 2480,
        kHelpTopic = 4
    };

    GDoubleYOptionsDlg();
    ~GDoubleYOptionsDlg() override = default;

    // Both records are borrowed for the dialog's run; the left one is only
    // compared with.
    void Initialize(GXPlatformWindow* window, SGraphYAxisOptions* right, SGraphYAxisOptions* left);
    // A shown axis without columns is first offered to be hidden; then the
    // check of the right axis against the left one.
    bool OnOK() override;

    // The axis box was clicked.
    void OnAxisOn();

private:
    SGraphYAxisOptions* mLeft = nullptr;
};
