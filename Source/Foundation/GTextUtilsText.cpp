#include "GTextUtils.h"

#include "GApplicationBrain.h"
#include "GCodecvtUTF8.h"
#include "GUtils.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cwctype>
#include <iterator>
#include <sstream>
#include <string_view>
#include <vector>

// --- Text replacement, escapes and small text functions ---

namespace
{
// Characters that stored texts carry as escapes. The ampersand comes first so
// that the escapes written for the others keep their own ampersand.
constexpr wchar_t kEscapedCharacters[] = {L'&',      L'\u00B0', L'\u00B5', L'\u00B1', L'\u00BC', L'\u00BD',
                                          L'\u00BE', L'\u00DD', L'\u00FD', L'\u0160', L'\u0161', L'\u00B2',
                                          L'\u00AB', L'\u00BB', L'>',      L'<'};

int DigitValue(wchar_t c)
{
    return c >= L'0' && c <= L'9'   ? c - L'0'
           : c >= L'a' && c <= L'f' ? c - L'a' + 10
           : c >= L'A' && c <= L'F' ? c - L'A' + 10
                                    : 99;
}

bool AllDigitsOfBase(std::wstring_view digits, int base)
{
    if (digits.empty())
        return false;
    for (wchar_t c : digits)
        if (DigitValue(c) >= base)
            return false;
    return true;
}

// The code of an escape's inner text ("&#" and the digits, without ";"), or
// -1 when it is not a character: too short, no digits, or out of range.
long DecodeEscape(std::wstring_view candidate)
{
    if (candidate.size() < 4)
        return -1;
    std::wstring_view digits = candidate.substr(2);
    int base = 10;
    if (digits[0] == L'x')
    {
        digits.remove_prefix(1);
        base = 16;
    }
    else if (digits.size() > 1 && digits[0] == L'0' && (digits[1] == L'x' || digits[1] == L'X'))
    {
        digits.remove_prefix(2);
        base = 16;
    }
    else if (digits[0] == L'0')
        base = 8;
    if (digits.size() > 8 || !AllDigitsOfBase(digits, base))
        return -1;
    long code = 0;
    for (wchar_t c : digits)
        code = code * base + DigitValue(c);
    // wchar_t holds every code point here; surrogates are no characters.
    if (code <= 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return -1;
    return code;
}
} // namespace

std::wstring GTextUtils::ReplaceAll(std::wstring text, const std::wstring& search,
                                    const std::wstring& replacement, const std::wstring& precedingSet,
                                    const std::wstring& followingSet)
{
    ReplaceAllInPlace(text, search, replacement, precedingSet, followingSet);
    return text;
}

void GTextUtils::ReplaceAllInPlace(std::wstring& text, const std::wstring& search, const std::wstring& replacement,
                                   const std::wstring& precedingSet, const std::wstring& followingSet)
{
    if (text.empty() || search.empty())
        return;
    size_t at = text.find(search);
    if (at == std::wstring::npos)
        return;
    // Built in one pass, so that many replacements in a long text stay linear.
    std::wstring result;
    size_t copied = 0;
    for (; at != std::wstring::npos;)
    {
        const size_t after = at + search.size();
        const bool precededWell =
            at == 0 || precedingSet.empty() || precedingSet.find(text[at - 1]) != std::wstring::npos;
        const bool followedWell = after == text.size() || followingSet.empty() ||
                                  followingSet.find(text[after]) != std::wstring::npos;
        if (precededWell && followedWell)
        {
            result.append(text, copied, at - copied);
            result += replacement;
            copied = after;
        }
        at = text.find(search, after);
    }
    if (copied == 0)
        return;
    result.append(text, copied, std::wstring::npos);
    text.swap(result);
}

std::wstring GTextUtils::ConvertNarrowToWide(const std::string& text)
{
    return GCodecvtUTF8::UTF8ToWide(text);
}

std::string GTextUtils::ConvertWideToNarrow(const std::wstring& text)
{
    return GCodecvtUTF8::WideToUTF8(text);
}

std::u16string GTextUtils::ConvertWideToUTF16(const std::wstring& text)
{
    std::u16string units;
    units.reserve(text.size());
    for (wchar_t c : text)
    {
        const auto code = static_cast<std::uint32_t>(c);
        if (code == 0)
            continue;
        if (code >= 0x10000 && code <= 0x10FFFF)
        {
            const std::uint32_t offset = code - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        }
        else if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            units.push_back(static_cast<char16_t>(GCodecvtUTF8::kReplacementChar));
        else
            units.push_back(static_cast<char16_t>(code));
    }
    return units;
}

std::wstring GTextUtils::ConvertUTF16ToWide(const std::u16string& units)
{
    std::wstring text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
        {
            const std::uint32_t code = 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                                       (static_cast<std::uint32_t>(units[i + 1]) - 0xDC00);
            text.push_back(static_cast<wchar_t>(code));
            ++i;
        }
        else if (unit >= 0xD800 && unit <= 0xDFFF)
            text.push_back(GCodecvtUTF8::kReplacementChar);
        else
            text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
}

std::string GTextUtils::ReplaceAllNarrow(std::string text, const std::string& search,
                                         const std::string& replacement)
{
    if (text.empty() || search.empty())
        return text;
    for (size_t at = text.find(search); at != std::string::npos;
         at = text.find(search, at + replacement.size()))
        text.replace(at, search.size(), replacement);
    return text;
}

void GTextUtils::ReplaceCharacterEscapesWithCharacters(std::wstring& text)
{
    // One pass that builds the result: replacing in place shifts the rest of
    // the text at every escape, and searching for the ";" and the white space
    // afresh from every "&#" rescans the text, both quadratic in a crafted
    // name. The next ";" and the next white space only move forward.
    size_t start = text.find(L"&#");
    if (start == std::wstring::npos)
        return;
    std::wstring result;
    size_t copied = 0;
    size_t semicolon = 0;
    size_t space = 0;
    for (; start != std::wstring::npos;)
    {
        if (semicolon <= start)
            semicolon = text.find(L';', start);
        if (semicolon == std::wstring::npos)
            break;
        if (space < start)
            space = start;
        while (space < semicolon && !std::iswspace(static_cast<wint_t>(text[space])))
            ++space;
        // A candidate holding white space ends the unescaping: the rest stays.
        if (space < semicolon)
            break;
        // An escape that names no character stays as written, and the search
        // goes on inside it; a replaced one is passed over whole.
        const long code = DecodeEscape(std::wstring_view(text.data() + start, semicolon - start));
        size_t next = start + 1;
        if (code > 0)
        {
            result.append(text, copied, start - copied);
            result.push_back(static_cast<wchar_t>(code));
            copied = semicolon + 1;
            next = copied;
        }
        start = text.find(L"&#", next);
    }
    if (copied == 0)
        return;
    result.append(text, copied, std::wstring::npos);
    text.swap(result);
}

std::wstring GTextUtils::UnescapeCharacters(std::wstring text)
{
    ReplaceCharacterEscapesWithCharacters(text);
    return text;
}

void GTextUtils::ReplaceCharactersWithCharacterEscapes(std::wstring& text, bool escapeAngleBrackets)
{
    // The escapes hold no character of the list but "&", which comes first:
    // replacing the characters one after the other is one pass that puts
    // each character's escape in its place. Built as a new text, so that a
    // name of many "&" is not shifted along at each.
    std::wstring escaped;
    size_t copied = 0;
    for (size_t at = 0; at < text.size(); ++at)
    {
        const wchar_t c = text[at];
        const bool listed = c < L'\u00AB' ? c == L'&' || c == L'<' || c == L'>'
                                          : std::find(std::begin(kEscapedCharacters),
                                                      std::end(kEscapedCharacters), c) != std::end(kEscapedCharacters);
        if (!listed || (!escapeAngleBrackets && (c == L'<' || c == L'>')))
            continue;
        // The escapes of the list, made once.
        static const std::vector<std::wstring> kEscapes = []
        {
            std::vector<std::wstring> escapes;
            for (wchar_t listed : kEscapedCharacters)
                escapes.push_back(MakeCharacterEscape(listed, false));
            return escapes;
        }();
        escaped.append(text, copied, at - copied);
        escaped += kEscapes[static_cast<size_t>(
            std::find(std::begin(kEscapedCharacters), std::end(kEscapedCharacters), c) -
            std::begin(kEscapedCharacters))];
        copied = at + 1;
    }
    if (copied == 0)
        return;
    escaped.append(text, copied, std::wstring::npos);
    text.swap(escaped);
}

std::wstring GTextUtils::EscapeCharacters(std::wstring text, bool escapeAngleBrackets)
{
    ReplaceCharactersWithCharacterEscapes(text, escapeAngleBrackets);
    return text;
}

std::wstring GTextUtils::EscapeForTag(const std::wstring& text, bool allEscapes)
{
    if (allEscapes)
    {
        // Every "&" and "<" is escaped already; only line breaks are left.
        std::wstring escaped = EscapeCharacters(text, true);
        if (escaped.find_first_of(L"\r\n") == std::wstring::npos)
            return escaped;
        std::wstring result;
        result.reserve(escaped.size() + 16);
        for (wchar_t c : escaped)
            if (c == L'\r')
                result += L"&#13;";
            else if (c == L'\n')
                result += L"&#10;";
            else
                result.push_back(c);
        return result;
    }
    if (text.find_first_of(L"\r\n<&") == std::wstring::npos)
        return text;
    std::wstring escaped;
    escaped.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        if (c == L'\r')
            escaped += L"&#13;";
        else if (c == L'\n')
            escaped += L"&#10;";
        else if (c == L'<')
            escaped += L"&#60;";
        else if (c == L'&' && i + 1 < text.size() && text[i + 1] == L'#')
            escaped += L"&#38;";
        else
            escaped.push_back(c);
    }
    return escaped;
}

