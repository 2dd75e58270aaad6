// The options of an examine box: its font face and size. A typed size is
// kept within 8 to 72 points.
#pragma once

#include "GXPlatformDlg.h"
#include "SGUIHelperFontDlgOptions.h"

class GHelperExamineOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2970,
        kFontComboID = 1946,
        kSizeComboID = 1947,
        kSmallestSize = 8,
        kLargestSize = 72
    };

    GHelperExamineOptionsDlg() = default;
    ~GHelperExamineOptionsDlg() override = default;

    // The record is borrowed.
    void Initialize(GXPlatformWindow* window, SGUIHelperFontDlgOptions* options);
    bool OnOK() override;

private:
    SGUIHelperFontDlgOptions* mOptions = nullptr;
};
