// One entry of a folder listing of a handheld Solvanta.
#pragma once

#include <string>

struct SVQFolderEntry
{
    // Attribute bits.
    static constexpr unsigned char kFile = 2;
    static constexpr unsigned char kFolder = 4;

    std::wstring name;
    unsigned char attributes = 0;
};
