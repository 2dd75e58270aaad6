// A button that shows one line of text in a colour of its own, on whatever
// lies under it.
#pragma once

#include "CButton.h"
#include "PlatformRGB.h"

#include <string>

class CColoredTextButton : public CButton
{
public:
    explicit CColoredTextButton(QWidget* parent = nullptr);
    ~CColoredTextButton() override;

    // The text at the top left in the colour, without a ground; nothing for
    // an empty text.
    void DrawItem(const PlatformDrawItem& item) override;

    // Set by the owner directly.
    PlatformRGB mTextColor;
    std::wstring mText;
};
