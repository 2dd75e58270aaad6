// The options of a data table that its options dialog edits and the page
// applies. Each value has an apply flag: only flagged values are applied, so
// that one record can change several tables that differ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SGUITableDlgOptions
{
    bool applyColumns = true;
    // The column IDs to show, in display order.
    std::vector<int> columns;
    bool applyFontName = true;
    std::wstring fontName;
    bool applyFontSize = true;
    // Points; only a size above 0 is usable.
    std::int32_t fontSize = 12;
    bool applyBold = true;
    bool bold = false;
    bool applyItalic = true;
    bool italic = false;
    bool applyBlackAndWhite = true;
    bool blackAndWhite = false;
    bool applyAddNewData = true;
    bool addNewData = true;
};
