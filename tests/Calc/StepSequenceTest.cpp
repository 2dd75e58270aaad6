// The stepped sequence of the expression engine: leading and separating
// empty rows, counts, and values rounded to the decimals of their inputs.
#include "GFixedRounder.h"
#include "GMathEngine.h"
#include "GUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// NaN compares equal to NaN.
::testing::AssertionResult SameSequence(const std::vector<double>& expected,
                                        const std::vector<double>& actual)
{
    bool same = expected.size() == actual.size();
    for (std::size_t i = 0; same && i < expected.size(); ++i)
        same = expected[i] == actual[i] || (std::isnan(expected[i]) && std::isnan(actual[i]));
    if (same)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "got";
    for (double v : actual)
        failure << " " << v;
    return failure;
}
} // namespace

TEST(StepSequence, RowsAndValues)
{
    struct Case
    {
        const char* name;
        double start, increment, count, first, gap;
        std::vector<double> expected;
    } cases[] = {
        {"tenths are exact", 0, 0.1, 4, 1, 0, {0, 0.1, 0.2, 0.3}},
        {"a first row and gaps", 1, 1, 3, 2, 1, {kNaN, 1, kNaN, 2, kNaN, 3, kNaN}},
        {"counts are truncated", 5, 2, 2.9, 1, 0, {5, 7}},
        {"downwards", 1, -0.25, 3, 1, 0, {1, 0.75, 0.5}},
        {"fractional first row and gap", 0, 1, 2, 2.5, 0.5, {kNaN, kNaN, 0, kNaN, 1, kNaN}},
        {"no values", 0, 1, 0, 3, 1, {kNaN, kNaN}},
        {"negative count", 0, 1, -2, 1, 0, {}},
        {"count not a number", 0, 1, kNaN, 1, 0, {}},
        {"whole numbers are not rounded", 1e20, 1, 2, 1, 0, {1e20, 1e20 + 1}},
        {"thousandths", 2.5, 0.001, 3, 1, 0, {2.5, 2.501, 2.502}},
        {"the sum is rounded, not the step", 0.7, 0.1, 4, 1, 0, {0.7, 0.8, 0.9, 1.0}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(
            SameSequence(c.expected, GMathEngine::step(c.start, c.increment, c.count, c.first, c.gap)))
            << c.name;
}

TEST(StepSequence, RoundingEndsAtAValueThatIsNoLongerANumber)
{
    // The third value overflows to infinity, which reads back as no number.
    const std::vector<double> values = GMathEngine::step(0.5, 1e308, 5, 1, 0);
    ASSERT_EQ(2u, values.size());
    EXPECT_EQ(0.5, values[0]);
    EXPECT_TRUE(std::isfinite(values[1]));
}

TEST(StepSequence, EveryValueOfALongSequenceIsRounded)
{
    const std::vector<double> values = GMathEngine::step(0, 0.1, 100000, 1, 0);
    ASSERT_EQ(100000u, values.size());
    for (std::size_t k = 0; k < values.size(); k += 997)
        EXPECT_EQ(static_cast<double>(k) / 10, values[k]) << k;
    EXPECT_EQ(9999.9, values.back());
}

TEST(StepSequence, RoundingEqualsTheTextRoundTripNearTiesToo)
{
    // The rounding the values must have: written with d decimals, read back.
    auto throughText = [](double value, int decimals)
    {
        char text[1500];
        const auto written =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
        double read = kNaN;
        std::from_chars(text, written.ptr, read);
        return GUtils::LimitMagnitude(read);
    };
    const double starts[] = {0,       0.05, 0.15,      1.005,           -2.675,
                             123.456, 1e-7, 0.1 + 0.2, 4503599627370.5, -0.0004};
    const double increments[] = {0.1, 0.01, 0.05, 0.001, -0.3, 2.5e-5, 1e-9, 0.125, 0.7, 1.1e-13};
    for (double start : starts)
        for (double increment : increments)
        {
            const int decimals =
                std::max(GUtils::CountDecimalPlaces(start), GUtils::CountDecimalPlaces(increment));
            const std::vector<double> values = GMathEngine::step(start, increment, 3000, 1, 0);
            ASSERT_EQ(3000u, values.size());
            for (std::size_t k = 0; k < values.size(); ++k)
            {
                const double expected = throughText(static_cast<double>(k) * increment + start, decimals);
                if (!(values[k] == expected && std::signbit(values[k]) == std::signbit(expected)))
                {
                    ADD_FAILURE() << start << " + " << k << " x " << increment << ": " << values[k] << " not "
                                  << expected;
                    break;
                }
            }
        }

    // Values of a series have no more decimals than it rounds to, so none
    // lies near a tie: the rounder itself gets values that do. 491.0045 is
    // stored a little above the tie, and at 3 decimals is 491.005, where
    // the nearest integer of the product (an exact 491004.5) would give
    // 491.004; the others lie a few units of the last place around ties.
    const struct
    {
        double value;
        int decimals;
    } nearTies[] = {{491.0045, 3}, {2.675, 2},      {1.005, 2},    {-0.125, 2}, {0.5, 0},
                    {2.5, 0},      {1234.56785, 4}, {0.000015, 5}, {8.345, 2},  {-1.0000005, 6}};
    for (const auto& c : nearTies)
        for (double value : {std::nextafter(c.value, -1e300), c.value, std::nextafter(c.value, 1e300)})
        {
            GFixedRounder rounder(c.decimals);
            double rounded = kNaN;
            ASSERT_TRUE(rounder.Round(value, &rounded));
            EXPECT_EQ(throughText(value, c.decimals), rounded) << value << " at " << c.decimals;
        }
    GFixedRounder three(3);
    double rounded = kNaN;
    ASSERT_TRUE(three.Round(491.0045, &rounded));
    EXPECT_EQ(491.005, rounded);
}
