// The record of the Page Options dialog: one page's title, background,
// graph paper and first-show information, filled by the page and edited in
// place.
#pragma once

#include "GXColor.h"

#include <string>

struct SPageDlgOptions
{
    // At most 128 characters.
    std::wstring title;
    GXColor backgroundColor;
    // The information text is shown the first time the page is shown.
    bool showPageInfo = false;
    std::wstring pageInfo;
    bool graphPaper = false;
    // Inches: 0.125, 0.25 or 0.5; -1 when the chosen entry is none of them.
    double lineSpacing = 0.25;
    GXColor lineColor;
    // Shown in the page label.
    unsigned pageNumber = 0;
};
