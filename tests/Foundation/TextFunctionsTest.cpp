// Text replacement, character escapes and the small text functions.
#include "GApplicationBrain.h"
#include "GTextUtils.h"
#include "TestBrains.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cwctype>
#include <random>
#include <string>

TEST(ReplaceAll, ReplacesBetweenItsNeighbourSets)
{
    struct Case
    {
        // An empty neighbour set sets no condition. Otherwise the character beside the match must
        // be in the set, or the match must touch that edge of the text: in "x1 x2 xa x" the last x
        // qualifies although nothing follows it. In "baaa" the match at 1 is refused because b
        // precedes it, and the search resumes at 3, so the match at 2 is not seen. An empty search
        // text changes nothing.
        std::wstring text, search, replacement, preceding, following, result;
    } cases[] = {
        // Inserted text is never searched again.
        {L"aaa", L"a", L"aa", L"", L"", L"aaaaaa"},
        // x first, after "(" and after a letter: only the first two qualify.
        {L"x*(x)+ax", L"x", L"t", L" (", L"", L"t*(t)+ax"},
        {L"x1 x2 xa x", L"x", L"v", L"", L"12", L"v1 v2 xa v"},
        {L"ab ab", L"ab", L"X", L" ", L" ", L"X X"},
        // A refused match hides a later one that starts inside it.
        {L"baaa", L"aa", L"X", L"a", L"", L"baaa"},
        {L"", L"a", L"b", L"", L"", L""},
        {L"abc", L"", L"x", L"", L"", L"abc"},
        {L"abc", L"b", L"", L"", L"", L"ac"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GTextUtils::ReplaceAll(c.text, c.search, c.replacement, c.preceding, c.following), c.result)
            << c.text;
        // The in-place form must agree with the returning form on each case, including those that
        // grow or shrink the text.
        std::wstring inPlace = c.text;
        GTextUtils::ReplaceAllInPlace(inPlace, c.search, c.replacement, c.preceding, c.following);
        EXPECT_EQ(inPlace, c.result);
    }
    // The narrow form is called without neighbour sets, so each match is replaced.
    EXPECT_EQ(GTextUtils::ReplaceAllNarrow("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(GTextUtils::ReplaceAllNarrow("abc", "", "x"), "abc");
}

TEST(CharacterEscapes, DecodeAsWritten)
{
    struct Case
    {
        // The number follows C prefixes: 065 is octal, 6 * 8 + 5 = 53, the character "5", while
        // 0x41 and x41 are both 65. At least two characters must stand between "&#" and ";", so
        // "&#5;" stays although "&#38;" decodes. In "&#6&#x41;&#66;;" the outer candidate fails,
        // the inner escapes give A and B, and the last ";" remains.
        std::wstring text, result;
    } cases[] = {
        {L"100&#176;C", L"100\u00B0C"},
        {L"&#x41;", L"A"},
        {L"&#065;", L"5"}, // a leading 0 reads octal
        {L"&#0x41;", L"A"},
        {L"&#38;&#60;", L"&<"},
        // Full code points: wchar_t holds them here.
        {L"&#x1F600;", L"\U0001F600"},
        {L"&#128512;", L"\U0001F600"},
        // No character: too short, no digits, zero, past Unicode, a surrogate,
        // stray characters; each stays as written.
        {L"&#5;", L"&#5;"},
        {L"&#abc;", L"&#abc;"},
        {L"&#00;", L"&#00;"},
        {L"&#x110000;", L"&#x110000;"},
        {L"&#xD800;", L"&#xD800;"},
        {L"&#12ab;", L"&#12ab;"},
        {L"&#abc&#065;", L"&#abc5"},
        {L"&#65", L"&#65"},
        // A blank inside a candidate ends decoding there.
        {L"&#65;x&#6 5;&#66;", L"Ax&#6 5;&#66;"},
        // Decoding goes on after the character it made.
        {L"&#38;#65;", L"&#65;"},
        // An escape that names nothing is searched inside; one ";" ends many candidates.
        {L"&#&#65;", L"&#A"},
        {L"&#&#&#;", L"&#&#&#;"},
        {L"&#6&#x41;&#66;;", L"&#6AB;"},
        {L"&#1&#2&#65;", L"&#1&#2A"},
        // White space before the ";" of a later candidate ends decoding there too.
        {L"&#65;&#1 &#66;", L"A&#1 &#66;"},
        {L"&#\t;&#65;", L"&#\t;&#65;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GTextUtils::UnescapeCharacters(c.text), c.result) << c.text;

    // Crafted names of many escapes, whole and cut ones.
    std::wstring cut, escaped, letters;
    // Long inputs guard the running time. No limit is checked, but work that grows with the square
    // of the length would make the test crawl.
    for (int i = 0; i < 100000; ++i)
    {
        cut += L"&#";
        escaped += L"&#65;";
        letters += L'A';
    }
    EXPECT_EQ(GTextUtils::UnescapeCharacters(cut), cut);
    // All 100000 candidates share the one ";" at the end. Scanning from each of them to that ";"
    // would take about 100000 * 100000 = 10^10 steps.
    EXPECT_EQ(GTextUtils::UnescapeCharacters(cut + L";"), cut + L";");
    EXPECT_EQ(GTextUtils::UnescapeCharacters(escaped), letters);
    // The last cut "&#" runs straight into the first whole escape, which must still be found
    // inside the failed candidate.
    EXPECT_EQ(GTextUtils::UnescapeCharacters(cut + escaped), cut + letters);
}

namespace
{
// Unescaping as the steps read: each escape replaced where it stands and the
// search taken up again one past its "&#".
std::wstring UnescapeInPlace(std::wstring text)
{
    // The position grows by at least one in each pass and the text never gets longer, so the loop
    // ends.
    for (size_t position = 0; position < text.size();)
    {
        const size_t start = text.find(L"&#", position);
        // A missing "&#" is passed on as a missing end, so the one check below covers both.
        const size_t end = start == std::wstring::npos ? start : text.find(L';', start);
        if (end == std::wstring::npos)
            break;
        // White space anywhere before the ";" stops all further decoding, and what was decoded so
        // far is kept.
        for (size_t i = start; i < end; ++i)
            if (std::iswspace(static_cast<wint_t>(text[i])))
                return text;
        const std::wstring unescaped = GTextUtils::UnescapeCharacters(text.substr(start, end + 1 - start));
        // The shortest slice, "&#;", has three characters, so a result of one character can only
        // be a decoded escape. A slice such as "&#&#65;" comes back as "&#A" and is left alone
        // here; its inner escape is found in the next pass.
        if (unescaped.size() == 1)
            text.replace(start, end + 1 - start, unescaped);
        // One step serves both outcomes. After a replacement it passes the new character, so
        // "&#38;#65;" becomes "&#65;" and is not decoded twice. After a failure it lets the search
        // find a "&#" inside the candidate.
        position = start + 1;
    }
    return text;
}
} // namespace

TEST(CharacterEscapes, DecodeAsEscapesReplacedOneByOneWould)
{
    // Random texts of the characters that make escapes, against each escape
    // replaced in place (one escape at a time is a case of the table above).
    std::mt19937 random(1103);
    const wchar_t pieces[] = {L'&', L'#', L';', L'x', L'0', L'4', L'6', L'5', L'1', L' ', L'A'};
    // The distribution includes both bounds, hence the - 1: eleven pieces give the indices 0 to
    // 10.
    std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(pieces)) - 1), length(0, 30);
    for (int round = 0; round < 20000; ++round)
    {
        std::wstring text;
        for (int n = length(random); n > 0; --n)
        {
            // In 3 of 11 cases a whole "&#" goes in first. Single pieces would form that pair just
            // once in 121 tries, leaving few candidates to decode.
            if (piece(random) < 3)
                text += L"&#";
            text += pieces[piece(random)];
        }
        // The first difference ends the test instead of repeating up to 20000 times. Copying the
        // text character by character into a narrow string works because all the pieces are ASCII.
        ASSERT_EQ(GTextUtils::UnescapeCharacters(text), UnescapeInPlace(text))
            << std::string(text.begin(), text.end());
    }
}

namespace
{
std::wstring Repeat(const std::wstring& piece, int times)
{
    std::wstring text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}
} // namespace

TEST(CharacterEscapes, EncodeAndRoundTrip)
{
    // The flag decides whether angle brackets are escaped; the ampersand is escaped either way.
    EXPECT_EQ(GTextUtils::EscapeCharacters(L"a<&b", false), L"a<&#38;b");
    EXPECT_EQ(GTextUtils::EscapeCharacters(L"a<&b>", true), L"a&#60;&#38;b&#62;");
    EXPECT_EQ(GTextUtils::MakeCharacterEscape(L'A', true), L"&#x41;");
    EXPECT_EQ(GTextUtils::MakeCharacterEscape(L'\u00B0', false), L"&#176;");
    EXPECT_EQ(GTextUtils::MakeCharacterEscape(L'\u0160', true), L"&#x160;");
    // The "&" of an escape already in the text is escaped as well, so decoding gives back the
    // literal "&#60;" and not "<".
    EXPECT_EQ(GTextUtils::EscapeCharacters(L"&#60;\u00B0<>\u0161&", false), L"&#38;#60;&#176;<>&#353;&#38;");
    EXPECT_EQ(GTextUtils::EscapeCharacters(std::wstring(100000, L'&'), true), Repeat(L"&#38;", 100000));

    const std::wstring all =
        L"&\u00B0\u00B5\u00B1\u00BC\u00BD\u00BE\u00DD\u00FD\u0160\u0161\u00B2\u00AB\u00BB><";
    const std::wstring escaped = GTextUtils::EscapeCharacters(all, true);
    // The first character, "&", is left out of the search because each escape starts with it. None
    // of the others may remain in the output.
    EXPECT_EQ(escaped.find_first_of(all.substr(1)), std::wstring::npos);
    // These texts already hold escapes, blanks and "&amp;". They survive because each "&" becomes
    // a complete "&#38;", so no blank ever falls inside a candidate and stops the decoding.
    for (const std::wstring& text : {all, std::wstring(L"5 &#176;C & <b> &#x41; &amp;"), std::wstring()})
        for (bool angles : {false, true})
            EXPECT_EQ(GTextUtils::UnescapeCharacters(GTextUtils::EscapeCharacters(text, angles)), text)
                << text;
}

TEST(TextFunctions, NamesFromTheTables)
{
    // A name made up of separators alone would end up empty, so the table's text for a blank name
    // takes its place. Looking it up by key keeps the test independent of its wording.
    EXPECT_EQ(GTextUtils::RemoveSeparatorsFromName(L"|\"|\""),
              GTextUtils::GetStringByKey(L"ZUZI_BLANK_NAME"));
    EXPECT_EQ(GTextUtils::RemoveSeparatorsFromName(L"Run|1\""), L"Run1");
    EXPECT_TRUE(GTextUtils::ContainsSeparator(L"Run|Time"));
    EXPECT_TRUE(GTextUtils::ContainsSeparator(L"say \"x\""));
    EXPECT_FALSE(GTextUtils::ContainsSeparator(L"Time"));
    EXPECT_EQ(GTextUtils::Parenthesize(L"m/s"), L"(m/s)");
    // An empty text gets no parentheses, so no stray "()" appears.
    EXPECT_EQ(GTextUtils::Parenthesize(L""), L"");
    EXPECT_EQ(GTextUtils::ParenthesizeNarrow("m"), "(m)");
    EXPECT_EQ(GTextUtils::ParenthesizeNarrow(""), "");
    // Each character is replaced by its own dash, so the adjacent * and quote give two.
    EXPECT_EQ(GTextUtils::ReplaceDisallowedFilenameCharacters(L"a/b:c?d\\e*\"f<g>h|i"),
              L"a-b-c-d-e--f-g-h-i");
    EXPECT_EQ(GTextUtils::ConvertBCDByteToString(0x42), L"42");
    // Each half of the byte is one decimal digit, and a half above 9 shows as "?".
    EXPECT_EQ(GTextUtils::ConvertBCDByteToString(0x4F), L"4?");
    EXPECT_EQ(GTextUtils::ConvertBCDByteToString(0xA0), L"?0");
}

TEST(TextFunctions, FormatsFileSizes)
{
    struct Case
    {
        // Units are powers of 1000 and fractions are cut off: 999999 gives 999 KB. Megabytes add
        // one, so 2.5e9 is 2500 + 1 = 2501 MB without gigabytes, but a plain 2 GB with them. Huge
        // sizes stop at 4294967295, the largest 32-bit number, while negative sizes and NAN count
        // as 0.
        double bytes;
        bool gigabytes;
        std::wstring text;
    } cases[] = {
        {999999, true, L"999 KB"}, {1000000, true, L"2 MB"}, // megabytes show one more than they hold
        {1500000, false, L"2 MB"}, {2.5e9, true, L"2 GB"},   {2.5e9, false, L"2501 MB"},
        {0, true, L"0 KB"},        {-5, true, L"0 KB"},      {1e30, false, L"4294967295 MB"},
        {NAN, true, L"0 KB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GTextUtils::FormatFileSize(c.bytes, c.gigabytes), c.text) << c.bytes;
}

TEST(TextFunctions, SmallTextHelpers)
{
    EXPECT_EQ(GTextUtils::RemoveCharacters(L"a-b_c-", L"-_"), L"abc");
    // The kept range runs from the blank, 0x20, to "~", 0x7E; the tab, the accented letter and
    // 0x7F fall outside it.
    EXPECT_EQ(GTextUtils::KeepPrintableAscii(L"a\tb\u00E9~\x7F "), L"ab~ ");
    EXPECT_EQ(GTextUtils::ConvertCharToString(L'\u00B5'), L"\u00B5");
    EXPECT_EQ(GTextUtils::GetPrecisionType(true, true), 4);
    EXPECT_EQ(GTextUtils::GetPrecisionType(true, false), 1);
    EXPECT_EQ(GTextUtils::GetPrecisionType(false, false), 2);
    EXPECT_EQ(GTextUtils::JoinWithCommas({}), L"");
    EXPECT_EQ(GTextUtils::JoinWithCommas({L"a"}), L"a");
    EXPECT_EQ(GTextUtils::JoinWithCommas({L"a", L"", L"b"}), L"a, , b");

    struct Trim
    {
        std::wstring text, result;
    } trims[] = {{L"xxaxbxx", L"axb"}, {L"xxx", L""}, {L"", L""}, {L"ab", L"ab"}};
    // Each case is copied because TrimCharacter changes the text it is given. Only the ends are
    // trimmed, so the x between a and b stays.
    for (Trim t : trims)
    {
        GTextUtils::TrimCharacter(t.text, L'x');
        EXPECT_EQ(t.text, t.result);
    }

    // The old entry shows that the output is emptied before it is filled.
    std::vector<std::string> pieces{"stale"};
    GTextUtils::SplitAtCommasNarrow("a,,b,", &pieces);
    // There is always one piece more than there are commas, so a comma at the end adds an empty
    // piece and an empty text gives a single empty one.
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", "", "b", ""}));
    GTextUtils::SplitAtCommasNarrow("", &pieces);
    EXPECT_EQ(pieces, (std::vector<std::string>{""}));
    GTextUtils::SplitAtCommasNarrow("a,b", nullptr);
    // Unlike commas, runs of white space count as one separator, and those at either end yield no
    // empty pieces.
    EXPECT_EQ(GTextUtils::SplitAtWhiteSpace(L"  1 2.5\tRun\n x  "),
              (std::vector<std::wstring>{L"1", L"2.5", L"Run", L"x"}));
    EXPECT_TRUE(GTextUtils::SplitAtWhiteSpace(L" \t\n").empty());

    // The narrow text is UTF-8. The literal is split after \xB0 because a hex escape takes in
    // every hex digit that follows, and "C" is one.
    EXPECT_EQ(GTextUtils::ConvertWideToNarrow(L"\u00B0C \U0001F600"), "\xC2\xB0"
                                                                      "C \xF0\x9F\x98\x80");
    EXPECT_EQ(GTextUtils::ConvertNarrowToWide("\xC2\xB0"
                                              "C"),
              L"\u00B0C");
    EXPECT_EQ(GTextUtils::ConvertNarrowToWide(""), L"");
}

TEST(TextFunctions, UppercaseNeedsTheApplicationBrain)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // This must come before the brain is built, as the same call succeeds once it exists.
    EXPECT_DEATH(GTextUtils::ConvertToUppercase(L"abc"), "internal error in GTextUtils::ConvertToUppercase ");
    GApplicationBrain brain{TopLevelObjects(TopLevelObjects::kNone)};
    EXPECT_EQ(GTextUtils::ConvertToUppercase(L"abc1-z"), L"ABC1-Z");
    EXPECT_TRUE(GTextUtils::IsEqualIgnoringCase(L"Volt", L"vOLT"));
    EXPECT_FALSE(GTextUtils::IsEqualIgnoringCase(L"Volt", L"Volts"));
}

TEST(TextFunctions, RunTimeWrappers)
{
    EXPECT_TRUE(GTextUtils::IsSpace(L' '));
    EXPECT_FALSE(GTextUtils::IsSpace(L'a'));
    EXPECT_TRUE(GTextUtils::IsDigit(L'7'));
    EXPECT_TRUE(GTextUtils::IsAlpha(L'q'));
    EXPECT_TRUE(GTextUtils::IsAlphaNumeric(L'7'));
    EXPECT_FALSE(GTextUtils::IsPrintable(L'\t'));
    EXPECT_EQ(GTextUtils::StringLength(L"abc"), 3u);
    EXPECT_EQ(GTextUtils::CompareStringsN(L"abcX", L"abcY", 3), 0);
    EXPECT_LT(GTextUtils::CompareStringsN(L"abcX", L"abcY", 4), 0);
    // The value is the 16-bit 0xFFFF even though wchar_t is wider here, so it differs from glibc's
    // own WEOF, 0xFFFFFFFF.
    EXPECT_EQ(GTextUtils::GetEndOfFileCharacter(), 0xFFFFu);

    wchar_t copy[6];
    GTextUtils::CopyString(copy, L"ab", 6);
    // The array starts uninitialised, so comparing all six characters shows that the rest is
    // filled with zeros. The explicit length keeps those zeros in the expected text.
    EXPECT_EQ(std::wstring(copy, 6), std::wstring(L"ab\0\0\0\0", 6));

    wchar_t* end = nullptr;
    // Base 0 lets the prefix choose the base, so 0x1F reads as 31. The leading blank is skipped,
    // and end stops at the first character that is no digit.
    EXPECT_EQ(GTextUtils::ConvertStringToLong(L" 0x1Fz", &end, 0), 31);
    EXPECT_EQ(*end, L'z');

    wchar_t text[] = L"a, b,,c";
    std::vector<std::wstring> tokens;
    // A null text means "go on with the last one", so the position is kept between calls and
    // another text must not be started midway. Neighbouring delimiters count as one: ",," gives no
    // empty token.
    for (wchar_t* token = GTextUtils::Tokenize(text, L", "); token;
         token = GTextUtils::Tokenize(nullptr, L", "))
        tokens.push_back(token);
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

TEST(TextFunctions, ParsesNarrowNumbersWithAPeriod)
{
    struct Case
    {
        // The count covers skipped blanks: two blanks plus the seven characters of "-2.25e2" make
        // 9. Text that holds no number consumes nothing, while one out of range is still consumed
        // whole.
        const char* text;
        double value;
        size_t used;
    } cases[] = {
        {"1.5", 1.5, 3},
        {"  -2.25e2xyz", -225, 9},
        {"+7", 7, 2},
        {"abc", 0, 0},
        {"", 0, 0},
        {"1,5", 1, 1},
        {"+-1", 0, 0},
        {"1e999", HUGE_VAL, 5},
        {"-1e999", -HUGE_VAL, 6},
        {"1e-999", 0, 6},
    };
    for (const Case& c : cases)
    {
        char* end = nullptr;
        EXPECT_EQ(GTextUtils::ParseNarrowNumber(c.text, &end), c.value) << c.text;
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.used) << c.text;
    }

    // Beyond the range by the digits, not by the exponent's sign (found by
    // the number fuzz target): many digits and a small negative exponent are
    // still too large, many leading zeros and a positive one still too small.
    const std::string huge = "4" + std::string(400, '0') + "e-10";
    // The first text is 4 * 10^390, above the double limit of about 1.8 * 10^308. This one is -4 *
    // 10^-391, below the smallest double of about 4.9 * 10^-324.
    const std::string tiny = "-0." + std::string(400, '0') + "4e+10";
    struct Far
    {
        const std::string& text;
        double value;
    } far[] = {{huge, HUGE_VAL}, {tiny, -0.0}};
    for (const Far& c : far)
    {
        char* end = nullptr;
        const double value = GTextUtils::ParseNarrowNumber(c.text.c_str(), &end);
        EXPECT_EQ(value, c.value) << c.text;
        // -0.0 compares equal to 0.0, so the sign that survives the underflow needs its own check.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
        EXPECT_EQ(static_cast<size_t>(end - c.text.c_str()), c.text.size());
    }
}

TEST(TextFunctions, UTF16UnitsOfWideText)
{
    struct Case
    {
        // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give the unit D83D and the
        // lower ten, 0x200, give DE00. The way back has its own column because replaced and
        // dropped characters do not return. The invalid text is built from single values, since a
        // literal cannot name a surrogate and its zero would end the string early.
        std::wstring wide;
        std::u16string units;
        std::wstring back;
    } cases[] = {
        {L"A\u00E9\u4E16", u"A\u00E9\u4E16", L"A\u00E9\u4E16"},
        // Above U+FFFF: a surrogate pair, joined again.
        {L"\U0001F600x\U0010FFFF", u"\U0001F600x\U0010FFFF", L"\U0001F600x\U0010FFFF"},
        // What is no scalar value becomes U+FFFD; a zero ends texts in the
        // formats that take units, so it is left out.
        {std::wstring{L'a', wchar_t(0xD800), L'b', wchar_t(0x110000), L'\0', L'c'}, u"a\uFFFDb\uFFFDc",
         L"a\uFFFDb\uFFFDc"},
        {L"", u"", L""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.units, GTextUtils::ConvertWideToUTF16(c.wide));
        EXPECT_EQ(c.back, GTextUtils::ConvertUTF16ToWide(c.units));
    }
    // Lone or reversed surrogates read as U+FFFD each.
    EXPECT_EQ(L"\uFFFDx\uFFFD\uFFFD", GTextUtils::ConvertUTF16ToWide(std::u16string{
                                          char16_t(0xDC00), u'x', char16_t(0xDC00), char16_t(0xD800)}));
}
