// The appearance part that every options record of an analysis box starts
// with. Each setting travels with a known flag: the box applies a setting
// only when its flag is set, and a page editing several boxes together
// clears the flag of a setting on which they differ.
#pragma once

#include "GXColor.h"

#include <string>

struct SGUIHelperDlgOptions
{
    // Which appearance dialog edits the part.
    int appearanceKind = 1;
    bool applyFont = true;
    // The face name of the box's font.
    std::wstring fontName;
    bool applyTextSize = true;
    // Points.
    int textSize = 12;
    // The font's style flags.
    bool applyBold = true;
    bool bold = false;
    bool applyItalic = true;
    bool italic = false;
    bool applyUnderline = true;
    bool underline = false;
    bool applyFourthStyle = true;
    bool fourthStyle = false;
    bool applyFifthStyle = true;
    bool fifthStyle = false;
    bool applyTextColor = true;
    GXColor textColor;
    bool applyBackgroundColor = true;
    GXColor backgroundColor;
    // The box draws no background.
    int noBackground = 0;
};
