// The printing preferences.
#pragma once

#include <string>

struct SPrintOptions
{
    // The print commands first show the print options and go on only when
    // they are confirmed.
    bool mAlwaysShowDialog = true;
    bool mShowFooter = false;
    std::wstring mFooterName;
    std::wstring mFooterComment;
    bool mShowFooterDate = true;
    bool mShowFooterPageTitle = true;
    bool mShowFooterPageNumber = true;
    bool mShowFooterFileName = false;
    bool mPrintGridLinesBlack = true;
    bool mPrintRainbow = false;
};
