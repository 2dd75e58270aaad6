// The font-and-colour dialog of the options dialogs' Appearance buttons:
// font face and size, the style switches (full layout only), the text colour
// and, except in the analysis boxes' layout, the background colour with a
// Transparent choice. Each setting carries a set flag, undecided where the
// edited objects differ; the user's choice of a setting sets its flag.
#pragma once

#include "GXPlatformDlg.h"
#include "SGUIHelperDlgOptions.h"

// The dialog edits the appearance part of the analysis boxes' records.
using SAppearanceDlgOptions = SGUIHelperDlgOptions;

class GAppearanceDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        // Templates by layout kind: 0 everything, 1 without the style
        // switches, 2 font, size and text colour only.
        kFullTemplateID = 2894,
        kNoStyleTemplateID = 2895,
        kTextOnlyTemplateID = 2896,
        kBoldID = 1378,
        kTextColorComboID = 1379,
        kBackgroundColorComboID = 1380,
        kTextColorButtonID = 1381,
        kBackgroundColorButtonID = 1382,
        kFontComboID = 1383,
        kItalicID = 1385,
        kSizeComboID = 1386,
        kUnderlineID = 1387,
        // The colour the Transparent entry shows on the button.
        kTransparentShownColor = 44
    };

    GAppearanceDlg() = default;
    ~GAppearanceDlg() override = default;

    // The template of a layout kind (any unknown kind: the full one).
    static int GetTemplateID(int kind);

    // The record is borrowed; its layout kind decides what is filled and read.
    void Initialize(GXPlatformWindow* window, SAppearanceDlgOptions* options);
    // Refuses equal text and background colours.
    bool OnOK() override;
    void OnFontChange();
    void OnSizeChange();
    void OnBold();
    void OnItalic();
    void OnUnderline();
    void OnTextColorButton();
    void OnTextColorCombo();
    void OnBackgroundColorButton();
    void OnBackgroundColorCombo();

private:
    bool HasStyles() const;
    bool HasBackground() const;

    SAppearanceDlgOptions* mOptions = nullptr;
};
