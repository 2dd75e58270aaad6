// The sliding window over a sampled signal: which samples it holds, their
// extremes, the peaks and valleys found with hysteresis, the period, and the
// walk along the signal.
#include "AssertionTesting.h"

#include "GDataWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Only const, because std::acos is not constexpr in standard C++ before C++26; the value is
// computed at start-up.
const double kPi = std::acos(-1.0);

std::vector<double> Range(int count, double step = 1.0)
{
    std::vector<double> values;
    // Multiplies instead of adding the step up, so rounding errors do not grow along the signal.
    for (int i = 0; i < count; ++i)
        values.push_back(i * step);
    return values;
}

// sin(pi x) every 0.1 from 0 to 10.
struct Sine
{
    // Filled by its initializer before the constructor body runs, which then derives one y for
    // each x.
    std::vector<double> x = Range(101, 0.1);
    std::vector<double> y;
    Sine()
    {
        for (double v : x)
            y.push_back(std::sin(kPi * v));
    }
};

using Indexes = std::vector<std::uint32_t>;
} // namespace

TEST(DataWindow, TheDefaultWidthIsATenthOfTheSpanAndItsEdgeIsInside)
{
    const std::vector<double> x = Range(11);
    const std::vector<double> y = {5, -2, 9, 1, 1, 1, 1, 1, 1, 1, 1};
    GDataWindow window(y, x);
    // The x values run from 0 to 10, so a tenth is 1.0. The window covers 0 to 1 with the sample
    // at 1 included, hence the minimum of -2.
    EXPECT_EQ(1.0, window.GetWidth());
    EXPECT_EQ(0u, window.GetStartIndex());
    EXPECT_EQ(1u, window.GetLastIndex());
    EXPECT_EQ(5.0, window.GetMaximum());
    EXPECT_EQ(-2.0, window.GetMinimum());

    // Takes effect at once: from 0 the window now reaches 2.5 and holds samples 0 to 2, so the 9
    // comes in. After Next it reaches 3.5 and ends at sample 3.
    window.SetWidth(2.5);
    EXPECT_EQ(2u, window.GetLastIndex());
    EXPECT_EQ(9.0, window.GetMaximum());
    window.Next();
    EXPECT_EQ(1u, window.GetStartIndex());
    EXPECT_EQ(3u, window.GetLastIndex());
    EXPECT_EQ(-2.0, window.GetMinimum());
    window.Next();
    EXPECT_EQ(1.0, window.GetMinimum());
    // Goes back to the first sample but keeps the width of 2.5, as the last index of 2 shows.
    window.Restart();
    EXPECT_EQ(0u, window.GetStartIndex());
    EXPECT_EQ(2u, window.GetLastIndex());
    window.Next();
    window.Reset();
    EXPECT_EQ(0u, window.GetStartIndex());
}

TEST(DataWindow, PeaksAndValleysOfASineGiveItsPeriod)
{
    const Sine sine;
    GDataWindow window(sine.y, sine.x);
    // Covers x from 0 to 6. The peaks at 0.5, 2.5 and 4.5 lie at indexes 5, 25 and 45; the next
    // one, at 6.5, is outside.
    window.SetWidth(6.0);
    Indexes valleys;
    Indexes peaks;
    window.FindExtrema(valleys, peaks, 0.1, 0.1);
    EXPECT_EQ((Indexes{15, 35, 55}), valleys);
    EXPECT_EQ((Indexes{5, 25, 45}), peaks);
    EXPECT_NEAR(2.0, window.GetPeriod(0.1, 0.1), 1e-9);

    // Found indexes are appended.
    window.FindExtrema(valleys, peaks, 0.1, 0.1);
    EXPECT_EQ(6u, valleys.size());
}

TEST(DataWindow, WhatCountsAsAPeakOrAValley)
{
    struct Case
    {
        const char* what;
        std::vector<double> y;
        Indexes valleys;
        Indexes peaks;
        // The mean distance between neighbouring peaks: for peaks at 2, 5 and 9 it is (9 - 2) / 2
        // = 3.5. A single peak gives no distance and so no period.
        double period; // NaN for none
    };
    const Case cases[] = {
        {"a rising signal", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, {}, kNaN},
        {"the first of equal extremes", {5, 9.5, 10, 10, 9.5, 5}, {}, {2}, kNaN},
        {"a region's first sample is no extremum", {10, 9.5, 5, 0, 0.5, 5}, {}, {}, kNaN},
        {"a region open at the end", {0, 5, 9.8, 10, 5, 0.1, 0}, {}, {3}, kNaN},
        {"a NaN ends a region", {5, 9.5, 10, kNaN, 10, 9.5, 5}, {}, {2}, kNaN},
        {"more peaks than valleys", {0, 9.5, 10, 5, 10, 10.5, 5, 5, 9.9, 10, 5, 0, 0, 5}, {}, {2, 5, 9}, 3.5},
        {"as many peaks as valleys",
         {5, 9.5, 10, 5, -9.5, -10, 5, 9.5, 10, 5, -9.5, -10, 5},
         {5, 11},
         {2, 8},
         6.0},
        {"a single sample beyond the threshold", {5, 10, 7, 10, 5, 0, 0, 5}, {}, {}, kNaN},
        {"all missing", {kNaN, kNaN, kNaN}, {}, {}, kNaN},
    };
    for (const Case& c : cases)
    {
        const std::vector<double> x = Range(static_cast<int>(c.y.size()));
        GDataWindow window(c.y, x);
        // Wider than the longest signal in the table, so every case is judged over all its
        // samples.
        window.SetWidth(100.0);
        Indexes valleys;
        Indexes peaks;
        window.FindExtrema(valleys, peaks, 0.1, 0.1);
        EXPECT_EQ(c.valleys, valleys) << c.what;
        EXPECT_EQ(c.peaks, peaks) << c.what;
        const double period = window.GetPeriod(0.1, 0.1);
        // NaN compares unequal even to itself, so a missing period needs its own check.
        if (std::isnan(c.period))
            EXPECT_TRUE(std::isnan(period)) << c.what << " " << period;
        else
            EXPECT_DOUBLE_EQ(c.period, period) << c.what;
    }
}

