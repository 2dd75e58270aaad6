// The record of the select-names dialog: the names offered, and after OK
// only the names chosen, with their positions among those offered.
#pragma once

#include <string>
#include <vector>

struct SSelectNamesDlgData
{
    // The help topic that hides the dialog's Help button.
    static constexpr int kNoHelpTopic = 28;

    // A third button beside OK, owned by the caller: pressing it sets pressed
    // and closes the dialog with OK, the names and positions untouched.
    struct ExtraButton
    {
        std::wstring label;
        bool pressed = false;
    };

    std::vector<std::wstring> names;
    int helpTopic = kNoHelpTopic;
    // Several names may be chosen; otherwise exactly one.
    bool allowSeveral = true;
    // The window title; the template's caption stays when empty.
    std::wstring title;
    std::wstring prompt;
    // Indices into names of the names selected when the dialog opens (-1
    // stands for none); after OK the positions of the names chosen.
    std::vector<int> preselected;
    ExtraButton* extraButton = nullptr;
    // OK is enabled only while a name is selected.
    bool okNeedsSelection = true;
};
