// The record of the sort dialog: the columns offered, the one chosen and the
// order.
#pragma once

#include <string>
#include <vector>

struct SSortDataSetOptions
{
    // True for ascending order; the dialog opens with it set.
    bool ascending = true;
    // The names of the columns the user may sort by, in column order.
    std::vector<std::wstring> columnNames;
    // The name chosen in the dialog.
    std::wstring sortColumnName;
    // Shown in the dialog's title.
    std::wstring dataSetName;
};
