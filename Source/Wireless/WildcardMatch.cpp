#include "WildcardMatch.h"

#include <cwchar>

namespace
{
// True when the set that starts just after a "[" has its closing "]" before the
// end of the pattern. A "]" right after "[" or "[!" is a member, not the end.
// lastBracket is the pattern's last "]" (null when it has none), found once
// per match: a set is closed when a "]" comes at or after its first place
// where one closes it, and rescanning the pattern at every "[" tried would
// make matching grow with the cube of the lengths.
bool IsSetClosed(const wchar_t* set, const wchar_t* lastBracket)
{
    if (*set == L'!')
        ++set;
    if (*set == L']')
        ++set;
    return lastBracket != nullptr && set <= lastBracket;
}

// One pattern element other than "*" (a set, "?" or a plain character)
// against one text character. Moves the pattern past the element and the text
// past the character.
bool MatchElement(const wchar_t*& pattern, const wchar_t*& text, const wchar_t* lastBracket)
{
    bool fit = true;
    switch (*pattern)
    {
    case L'[':
        if (IsSetClosed(pattern + 1, lastBracket))
        {
            ++pattern;
            fit = WildcardMatchSet(pattern, text);
            ++pattern; // past the "]"
            return fit;
        }
        // A "[" that is never closed stands for itself.
        fit = *text == L'[';
        break;
    case L'?':
        break;
    default:
        fit = *pattern == *text;
        break;
    }
    ++pattern;
    ++text;
    return fit;
}
} // namespace

bool WildcardMatch(const wchar_t* pattern, const wchar_t* text)
{
    // Stars match as little as they can; on a mismatch only the last star
    // takes one more character and the rest is tried again from there. An
    // earlier star never needs to: whatever it could take, the last one can
    // take as well. So matching takes at most text length times pattern
    // length steps, never an exponential search.
    const wchar_t* afterStar = nullptr; // the pattern after the last star run
    const wchar_t* starTaken = nullptr; // the text that run has taken up to
    const wchar_t* const lastBracket = std::wcsrchr(pattern, L']');
    while (*text != L'\0')
    {
        if (*pattern == L'*')
        {
            while (*pattern == L'*')
                ++pattern;
            afterStar = pattern;
            starTaken = text;
            continue;
        }
        const wchar_t* p = pattern;
        const wchar_t* t = text;
        if (*p != L'\0' && MatchElement(p, t, lastBracket))
        {
            pattern = p;
            text = t;
            continue;
        }
        if (!afterStar)
            return false;
        pattern = afterStar;
        text = ++starTaken;
    }
    // Stars left over match the end of the text.
    while (*pattern == L'*')
        ++pattern;
    return *pattern == L'\0';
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
    const wchar_t c = *text;
    bool fit = false;
    while (*pattern != L'\0' && (*pattern != L']' || pattern == first))
    {
        // x-y is a range when x is below y and y is no "]"; the character that
        // ends a range does not begin another.
        const wchar_t low = pattern[0];
        const wchar_t high = pattern[1] == L'-' ? pattern[2] : L'\0';
        if (high != L'\0' && high != L']' && low < high)
        {
            fit = fit || (c >= low && c <= high);
            pattern += 3;
        }
        else
        {
            fit = fit || c == low;
            ++pattern;
        }
    }
    if (negate)
        fit = !fit;
    // The end of the text is no character of any set.
    if (c == L'\0' || *pattern == L'\0')
        fit = false;
    if (fit)
        ++text;
    return fit;
}

bool WildcardMatchAsterisk(const wchar_t*& pattern, const wchar_t*& text)
{
    if (!WildcardMatch(pattern, text))
        return false;
    // The rest is known to fit: nothing is left to compare.
    while (*pattern != L'\0')
        ++pattern;
    while (*text != L'\0')
        ++text;
    return true;
}
