// The "Parameter Control Options" dialog: which user parameter the selected
// parameter controls show, that parameter's value, places and increment, and
// the controls' font and colours. A changed parameter is stored in the
// document as one undoable step.
#pragma once

#include "GXPlatformDlg.h"
#include "SMathConstant.h"

struct SGUIConstantDlgOptions;

class GConstantOptsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2920,
        kBackgroundComboID = 2382,
        kBackgroundButtonID = 2383,
        kBoldID = 2384,
        kTextColorComboID = 2385,
        kTextColorButtonID = 2386,
        kConstantComboID = 2387,
        kEditConstantsID = 2388,
        kFontID = 2389,
        kIncrementID = 2391,
        kItalicID = 2392,
        kPlacesID = 2393,
        kValueID = 2394,
        kHelpTopic = 116,
        // The colour a transparent background shows on its button.
        kTransparentShownColor = 44
    };

    GConstantOptsDlg() = default;
    ~GConstantOptsDlg() override = default;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SGUIConstantDlgOptions* options);
    bool OnOK() override;
    void OnHelp() override;

    void OnConstantCombo();
    void OnEditConstants();
    void OnValueChange();
    void OnPlacesCombo();
    void OnIncrementChange();
    void OnFontChange();
    void OnBold();
    void OnItalic();
    void OnTextColorButton();
    void OnTextColorCombo();
    void OnBackgroundColorButton();
    void OnBackgroundColorCombo();

    const SMathConstant& GetWorkingConstant() const { return mConstant; }

private:
    void FillConstantControls();
    void UpdateConstantControls();

    SGUIConstantDlgOptions* mOptions = nullptr;
    // The constant as this dialog has it so far.
    SMathConstant mConstant;
};
