// Whole-text wildcard matching: stars, question marks, sets, ranges,
// negation, letter case and patterns whose "[" is never closed.
#include "WildcardMatch.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Case
{
    const wchar_t* pattern;
    const wchar_t* text;
    bool matches;
};

const Case kCases[] = {
    // Stars and question marks.
    {L"*", L"", true},
    {L"*", L"anything at all", true},
    {L"", L"", true},
    {L"", L"a", false},
    {L"a*", L"a", true},
    {L"a?", L"a", false},
    {L"a?", L"ab", true},
    {L"a?c", L"abc", true},
    {L"a?c", L"ac", false},
    {L"**?", L"", false},
    {L"**?", L"x", true},
    {L"*?", L"", false},
    {L"a*b*c", L"a--b--c", true},
    {L"a*b*c", L"a--c--b", false},
    {L"*a*a*b", L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", true},
    {L"*a*a*b", L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    {L"*ab", L"aab", true},
    {L"*.txt*", L"notes.txt", true},
    // A star and a dot with three letters: exactly that ending, letter case included.
    {L"*.txt", L"notes.txt", true},
    {L"*.txt", L".txt", true},
    {L"*.txt", L"notes.TXT", false},
    {L"*.txt", L"notes.txts", false},
    {L"*.txt", L"notes.txt.bak", false},
    {L"Run*.tvrk", L"Run12.tvrk", true},
    {L"run*.tvrk", L"Run12.tvrk", false},
    // Sets and ranges.
    {L"[]a]", L"]", true},
    {L"[]a]", L"a", true},
    {L"[]a]", L"b", false},
    {L"[!a-c]", L"d", true},
    {L"[!a-c]", L"b", false},
    {L"[!a-c]", L"a", false},
    {L"[a-]", L"a", true},
    {L"[a-]", L"-", true},
    {L"[a-]", L"b", false},
    {L"[c-a]", L"c", true},
    {L"[c-a]", L"-", true},
    {L"[c-a]", L"a", true},
    {L"[c-a]", L"b", false},
    {L"[-a]", L"-", true},
    {L"[!]a]", L"]", false},
    {L"[!]a]", L"b", true},
    {L"[0-9][0-9].dat", L"42.dat", true},
    {L"[0-9][0-9].dat", L"4x.dat", false},
    {L"*[0-9]", L"run7", true},
    {L"*[0-9]", L"run", false},
    {L"[ab]*", L"", false},
    {L"[!a]", L"", false},
    // A "[" that is never closed stands for itself and never reads past the pattern.
    {L"a[b", L"a[b", true},
    {L"a[b", L"ab", false},
    {L"[", L"[", true},
    {L"[!", L"[!", true},
    {L"[]", L"[]", true},
    {L"*[", L"ab[", true},
    {L"*[x", L"ab[", false},
};
} // namespace

TEST(WildcardMatch, WholeTextAgainstWholePattern)
{
    for (const Case& c : kCases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.text), c.matches)
            << "pattern \"" << std::wstring(c.pattern).c_str() << "\" text \"" << std::wstring(c.text).c_str()
            << "\"";
}

TEST(WildcardMatch, UnclosedSetStopsAtTheEndOfThePattern)
{
    // Heap copies without slack: a read past the terminator shows under AddressSanitizer.
    for (const wchar_t* pattern : {L"[", L"[!", L"[]", L"[a-", L"*[a", L"x[!]"})
    {
        const std::wstring text = pattern;
        auto* copy = new wchar_t[text.size() + 1];
        text.copy(copy, text.size());
        copy[text.size()] = L'\0';
        EXPECT_TRUE(WildcardMatch(copy, copy)) << std::wstring(pattern).c_str();
        EXPECT_FALSE(WildcardMatch(copy, L"zzz"));
        delete[] copy;
    }
}

TEST(WildcardMatch, SetLeavesThePatternOnItsClosingBracket)
{
    const wchar_t* pattern = L"!x-z]rest";
    const wchar_t* text = L"ab";
    EXPECT_TRUE(WildcardMatchSet(pattern, text));
    EXPECT_EQ(*pattern, L']');
    EXPECT_EQ(*text, L'b');
}
