// The settings of a named-constant box that its options dialog edits: the
// constant it shows and its look. Each value is taken only when its apply
// flag is set, so that one record can change several boxes that differ.
#pragma once

#include "GXColor.h"

#include <cstdint>
#include <string>

struct SConstantOptions
{
    bool applyName = true;
    std::wstring constantName;
    bool applyFontName = true;
    std::wstring fontName;
    bool applyBold = true;
    std::uint8_t bold = 0;
    bool applyItalic = true;
    std::uint8_t italic = 0;
    // Its red, green and blue become the text's.
    bool applyTextColor = true;
    GXColor textColor{0, 0, 0, 0xFFFF, 0};
    // Applies the background colour and its transparency together.
    bool applyBackground = true;
    GXColor backgroundColor{0, 0, 0, 0xFFFF, 0};
    bool backgroundTransparent = false;
};
