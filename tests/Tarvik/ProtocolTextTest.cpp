// The texts of the Tarvik conversation: commands written from numbers, the
// fixed commands, replies read back into numbers, and complete reply blocks
// found in the bytes that have arrived.
#include "AssertionTesting.h"
#include "ScopedCommaUser.h"
#include "TestBrains.h"

#include "Tarvik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// GoogleTest makes a new fixture object, and with it a new application brain, for each test. The
// two comma tests take the preferences they hand to ScopedCommaUser from this brain.
class TarvikText : public ::testing::Test
{
protected:
    GApplicationBrain mBrain{TopLevelObjects(TopLevelObjects::kNone)};
};

struct CommandCase
{
    std::vector<double> numbers;
    const char* text;
};

// An empty list gives no braces at all. Numbers keep six significant digits: 0.123456789 is
// written 0.123457, and 1234567 turns to exponent form and loses its last digit, while 1998 stays
// whole. Two tests share the table, so both must give identical bytes.
const CommandCase kCommandCases[] = {
    {{}, "s\r"},
    {{3, 0.001, -1, 0}, "s{3,0.001,-1,0}\r"},
    {{0.123456789}, "s{0.123457}\r"},
    {{1234567}, "s{1.23457e+06}\r"},
    {{1998}, "s{1998}\r"},
    {{-2.5, 5e-05, 102}, "s{-2.5,5e-05,102}\r"},
};

// Where the parser stopped: an offset into the text, -1 for null.
long Offset(const char* text, const char* position)
{
    // The position must be null or point into the same text, since pointers into different arrays
    // can't be subtracted. Null becomes -1 because 0 already means the start of the text.
    return position ? position - text : -1;
}
} // namespace

TEST_F(TarvikText, CommandsAreNumbersInBracesWithOneCarriageReturn)
{
    for (const auto& c : kCommandCases)
        EXPECT_EQ(c.text, Tarvik::MakeCommandFromNumbers(c.numbers)) << c.text;
}

TEST_F(TarvikText, ACommaUserSendsTheSameBytes)
{
    // The comma separates the numbers of a command, so a decimal comma would change their count:
    // -2.5,5e-05,102 would go out as -2,5,5e-05,102, four numbers in place of three.
    ScopedCommaUser comma(*mBrain.GetPreferences());
    for (const auto& c : kCommandCases)
        EXPECT_EQ(c.text, Tarvik::MakeCommandFromNumbers(c.numbers)) << c.text;
}

TEST_F(TarvikText, FixedCommandsAreSentByteForByte)
{
    // The texts are spelled out rather than built with MakeCommandFromNumbers, which writes no
    // spaces: two of the constants have a space after their commas, and that space is part of what
    // is sent.
    const struct
    {
        std::string_view constant;
        const char* text;
    } cases[] = {
        {Tarvik::kStatusCommand, "s{7}\r"},
        {Tarvik::kResetCommand, "s{0}\r"},
        {Tarvik::kWakeCommand, "s\r"},
        {Tarvik::kStopCommand, "s{6,0}\r"},
        {Tarvik::kPowerOnCommand, "s{102,-1}\r"},
        {Tarvik::kPowerDownCommand, "s{102,0}\r"},
        {Tarvik::kRestartCollectionCommand, "s{3,-1}\r"},
        {Tarvik::kBinaryTransferCommand, "s{4,0,-1}\r"},
        {Tarvik::kTextTransferCommand, "s{4,0,0}\r"},
        {Tarvik::kFetchCommand, "g\r"},
        {Tarvik::kFetchRemoteDataCommand, "g{x}\r"},
        {Tarvik::kProtectRemoteDataCommand, "s{5, -2}\r"},
        {Tarvik::kClearRemoteDataCommand, "s{5, 0, 0, 0, 0, 0}\r"},
        {Tarvik::kNumberOfDataListsCommand, "s{201,1,0,0}\r"},
    };
    // Comparing string views compares length as well as content, so a constant without its
    // carriage return fails.
    for (const auto& c : cases)
        EXPECT_EQ(std::string_view(c.text), c.constant) << c.text;
}

