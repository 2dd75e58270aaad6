// The options of a graph's legend: its font face and size. A size that is
// no number is stored as 0, which the legend does not take.
#pragma once

#include "GXPlatformDlg.h"
#include "SGUIHelperFontDlgOptions.h"

class GHelperLegendOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2973,
        kFontComboID = 2185,
        kSizeComboID = 2187
    };

    GHelperLegendOptionsDlg() = default;
    ~GHelperLegendOptionsDlg() override = default;

    // The record is borrowed.
    void Initialize(GXPlatformWindow* window, SGUIHelperFontDlgOptions* options);
    // A face or a size was chosen from its list.
    void OnFontChosen();
    void OnSizeChosen();
    bool OnOK() override;

private:
    SGUIHelperFontDlgOptions* mOptions = nullptr;
};
