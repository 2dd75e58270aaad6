// The one-pass name replacer against the plain form of its rule: each name in
// the list's order, at each occurrence from left to right that no name taken
// before covers, searched in the original text (a target is never searched).
#include "GNameReplacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Marks the characters each name takes, collects the places, and builds the result at the end.
// Searching the untouched text is what keeps a target from being searched.
std::wstring ReplaceOneNameAtATime(const std::wstring& text, const std::vector<std::wstring>& searched,
                                   const std::vector<std::wstring>& targets, bool shortNamesBeforeParenthesis)
{
    std::vector<char> taken(text.size(), 0);
    std::vector<std::pair<std::size_t, std::size_t>> chosen;
    for (std::size_t n = 0; n < searched.size(); ++n)
    {
        const std::wstring& name = searched[n];
        if (name.empty())
            continue;
        // Goes on by one character and not by the name's length, so a refused place does not hide
        // an overlapping one. In aaa the name aa takes 0 and 1, and its occurrence at 1 is then
        // refused as covered.
        for (std::size_t at = text.find(name); at != std::wstring::npos; at = text.find(name, at + 1))
        {
            const bool free = std::none_of(taken.begin() + static_cast<std::ptrdiff_t>(at),
                                           taken.begin() + static_cast<std::ptrdiff_t>(at + name.size()),
                                           [](char c) { return c != 0; });
            // Under the short rule a single character counts only before an opening parenthesis or
            // at the end of the text: a is replaced in a(x but not in ax.
            const bool placeOk = !shortNamesBeforeParenthesis || name.size() >= 2 ||
                                 at + name.size() == text.size() || text[at + name.size()] == L'(';
            if (!free || !placeOk)
                continue;
            std::fill(taken.begin() + static_cast<std::ptrdiff_t>(at),
                      taken.begin() + static_cast<std::ptrdiff_t>(at + name.size()), 1);
            chosen.emplace_back(at, n);
        }
    }
    // Names were found in list order; the copy below needs text order. Chosen places do not
    // overlap, so no two share a position.
    std::sort(chosen.begin(), chosen.end());
    std::wstring result;
    std::size_t copied = 0;
    for (const auto& [at, n] : chosen)
    {
        // Copies the gap before the name, then its target, then skips the name: xaay with aa to b
        // becomes xby.
        result.append(text, copied, at - copied);
        result += targets[n];
        copied = at + searched[n].size();
    }
    result.append(text, copied, std::wstring::npos);
    return result;
}

TEST(NameReplacer, AgreesWithOneNameAtATime)
{
    // Names sharing prefixes and suffixes, overlapping themselves, one of a
    // single character, one empty, and letters outside ASCII.
    const std::vector<std::wstring> searched = {L"sin(", L"asin(", L"aa", L"a", L"", L"\u00e9t\u00e9", L"t\u00e9(",
                                                L"in", L"\u03c0", L"sinus("};
    // Matched by index with the names. List order decides: in asin( the name sin( is taken first,
    // so asin( no longer fits and, without the short rule, a becomes c.
    const std::vector<std::wstring> targets = {L"\"?0\"", L"ASIN", L"b", L"c", L"never", L"E", L"T(",
                                               L"", L"pi", L"SINUS"};
    const std::wstring alphabet = L"asinu(\u00e9t\u03c0 ";
    // The fixed seed makes a failing text come up again in the next run.
    std::mt19937 random(20261217);
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 40);
    for (bool shortRule : {false, true})
    {
        const GNameReplacer replacer(searched, targets, shortRule);
        for (int round = 0; round < 3000; ++round)
        {
            std::wstring text(length(random), L' ');
            for (wchar_t& c : text)
                c = alphabet[letter(random)];
            ASSERT_EQ(replacer.Replace(text), ReplaceOneNameAtATime(text, searched, targets, shortRule))
                << "short rule " << shortRule << ", text of " << text.size();
        }
    }
}

TEST(NameReplacer, EmptyListAndTextsWithoutNames)
{
    EXPECT_EQ(GNameReplacer().Replace(L"sin(x)"), L"sin(x)");
    const GNameReplacer replacer({L"cos("}, {L"COS("}, false);
    EXPECT_EQ(replacer.Replace(L""), L"");
    EXPECT_EQ(replacer.Replace(L"sin(x) \u00e9"), L"sin(x) \u00e9");
    EXPECT_EQ(replacer.Replace(L"cos(cos(x))"), L"COS(COS(x))");
}
} // namespace
