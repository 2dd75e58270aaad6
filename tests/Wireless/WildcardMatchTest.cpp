// Whole-text wildcard matching: stars, question marks, sets, ranges,
// negation, letter case and patterns whose "[" is never closed.
#include "WildcardMatch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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
    // The character that ends a range does not begin another: "*" to "-", then "j".
    {L"[*--j]", L"+", true},
    {L"[*--j]", L"-", true},
    {L"[*--j]", L"j", true},
    {L"[*--j]", L"d", false},
    {L"[a-c-e]", L"b", true},
    {L"[a-c-e]", L"-", true},
    {L"[a-c-e]", L"e", true},
    {L"[a-c-e]", L"d", false},
    {L"[]-a]", L"^", true},
    // A "[" that is never closed stands for itself and never reads past the pattern.
    {L"a[b", L"a[b", true},
    {L"a[b", L"ab", false},
    {L"[", L"[", true},
    {L"[!", L"[!", true},
    {L"[]", L"[]", true},
    {L"*[", L"ab[", true},
    {L"*[x", L"ab[", false},
    {L"[!]", L"[!]", true},
    {L"[]]", L"]", true},
    {L"[[]", L"[", true},
    // A set closes at the first "]" after its first member, however far.
    {L"[a[b]", L"[", true},
    {L"[a[b][", L"b[", true},
    {L"[[[x]y", L"xy", true},
    {L"[[[x]y", L"[[[x]y", false},
    {L"*[[[", L"ab[[[", true},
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

namespace
{
// A plain table-filling matcher over a pattern of stars, question marks,
// letters and two-letter sets "[ab]", to compare against.
bool ReferenceMatch(const std::wstring& pattern, const std::wstring& text)
{
    // Pattern elements; a set is stored as its two members.
    std::vector<std::wstring> elements;
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        if (pattern[i] == L'[')
        {
            elements.push_back(pattern.substr(i + 1, 2));
            i += 3;
        }
        else
            elements.push_back(pattern.substr(i, 1));
    }
    // fits[i][j]: the first i elements match the first j characters.
    std::vector<std::vector<bool>> fits(elements.size() + 1, std::vector<bool>(text.size() + 1, false));
    fits[0][0] = true;
    for (size_t i = 1; i <= elements.size(); ++i)
        for (size_t j = 0; j <= text.size(); ++j)
        {
            const std::wstring& e = elements[i - 1];
            if (e == L"*")
                fits[i][j] = fits[i - 1][j] || (j > 0 && fits[i][j - 1]);
            else if (j > 0)
                fits[i][j] = fits[i - 1][j - 1] && (e == L"?" || e.find(text[j - 1]) != std::wstring::npos);
        }
    return fits[elements.size()][text.size()];
}
} // namespace

TEST(WildcardMatch, AgreesWithATableOfEveryPrefixOnRandomPatterns)
{
    std::mt19937 random(19114);
    const wchar_t* const pieces[] = {L"*", L"?", L"a", L"b", L"[ab]", L"[bc]", L"c"};
    std::uniform_int_distribution<int> piece(0, 6), letter(0, 2), length(0, 9);
    for (int round = 0; round < 20000; ++round)
    {
        std::wstring pattern, text;
        for (int n = length(random); n > 0; --n)
            pattern += pieces[piece(random)];
        for (int n = length(random); n > 0; --n)
            text += static_cast<wchar_t>(L'a' + letter(random));
        ASSERT_EQ(WildcardMatch(pattern.c_str(), text.c_str()), ReferenceMatch(pattern, text))
            << "pattern \"" << std::string(pattern.begin(), pattern.end()) << "\" text \""
            << std::string(text.begin(), text.end()) << "\"";
    }
}

TEST(WildcardMatch, ManyStarsAgainstALongNameEndWithoutASearchOfEveryWay)
{
    // Backtracking into every star tries a number of ways that grows as the
    // name length to the power of the star count: this would run for days.
    const std::wstring stars = L"*a*a*a*a*a*a*a*a*a*a*a*a*b";
    const std::wstring name(200, L'a');
    EXPECT_FALSE(WildcardMatch(stars.c_str(), name.c_str()));
    EXPECT_TRUE(WildcardMatch(stars.c_str(), (name + L"b").c_str()));
    EXPECT_FALSE(WildcardMatch(L"*[ab]*?*[ab]*?*[ab]*?*c", name.c_str()));
}

TEST(WildcardMatch, ManyUnclosedSetsAfterAStarMatchAsTheirCharacters)
{
    // Each "[" tried at each place of the name must not look for its "]"
    // again (bench_crafted_inputs measures the time beside a plain pattern).
    const std::wstring pattern = L"*" + std::wstring(2000, L'[');
    EXPECT_FALSE(WildcardMatch(pattern.c_str(), std::wstring(2000, L'x').c_str()));
    EXPECT_TRUE(WildcardMatch(pattern.c_str(), (L"x" + std::wstring(2000, L'[')).c_str()));
    // With a "]" at its end the pattern is a star and one set of "[".
    EXPECT_FALSE(WildcardMatch((pattern + L"]").c_str(), std::wstring(2000, L'x').c_str()));
    EXPECT_TRUE(WildcardMatch((pattern + L"]").c_str(), L"xy["));
}
