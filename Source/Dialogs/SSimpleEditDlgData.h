// The record of the one-line entry dialog: its title, and the line, which
// after OK holds what the user typed.
#pragma once

#include <string>

struct SSimpleEditDlgData
{
    std::wstring title;
    std::wstring text;
};
