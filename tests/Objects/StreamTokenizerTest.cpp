// The stream tokenizer: delimiter runs with and without the run flag, the end
// of the stream, and the stream position it leaves behind.
#include "GStreamTokenizer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
// Every token up to the end of the stream (the empty ones in between too),
// then the empty token the end gives.
std::vector<std::wstring> Tokens(const std::wstring& text, const std::wstring& delimiters, bool skipRun,
                                 size_t count)
{
    std::wistringstream stream(text);
    GStreamTokenizer tokenizer(stream, delimiters);
    std::vector<std::wstring> tokens;
    for (size_t i = 0; i < count; ++i)
        tokens.push_back(tokenizer.GetNextToken(skipRun));
    return tokens;
}

using List = std::vector<std::wstring>;
} // namespace

TEST(StreamTokenizer, RunFlagPassesOverDelimiterRuns)
{
    EXPECT_EQ(Tokens(L"a\r\n\r\nb", L"\n\r", true, 4), (List{L"a", L"b", L"", L""}));
    // A leading delimiter still ends an empty first token; the run after it is passed over.
    EXPECT_EQ(Tokens(L"\n\n\nx\ny", L"\n\r", true, 3), (List{L"", L"x", L"y"}));
    EXPECT_EQ(Tokens(L"1,\t,2\t", L"\t,", true, 3), (List{L"1", L"2", L""}));
}

TEST(StreamTokenizer, WithoutRunFlagEveryDelimiterEndsAToken)
{
    EXPECT_EQ(Tokens(L"a\t\tb", L"\t", false, 4), (List{L"a", L"", L"b", L""}));
    EXPECT_EQ(Tokens(L"\t\t", L"\t", false, 3), (List{L"", L"", L""}));
    EXPECT_EQ(Tokens(L"1\t2\r\n3", L"\t\r\n", false, 4), (List{L"1", L"2", L"", L"3"}));
}

TEST(StreamTokenizer, BlanksAndOtherCharactersStayInTheToken)
{
    EXPECT_EQ(Tokens(L" a b ,\u00B5s\u00B0C,", L",", false, 3), (List{L" a b ", L"\u00B5s\u00B0C", L""}));
    EXPECT_EQ(Tokens(L"no delimiters", L"", true, 2), (List{L"no delimiters", L""}));
    EXPECT_EQ(Tokens(L"", L",", true, 2), (List{L"", L""}));
}

TEST(StreamTokenizer, StreamContinuesAfterTheConsumedCharacters)
{
    std::wistringstream stream(L"first\n\nsecond line\nthird");
    {
        GStreamTokenizer lines(stream, L"\n");
        EXPECT_EQ(lines.GetNextToken(true), L"first");
    }
    std::wstring rest;
    std::getline(stream, rest);
    EXPECT_EQ(rest, L"second line");

    // Reading through the stream moves the tokenizer's position too.
    GStreamTokenizer words(stream, L" ");
    EXPECT_EQ(words.GetNextToken(false), L"third");
    EXPECT_EQ(words.GetNextToken(false), L"");
}

TEST(StreamTokenizer, StreamWithoutBufferIsAtItsEnd)
{
    std::wistream stream(nullptr);
    GStreamTokenizer tokenizer(stream, L",");
    EXPECT_EQ(tokenizer.GetNextToken(true), L"");
}
