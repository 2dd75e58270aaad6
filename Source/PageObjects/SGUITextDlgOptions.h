// The options of a text box that its options dialog and the page apply.
// Each value has an apply flag: only the values whose flag is set are
// applied, so that one record can change several boxes that differ.
#pragma once

#include "GXColor.h"

#include <cstdint>
#include <string>

struct SGUITextDlgOptions
{
    // Every flag set; the justification from ZUZI_TEXT_JUSTIFICATION_DEFAULT,
    // all text made visible, a black opaque background.
    SGUITextDlgOptions();

    bool applyJustification = true;
    // 0 left, 1 centre, 2 right.
    std::int32_t justification = 0;
    bool applyMakeAllTextVisible = true;
    bool makeAllTextVisible = true;
    bool applyFontName = true;
    std::wstring fontName;
    bool applyBackground = true;
    GXColor backgroundColor{0, 0, 0, 0xFFFF, 0};
    bool backgroundTransparent = false;
};
