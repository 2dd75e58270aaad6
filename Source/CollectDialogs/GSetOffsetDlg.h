// The motion detector's offset prompt: any finite offset, zero and negative
// ones too, in the sensor's feet or meters.
#pragma once

#include "GSetValueDlg.h"

class GSetOffsetDlg : public GSetValueDlg
{
public:
    enum : int
    {
        kTemplateID = 3045,
        kValueID = 2604,
        kUnitsID = 2605,
        kHelpTopic = 105
    };

    GSetOffsetDlg() : GSetValueDlg(kValueID, kHelpTopic) {}
    ~GSetOffsetDlg() override = default;

    // Both are borrowed.
    void Initialize(GXPlatformWindow* window, SSetValueDlgData* data);
    bool OnOK() override;
};