std::wstring GTextUtils::MakeCharacterEscape(wchar_t character, bool hexadecimal)
{
    const auto code = static_cast<unsigned long>(static_cast<std::make_unsigned_t<wchar_t>>(character));
    if (!hexadecimal)
        return L"&#" + std::to_wstring(code) + L";";
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring digits;
    for (unsigned long rest = code; digits.empty() || rest != 0; rest >>= 4)
        digits.insert(digits.begin(), kHex[rest & 0xF]);
    return L"&#x" + digits + L";";
}

std::wstring GTextUtils::RemoveSeparatorsFromName(const std::wstring& name)
{
    std::wstring result = ReplaceAll(name, GetStringByKey(L"ZUZI_SEPARATOR"), L"");
    result = RemoveCharacters(result, L"\"");
    if (result.empty())
        result = GetStringByKey(L"ZUZI_BLANK_NAME");
    return result;
}

bool GTextUtils::ContainsSeparator(const std::wstring& name)
{
    const std::wstring separator = GetStringByKey(L"ZUZI_SEPARATOR");
    return (!separator.empty() && name.find(separator) != std::wstring::npos) ||
           name.find(L'"') != std::wstring::npos;
}

std::wstring GTextUtils::Parenthesize(const std::wstring& text)
{
    if (text.empty())
        return text;
    return ReplaceAll(GetStringByKey(L"ZUZI_PARENTHESIZE_STRING"),
                      GetStringByKey(L"ZUZI_PARENTHESIZE_STRING_SUB"), text);
}

