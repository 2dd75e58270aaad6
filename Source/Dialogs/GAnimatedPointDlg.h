// The "Animate the Point" dialog: what drives the animated displays' point
// across and up (a column or a fixed number), and whether the point is also
// drawn in the video-analysis movie or picture its columns come from. It
// writes into the record as the user acts, so what it changed stays there
// until the options dialog that opened it ends.
#pragma once

#include "GXPlatformDlg.h"

#include <string>

struct SGUIAnimatedMeterDlgOptions;

class GAnimatedPointDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2892,
        kDrawInVideoAnalysisID = 1349,
        kHorizontalValueID = 1354,
        kHorizontalValueLabelID = 1355,
        kVerticalValueID = 1356,
        kVerticalValueLabelID = 1357,
        kHorizontalDriveID = 1365,
        kVerticalDriveID = 1366,
        kHelpTopic = 114
    };

    GAnimatedPointDlg() = default;
    ~GAnimatedPointDlg() override = default;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SGUIAnimatedMeterDlgOptions* options);
    void SetControls() override;
    // The fixed values typed.
    void GetControls() override;
    bool OnOK() override;
    void OnHelp() override;

    void OnHorizontalDrive();
    void OnVerticalDrive();
    void OnHorizontalValueChange();
    void OnVerticalValueChange();
    void OnDrawInVideoAnalysis();

private:
    void SetDirection(bool horizontal);
    void OnDrive(bool horizontal);
    void OnValueChange(bool horizontal);
    // The video-analysis check only for a point that both columns of video
    // analyses drive.
    void ApplyVideoAnalysisRule();

    SGUIAnimatedMeterDlgOptions* mOptions = nullptr;
};
