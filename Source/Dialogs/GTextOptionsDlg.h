// The "Text Options" dialog: what applies to the whole of the selected text
// boxes: the font, the background, the alignment and whether all the text
// is made visible.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SGUITextDlgOptions;

class GTextOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3058,
        kCenterID = 2751,
        kBackgroundComboID = 2752,
        kBackgroundButtonID = 2753,
        kFontID = 2754,
        kFontStyleID = 2755,
        kLeftID = 2756,
        kAllTextVisibleID = 2757,
        kRightID = 2758,
        kHelpTopic = 12
    };

    GTextOptionsDlg() = default;
    ~GTextOptionsDlg() override = default;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SGUITextDlgOptions* options);
    bool OnOK() override;
    void OnHelp() override;

    void OnFont();
    void OnBackgroundButton();
    void OnBackgroundCombo();
    void OnAlignment(int chosenID);
    void OnAllTextVisible();

private:
    SGUITextDlgOptions* mOptions = nullptr;
    // Left, centre, right.
    std::vector<int> mAlignmentGroup{kLeftID, kCenterID, kRightID};
};
