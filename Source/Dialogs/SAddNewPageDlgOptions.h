// The record of the Add Page dialog, filled by the document and edited in
// place.
#pragma once

#include "SPageInfo.h"

struct SAddNewPageDlgOptions
{
    // 0 a blank page, 1 a new data set and graph, 2 a copy of the current page.
    int startingContents = 0;
    // After the current page, else before it.
    bool insertAfter = true;
    // The page to create.
    SPageInfo newPage;
    // The current page, shown for reference.
    SPageInfo currentPage;
};
