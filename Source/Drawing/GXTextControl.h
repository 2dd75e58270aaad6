// A text field of a controller strip: the controller sets its text and font
// before it draws.
#pragma once

#include "GFontSpec.h"
#include "GXControl.h"

#include <string>

class GXTextControl : public GXControl
{
public:
    explicit GXTextControl(std::int32_t controlID) : GXControl(controlID) {}

    // The text centred across the bounds in the font.
    void XDraw(GXDrawingContext* context) override;

    const std::wstring& GetText() const { return mText; }
    void SetText(const std::wstring& text) { mText = text; }
    const GFontSpec& GetFont() const { return mFont; }
    void SetFont(const GFontSpec& font) { mFont = font; }

private:
    std::wstring mText;
    GFontSpec mFont;
};
