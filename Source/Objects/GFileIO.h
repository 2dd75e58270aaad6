// The tagged document format: tag names and the texts of start and end tags.
#pragma once

#include <string>

class GFileIO
{
public:
    // "<" name ">" and "</" name ">" of a tag number.
    static std::wstring FormatStartTag(int tag);
    static std::wstring FormatEndTag(int tag);
};