TEST_F(TarvikText, RepliesGiveTheirNumbersAndWhereTheyEnded)
{
    const struct
    {
        const char* text;
        std::vector<double> numbers;
        // The result points at the closing brace when at least one number was read and the block
        // was closed. Otherwise it is the start of the text, even if numbers were kept: "{5" gives
        // 5 and offset 0, and so does the empty but closed "{}" without a number.
        long end; // offset of the result, 0 the start
    } cases[] = {
        {"{}", {}, 0},
        {"{5", {5}, 0},
        {"{ 1 2  3 }", {1, 2, 3}, 9},
        {"{1,,2}", {1, 2}, 5},
        {"{{ {7}", {7}, 5},
        {"{1, }", {1}, 4},
        {"{1e3,-2.5E-1}", {1000, -0.25}, 12},
        {"{1,x,2}", {1}, 0},
        {"{1x}", {1}, 0},
        {"{1{2}", {1}, 0},
        {"\r\n{4}\r\n", {4}, 4},
        {"{-}", {}, 0},
        {"{+-1}", {}, 0},
        {"", {}, 0},
        {"{3}{4}", {3}, 2},
    };
    for (const auto& c : cases)
    {
        std::string buffer = c.text;
        // The 99 must be gone afterwards: the parser empties the list before it fills it, also
        // when it finds nothing to read.
        std::vector<double> numbers = {99};
        char* end = Tarvik::ParseReply(buffer.data(), numbers);
        EXPECT_EQ(c.numbers, numbers) << c.text;
        EXPECT_EQ(c.end, Offset(buffer.data(), end)) << c.text;
        EXPECT_EQ(c.text, buffer) << "the reply is left as it came";
    }
}

TEST_F(TarvikText, ANullReplyIsNull)
{
    std::vector<double> numbers = {1};
    // A bare nullptr would not say which kind of pointer is meant, so the cast picks the writable
    // form.
    EXPECT_EQ(nullptr, Tarvik::ParseReply(static_cast<char*>(nullptr), numbers));
    EXPECT_TRUE(numbers.empty());
}

TEST_F(TarvikText, RepliesReadAPointWhateverTheUsersLocale)
{
    ScopedCommaUser comma(*mBrain.GetPreferences());
    std::vector<double> numbers;
    const char text[] = "{1.5, 2,5}";
    // The point belongs to the number and the comma still separates: 1.5 is one number, but 2,5 is
    // two. Offset 9 is the closing brace.
    EXPECT_EQ(text + 9, Tarvik::ParseReply(text, numbers));
    EXPECT_EQ((std::vector<double>{1.5, 2, 5}), numbers);
}

// Numbers beyond a double's range are read as the C library reads them, and
// the parser keeps going.
TEST_F(TarvikText, ExtremeNumbersAreReadAsTheCLibraryReadsThem)
{
    std::vector<double> numbers;
    const char text[] = "{1e999,-1e999,1e-999,inf,nan,0x10}";
    const char* end = Tarvik::ParseReply(text, numbers);
    // The checks below index the list, so a wrong size has to end the test here.
    ASSERT_EQ(6u, numbers.size());
    EXPECT_EQ(std::numeric_limits<double>::infinity(), numbers[0]);
    EXPECT_EQ(-std::numeric_limits<double>::infinity(), numbers[1]);
    EXPECT_EQ(0.0, numbers[2]);
    EXPECT_TRUE(std::isinf(numbers[3]));
    EXPECT_TRUE(std::isnan(numbers[4]));
    // Hexadecimal is no reply's form: the 0 is read, the x stops the parse.
    EXPECT_EQ(0.0, numbers[5]);
    // Six numbers were kept, yet the result is the start of the text, because the x stopped the
    // parser before it reached the closing brace.
    EXPECT_EQ(text, end);
}

// A reply far longer than any the interface sends, and one whose number
// runs on for ever, are read once, to their end and no further.
TEST_F(TarvikText, LongRepliesAreReadInOnePass)
{
    std::string many = "{";
    // This makes about 400,000 characters. A parser that measured the rest of the text again at
    // each number would take time that grows with the square of the length.
    for (int i = 0; i < 200000; ++i)
        many += i ? ",7" : "7";
    many += "}";
    std::vector<double> numbers;
    EXPECT_EQ(many.data() + many.size() - 1, Tarvik::ParseReply(many.data(), numbers));
    EXPECT_EQ(200000u, numbers.size());

    // There is no closing brace, so the result is the start. The 300,000 digits are a single
    // number, which overflows to infinity.
    std::string digits = "{" + std::string(300000, '9');
    EXPECT_EQ(digits.data(), Tarvik::ParseReply(digits.data(), numbers));
    ASSERT_EQ(1u, numbers.size());
    EXPECT_EQ(std::numeric_limits<double>::infinity(), numbers[0]);
}

