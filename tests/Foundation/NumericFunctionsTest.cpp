// Numeric, statistics and geometry helpers: range and near-equality tests,
// the magnitude clamp, series counts, rounding, means and extremes over
// missing values, the least-squares line and the tone table.
#include "GDocument.h"
#include "GUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Stands for a missing value in the tables below. NaN never compares equal, not even to itself, so
// rows that expect it need std::isnan instead of EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

using Points = std::vector<GUtils::DoublePoint>;

// Gathers the traces written while it lives.
class TraceCapture
{
public:
    // The dump stream is state shared by the whole program. The destructor body withdraws the
    // pointer before mText is destroyed, and it sets nullptr rather than the earlier stream, so
    // captures must not be nested.
    TraceCapture() { GUtils::SetDebugDumpStream(&mText); }
    ~TraceCapture() { GUtils::SetDebugDumpStream(nullptr); }
    std::wstring Text() const { return mText.str(); }

private:
    std::wostringstream mText;
};

// Compares exactly, without tolerance, except that an expected NaN accepts any NaN.
void ExpectSame(double actual, double expected, const char* what)
{
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what << " gave " << actual;
    else
        EXPECT_EQ(actual, expected) << what;
}

TEST(NumericFunctions, IsBetween)
{
    // The value under test is the middle field. Bounds may come in either order and belong to the
    // range, and a NaN or infinite operand passes: {0, 5, kNaN} is true although 5 lies above 0.
    struct
    {
        double x1, v, x2;
        bool expected;
    } const cases[] = {
        {1, 5, 3, false},   {3, 2, 1, true},    {1, 2, 3, true},    {1, 1, 3, true},    {1, 3, 3, true},
        {0, 5, kNaN, true}, {kNaN, 5, 0, true}, {0, kNaN, 1, true}, {0, kInf, 1, true}, {-1, -2, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUtils::IsBetween(c.x1, c.v, c.x2), c.expected) << c.x1 << " " << c.v << " " << c.x2;
}

TEST(NumericFunctions, IsNearlyEqualAndIsWithinTolerance)
{
    // Near zero the difference counts as such: 1e-9 passes, 2e-8 does not. Elsewhere it is
    // relative: 1e5 on 1e20 is 1e-15 of the value and passes, while 1e-13 on -1 fails. NaN equals
    // nothing, itself included.
    struct
    {
        double a, b;
        bool expected;
    } const cases[] = {
        {0, 1e-9, true},         {0, 2e-8, false},         {1e-9, 0, true},          {1, 1 + 1e-15, true},
        {-1, -1 - 1e-13, false}, {1e20, 1e20 + 1e5, true}, {1e20, 1.0001e20, false}, {2, 2, true},
        {kNaN, kNaN, false},     {kNaN, 0, false},         {-1, -1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUtils::IsNearlyEqual(c.a, c.b), c.expected) << c.a << " " << c.b;

    EXPECT_TRUE(GUtils::IsWithinTolerance(0.5, 10, 10.4));
    // The tolerance is exclusive. 9.5, 10 and 10.5 are exact in binary, so both differences are
    // exactly 0.5 and test the limit itself.
    EXPECT_FALSE(GUtils::IsWithinTolerance(0.5, 10, 10.5));
    EXPECT_FALSE(GUtils::IsWithinTolerance(0.5, 10, 9.5));
    EXPECT_FALSE(GUtils::IsWithinTolerance(0.5, 10, kNaN));
}

TEST(NumericFunctions, LimitMagnitudeKeepsNumbersPrintable)
{
    // Non-zero magnitudes are held between 1.1e-99 and 1e99 with their sign kept. Zero and NaN
    // pass through, and the infinities become ±1e99. Values on a limit must come back unchanged.
    struct
    {
        double x, expected;
    } const cases[] = {
        {0, 0},
        {5, 5},
        {-5, -5},
        {1e300, 1e99},
        {-1e300, -1e99},
        {kInf, 1e99},
        {-kInf, -1e99},
        {1e99, 1e99},
        {1e-120, 1.1e-99},
        // a tiny negative value stays negative
        {-1e-120, -1.1e-99},
        {1.1e-99, 1.1e-99},
        {-2e-99, -2e-99},
        {kNaN, kNaN},
    };
    for (const auto& c : cases)
        ExpectSame(GUtils::LimitMagnitude(c.x), c.expected, "LimitMagnitude");
}

TEST(NumericFunctions, CountDecimalPlaces)
{
    // The sign plays no part, and NaN, infinity and huge whole values such as 1e300 count as
    // having no decimals.
    struct
    {
        double x;
        int expected;
    } const cases[] = {
        {0.1, 1}, {0.25, 2}, {2, 0}, {0, 0}, {-0.5, 1}, {1.125, 3}, {kNaN, 0}, {kInf, 0}, {1e300, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUtils::CountDecimalPlaces(c.x), c.expected) << c.x;
    // The loop ends when the digits of the double run out; fractions below
    // the smallest printable magnitude count as none.
    EXPECT_GT(GUtils::CountDecimalPlaces(1.5e-99), 99);
    EXPECT_EQ(GUtils::CountDecimalPlaces(1e-100), 0);
}

TEST(NumericFunctions, CalculateNumberOfIncrements)
{
    // The result counts points, both ends included, so 0 to 1 by 0.1 is 11 and by 0.3 is 4 (0,
    // 0.3, 0.6, 0.9). In doubles 0.3 / 0.1 is just under 3, so plain truncation would lose the
    // last point. The sign of the step is ignored, equal ends give 0 even with step 0, and the
    // count is capped at 1000000, which is also the answer for a zero step.
    struct
    {
        double start, end, increment;
        int expected;
    } const cases[] = {
        {0, 1, 0.1, 11},
        {0, 1, 0.3, 4},
        // an end that is an exact multiple of the step keeps its value
        {0, 0.3, 0.1, 4},
        {0, 0.7, 0.1, 8},
        {0, 0.6, 0.2, 4},
        {0.1, 0.9, 0.1, 9},
        {0, 0.35, 0.1, 4},
        {0, 10, 2, 6},
        {0, 10, -2, 6},
        {10, 0, 2, 6},
        {1, 0, 0.1, 11},
        {5, 5, 1, 0},
        {5, 5, 0, 0},
        {0, 10, 0, 1000000},
        {0, 1e7, 1, 1000000},
        {0, 999998, 1, 999999},
        {kNaN, 1, 1, 0},
        {0, kNaN, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUtils::CalculateNumberOfIncrements(c.start, c.end, c.increment), c.expected)
            << c.start << " to " << c.end << " by " << c.increment;
}

TEST(NumericFunctions, RoundToSignificantFigures)
{
    struct
    {
        double x;
        // Number of digits kept after the leading one, not in total: 1234.5 with 2 gives 1230, and
        // 0.012345 with 1 gives 0.012. Ties go upwards, so with 0 digits 2.5 becomes 3 but -2.5
        // becomes -2.
        unsigned n;
        double expected;
    } const cases[] = {
        {1234.5, 2, 1230}, {-1234.5, 2, -1230},  {0, 3, 0},     {2.5, 0, 3},
        {-2.5, 0, -2},     {0.012345, 1, 0.012}, {9.99, 1, 10}, {kNaN, 2, kNaN},
    };
    for (const auto& c : cases)
    {
        const double rounded = GUtils::RoundToSignificantFigures(c.x, c.n);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, which decimal scaling may cost,
        // but it fails on NaN, hence the separate branch.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(rounded));
        else
            EXPECT_DOUBLE_EQ(rounded, c.expected) << c.x << " to " << c.n;
    }
    // Values near the end of the double range are left as they are.
    EXPECT_EQ(GUtils::RoundToSignificantFigures(1e-320, 3), 1e-320);
}

TEST(NumericFunctions, ConvertDoubleToIntAndSmallHelpers)
{
    // Fractions are cut towards zero and large values wrap modulo 2^32: 4294967301 is 2^32 + 5 and
    // gives 5, 2^31 gives INT_MIN, and 1e30 as a double is a multiple of 2^32 and gives 0. A plain
    // cast to int would be undefined for these values.
    struct
    {
        double x;
        int expected;
    } const cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0, 0},
        {kNaN, 0},
        {kInf, 0},
        {-kInf, 0},
        {4294967301.0, 5},
        {2147483648.0, INT_MIN},
        {1e30, 0},
        {-1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUtils::ConvertDoubleToInt(c.x), c.expected) << c.x;

    EXPECT_EQ(GUtils::Log10OrNaN(100), 2);
    // std::log10(0) would be minus infinity; the helper gives NaN for zero as well as for negative
    // values.
    EXPECT_TRUE(std::isnan(GUtils::Log10OrNaN(0)));
    EXPECT_TRUE(std::isnan(GUtils::Log10OrNaN(-1)));

    EXPECT_EQ(GUtils::CountBitsInByte(0), 0);
    // 0xA5 is 10100101 in binary. Only the low eight bits count, so 0x1FF00 below gives 0.
    EXPECT_EQ(GUtils::CountBitsInByte(0xA5), 4);
    EXPECT_EQ(GUtils::CountBitsInByte(0xFF), 8);
    EXPECT_EQ(GUtils::CountBitsInByte(0x1FF00), 0);
}

TEST(NumericFunctions, SpansHalfPeriodFollowsTheAngleUnit)
{
    // The angle unit is global to the program. ASSERT stops here if another test left degrees on;
    // the EXPECT lines do not stop the test, so the last line restores radians even after a
    // failure.
    ASSERT_TRUE(GDocument::UseRadians());
    EXPECT_TRUE(GUtils::SpansHalfPeriod(0.001, 0));
    EXPECT_TRUE(GUtils::SpansHalfPeriod(10, 1)); // 0.5 < 10 / 2 pi
    EXPECT_FALSE(GUtils::SpansHalfPeriod(2, 1)); // 0.5 > 2 / 2 pi
    // Only the size of the second argument matters: -2 gives 0.5 / 2 = 0.25. With 0 the answer is
    // true whatever the first argument.
    EXPECT_TRUE(GUtils::SpansHalfPeriod(2, -2)); // 0.25 < 2 / 2 pi
    GDocument::SetUseRadians(false);
    // In degrees the divisor is 360 instead of 2 pi: 360 / 360 = 1 exceeds 0.5, while 100 / 360 is
    // about 0.28 and does not.
    EXPECT_TRUE(GUtils::SpansHalfPeriod(360, 1));
    EXPECT_FALSE(GUtils::SpansHalfPeriod(100, 1));
    GDocument::SetUseRadians(true);
}

TEST(NumericFunctions, FrequencyAboveNyquistFollowsTheAngleUnit)
{
    ASSERT_TRUE(GDocument::UseRadians());
    // Sampled every 0.1, the limit is 5 cycles per unit: B of 10 pi in
    // radians, 1800 in degrees.
    const double pi = std::numbers::pi;
    // The rows stay about 1% or less to either side of the limit, clear of rounding. The sign of
    // dx is ignored, a step of 0 counts as above even for B = 0, and a negative B is not above.
    struct Case
    {
        bool radians;
        double b;
        double dx;
        bool above;
    } cases[] = {
        {true, 10 * pi * 1.01, 0.1, true},
        {true, 10 * pi * 0.99, 0.1, false},
        {true, 10 * pi * 0.99, -0.1, false},
        {true, -100, 0.1, false},
        {true, 0, 0, true},
        {false, 1801, 0.1, true},
        {false, 1799, 0.1, false},
        {false, 0.036, 0.1, false},
    };
    for (const Case& c : cases)
    {
        // Set for each row, as the table mixes units. The last row leaves degrees on, so radians
        // must be restored after the loop.
        GDocument::SetUseRadians(c.radians);
        EXPECT_EQ(c.above, GUtils::IsFrequencyAboveNyquist(c.b, c.dx))
            << c.radians << " " << c.b << " " << c.dx;
    }
    GDocument::SetUseRadians(true);
}

TEST(Statistics, MeanAndVariancePassOverMissingValues)
{
    // NaN and infinity are left out of both the sum and the count: 6 / 3 = 2. With no finite value
    // left the mean is NaN.
    EXPECT_EQ(GUtils::CalculateMean({1, 2, 3, kNaN, kInf}), 2);
    EXPECT_TRUE(std::isnan(GUtils::CalculateMean({})));
    EXPECT_TRUE(std::isnan(GUtils::CalculateMean({kNaN})));
    // The first argument is the mean, and the divisor is the count of finite values less one: (1 +
    // 0 + 1) / 2 = 1, and below (4 + 4) / 1 = 8. A single finite value would divide by zero, and
    // NaN is expected.
    EXPECT_EQ(GUtils::CalculateVariance(2, {1, 2, 3, kNaN}), 1);
    EXPECT_EQ(GUtils::CalculateVariance(0, {-2, 2}), 8);
    EXPECT_TRUE(std::isnan(GUtils::CalculateVariance(1, {1, kNaN})));
    EXPECT_TRUE(std::isnan(GUtils::CalculateVariance(1, {})));
}

TEST(Statistics, FindMaximumAndMinimum)
{
    struct
    {
        std::vector<double> values;
        // Both ends are inclusive, and a last index past the end is cut to the final element, so
        // unsigned(-1) means the whole vector. A range that is reversed, starts past the end or
        // holds no finite value gives NaN and index -1.
        unsigned first, last;
        double expected;
        // Position in the whole vector, not within the range. Among equal maxima the first wins: 2
        // for {1, NaN, 3, 3}, but 3 when the search starts there.
        int index;
    } const cases[] = {
        {{1, kNaN, 3, 3}, 0, unsigned(-1), 3, 2},
        {{1, kNaN, 3, 3}, 0, 1, 1, 0},
        {{1, kNaN, 3, 3}, 3, 99, 3, 3},
        {{1, kNaN, 3, 3}, 1, 1, kNaN, -1},
        {{1, 2, 3}, 2, 1, kNaN, -1},
        {{1, 2, 3}, 5, unsigned(-1), kNaN, -1},
        {{}, 0, unsigned(-1), kNaN, -1},
        {{kNaN, kInf, -kInf}, 0, unsigned(-1), kNaN, -1},
        {{-5, -7}, 0, unsigned(-1), -5, 0},
    };
    for (const auto& c : cases)
    {
        // No row expects 99, so an output that was never written shows up as a failure.
        int index = 99;
        ExpectSame(GUtils::FindMaximum(c.values, &index, c.first, c.last), c.expected, "FindMaximum");
        EXPECT_EQ(index, c.index);
    }
    EXPECT_EQ(GUtils::FindMaximum({4, 9, 9}), 9);

    int index = 99;
    EXPECT_EQ(GUtils::FindMinimum({3, kNaN, 1, 1}, &index), 1);
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(std::isnan(GUtils::FindMinimum({kNaN}, &index)));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(GUtils::FindMinimum({2, -kInf, 5}), 2);
}

TEST(Statistics, IsMonotonic)
{
    // Equal neighbours are allowed in either direction, but a plateau does not reset the
    // direction: {1, 2, 2, 1} rises and then falls, so it fails. Empty and single-element input
    // passes.
    struct
    {
        std::vector<double> values;
        bool expected;
    } const cases[] = {
        {{}, true},        {{1}, true},        {{1, 2, 2, 3}, true}, {{3, 3, 1}, true},
        {{1, 1, 1}, true}, {{1, 3, 2}, false}, {{2, 1, 3}, false},   {{1, 2, 2, 1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUtils::IsMonotonic(c.values), c.expected);
    // Only x is looked at; y goes 5, 3, 9 here and would fail by itself.
    EXPECT_TRUE(GUtils::IsMonotonicInX({{0, 5}, {1, 3}, {2, 9}}));
    EXPECT_FALSE(GUtils::IsMonotonicInX({{0, 5}, {2, 3}, {1, 9}}));
}

// The 99s are markers that no test expects, so a test can tell an output set to 0 from one left
// untouched.
struct SFit
{
    double slope = 99, intercept = 99, correlation = 99, deviation = 99, slopeError = 99, interceptError = 99;
};

SFit Fit(const Points& points)
{
    SFit fit;
    GUtils::CalculateLinearFit(points, &fit.slope, &fit.intercept, &fit.correlation, &fit.deviation,
                               &fit.slopeError, &fit.interceptError);
    return fit;
}

TEST(LinearFit, TwoPointsGiveTheLineThroughThem)
{
    SFit rising = Fit({{0, 1}, {2, 5}});
    EXPECT_EQ(rising.slope, 2);
    EXPECT_EQ(rising.intercept, 1);
    EXPECT_EQ(rising.correlation, 1);
    EXPECT_EQ(rising.deviation, 0);
    EXPECT_EQ(rising.slopeError, 0);
    EXPECT_EQ(rising.interceptError, 0);

    // A falling line correlates negatively, as with more points.
    SFit falling = Fit({{0, 5}, {2, 1}});
    EXPECT_EQ(falling.slope, -2);
    EXPECT_EQ(falling.intercept, 5);
    EXPECT_EQ(falling.correlation, -1);
    EXPECT_EQ(Fit({{0, 5}, {1, 4}, {2, 3}}).correlation, -1);

    // A horizontal line has no spread in y, which would make the correlation 0 / 0; the result is
    // defined as 0.
    EXPECT_EQ(Fit({{0, 3}, {2, 3}}).correlation, 0);
}

TEST(LinearFit, DegenerateInputLeavesEverythingZeroAndTraces)
{
    const struct
    {
        Points points;
        const wchar_t* trace;
    } cases[] = {
        {{}, L"Not enough points in GUtils::CalculateLinearFit!"},
        {{{1, 2}}, L"Not enough points in GUtils::CalculateLinearFit!"},
        {{{1, 2}, {1, 5}}, L"Vertical line in GUtils::CalculateLinearFit!"},
        {{{1, 2}, {1, 3}, {1, 4}}, L"Delta is 0 in in GUtils::CalculateLinearFit!"},
    };
    for (const auto& c : cases)
    {
        // Must exist before the fit runs to catch its trace. A new one for each row keeps an
        // earlier row's message from satisfying the search.
        TraceCapture traces;
        SFit fit = Fit(c.points);
        EXPECT_NE(traces.Text().find(c.trace), std::wstring::npos) << traces.Text();
        EXPECT_EQ(fit.slope, 0);
        EXPECT_EQ(fit.intercept, 0);
        EXPECT_EQ(fit.correlation, 0);
        EXPECT_EQ(fit.deviation, 0);
        EXPECT_EQ(fit.slopeError, 0);
        EXPECT_EQ(fit.interceptError, 0);
    }
}

TEST(LinearFit, StatisticsOfAScatteredLine)
{
    // Worked by hand: n = 4, Sx = 10, Sy = 14, Sxx = 30, Sxy = 39, delta = 20.
    SFit fit = Fit({{1, 2}, {2, 3}, {3, 5}, {4, 4}});
    // From the sums: slope (4·39 - 10·14) / 20 = 0.8 and intercept (30·14 - 10·39) / 20 = 1.5.
    EXPECT_DOUBLE_EQ(fit.slope, 0.8);
    EXPECT_DOUBLE_EQ(fit.intercept, 1.5);
    EXPECT_DOUBLE_EQ(fit.correlation, 0.8);
    // The residuals -0.3, -0.1, 1.1 and -0.7 have squares adding up to 1.8; divided by n - 2 = 2
    // that is s² = 0.9. The squared errors follow as 4·0.9 / 20 = 0.18 for the slope and 0.9·30 /
    // 20 = 1.35 for the intercept.
    EXPECT_DOUBLE_EQ(fit.deviation, std::sqrt(0.9));
    EXPECT_DOUBLE_EQ(fit.slopeError, std::sqrt(0.18));
    EXPECT_DOUBLE_EQ(fit.interceptError, std::sqrt(1.35));

    SFit exact = Fit({{0, 1}, {1, 3}, {2, 5}, {3, 7}});
    EXPECT_DOUBLE_EQ(exact.slope, 2);
    EXPECT_DOUBLE_EQ(exact.intercept, 1);
    EXPECT_DOUBLE_EQ(exact.correlation, 1);
    // Needs an absolute tolerance: EXPECT_DOUBLE_EQ against 0 would accept next to nothing, and
    // rounding may leave a tiny residue.
    EXPECT_NEAR(exact.deviation, 0, 1e-12);

    // The optional outputs may be left out.
    double slope = 0, intercept = 0;
    GUtils::CalculateLinearFit({{1, 2}, {2, 3}, {3, 5}, {4, 4}}, &slope, &intercept);
    EXPECT_DOUBLE_EQ(slope, 0.8);
    EXPECT_DOUBLE_EQ(intercept, 1.5);
}

TEST(LinearFit, ALineFarFromZeroKeepsItsDigits)
{
    // x in seconds since 1970, y = 0.5x - 3 + (-1, 1, 1, -1) at x0 + 0..3.
    // By hand, with x centred (-1.5, -0.5, 0.5, 1.5): Sxx = 5, Sxy = 2.5,
    // Syy = 1.25 + 4; the line is 0.5x - 3 with residuals ±1, s² = 4/2,
    // slope error √(2/5), intercept error √(2·(1/4 + mean²/5)). Raw sums
    // of x² near 1.2e19 leave nothing of n·Sxx = 20.
    const double x0 = 1.7e9;
    const Points points = {{x0, 0.5 * x0 - 4}, {x0 + 1, 0.5 * (x0 + 1) - 2}, {x0 + 2, 0.5 * (x0 + 2) - 2},
                           {x0 + 3, 0.5 * (x0 + 3) - 4}};
    SFit fit = Fit(points);
    EXPECT_DOUBLE_EQ(fit.slope, 0.5);
    // The intercept is a small difference of two numbers near 8.5e8, so a slope wrong by only
    // 1e-16 would already move it by about 2e-7 and fail here.
    EXPECT_DOUBLE_EQ(fit.intercept, -3);
    EXPECT_DOUBLE_EQ(fit.deviation, std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(fit.slopeError, std::sqrt(2.0 / 5));
    const double mean = x0 + 1.5;
    EXPECT_DOUBLE_EQ(fit.interceptError, std::sqrt(2 * (0.25 + mean * mean / 5)));
    EXPECT_DOUBLE_EQ(fit.correlation, 2.5 / std::sqrt(5 * (1.25 + 4)));
}

TEST(LinearFit, VectorsArePairedUpToTheShorterLength)
{
    double slope = 0, intercept = 0, correlation = 0;
    GUtils::CalculateLinearFitOfVectors({0, 2, 99}, {1, 5}, &slope, &intercept, &correlation);
    EXPECT_EQ(slope, 2);
    EXPECT_EQ(intercept, 1);
    EXPECT_EQ(correlation, 1);
}

TEST(Geometry, DistancesAnglesAndRotation)
{
    EXPECT_EQ(GUtils::GetDistanceBetweenPoints({0, 0}, {3, 4}), 5);
    EXPECT_EQ(GUtils::GetDistanceBetweenPoints({-1, -1}, {-1, -1}), 0);
    // Direction from the first point to the second, in radians and signed: straight up is pi / 2,
    // straight left is pi, and down to the left is -3 pi / 4.
    EXPECT_DOUBLE_EQ(GUtils::GetAngleBetweenPoints({0, 0}, {0, 1}), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(GUtils::GetAngleBetweenPoints({1, 1}, {0, 1}), std::numbers::pi);
    EXPECT_DOUBLE_EQ(GUtils::GetAngleBetweenPoints({0, 0}, {-1, -1}), -3 * std::numbers::pi / 4);

    // The last argument selects degrees. Positive angles turn from the x axis towards the y axis,
    // so (1, 0) lands on (0, 1). Its x is only near 0 because pi / 2 is not exact in a double.
    const GUtils::DoublePoint quarter = GUtils::RotatePoint({1, 0}, 90, true);
    EXPECT_NEAR(quarter.first, 0, 1e-15);
    EXPECT_DOUBLE_EQ(quarter.second, 1);
    const GUtils::DoublePoint half = GUtils::RotatePoint({2, 1}, std::numbers::pi, false);
    EXPECT_DOUBLE_EQ(half.first, -2);
    EXPECT_DOUBLE_EQ(half.second, -1);
}

TEST(AudioGraph, ToneTableSpansTwoOctavesFrom220Hertz)
{
    // The value's place between the bounds, whichever bound comes first, picks the entry: -5 in
    // -10..10 is a quarter of the way, index 25. Tones are cut to whole hertz, which turns 311.1
    // into 311 and the top entry into 879. Values outside the bounds give -1.
    struct
    {
        double value, bound1, bound2;
        int expected;
    } const cases[] = {
        {0, 0, 1, 220},    {1, 0, 1, 879}, // index limited to 100; the entry is a hair below 880
        {2, 0, 1, -1},     {-0.1, 0, 1, -1}, {0.5, 1, 1, -1},
        {kNaN, 0, 1, 220},                                       // passes the range test, counts as index 0
        {0, 1, 0, 220},    {1, 1, 0, 879},   {-5, -10, 10, 311}, // index 25: 220 x 2^(1/2)
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUtils::GetAudioGraphFrequency(c.value, c.bound1, c.bound2), c.expected)
            << c.value << " in " << c.bound1 << ".." << c.bound2;

    // Rising values never give lower tones.
    int previous = 0;
    for (int i = 0; i <= 100; ++i)
    {
        const int tone = GUtils::GetAudioGraphFrequency(i / 100.0, 0, 1);
        // Equal neighbours are allowed. As previous starts at 0, an out-of-range answer of -1
        // would fail too.
        EXPECT_GE(tone, previous);
        previous = tone;
    }
}

} // namespace
