// The count-interval prompt of a radiation monitor's channel menu: the
// interval and its time unit; only an interval above 0 is taken.
#pragma once

#include "GSetValueDlg.h"

class GSetRadiationIntervalDlg : public GSetValueDlg
{
public:
    enum : int
    {
        kTemplateID = 3005,
        kValueID = 2450,
        kUnitsID = 2451,
        kHelpTopic = 103
    };

    GSetRadiationIntervalDlg() : GSetValueDlg(kValueID, kHelpTopic) {}
    ~GSetRadiationIntervalDlg() override = default;

    // Both are borrowed.
    void Initialize(GXPlatformWindow* window, SSetValueDlgData* data);
    // The value and the chosen unit are stored whatever the answer.
    bool OnOK() override;

protected:
    bool IsAcceptable(double value) const override;
};