std::string GTextUtils::ParenthesizeNarrow(const std::string& text)
{
    return text.empty() ? text : "(" + text + ")";
}

std::wstring GTextUtils::RemoveCharacters(std::wstring text, const std::wstring& characters)
{
    std::erase_if(text, [&](wchar_t c) { return characters.find(c) != std::wstring::npos; });
    return text;
}

std::wstring GTextUtils::KeepPrintableAscii(const std::wstring& text)
{
    std::wstring result;
    for (wchar_t c : text)
        if (c >= 32 && c <= 126)
            result.push_back(c);
    return result;
}

std::wstring GTextUtils::ConvertToUppercase(const std::wstring& text)
{
    GUtils::Assert(GetAppBrain() != nullptr, __FILE__, "GTextUtils::ConvertToUppercase", __LINE__);
    // The user's locale: the C library's, which the application sets from the
    // environment at start-up, as the preferences' number locale is built.
    std::wstring result = text;
    for (wchar_t& c : result)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return result;
}

bool GTextUtils::IsEqualIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return ConvertToUppercase(a) == ConvertToUppercase(b);
}

std::wstring GTextUtils::ConvertCharToString(wchar_t character)
{
    return std::wstring(1, character);
}

int GTextUtils::GetPrecisionType(bool decimalPlaces, bool scientific)
{
    return scientific ? 4 : decimalPlaces ? 1 : 2;
}

