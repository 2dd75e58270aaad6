// A font description independent of any device: size, justification,
// styles, family number, colour, font name and rotation.
#pragma once

#include "GXColor.h"

#include <string>

// The style flags of a font; all off when made.
struct SFontStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Stored, written and read only.
    bool fourth = false;
    bool fifth = false;
    bool strikeout = false;
};

class GFontSpec
{
public:
    virtual ~GFontSpec() = default;

    // The defaults every font starts from: 12 points, the configured
    // justification, no styles, black, the default font; family 1 for the
    // data table (forTable), 3 otherwise.
    static void InitDefaults(GFontSpec& spec, bool forTable);
    // The justification a configured text names: exactly "center" 1, exactly
    // "right" 2, anything else 0 (left).
    static int JustificationFromText(const std::wstring& text);

    // Points (1/72 inch).
    int size = 12;
    // 0 left, 1 centred, 2 right.
    int justification = 0;
    // 0 top, 1 centred, 2 bottom.
    int verticalJustification = 0;
    SFontStyle styles;
    int family = 3;
    // Only red, green and blue belong to the font.
    GXColor color;
    // An installed family, or empty.
    std::wstring name;
    int reserved = 0;
    // Degrees, counter-clockwise on the page.
    double rotation = 0.0;
    // Drawn mirrored left to right.
    bool mirrored = false;
};
