// The options dialog of the selected ovals or rectangles: edge colour and
// thickness, interior colour (or transparent). Titled for the kind of shape.
#pragma once

#include "GXPlatformDlg.h"

struct SGUIOvalAndRectDlgOptions;

class GOvalAndRectOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2994,
        kThicknessID = 2344,
        kInteriorComboID = 2345,
        kInteriorButtonID = 2346,
        kEdgeComboID = 2347,
        kEdgeButtonID = 2348,
        kOvalHelpTopic = 13,
        kRectangleHelpTopic = 14,
        kThicknessCount = 7
    };

    GOvalAndRectOptionsDlg() = default;
    ~GOvalAndRectOptionsDlg() override = default;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SGUIOvalAndRectDlgOptions* options);
    bool OnOK() override;
    void OnHelp() override;

    void OnEdgeButton();
    void OnEdgeCombo();
    void OnInteriorButton();
    void OnInteriorCombo();
    void OnThickness();

private:
    SGUIOvalAndRectDlgOptions* mOptions = nullptr;
};