std::wstring GTextUtils::ConvertBCDByteToString(unsigned char byte)
{
    std::wstring result;
    for (int nibble : {byte >> 4, byte & 0xF})
        result += nibble <= 9 ? std::wstring(1, static_cast<wchar_t>(L'0' + nibble))
                              : GetStringByKey(L"ZUZI_QUESTIONMARK");
    return result;
}

std::wstring GTextUtils::FormatFileSize(double bytes, bool allowGigabytes)
{
    // No size (negative, or not a number) shows as none.
    if (!(bytes > 0))
        bytes = 0;
    const double kilo = bytes / 1000;
    const double mega = kilo / 1000;
    double value;
    const wchar_t* unitKey;
    if (mega < 1)
    {
        value = kilo;
        unitKey = L"ZUZI_FILE_SIZE_KB";
    }
    else if (!allowGigabytes || mega / 1000 < 1)
    {
        value = mega + 1;
        unitKey = L"ZUZI_FILE_SIZE_MB";
    }
    else
    {
        value = mega / 1000;
        unitKey = L"ZUZI_FILE_SIZE_GB";
    }
    // Sizes that no unsigned number holds are clamped, not converted (undefined).
    unsigned shown = !(value > 0)                             ? 0u
                     : value >= static_cast<double>(UINT_MAX) ? UINT_MAX
                                                              : static_cast<unsigned>(value);
    return ReplaceAll(GetStringByKey(unitKey), GetStringByKey(L"ZUZI_FILE_SIZE_SUB"),
                      ConvertUnsignedToString(shown));
}

std::wstring GTextUtils::ReplaceDisallowedFilenameCharacters(std::wstring name)
{
    // Fetched once; function statics are initialised once even when several
    // threads ask first.
    static const std::wstring disallowed = GetStringByKey(L"ZUZI_DISALLOWED_FILENAME_CHARACTERS");
    static const std::wstring replacement = GetStringByKey(L"ZUZI_DISALLOWED_FILENAME_REPLACEMENT");
    for (wchar_t c : disallowed)
        ReplaceAllInPlace(name, std::wstring(1, c), replacement);
    return name;
}

std::wstring GTextUtils::JoinWithCommas(const std::vector<std::wstring>& texts)
{
    std::wstring result;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        if (i > 0)
            result += L", ";
        result += texts[i];
    }
    return result;
}

void GTextUtils::TrimCharacter(std::wstring& text, wchar_t character)
{
    const size_t last = text.find_last_not_of(character);
    if (last == std::wstring::npos)
    {
        text.clear();
        return;
    }
    text.erase(last + 1);
    text.erase(0, text.find_first_not_of(character));
}

