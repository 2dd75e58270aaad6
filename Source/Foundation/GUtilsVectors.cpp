// The text forms of vectors in documents, preferences and messages.
#include "GUtils.h"

#include "GTextUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

// --- Vectors, ID lists and small texts ---

std::wstring GUtils::ConvertIntVectorToString(std::vector<int> values, bool withCount, bool sorted)
{
    if (sorted)
        std::sort(values.begin(), values.end());
    std::wstring text;
    if (withCount)
        text += GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(values.size())) + L" ";
    for (int value : values)
        text += GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(value)) + L" ";
    return text;
}

std::vector<int> GUtils::ConvertStringToIntVector(const std::wstring& text)
{
    std::vector<int> values;
    std::wistringstream stream(text);
    stream.imbue(std::locale::classic());
    unsigned count = 0;
    if (!(stream >> count))
        return values;
    for (unsigned i = 0; i < count; ++i)
    {
        unsigned value = 0;
        if (!(stream >> value))
            break;
        values.push_back(static_cast<int>(value));
    }
    return values;
}

std::wstring GUtils::ConvertDoubleVectorToString(const std::vector<double>& values, bool withCount)
{
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    if (withCount)
        stream << values.size() << L' ';
    for (double value : values)
    {
        if (std::isfinite(value))
            stream << value << L' ';
        else
            stream << L"NAN ";
    }
    return stream.str();
}

std::vector<double> GUtils::ConvertStringToDoubleVector(const std::wstring& text)
{
    std::vector<double> values;
    size_t position = text.find_first_not_of(L" ;");
    bool first = true;
    while (position != std::wstring::npos && position < text.size())
    {
        size_t end = text.find(L' ', position);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring token = text.substr(position, end - position);
        position = end + 1;
        // A run of blanks and semicolons before more text is passed over.
        if (position < text.size())
        {
            const size_t next = text.find_first_not_of(L" ;", position);
            if (next != std::wstring::npos)
                position = next;
        }
        if (first)
        {
            first = false;
            continue;
        }
        values.push_back(token == L"NAN" ? std::numeric_limits<double>::quiet_NaN()
                                         : GTextUtils::ConvertStringToNumber(token));
    }
    return values;
}
