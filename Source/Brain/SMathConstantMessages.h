// The records of the messages about the document's user parameters (the
// default-named math constants): 229 asks whether a constant is in use, 230
// tells that a constant has a new name. Message 231 carries a plain
// std::vector<int>: entry i is the former index of the constant now at i.
#pragma once

#include <string>

struct SMathConstantInUseQuery
{
    std::wstring name;
    // Sent false; an object that uses the constant sets it, none clears it.
    bool inUse = false;
};

struct SMathConstantRename
{
    std::wstring oldName;
    std::wstring newName;
};