TEST_F(TarvikText, CompleteBlocksAreCounted)
{
    // The third block is still open and isn't counted until its closing brace arrives.
    std::string text = "{1}{2}{3";
    EXPECT_EQ(2, Tarvik::CountFullBlocksAvailable(text.c_str()));
    text += "}";
    EXPECT_EQ(3, Tarvik::CountFullBlocksAvailable(text.c_str()));

    const struct
    {
        const char* text;
        int blocks;
        // The end is the first closing brace anywhere, the full end the first one after an opening
        // brace. In "ab}{1}" they are 2 and 5. Braces don't nest: "{{1}}" is one block that ends
        // at 3, and the brace left over opens nothing.
        long start, end, fullEnd; // offsets, -1 for none
    } cases[] = {
        {"ab}{1}", 1, 3, 2, 5},
        {"", 0, -1, -1, -1},
        {"}}}", 0, -1, 0, -1},
        {"{{{", 0, 0, -1, -1},
        {"{{1}}", 1, 0, 3, 3},
        {"x{}y{}", 2, 1, 2, 2},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.blocks, Tarvik::CountFullBlocksAvailable(c.text)) << c.text;
        EXPECT_EQ(c.blocks > 0, Tarvik::FullBlockAvailable(c.text)) << c.text;
        EXPECT_EQ(c.start, Offset(c.text, Tarvik::FindStartOfBlock(c.text))) << c.text;
        EXPECT_EQ(c.end, Offset(c.text, Tarvik::FindEndOfBlock(c.text))) << c.text;
        EXPECT_EQ(c.fullEnd, Offset(c.text, Tarvik::FindFullBlockEnd(c.text))) << c.text;
    }
}

TEST_F(TarvikText, TheFirstCompleteBlockIsParsedOrNothingIs)
{
    // Unlike ParseReply, a block that can't be read to its end gives no numbers at all: "{1,x}"
    // loses the 1 too. An empty first block isn't skipped in favour of the second.
    const struct
    {
        const char* text;
        std::vector<double> numbers;
        long end;
    } cases[] = {
        {"{1,x}", {}, 0},
        {"{4}{5}", {4}, 2},
        {"{4,5", {}, 0},
        {"{}{5}", {}, 0},
        {"\r\n{6 7}", {6, 7}, 6},
    };
    for (const auto& c : cases)
    {
        std::string buffer = c.text;
        std::vector<double> numbers = {99};
        char* end = Tarvik::ParseFirstFullBlock(buffer.data(), numbers);
        EXPECT_EQ(c.numbers, numbers) << c.text;
        EXPECT_EQ(c.end, Offset(buffer.data(), end)) << c.text;
    }
}

TEST(TarvikTextChecks, BlockFunctionsNeedAText)
{
    // These functions assert on null, where ParseReply accepts it and returns null.
    const char* none = nullptr;
    EXPECT_ASSERTION(Tarvik::FindStartOfBlock(none), "Tarvik::FindStartOfBlock");
    EXPECT_ASSERTION(Tarvik::FindEndOfBlock(none), "Tarvik::FindEndOfBlock");
    EXPECT_ASSERTION(Tarvik::FindFullBlockEnd(none), "Tarvik::FindFullBlockEnd");
    EXPECT_ASSERTION(Tarvik::CountFullBlocksAvailable(none), "Tarvik::CountFullBlocksAvailable");
}

TEST_F(TarvikText, TakesOnlyReplyNumbersThatFitAnInteger)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A double holds both int limits exactly. The fraction is cut off towards zero, so the highest
    // int plus 0.5 still fits and plus 1 doesn't. The range has to be checked before the cast,
    // because C++ leaves an out-of-range cast undefined.
    const double highest = std::numeric_limits<int>::max();
    const double lowest = std::numeric_limits<int>::min();
    struct Case
    {
        double number;
        bool taken;
        int value;
    };
    for (const Case& c : {Case{14, true, 14}, Case{-1, true, -1}, Case{300.9, true, 300}, Case{-0.5, true, 0},
                          Case{highest, true, std::numeric_limits<int>::max()},
                          Case{highest + 0.5, true, std::numeric_limits<int>::max()},
                          Case{lowest, true, std::numeric_limits<int>::min()},
                          Case{lowest - 0.5, true, std::numeric_limits<int>::min()}, Case{highest + 1, false, 7},
                          Case{lowest - 1, false, 7}, Case{1e300, false, 7}, Case{nan, false, 7},
                          Case{inf, false, 7}, Case{-inf, false, 7}})
    {
        SCOPED_TRACE(c.number);
        // A refused number must leave the caller's value alone, so the refused cases expect this 7
        // back.
        int value = 7;
        EXPECT_EQ(c.taken, Tarvik::ConvertReplyNumberToInt(c.number, &value));
        EXPECT_EQ(c.value, value);
    }
}
