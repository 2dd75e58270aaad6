// The record of the select-names dialog: the names offered, and after OK
// only the names chosen, with their positions among those offered.
#pragma once

#include <string>
#include <vector>

struct SSelectNamesDlgData
{
    std::vector<std::wstring> names;
    std::wstring title;
    std::wstring prompt;
    int helpTopic = 0;
    // Indices into names of the names selected when the dialog opens; after
    // OK the positions of the names chosen.
    std::vector<int> preselected;
    // Several names may be chosen; otherwise exactly one.
    bool allowSeveral = false;
    // OK is enabled only while a name is selected.
    bool okNeedsSelection = true;
};
