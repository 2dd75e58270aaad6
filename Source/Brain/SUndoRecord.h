// One undo or redo step: a snapshot of the pages (and, when asked, of the
// data world) as tagged text, taken before a change. Copied by value.
#pragma once

#include "GCellVector.h"
#include "GRealRect.h"

#include <string>
#include <vector>

struct SUndoRecord
{
    // What the step undoes, shown in the menu.
    std::wstring label;
    // The snapshot the document wrote.
    std::wstring text;
    // With the data world: every column's cells, in the data world's column
    // order, kept beside the text (cells never pass through text).
    std::vector<GCellVector> cells;
    // The document's current page index when the step was made.
    int pageIndex = 0;
    bool includesDataWorld = false;
    // The document's modified flag when the step was made.
    bool modified = false;
    // The current page's rectangle when the step was made.
    GRealRect pageRect;
};
