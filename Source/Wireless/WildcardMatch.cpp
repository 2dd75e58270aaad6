#include "WildcardMatch.h"

namespace
{
// True when the set that starts just after a "[" has its closing "]" before the
// end of the pattern. A "]" right after "[" or "[!" is a member, not the end.
bool IsSetClosed(const wchar_t* set)
{
    if (*set == L'!')
        ++set;
    if (*set == L']')
        ++set;
    while (*set != L'\0' && *set != L']')
        ++set;
    return *set == L']';
}
} // namespace

bool WildcardMatch(const wchar_t* pattern, const wchar_t* text)
{
    bool fit = true;
    while (fit && *pattern != L'\0' && *text != L'\0')
    {
        switch (*pattern)
        {
        case L'[':
            if (IsSetClosed(pattern + 1))
            {
                ++pattern;
                fit = WildcardMatchSet(pattern, text);
                ++pattern; // past the "]"
            }
            else
            {
                fit = *text == L'[';
                ++text;
                ++pattern;
            }
            break;
        case L'?':
            ++text;
            ++pattern;
            break;
        case L'*':
            fit = WildcardMatchAsterisk(pattern, text);
            break;
        default:
            fit = *pattern == *text;
            ++text;
            ++pattern;
            break;
        }
    }
    // Stars left over match the end of the text.
    while (fit && *pattern == L'*')
        ++pattern;
    return fit && *text == L'\0' && *pattern == L'\0';
}

bool WildcardMatchSet(const wchar_t*& pattern, const wchar_t*& text)
{
    bool negate = false;
    if (*pattern == L'!')
    {
        negate = true;
        ++pattern;
    }
    const wchar_t* first = pattern;
    bool fit = false;
    while (*pattern != L'\0' && (*pattern != L']' || pattern == first))
    {
        if (!fit)
        {
            const bool isRange = *pattern == L'-' && pattern != first && pattern[1] != L']' &&
                                 pattern[1] != L'\0' && pattern[-1] < pattern[1];
            if (isRange)
            {
                if (*text >= pattern[-1] && *text <= pattern[1])
                {
                    fit = true;
                    ++pattern; // the range's upper end
                }
            }
            else if (*pattern == *text)
            {
                fit = true;
            }
        }
        ++pattern;
    }
    if (negate)
        fit = !fit;
    // The end of the text is no character of any set.
    if (*text == L'\0' || *pattern == L'\0')
        fit = false;
    if (fit)
        ++text;
    return fit;
}

bool WildcardMatchAsterisk(const wchar_t*& pattern, const wchar_t*& text)
{
    ++pattern;
    // "?" after the star each need one character; further stars add nothing.
    while (*text != L'\0' && (*pattern == L'?' || *pattern == L'*'))
    {
        if (*pattern == L'?')
            ++text;
        ++pattern;
    }
    while (*pattern == L'*')
        ++pattern;
    if (*text == L'\0')
        return *pattern == L'\0';

    // Try the rest of the pattern at each later starting point, jumping to
    // characters that can begin it.
    bool fit = WildcardMatch(pattern, text);
    while (!fit)
    {
        ++text;
        while (*text != L'\0' && *text != *pattern && *pattern != L'[')
            ++text;
        if (*text == L'\0')
            break;
        fit = WildcardMatch(pattern, text);
    }
    if (fit || (*text == L'\0' && *pattern == L'\0'))
    {
        // The rest is known to fit: nothing is left to compare.
        while (*pattern != L'\0')
            ++pattern;
        while (*text != L'\0')
            ++text;
        return true;
    }
    return false;
}
