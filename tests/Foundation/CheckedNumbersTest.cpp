// Numbers from outside turned into integers and texts of a fixed size.
#include "GCheckedNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace
{
// NaN compares false with everything, so a range check that only refuses what lies below or above
// the ends would let it through.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

TEST(CheckedNumbers, AnIntegerIsTakenOnlyWhenTheTruncatedNumberFitsTheType)
{
    // An integer column counts only where its flag is true; the zeros beside a false flag are
    // never compared. Truncation comes before the range check, so -0.9 becomes 0 and suits even
    // the unsigned type, while -2.9 becomes -2 and does not.
    const struct
    {
        double number;
        bool fitsInt32;
        std::int32_t int32;
        bool fitsUInt32;
        std::uint32_t uint32;
    } cases[] = {
        {0.0, true, 0, true, 0u},
        {-0.9, true, 0, true, 0u},
        {2.9, true, 2, true, 2u},
        {-2.9, true, -2, false, 0u},
        {2147483647.0, true, 2147483647, true, 2147483647u},
        {2147483647.9, true, 2147483647, true, 2147483647u},
        {2147483648.0, false, 0, true, 2147483648u},
        {-2147483648.0, true, std::numeric_limits<std::int32_t>::min(), false, 0u},
        {-2147483648.9, true, std::numeric_limits<std::int32_t>::min(), false, 0u},
        {-2147483649.0, false, 0, false, 0u},
        {4294967295.0, false, 0, true, 4294967295u},
        {4294967296.0, false, 0, false, 0u},
        {1e300, false, 0, false, 0u},
        {-1e300, false, 0, false, 0u},
        {kNaN, false, 0, false, 0u},
        {kInfinity, false, 0, false, 0u},
        {-kInfinity, false, 0, false, 0u},
    };
    for (const auto& c : cases)
    {
        // 77 shows whether a refused conversion leaves its output alone. For 2147483648.0 the
        // signed variable must still hold 77, while the unsigned one receives 2147483648.
        std::int32_t int32 = 77;
        EXPECT_EQ(c.fitsInt32, GCheckedNumbers::ToInteger(c.number, &int32)) << c.number;
        EXPECT_EQ(c.fitsInt32 ? c.int32 : 77, int32) << c.number;
        std::uint32_t uint32 = 77;
        EXPECT_EQ(c.fitsUInt32, GCheckedNumbers::ToInteger(c.number, &uint32)) << c.number;
        EXPECT_EQ(c.fitsUInt32 ? c.uint32 : 77u, uint32) << c.number;
    }
    // The 64-bit types' ends: 2^63 is the first number past int64's range.
    std::int64_t int64 = 0;
    // The largest int64, 2^63 - 1, has no exact double and rounds up to 2^63, so a check of the
    // form "number <= max" in doubles would wrongly accept this value.
    EXPECT_FALSE(GCheckedNumbers::ToInteger(9223372036854775808.0, &int64));
    EXPECT_TRUE(GCheckedNumbers::ToInteger(-9223372036854775808.0, &int64));
    EXPECT_EQ(std::numeric_limits<std::int64_t>::min(), int64);
    std::uint64_t uint64 = 0;
    EXPECT_FALSE(GCheckedNumbers::ToInteger(18446744073709551616.0, &uint64));
    // Doubles just below 2^64 lie 2048 apart, which makes 2^64 - 2048 the largest one that fits.
    EXPECT_TRUE(GCheckedNumbers::ToInteger(18446744073709549568.0, &uint64));
    EXPECT_EQ(18446744073709549568ull, uint64);
    unsigned char byte = 0;
    // The fraction is dropped before the comparison: 255.5 becomes 255 and fits, although it is
    // greater than the type's maximum.
    EXPECT_TRUE(GCheckedNumbers::ToInteger(255.5, &byte));
    EXPECT_EQ(255, byte);
    EXPECT_FALSE(GCheckedNumbers::ToInteger(256.0, &byte));
}

TEST(CheckedNumbers, TheOtherFormsGiveTheFallbackOrTheNearestEnd)
{
    EXPECT_EQ(5, GCheckedNumbers::ToIntegerOr<int>(5.7, -1));
    EXPECT_EQ(-1, GCheckedNumbers::ToIntegerOr<int>(1e10, -1));
    // Halves move away from zero. The negative case matters because floor(x + 0.5) would turn -5.5
    // into -5.
    EXPECT_EQ(6, GCheckedNumbers::RoundToIntegerOr<int>(5.5, -1));
    EXPECT_EQ(-6, GCheckedNumbers::RoundToIntegerOr<int>(-5.5, -1));
    EXPECT_EQ(-1, GCheckedNumbers::RoundToIntegerOr<int>(kNaN, -1));
    // Numbers out of range, infinities included, go to the nearer end and ignore the fallback.
    // Only NaN, which has no nearer end, takes it.
    EXPECT_EQ(std::numeric_limits<int>::max(), GCheckedNumbers::ClampToInteger<int>(1e300, 0));
    EXPECT_EQ(std::numeric_limits<int>::min(), GCheckedNumbers::ClampToInteger<int>(-kInfinity, 0));
    EXPECT_EQ(0u, GCheckedNumbers::ClampToInteger<unsigned>(-3.0, 9u));
    EXPECT_EQ(9u, GCheckedNumbers::ClampToInteger<unsigned>(kNaN, 9u));
    // Clamping truncates as well; rounding would give 42.
    EXPECT_EQ(41, GCheckedNumbers::ClampToInteger<int>(41.99, 0));

    // A 32-bit field written signed or unsigned keeps its bits.
    std::uint32_t bits = 0;
    // The accepted range joins both 32-bit types, from -2^31 to 2^32 - 1. Negative numbers keep
    // their two's complement pattern, so -1 and 4294967295 end as the same bits.
    EXPECT_TRUE(GCheckedNumbers::ToBits32(-1.0, &bits));
    EXPECT_EQ(0xFFFFFFFFu, bits);
    EXPECT_TRUE(GCheckedNumbers::ToBits32(4294967295.0, &bits));
    EXPECT_EQ(0xFFFFFFFFu, bits);
    EXPECT_TRUE(GCheckedNumbers::ToBits32(-2147483648.0, &bits));
    EXPECT_EQ(0x80000000u, bits);
    // The three refusals that follow must leave this 3 in place.
    bits = 3;
    EXPECT_FALSE(GCheckedNumbers::ToBits32(4294967296.0, &bits));
    EXPECT_FALSE(GCheckedNumbers::ToBits32(-2147483649.0, &bits));
    EXPECT_FALSE(GCheckedNumbers::ToBits32(kNaN, &bits));
    EXPECT_EQ(3u, bits);
}

TEST(CheckedNumbers, FixedTextsAreWrittenWholeWhateverTheNumber)
{
    EXPECT_EQ(L"1.1", GCheckedNumbers::FormatFixed(1.1, 1));
    EXPECT_EQ(L"-0.05", GCheckedNumbers::FormatFixed(-0.05, 2));
    EXPECT_EQ(L"2", GCheckedNumbers::FormatFixed(1.5, 0));
    // 1e22 is exactly representable as a double, so its written digits are exact zeros.
    EXPECT_EQ(L"10000000000000000000000.0", GCheckedNumbers::FormatFixed(1e22, 1));
    EXPECT_EQ(L"nan", GCheckedNumbers::FormatFixed(kNaN, 1));
    EXPECT_EQ(L"-inf", GCheckedNumbers::FormatFixed(-kInfinity, 1));
    // The largest double: 309 digits and the decimals, nothing cut.
    const std::wstring largest = GCheckedNumbers::FormatFixed(-std::numeric_limits<double>::max(), 17);
    // Sign, integer digits, point and decimals add up to 328 characters.
    EXPECT_EQ(1u + 309u + 1u + 17u, largest.size());
    // The sign and the first 17 digits; the last 18 characters checked below are the point and its
    // 17 zeros.
    EXPECT_EQ(L"-17976931348623157", largest.substr(0, 18));
    EXPECT_EQ(L".00000000000000000", largest.substr(largest.size() - 18));
}

TEST(CheckedNumbers, DigitsAreWrittenInTheirBaseWithZerosInFront)
{
    // The width is a minimum: 7 at width 3 is padded to "007", but 1234 keeps its four digits. A
    // null text marks the row whose width exceeds the limit.
    const struct
    {
        unsigned long long number;
        int base;
        int width;
        bool upper;
        const char* text;
    } cases[] = {
        {0, 10, 0, false, "0"},
        {7, 10, 3, false, "007"},
        {1234, 10, 3, false, "1234"},
        {0xABC, 16, 4, true, "0ABC"},
        {0xABC, 16, 0, false, "abc"},
        {0xFF, 16, 2, false, "ff"},
        {18446744073709551615ull, 16, 16, false, "ffffffffffffffff"},
        {18446744073709551615ull, 10, 0, false, "18446744073709551615"},
        {5, 10, 80, false, nullptr},
    };
    for (const auto& c : cases)
    {
        const std::string digits = GCheckedNumbers::Digits(c.number, c.base, c.width, c.upper);
        if (c.text)
            EXPECT_EQ(c.text, digits) << c.number;
        else
            EXPECT_EQ(std::string(63, '0') + "5", digits) << "a width past 64 is 64";
    }
}

TEST(CheckedNumbers, PrintfStyleTextsTakeTheLengthTheyNeed)
{
    std::string text;
    // The precision of four pads ABC to 0ABC.
    EXPECT_TRUE(GCheckedNumbers::Format(&text, "%s\\VID_%04X", "USB", 0xABCu));
    EXPECT_EQ("USB\\VID_0ABC", text);
    const std::string longWord(5000, 'w');
    EXPECT_TRUE(GCheckedNumbers::Format(&text, "<%s>", longWord.c_str()));
    EXPECT_EQ("<" + longWord + ">", text);
    // The double nearest to 1e81 lies slightly below it, so it has 81 digits before the point
    // instead of 82; the point and one decimal make 83.
    EXPECT_TRUE(GCheckedNumbers::Format(&text, "%.1f", 1e81));
    EXPECT_EQ(83u, text.size());
    // An empty result counts as success and replaces the earlier text.
    EXPECT_TRUE(GCheckedNumbers::Format(&text, "%s", ""));
    EXPECT_TRUE(text.empty());
}
} // namespace
