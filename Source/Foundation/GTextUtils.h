// Static text functions: the keyed string table, text replacement and
// escapes, conversions between texts and numbers, paths and line endings.
// Each section is filled by the code of its own topic.
#pragma once

#include <string>

class GTextUtils
{
public:
    // --- Keyed string and settings table ---
    static std::wstring GetStringByKey(const wchar_t* key);
    static std::string GetNarrowStringByKey(const wchar_t* key);
    static double GetNumberByKey(const std::wstring& key, double defaultValue);

    // --- Localized names of equation functions and constants ---

    // --- Text replacement, escapes and small text functions ---
    static std::wstring ReplaceAll(std::wstring text, const std::wstring& search,
                                   const std::wstring& replacement,
                                   const std::wstring& precedingSet = std::wstring(),
                                   const std::wstring& followingSet = std::wstring());
    static std::wstring ReplaceAllInPlace(std::wstring& text, const std::wstring& search,
                                          const std::wstring& replacement,
                                          const std::wstring& precedingSet = std::wstring(),
                                          const std::wstring& followingSet = std::wstring());
    static std::wstring ConvertNarrowToWide(const std::string& text);
    static std::string ConvertWideToNarrow(const std::wstring& text);

    // --- Paths, line endings and text-file sniffing ---

    // --- Clipboard text, text measuring and message layout ---

    // --- Number and text conversion ---
    static std::wstring ConvertNumberToString(double value, int precision, int formatType, bool period);
    static std::wstring ConvertIntToString(int value);
    static std::wstring ConvertUnsignedToString(unsigned value);
    static double ConvertStringToNumber(const std::wstring& text);
    static bool TryConvertStringToNumber(const std::wstring& text, double* value);
    static bool IsInteger(const std::wstring& text, int* value);
    static int ConvertStringToInteger(const std::wstring& text);
    // Four lower-case digits of 0..65535, or two of 0..255 with twoDigits.
    static std::wstring ConvertIntToHexString(int value, bool twoDigits);

    // --- Vectors, ID lists and small texts ---
};
