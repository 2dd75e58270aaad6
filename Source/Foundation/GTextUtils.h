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
    // Format types: 0 general (12 significant digits), 1 decimal places,
    // 2 significant figures, 3 automatic (1 up to precision 7, else 0),
    // 4 scientific. A negative precision means type 0. NaN and infinities give
    // the ZUZI_NOT_A_NUMBER text. The period flag turns the user's decimal
    // separator into "." (text for other programs).
    static std::wstring ConvertNumberToString(double value, int precision, int formatType, bool period);
    static std::wstring ConvertIntToString(int value);
    static std::wstring ConvertUnsignedToString(unsigned value);
    // NaN when the text does not begin with a number.
    static double ConvertStringToNumber(const std::wstring& text);
    // Accepts the user's decimal separator and "."; true when the whole text
    // is one number (blanks around it allowed), clamped by GUtils::LimitMagnitude.
    static bool TryConvertStringToNumber(const std::wstring& text, double* value);
    // True when the text begins with a 32-bit integer; value gets it (0 on failure).
    static bool IsInteger(const std::wstring& text, int* value);
    static int ConvertStringToInteger(const std::wstring& text);
    // Type 1 when decimalPlaces is set, else type 2.
    static std::wstring ConvertNumberToPrecisionString(double value, int precision, bool decimalPlaces);
    // Rounded to n decimal places (n < 0: to a multiple of 10^-n), halves upwards.
    static std::wstring ConvertNumberToRoundedString(double value, int n);
    // n significant figures, trailing zeros kept.
    static std::wstring ConvertNumberToSignificantFigures(double value, int n);
    static std::string ConvertIntToNarrowString(int value);
    static std::string ConvertUnsignedToNarrowString(unsigned value);
    // The UTF-8 bytes up to the first zero byte or maxLength, as wide text.
    static std::wstring ConvertNarrowBufferToString(const char* buffer, unsigned maxLength);
    // strncpy of the UTF-8 form; with terminate the last byte becomes zero.
    static void CopyToNarrowBuffer(const std::wstring& text, char* buffer, unsigned length, bool terminate);
    // As TryConvertStringToNumber with "." as the only decimal point.
    static bool ParseNumberText(const std::wstring& text, double* value);
    // The leading number of the text (classic locale, unclamped); NaN when none.
    static double ConvertNarrowStringToNumber(const std::string& text);
    static bool IsNarrowInteger(const std::string& text, int* value);
    static int ConvertNarrowStringToInteger(const std::string& text);
    static bool IsAllDigits(const std::wstring& text);
    // "Run 12" gives "Run" and 12; without a trailing integer the whole text and 0.
    static std::wstring SplitTrailingInteger(const std::wstring& text, int* value);
    // The part of the text that stands where the placeholder stands in the template.
    static std::wstring GetTextAtPlaceholder(const std::wstring& text, const std::wstring& templateText,
                                             const std::wstring& placeholder);
    // 0 for text that is not all hexadecimal digits.
    static int ConvertHexStringToInteger(const std::wstring& text);
    // "0"-"9", "a"-"f"; "0" for values outside 0..15.
    static wchar_t ConvertNibbleToHexDigit(int value);
    // Four lower-case digits of 0..65535, or two of 0..255 with twoDigits.
    static std::wstring ConvertIntToHexString(int value, bool twoDigits);

    // --- Vectors, ID lists and small texts ---
};