std::vector<std::wstring> GTextUtils::SplitAtWhiteSpace(const std::wstring& text)
{
    std::vector<std::wstring> words;
    std::wistringstream stream(text);
    for (std::wstring word; stream >> word;)
        words.push_back(word);
    return words;
}

void GTextUtils::SplitAtCommasNarrow(const std::string& text, std::vector<std::string>* pieces)
{
    if (!pieces)
        return;
    pieces->clear();
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start))
    {
        pieces->push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    pieces->push_back(text.substr(start));
}

bool GTextUtils::IsSpace(wint_t c)
{
    return std::iswspace(c) != 0;
}

bool GTextUtils::IsPrintable(wint_t c)
{
    return std::iswprint(c) != 0;
}

bool GTextUtils::IsAlpha(wint_t c)
{
    return std::iswalpha(c) != 0;
}

bool GTextUtils::IsAlphaNumeric(wint_t c)
{
    return std::iswalnum(c) != 0;
}

bool GTextUtils::IsDigit(wint_t c)
{
    return std::iswdigit(c) != 0;
}

wchar_t* GTextUtils::CopyString(wchar_t* destination, const wchar_t* source, size_t count)
{
    return std::wcsncpy(destination, source, count);
}

wchar_t* GTextUtils::Tokenize(wchar_t* text, const wchar_t* delimiters)
{
    thread_local wchar_t* position = nullptr;
    return std::wcstok(text, delimiters, &position);
}

long GTextUtils::ConvertStringToLong(const wchar_t* text, wchar_t** end, int base)
{
    return std::wcstol(text, end, base);
}

double GTextUtils::ParseNarrowNumber(const char* text, char** end)
{
    // strtod would follow the C library's locale, which the application sets
    // from the environment: device texts use a period whatever the user's locale.
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool plus = *p == '+';
    if (plus)
        ++p;
    const char* last = p;
    while (*last)
        ++last;
    double value = 0;
    auto [next, error] = std::from_chars(p, last, value, std::chars_format::general);
    if (error == std::errc::invalid_argument || (plus && *p == '-'))
    {
        if (end)
            *end = const_cast<char*>(text);
        return 0;
    }
    if (error == std::errc::result_out_of_range)
    {
        // Too small in magnitude becomes 0, too large infinite, as strtod does.
        // Which one is told by the decimal exponent of the first significant
        // digit, not by the exponent's sign alone: "4000...0e-10" with
        // enough digits is still too large.
        std::string_view matched(p, static_cast<size_t>(next - p));
        long magnitude = 0;
        bool significant = false;
        bool fraction = false;
        size_t i = matched.empty() || matched[0] != '-' ? 0 : 1;
        for (; i < matched.size() && matched[i] != 'e' && matched[i] != 'E'; ++i)
        {
            if (matched[i] == '.')
                fraction = true;
            else if (significant)
                magnitude += fraction ? 0 : 1;
            else if (fraction)
            {
                --magnitude;
                significant = matched[i] != '0';
            }
            else
                significant = matched[i] != '0';
        }
        if (i + 1 < matched.size())
        {
            const bool negative = matched[i + 1] == '-';
            long exponent = 0;
            for (size_t k = i + (matched[i + 1] == '-' || matched[i + 1] == '+' ? 2 : 1); k < matched.size();
                 ++k)
                exponent = std::min(exponent * 10 + (matched[k] - '0'), 100000000L);
            magnitude += negative ? -exponent : exponent;
        }
        value = magnitude < 0 ? 0.0 : HUGE_VAL;
        if (*p == '-')
            value = -value;
    }
    if (end)
        *end = const_cast<char*>(next);
    return value;
}

size_t GTextUtils::StringLength(const wchar_t* text)
{
    return std::wcslen(text);
}

int GTextUtils::CompareStringsN(const wchar_t* a, const wchar_t* b, size_t count)
{
    return std::wcsncmp(a, b, count);
}

wint_t GTextUtils::GetEndOfFileCharacter()
{
    return 0xFFFF;
}
