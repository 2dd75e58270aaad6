// A user math constant of the document: a named value that calculated
// columns, curve fits and constant boxes use.
#pragma once

#include <string>

struct SMathConstant
{
    std::wstring name;
    double value = 0.0;
    // Decimals shown.
    int places = 3;
    // The step of the spin buttons.
    double increment = 1.0;
    bool editable = true;
    std::wstring units;
    // Whether the user may change the units; never written to files.
    bool unitsEditable = true;
};
