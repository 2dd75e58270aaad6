// The set-delta dialog: the step by which a coefficient's Up and Down
// buttons change it. OK takes only a finite step other than 0.
#pragma once

#include "GXPlatformDlg.h"

struct SSetDeltaDlgOptions;

class GSetDeltaDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3042,
        kCoefficientID = 2595,
        kStepID = 2596,
        kInstructionsID = 2597,
        kOKID = 1
    };

    GSetDeltaDlg() = default;
    ~GSetDeltaDlg() override = default;

    // The record is borrowed.
    void Initialize(GXPlatformWindow* window, SSetDeltaDlgOptions* options);
    // The user changed the step: OK is enabled only for a usable one.
    void OnStepChanged();
    bool OnOK() override;

private:
    // The step the edit holds; false when it holds no finite number other than 0.
    bool ReadStep(double* step) const;

    SSetDeltaDlgOptions* mOptions = nullptr;
};
