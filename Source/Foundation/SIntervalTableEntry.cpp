/*
 * Turns an entry text into the fields of one axis interval. ReadPairs splits the text into a
 * name-to-value map, and the constructor then looks up each known name and converts its value.
 * Words for units become their position in a fixed list, so the order of those lists is part of
 * the meaning of the stored numbers.
 */
#include "SIntervalTableEntry.h"

#include "GTextUtils.h"

#include <map>

namespace
{
// Reads name='value' pairs; false when the text is malformed.
bool ReadPairs(const std::wstring& text, std::map<std::wstring, std::wstring>* pairs)
{
    // One state per part of a pair, kept across characters. Anything between the equals sign and
    // the opening quote is skipped, and a repeated name keeps its last value.
    enum
    {
        kBetween,
        kName,
        kBeforeValue,
        kValue
    } state = kBetween;
    std::wstring name;
    std::wstring value;
    for (size_t i = 0; i < text.size(); ++i)
    {
        wchar_t c = text[i];
        switch (state)
        {
        case kBetween:
            if (c == L' ' || c == L'\t')
                break;
            if (c == L'\'')
                return false;
            // This first character already belongs to the name, so the case falls through to store
            // it.
            name.clear();
            state = kName;
            [[fallthrough]];
        case kName:
            if (c != L'=')
                name += c;
            else if (name.empty())
                return false;
            else
                state = kBeforeValue;
            break;
        case kBeforeValue:
            if (c == L'\'')
            {
                value.clear();
                state = kValue;
            }
            break;
        case kValue:
            // An escaped quote belongs to the value, backslash and all.
            if (c == L'\'' && (value.empty() || value.back() != L'\\'))
            {
                (*pairs)[name] = value;
                state = kBetween;
            }
            else
                value += c;
            break;
        }
    }
    // A text that ends inside a name or an open value is malformed.
    return state == kBetween;
}

int IndexOf(const std::wstring& word, std::initializer_list<const wchar_t*> words)
{
    int index = 0;
    for (const wchar_t* candidate : words)
    {
        if (word == candidate)
            return index;
        ++index;
    }
    // No match gives -1, which callers use to keep the field's earlier value.
    return -1;
}
} // namespace

SIntervalTableEntry::SIntervalTableEntry(const std::wstring& text)
{
    std::map<std::wstring, std::wstring> pairs;
    if (!ReadPairs(text, &pairs))
        return;
    auto value = [&pairs](const wchar_t* name) -> const std::wstring*
    {
        auto it = pairs.find(name);
        return it == pairs.end() ? nullptr : &it->second;
    };

    if (const std::wstring* word = value(L"span"))
    {
        // A month is a twelfth of 365.25 days, 2629800 seconds.
        const double year = 365.25 * 86400.0;
        static const std::map<std::wstring, double> kSeconds = {
            {L"second", 1.0},         {L"minute", 60.0}, {L"hour", 3600.0},      {L"day", 86400.0},
            {L"week", 7.0 * 86400.0}, {L"year", year},   {L"month", year / 12.0}};
        auto it = kSeconds.find(*word);
        if (it != kSeconds.end())
        {
            // The factor scales the unit: span 'hour' with spanx '2' gives 7200. An unknown unit
            // word leaves span as it was, whatever spanx says.
            const std::wstring* factor = value(L"spanx");
            span = it->second * (factor ? GTextUtils::ConvertStringToNumber(*factor) : 1.0);
        }
    }

    const std::wstring* major = value(L"maj");
    // A missing pair and an unknown word differ: without maj the unit becomes 0 (year), while an
    // unknown word gives -1 and leaves the 4 set in the header.
    int unit =
        major ? IndexOf(*major, {L"year", L"month", L"week", L"day", L"hour", L"minute", L"second", L"ms"})
              : 0;
    if (unit >= 0)
        majorUnit = unit;

    const std::wstring* multiple = value(L"majx");
    majorMultiple = multiple ? GTextUtils::ConvertStringToNumber(*multiple) : 1.0;

    const std::wstring* minor = value(L"minorcount");
    minorCount = minor ? GTextUtils::ConvertStringToInteger(*minor) : 1;

    const std::wstring* align = value(L"align");
    // Same rule here: without align the result is 8, minute in this list.
    int alignment =
        align ? IndexOf(*align, {L"year", L"month", L"week", L"day", L"hour", L"halfhour", L"quarterhour",
                                 L"fiveminutes", L"minute", L"halfminute", L"quarterminute", L"fiveseconds",
                                 L"second", L"fraction10", L"fraction100", L"fraction1000", L"fraction10000",
                                 L"fraction100000", L"fraction1000000"})
              : 8;
    if (alignment >= 0)
        alignmentUnit = alignment;

    const std::wstring* labels = value(L"fmt");
    format = labels ? *labels : L"date_f";
    const std::wstring* extended = value(L"fmtx");
    extendedFormat = extended ? *extended : L"date_f";
}
