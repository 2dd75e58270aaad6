// The colour swatch beside a colour list of the options dialogs: it shows
// the colour the option has (light grey while it is switched off) and keeps
// its paired list's selection in step with that colour.
#pragma once

#include "CButton.h"
#include "PlatformRGB.h"

class CColorComboBox;
class GXColor;

class CColorButton : public CButton
{
public:
    explicit CColorButton(QWidget* parent = nullptr);
    ~CColorButton() override;

    // Keeps the colour and repaints.
    void SetColor(const GXColor& color);
    GXColor GetColor() const;
    // The whole face in the colour, or light grey when switched off.
    void DrawItem(const PlatformDrawItem& item) override;
    // Switched on exactly for 1; the window follows any non-zero value.
    void EnableWindow(int enable);
    bool IsSwatchEnabled() const { return mEnabled; }
    // Pairs the list (borrowed; it must live as long as the pairing is used)
    // and fills it anew with the colour names of its layout.
    void AttachComboBox(CColorComboBox* list);
    // Keeps the colour and repaints; with sync, selects the paired list's
    // entry of that colour, else its custom entry. Selecting sends nothing.
    void SetColorAndSync(const PlatformRGB& color, bool sync);
    // The paired list's selection chosen: a colour becomes the swatch's, the
    // custom entry asks for a colour, Transparent changes nothing.
    void OnComboSelChange();
    // The system's colour dialog from the present colour; a colour chosen
    // with OK becomes the swatch's and the list's (true).
    bool ChooseCustomColor();

    PlatformRGB GetDeviceColor() const { return mColor; }
    CColorComboBox* GetComboBox() const { return mComboBox; }

private:
    PlatformRGB mColor;
    CColorComboBox* mComboBox = nullptr;
    bool mEnabled = true;
};
