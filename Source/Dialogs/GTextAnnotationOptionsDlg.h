// The "Text Annotation Options" dialog: the text-box settings of the
// selected annotations, their border (shown, colour, thickness) and, on the
// fuller template, their pointers.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SGUITextAnnotationDlgOptions;

class GTextAnnotationOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3056,
        // The fuller template with the pointer group.
        kPointerTemplateID = 3055,
        kPointerCountID = 2737,
        kCenterID = 2738,
        kLeftID = 2739,
        kBackgroundComboID = 2740,
        kBackgroundButtonID = 2741,
        kBorderComboID = 2742,
        kBorderButtonID = 2743,
        kThicknessID = 2744,
        kFontID = 2745,
        kFontStyleID = 2746,
        kPointerTypeID = 2747,
        kRightID = 2748,
        kRightYAxisID = 2749,
        kBorderID = 2750,
        kHelpTopic = 65,
        kMaxPointers = 9
    };

    GTextAnnotationOptionsDlg() = default;
    ~GTextAnnotationOptionsDlg() override = default;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SGUITextAnnotationDlgOptions* options);
    bool OnOK() override;
    void OnHelp() override;

    void OnBackgroundButton();
    void OnBackgroundCombo();
    void OnBorderButton();
    void OnBorderCombo();
    void OnAlignment(int chosenID);
    void OnBorder();
    void OnRightYAxis();

private:
    SGUITextAnnotationDlgOptions* mOptions = nullptr;
    // Left, centre, right.
    std::vector<int> mAlignmentGroup{kLeftID, kCenterID, kRightID};
};
