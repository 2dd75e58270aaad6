// The attributes of a page as the Add Page dialog shows and edits them.
#pragma once

#include "GXColor.h"

#include <string>

struct SPageInfo
{
    std::wstring title;
    GXColor backgroundColor;
    // The information text is shown the first time the page is shown.
    bool showInfo = false;
    std::wstring infoText;
    bool graphPaper = false;
    // Inches: 0.125, 0.25 or 0.5; -1 when none of these was chosen.
    double lineSpacing = 0.0;
    GXColor lineColor;
    // The page's number as the user sees it.
    int pageNumber = 0;
};
