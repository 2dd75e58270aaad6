// Wildcard patterns (file names picked from a folder listing): the matcher
// agrees with a small reference matcher built from the rules alone, tokens
// first and then the textbook table of pattern and text positions.
#include "FuzzSupport.h"
#include "WildcardMatch.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct Token
{
    enum Kind
    {
        kChar,
        kAny,
        kStar,
        kSet
    };
    Kind kind = kChar;
    wchar_t c = 0;
    bool negate = false;
    std::vector<std::pair<wchar_t, wchar_t>> ranges; // a single character is a range of one
};

Token Make(Token::Kind kind, wchar_t c = 0)
{
    Token token;
    token.kind = kind;
    token.c = c;
    return token;
}

// "*" any run, "?" one character, "[set]" and "[!set]" one character in or
// not in the set, "x-y" a range when x is below y; a "]" first in a set is a
// member, and a "[" that is never closed stands for itself.
std::vector<Token> Tokens(const std::wstring& pattern)
{
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        const wchar_t c = pattern[i];
        if (c == L'*')
            tokens.push_back(Make(Token::kStar));
        else if (c == L'?')
            tokens.push_back(Make(Token::kAny));
        else if (c == L'[')
        {
            std::size_t start = i + 1;
            const bool negate = start < pattern.size() && pattern[start] == L'!';
            if (negate)
                ++start;
            const std::size_t close = pattern.find(L']', start < pattern.size() ? start + 1 : start);
            if (close == std::wstring::npos)
            {
                tokens.push_back(Make(Token::kChar, L'['));
                continue;
            }
            Token set = Make(Token::kSet);
            set.negate = negate;
            const std::wstring members = pattern.substr(start, close - start);
            for (std::size_t k = 0; k < members.size();)
            {
                if (k + 2 < members.size() && members[k + 1] == L'-' && members[k] < members[k + 2])
                {
                    set.ranges.emplace_back(members[k], members[k + 2]);
                    k += 3;
                }
                else
                {
                    set.ranges.emplace_back(members[k], members[k]);
                    ++k;
                }
            }
            tokens.push_back(set);
            i = close;
        }
        else
            tokens.push_back(Make(Token::kChar, c));
    }
    return tokens;
}

__attribute__((no_sanitize("coverage"))) bool Fits(const Token& token, wchar_t c)
{
    switch (token.kind)
    {
    case Token::kChar:
        return token.c == c;
    case Token::kAny:
        return true;
    case Token::kSet:
    {
        bool in = false;
        for (const auto& [low, high] : token.ranges)
            in = in || (c >= low && c <= high);
        return in != token.negate;
    }
    case Token::kStar:
        break;
    }
    return false;
}

// The table costs pattern length times text length every time, where the
// matcher under test costs that only at worst; left out of the coverage
// that steers the fuzzer (its branches say nothing of the matcher's), it
// keeps the longest inputs well inside the time-out.
__attribute__((no_sanitize("coverage"))) bool ReferenceMatch(const std::wstring& pattern,
                                                              const std::wstring& text)
{
    const std::vector<Token> tokens = Tokens(pattern);
    // fits[j]: the tokens so far match the first j characters of the text.
    const std::size_t n = text.size();
    const wchar_t* const t = text.data();
    std::vector<char> fitsTable(n + 1, 0);
    std::vector<char> nextTable(n + 1, 0);
    char* fits = fitsTable.data();
    char* next = nextTable.data();
    fits[0] = 1;
    for (const Token& token : tokens)
    {
        for (std::size_t j = 0; j <= n; ++j)
        {
            if (token.kind == Token::kStar)
                next[j] = fits[j] || (j > 0 && next[j - 1]);
            else
                next[j] = j > 0 && fits[j - 1] && Fits(token, t[j - 1]);
        }
        std::swap(fits, next);
    }
    return fits[n];
}

// One byte is one character: the pattern's own characters and a few letters
// are likely, and the two highest bytes stand for characters far above ASCII.
wchar_t Character(std::uint8_t byte)
{
    static const wchar_t kLikely[] = L"*?[]!-abcAZ";
    if (byte == 0xFF)
        return static_cast<wchar_t>(0x10FFFF);
    if (byte == 0xFE)
        return static_cast<wchar_t>(0xE9);
    if (byte >= 0xF0)
        return kLikely[byte % 11];
    return byte == 0 ? L'0' : static_cast<wchar_t>(byte);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The pattern, a zero byte, the text.
    std::wstring pattern;
    std::wstring text;
    std::size_t i = 0;
    for (; i < size && data[i] != 0; ++i)
        pattern.push_back(Character(data[i]));
    for (++i; i < size; ++i)
        text.push_back(Character(data[i]));

    const bool matches = WildcardMatch(pattern.c_str(), text.c_str());
    FUZZ_CHECK(matches == ReferenceMatch(pattern, text), "pattern \"" + Fuzz::Show(pattern) + "\" text \"" +
                                                             Fuzz::Show(text) + "\" matcher says " +
                                                             (matches ? "match" : "no match"));
    // The star entry point: a pattern that starts with a star, against the text.
    const std::wstring starred = L"*" + pattern;
    const wchar_t* p = starred.c_str();
    const wchar_t* t = text.c_str();
    const bool rest = WildcardMatchAsterisk(p, t);
    FUZZ_CHECK(rest == ReferenceMatch(starred, text), "star pattern \"" + Fuzz::Show(starred) + "\"");
    FUZZ_CHECK(!rest || (*p == 0 && *t == 0), "star match leaves positions inside");
    return 0;
}