TEST(DataWindow, AnAllMissingWindowKeepsItsSentinels)
{
    const std::vector<double> x = Range(5);
    const std::vector<double> y = {kNaN, kNaN, kNaN, 2.0, 3.0};
    GDataWindow window(y, x);
    // Holds samples 0 to 2, all NaN, so nothing replaces the starting extremes. One step on,
    // sample 3 enters and its 2.0 becomes the maximum; the NaNs beside it are passed over.
    window.SetWidth(2.0);
    EXPECT_EQ(-1e99, window.GetMaximum());
    EXPECT_EQ(1e99, window.GetMinimum());
    EXPECT_TRUE(std::isnan(window.GetPeriod(0.1, 0.1)));
    window.Next();
    EXPECT_EQ(2.0, window.GetMaximum());
}

// The walk of the rate function: one period per window, while the window
// does not reach past the signal.
TEST(DataWindow, TheWalkEndsWhereTheWindowReachesPastTheLastSample)
{
    const std::vector<double> x = Range(11);
    const std::vector<double> y(11, 1.0);
    struct Case
    {
        double width;
        // Reaching the last sample exactly is not yet past it: width 10.0 allows one step, 20.0
        // none. With 2.5 the walk stops at 8, as 8 + 2.5 exceeds 10 while 7 + 2.5 does not. A NaN
        // width ends it at the start sample.
        std::uint32_t endsAt;
    };
    // Widths of zero or less, or NaN, end at the last sample.
    const Case cases[] = {{1.0, 10}, {2.5, 8},  {9.5, 1},   {10.0, 1},
                          {20.0, 0}, {0.0, 10}, {-3.0, 10}, {kNaN, 0}};
    for (const Case& c : cases)
    {
        GDataWindow window(y, x);
        window.SetWidth(c.width);
        int steps = 0;
        // Eleven samples allow at most ten steps, so the limit bounds the loop without cutting a
        // proper walk short.
        while (!window.IsAtEnd() && steps < 100)
        {
            window.Next();
            ++steps;
        }
        EXPECT_EQ(c.endsAt, window.GetStartIndex()) << c.width;
    }
    // A signal of one sample is at its end at once.
    const std::vector<double> one = {4.0};
    EXPECT_TRUE(GDataWindow(one, one).IsAtEnd());
}

// A window narrower than nothing still holds its start sample; it never
// reaches before it.
TEST(DataWindow, ANegativeWidthHoldsOnlyTheStartSample)
{
    const std::vector<double> x = Range(6);
    const std::vector<double> y = {3, 1, 4, 1, 5, 9};
    GDataWindow window(y, x);
    window.SetWidth(-2.0);
    for (std::uint32_t start = 0; start < 6; ++start)
    {
        EXPECT_EQ(start, window.GetStartIndex());
        EXPECT_EQ(start, window.GetLastIndex());
        EXPECT_EQ(y[start], window.GetMaximum());
        EXPECT_EQ(y[start], window.GetMinimum());
        Indexes valleys;
        Indexes peaks;
        window.FindExtrema(valleys, peaks, 0.1, 0.1);
        // One sample alone is the first of its region at best, and that never counts as a peak or
        // a valley.
        EXPECT_TRUE(valleys.empty() && peaks.empty());
        // The last sample has no successor, and Next would raise an assertion there.
        if (start < 5)
            window.Next();
    }
}

TEST(DataWindow, MisuseIsAnInternalError)
{
    const std::vector<double> three = Range(3);
    const std::vector<double> two = Range(2);
    const std::vector<double> none;
    // The two vectors must be equally long and must not be empty; the constructor checks both.
    EXPECT_ASSERTION(GDataWindow(three, two), "GDataWindow::GDataWindow");
    EXPECT_ASSERTION(GDataWindow(none, none), "GDataWindow::GDataWindow");
    GDataWindow window(two, two);
    // Legal: it moves from the first of two samples to the last. Only the following call has
    // nowhere to go.
    window.Next();
    EXPECT_ASSERTION(window.Next(), "GDataWindow::Next");
}
