#include "GTextUtils.h"

#include "GCodecvtUTF8.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <sstream>

// --- Keyed string and settings table ---

std::wstring GTextUtils::GetStringByKey(const wchar_t*)
{
    return std::wstring();
}

std::string GTextUtils::GetNarrowStringByKey(const wchar_t* key)
{
    return ConvertWideToNarrow(GetStringByKey(key));
}

unsigned GTextUtils::GetStringIndexByKey(const wchar_t*)
{
    return 0;
}

std::wstring GTextUtils::GetStringByIndex(unsigned)
{
    return std::wstring();
}

double GTextUtils::GetNumberByKey(const std::wstring&, double defaultValue)
{
    return defaultValue;
}

// --- Text replacement, escapes and small text functions ---

std::wstring GTextUtils::ReplaceAll(std::wstring text, const std::wstring& search,
                                    const std::wstring& replacement, const std::wstring& precedingSet,
                                    const std::wstring& followingSet)
{
    return ReplaceAllInPlace(text, search, replacement, precedingSet, followingSet);
}

std::wstring GTextUtils::ReplaceAllInPlace(std::wstring& text, const std::wstring& search,
                                           const std::wstring& replacement, const std::wstring&,
                                           const std::wstring&)
{
    if (search.empty())
        return text;
    for (size_t at = text.find(search); at != std::wstring::npos;
         at = text.find(search, at + replacement.size()))
        text.replace(at, search.size(), replacement);
    return text;
}

std::wstring GTextUtils::ConvertToUppercase(const std::wstring& text)
{
    std::wstring result = text;
    for (wchar_t& c : result)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return result;
}

std::wstring GTextUtils::ConvertNarrowToWide(const std::string& text)
{
    return GCodecvtUTF8::UTF8ToWide(text);
}

std::string GTextUtils::ConvertWideToNarrow(const std::wstring& text)
{
    return GCodecvtUTF8::WideToUTF8(text);
}
