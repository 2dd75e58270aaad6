// Static text functions: the keyed string table, text replacement and
// escapes, conversions between texts and numbers, paths and line endings.
#pragma once

#include <string>

class GTextUtils
{
public:
    // --- UTF-8 ---
    static std::wstring ConvertNarrowToWide(const std::string& text);
    static std::string ConvertWideToNarrow(const std::wstring& text);
};
