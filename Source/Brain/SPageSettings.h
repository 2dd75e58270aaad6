// The user settings of a page as one record, exchanged between the page and
// its options dialog (GPage::GetPageSettings, SetPageSettings).
#pragma once

#include "GXColor.h"

#include <string>

struct SPageSettings
{
    std::wstring title;
    GXColor pageColor;
    // The page information is shown the first time the page is shown.
    bool displayPageInfo = false;
    std::wstring pageInfo;
    bool graphPaper = false;
    // Inches between the lines of the graph paper.
    double graphPaperSpacing = 0.0;
    GXColor graphPaperLineColor;
    // Shown by the options dialog; the page neither reads nor keeps it.
    int pageNumber = 0;
};
