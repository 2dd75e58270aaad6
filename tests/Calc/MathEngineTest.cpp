// The FFT, histogram and Savitzky-Golay drivers of the expression engine,
// and the weighted slope at a point.
#include "GMathEngine.h"
#include "GNumericalMethods.h"
#include "GRealPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Checks the functions of GMathEngine against tables worked by hand, against the closed form of a
// polynomial, or against a second call that gives the reference. Input goes in as plain columns or
// points and results come back by value, so the tests depend on no order among themselves. Input
// that cannot be used is answered by empty vectors from the transform, histogram and filter, and
// by NaN from the slopes. Tables are looped over inside one test, with the name of the case in the
// message to tell which one failed.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(MathEngineFFT, NeedsTwoValuesOfEachInput)
{
    EXPECT_TRUE(GMathEngine::fft({0}, {1, 2}, 0).first.empty());
    EXPECT_TRUE(GMathEngine::fft({0, 1}, {2}, 0).second.empty());
    EXPECT_TRUE(GMathEngine::fft({}, {}, 3).first.empty());

    // The flags pass through unchanged.
    const std::vector<double> x{0, 0.1, 0.2, 0.3, 0.4, 0.5};
    const std::vector<double> y{1, 3, 2, 5, 4, 6};
    // The four combinations of the two low bits.
    for (unsigned flags : {0u, 1u, 2u, 3u})
    {
        std::vector<double> frequencies;
        std::vector<double> amplitudes;
        // The routine underneath is the reference, so this part checks that the driver hands over
        // its arguments and results intact, not that the transform is right.
        GNumericalMethods::FFT(static_cast<int>(flags), x, y, frequencies, amplitudes);
        const auto result = GMathEngine::fft(x, y, flags);
        EXPECT_EQ(frequencies, result.first) << flags;
        EXPECT_EQ(amplitudes, result.second) << flags;
        EXPECT_EQ(4u, result.first.size()); // half the 8 padded values
    }
}

struct HistogramCase
{
    const char* name;
    // The sign does not matter: -0.5 gives the same bins as 0.5 would.
    double width;
    // An edge the grid is lined up with, not the place of the first bin. With width 1 and start 0,
    // five values of 3 give the single bin centred on 3.5.
    double start;
    std::vector<double> values;
    std::vector<double> centres;
    std::vector<double> counts;
};

// A bin holds its lower edge and not its upper one. With width 1 and start 0.25 the edges are
// 0.25, 1.25 and 2.25, so 0.3 and 1.2 share the bin centred on 0.75 and 1.25 opens the one at
// 1.75.
TEST(MathEngineHistogram, BinsCountValuesFromTheEdgeBelowTheSmallest)
{
    const std::vector<double> threes(5, 3.0);
    const HistogramCase cases[] = {
        {"the greatest on an edge gets a bin", 1, 0, {0, 0.5, 1, 2}, {0.5, 1.5, 2.5}, {2, 1, 1}},
        {"one a bin", 1, 0, {0, 1, 2}, {0.5, 1.5, 2.5}, {1, 1, 1}},
        {"between edges", 1, 0, {0.5, 1.5}, {0.5, 1.5}, {1, 1}},
        {"all equal, within a bin", 2, 0, threes, {3}, {5}},
        {"all equal, on an edge", 1, 0, threes, {3.5}, {5}},
        {"a negative width", -0.5, 0, {0, 0.2, 0.7, 1.1}, {0.25, 0.75, 1.25}, {2, 1, 1}},
        {"an edge off zero", 1, 0.25, {0.3, 1.2, 1.25}, {0.75, 1.75}, {2, 1}},
        {"negative values", 1, 0, {-1.5, -0.2, 0.1}, {-1.5, -0.5, 0.5}, {1, 1, 1}},
        {"a hair below an edge counts above it", 1, 0, {0, 1 - 1e-12}, {0.5, 1.5}, {1, 1}},
        {"just below an edge stays below", 1, 0, {0, 1 - 1e-6}, {0.5}, {2}},
        {"values that are not finite are passed over", 1, 0, {1, kNaN, kInf, 2, -kInf}, {1.5, 2.5}, {1, 1}},
    };
    for (const HistogramCase& c : cases)
    {
        const auto [centres, counts] = GMathEngine::histogram(c.width, c.start, c.values);
        // Both lengths are settled before the loop, which indexes the expected and actual vectors
        // together.
        ASSERT_EQ(c.centres.size(), centres.size()) << c.name;
        ASSERT_EQ(c.counts.size(), counts.size()) << c.name;
        for (std::size_t i = 0; i < centres.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(c.centres[i], centres[i]) << c.name << " bin " << i;
            EXPECT_EQ(c.counts[i], counts[i]) << c.name << " bin " << i;
        }
    }
}

TEST(MathEngineHistogram, UnusableSettingsOrValuesGiveNoBins)
{
    // The limit counts bins, not the span: 0 to 99999 at width 1 needs 100,000, because the
    // greatest value lies on an edge and gets a bin of its own. 5e9 bins do not fit a 32-bit
    // integer nor 1e21 a 64-bit one, and the span from -1e308 to 1e308 overflows to infinity, so
    // the test for size has to come before any conversion to an integer.
    const HistogramCase cases[] = {
        {"no values", 1, 0, {}, {}, {}},
        {"no finite value", 1, 0, {kNaN, kInf}, {}, {}},
        {"width NaN", kNaN, 0, {1, 2}, {}, {}},
        {"width infinite", kInf, 0, {1, 2}, {}, {}},
        {"start NaN", 1, kNaN, {1, 2}, {}, {}},
        {"start infinite", 1, -kInf, {1, 2}, {}, {}},
        // Nothing to divide by.
        {"width zero", 0, 0, {1, 2}, {}, {}},
        {"width negative zero", -0.0, 0, {1, 2}, {}, {}},
        // 100,000 bins or more.
        {"100,000 bins", 1, 0, {0, 99999}, {}, {}},
        {"a million bins", 1e-6, 0, {0, 0.5, 1}, {}, {}},
        // Spans far beyond any bin count: counted in floating point.
        {"1e21 bins", 1e-6, 0, {0, 1e15}, {}, {}},
        {"5e9 bins", 1, 0, {0, 5e9}, {}, {}},
        {"an infinite span", 1, 0, {-1e308, 1e308}, {}, {}},
        {"a width below any span", 1e-300, 0, {0, 1}, {}, {}},
    };
    for (const HistogramCase& c : cases)
    {
        const auto [centres, counts] = GMathEngine::histogram(c.width, c.start, c.values);
        EXPECT_TRUE(centres.empty()) << c.name;
        EXPECT_TRUE(counts.empty()) << c.name;
    }
}

TEST(MathEngineHistogram, AtMost99999Bins)
{
    // One bin fewer than the refused case. 99998 lies on an edge and opens the last bin, centred
    // on 99998.5, and 50000.5 falls in the bin with index 50000. Bins without values are still
    // returned.
    const auto [centres, counts] = GMathEngine::histogram(1, 0, {0, 99998, 50000.5});
    ASSERT_EQ(99999u, centres.size());
    ASSERT_EQ(99999u, counts.size());
    EXPECT_EQ(0.5, centres.front());
    EXPECT_EQ(99998.5, centres.back());
    EXPECT_EQ(1, counts.front());
    EXPECT_EQ(1, counts[50000]);
    EXPECT_EQ(1, counts.back());
}

TEST(MathEngineHistogram, TheEdgeToleranceIsAPartOfABinWhateverItsWidth)
{
    // Measured in the data's units a billionth of a 1e8 width is a tenth of a
    // bin, and of a 1e9 width a whole one: values well inside a bin would move
    // up and the greatest get a bin of its own.
    const HistogramCase cases[] = {
        {"width 1e8", 1e8, 0, {0, 0.95e8}, {0.5e8}, {2}},
        {"width 1e9", 1e9, 0, {0, 0.5e9, 0.25e9}, {0.5e9}, {3}},
        {"width 1e-3", 1e-3, 0, {0.0105, 0.0109999999999}, {0.0105, 0.0115}, {1, 1}},
    };
    // Counted in bins, 0.95e8 at width 1e8 is at 0.95 and stays where it is, while 0.0109999999999
    // at width 1e-3 is at 10.9999999999, close enough to edge 11 to be moved up.
    for (const HistogramCase& c : cases)
    {
        const auto [centres, counts] = GMathEngine::histogram(c.width, c.start, c.values);
        ASSERT_EQ(c.centres.size(), centres.size()) << c.name;
        for (std::size_t i = 0; i < centres.size(); ++i)
        {
            // The tolerance scales with the width, as rounding in the centres does.
            EXPECT_NEAR(c.centres[i], centres[i], 1e-12 * c.width) << c.name << " bin " << i;
            EXPECT_EQ(c.counts[i], counts[i]) << c.name << " bin " << i;
        }
    }
}
} // namespace

namespace
{
std::vector<GRealPoint> Points(const std::vector<double>& x, const std::vector<double>& y)
{
    // The length comes from x, so y must be at least as long; further entries of y are ignored.
    std::vector<GRealPoint> points;
    for (std::size_t i = 0; i < x.size(); ++i)
        points.emplace_back(x[i], y[i]);
    return points;
}

// Both forms compute the same slope, from pairs or from two columns.
TEST(MathEngineSlopes, WeightedSlopeAtAPoint)
{
    const std::vector<double> x{0, 1, 2, 3, 4};
    // The square of x, whose true slope at row 2 is 4.
    const std::vector<double> square{0, 1, 4, 9, 16};
    const struct
    {
        const char* name;
        std::vector<GRealPoint> points;
        int row;
        // The number of points the window spans, the row included: 5 reaches two points to each
        // side, 3 reaches one.
        int window;
        // NaN stands for no slope. With repeated x the difference of 8 over a distance of 0 must
        // give NaN and not infinity, whereas an infinite y does come through as infinity. On the
        // even grid the clamped rows use plain differences, 4/3 at the start and 20/3 at the end,
        // but the uneven cases expect the quadratic's own slope there, 2 * 0 = 0 and 2 * 7 = 14.
        double slope;
    } cases[] = {
        // (2 * (9 - 1) / 2 + 1 * (16 - 0) / 4) / 3
        {"nearest pair weighted most", Points(x, square), 2, 5, 4},
        {"one pair", Points(x, square), 2, 3, 4},
        {"pairs clamped at the start", Points(x, square), 0, 5, (2 * 1.0 / 1 + 1 * 4.0 / 2) / 3},
        {"pairs clamped at the end", Points(x, square), 4, 5, (2 * 7.0 / 1 + 1 * 12.0 / 2) / 3},
        {"a window below three points", Points(x, square), 2, 2, kNaN},
        {"repeated x", Points({0, 1, 1, 1, 4}, square), 2, 3, kNaN},
        {"a window of one point", Points(x, square), 2, 1, kNaN},
        {"a row outside the points", Points(x, square), 5, 3, kNaN},
        {"a row well beyond the points", Points(x, square), 9, 5, kNaN},
        {"a row before the points", Points(x, square), -1, 3, kNaN},
        {"no points", {}, 0, 3, kNaN},
        {"an infinite value", Points(x, {0, 1, 4, kInf, 16}), 2, 3, kInf},
        // Off an even grid each pair gives the slope at the row of the
        // parabola through it and the row: a quadratic's own.
        {"uneven spacing", Points({0, 1, 3, 4, 7}, {0, 1, 9, 16, 49}), 2, 5, 6},
        {"uneven spacing at the start", Points({0, 1, 3, 4, 7}, {0, 1, 9, 16, 49}), 0, 5, 0},
        {"uneven spacing at the end", Points({0, 1, 3, 4, 7}, {0, 1, 9, 16, 49}), 4, 3, 14},
    };
    for (const auto& c : cases)
    {
        // The points are split into two columns so that every case runs through both functions
        // with the same numbers.
        std::vector<double> xs;
        std::vector<double> ys;
        for (const GRealPoint& p : c.points)
        {
            xs.push_back(p.x);
            ys.push_back(p.y);
        }
        const double slopes[] = {GMathEngine::WeightedDerivativeAt(c.points, c.row, c.window),
                                 GMathEngine::WeightedColumnDerivativeAt(xs, ys, c.row, c.window)};
        for (double slope : slopes)
        {
            if (std::isnan(c.slope))
                EXPECT_TRUE(std::isnan(slope)) << c.name << ": " << slope;
            else
                EXPECT_DOUBLE_EQ(c.slope, slope) << c.name;
        }
    }
    // Columns of different lengths are read as far as the shorter.
    EXPECT_TRUE(std::isnan(GMathEngine::WeightedColumnDerivativeAt(x, {0, 1, 4}, 3, 3)));
    // Row 1 has both neighbours among the three shared rows, so the slope is (4 - 0) / (2 - 0) =
    // 2. Row 3 has an x but no y and counts as outside.
    EXPECT_DOUBLE_EQ(2, GMathEngine::WeightedColumnDerivativeAt(x, {0, 1, 4}, 1, 3));
}
// Equal lengths, NaN where expected is NaN, and within tolerance elsewhere.
void ExpectNear(const std::vector<double>& expected, const std::vector<double>& actual, double tolerance,
                const char* what)
{
    // Stops this helper before it reads past the shorter vector; the calling test goes on.
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        // NaN has to be expected explicitly. Where a number is expected, an actual NaN fails the
        // comparison below, and a tolerance of 0 demands equality.
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(actual[i])) << what << " [" << i << "] is " << actual[i];
        else
            EXPECT_NEAR(expected[i], actual[i], tolerance) << what << " [" << i << "]";
    }
}

// Takes a plain function pointer, so a lambda passed here must not capture anything.
std::vector<double> Map(const std::vector<double>& x, double (*f)(double))
{
    std::vector<double> y;
    for (double v : x)
        y.push_back(f(v));
    return y;
}

TEST(MathEngineSavitzkyGolay, ThePolynomialsOfItsOrderComeBackExactlyAtEveryRow)
{
    std::vector<double> x;
    for (int i = 0; i < 10; ++i)
        x.push_back(i);
    // A polynomial no higher than the order is its own least-squares fit, so smoothing must return
    // it unchanged.
    ExpectNear(Map(x, [](double v) { return v * v; }),
               GMathEngine::SavitzkyGolayFilter(x, Map(x, [](double v) { return v * v; }), 5, 2, 0), 1e-12,
               "x squared smoothed, the end rows included");

    // A spacing other than 1, since with 1 a missing division by the spacing would go unnoticed.
    std::vector<double> tenths;
    for (int i = 0; i < 10; ++i)
        tenths.push_back(i / 10.0);
    const std::vector<double> cube = Map(tenths, [](double v) { return v * v * v; });
    ExpectNear(Map(tenths, [](double v) { return 3 * v * v; }), GMathEngine::SavitzkyGolayFilter(tenths, cube, 7, 4, 1),
               1e-9, "first derivative divided by the spacing");
    // The fit in units of rows has f'' h^2 / 2 as its quadratic coefficient, so with h = 0.1 it is
    // divided by 0.005 to get f''. The tolerance is looser than for the first derivative because
    // this divisor magnifies rounding more.
    ExpectNear(Map(tenths, [](double v) { return 6 * v; }), GMathEngine::SavitzkyGolayFilter(tenths, cube, 7, 4, 2),
               1e-8, "second derivative divided by half the spacing squared");
    // An odd order gets a window one point wider than its even neighbour's
    // would be, so that the cubic can be fitted at all.
    ExpectNear(Map(x, [](double v) { return v * v * v; }),
               GMathEngine::SavitzkyGolayFilter(x, Map(x, [](double v) { return v * v * v; }), 3, 3, 0), 1e-9,
               "a cubic with order 3 and a window of 3");

    // Windows beyond the common ones take the general sum.
    std::vector<double> forty;
    // Enough points for the widest window below, 21, to fit without being cut down.
    for (int i = 0; i < 40; ++i)
        forty.push_back(i);
    for (unsigned window : {15u, 17u, 21u})
        ExpectNear(Map(forty, [](double v) { return v * v - 3 * v; }),
                   GMathEngine::SavitzkyGolayFilter(forty, Map(forty, [](double v) { return v * v - 3 * v; }), window,
                                                    2, 0),
                   1e-9, "a quadratic over 40 points, the wide windows");
}

TEST(MathEngineSavitzkyGolay, TheWindowIsFittedToThePointsAndTheOrder)
{
    std::vector<double> x;
    for (int i = 0; i < 10; ++i)
        x.push_back(i);
    // Three points determine their parabola, so a 3-point window returns
    // any data unchanged where a 5-point one would not.
    const std::vector<double> jagged{0, 5, 1, 7, 2, 8, 3, 9, 4, 6};
    ExpectNear(jagged, GMathEngine::SavitzkyGolayFilter(x, jagged, 4, 2, 0), 1e-12, "window 4 uses 3 points");
    // A 5-point window does change these data, which shows that the unchanged result above comes
    // from the narrower window.
    EXPECT_NE(jagged, GMathEngine::SavitzkyGolayFilter(x, jagged, 5, 2, 0));

    const std::vector<double> nine(jagged.begin(), jagged.begin() + 9);
    const std::vector<double> nineX(x.begin(), x.begin() + 9);
    // Compared with a tolerance of 0: both calls must end up with the same 9-point window.
    ExpectNear(GMathEngine::SavitzkyGolayFilter(nineX, nine, 9, 2, 0),
               GMathEngine::SavitzkyGolayFilter(nineX, nine, 100, 2, 0), 0, "window 100 on 9 points uses 9");
    // Shows that the choice of window matters for these data, so the equality above means
    // something.
    EXPECT_NE(GMathEngine::SavitzkyGolayFilter(nineX, nine, 7, 2, 0),
              GMathEngine::SavitzkyGolayFilter(nineX, nine, 100, 2, 0));

    // Every case passes all ten y values, whatever the length of x, so the shorter column decides.
    // A cubic needs four points and thus an odd window of 5, which four points cannot fill; a
    // straight line has no second derivative to give.
    const struct
    {
        const char* name;
        std::vector<double> x;
        unsigned window;
        unsigned order;
        int derivative;
    } empty[] = {
        {"no more points than the order", {0, 1}, 7, 2, 0},
        {"a window of one", x, 1, 2, 0},
        {"a window of none", x, 0, 2, 0},
        {"no points", {}, 7, 2, 0},
        {"an odd order whose window the points cannot hold", {0, 1, 2, 3}, 3, 3, 0},
        {"a derivative the polynomial lacks", x, 7, 1, 2},
        {"an order the weights are not made for", x, 9, 7, 0},
    };
    for (const auto& c : empty)
        EXPECT_TRUE(GMathEngine::SavitzkyGolayFilter(c.x, jagged, c.window, c.order, c.derivative).empty())
            << c.name;
}

TEST(MathEngineSavitzkyGolay, BlankRowsKeepTheirPlacesAndTrailingOnesGiveNoEntries)
{
    // The points left are filtered as one run and put back at their rows;
    // the derivatives are scaled after the gap too.
    const struct
    {
        const char* name;
        bool firstBlank;
    } cases[] = {{"rows 3 and 4 blank, 10 and 11 missing", false},
                 {"rows 0, 3 and 4 blank, 10 and 11 missing", true}};
    for (const auto& c : cases)
    {
        std::vector<double> x;
        for (int i = 0; i < 12; ++i)
            x.push_back(i * 0.5);
        std::vector<double> y = Map(x, [](double v) { return std::sin(v); });
        // A NaN in y and an infinity in x both make their row blank.
        y[3] = kNaN;
        x[4] = kInf;
        // The last two rows are blank, so the result is expected to stop after row 9, with ten
        // entries.
        y[10] = kNaN;
        y[11] = kNaN;
        if (c.firstBlank)
            y[0] = kNaN;
        std::vector<double> keptX;
        std::vector<double> keptY;
        // The rows that are not blank in either case; the check drops row 0 when that one is blank
        // too.
        for (int i : {0, 1, 2, 5, 6, 7, 8, 9})
            if (std::isfinite(y[i]))
            {
                keptX.push_back(x[i]);
                keptY.push_back(y[i]);
            }
        for (int derivative = 0; derivative <= 2; ++derivative)
        {
            // Filtering the kept points alone gives the reference, so what is tested is how the
            // rows are left out and put back, not the filter's values.
            std::vector<double> expected = GMathEngine::SavitzkyGolayFilter(keptX, keptY, 5, 4, derivative);
            ASSERT_EQ(keptX.size(), expected.size());
            // Rows 3 and 4 follow the kept rows 0, 1 and 2, hence position 3, or 2 when row 0 is
            // missing. The entry for row 0 goes in afterwards; put in first, it would shift this
            // position by one.
            expected.insert(expected.begin() + (c.firstBlank ? 2 : 3), 2, kNaN);
            if (c.firstBlank)
                expected.insert(expected.begin(), kNaN);
            ExpectNear(expected, GMathEngine::SavitzkyGolayFilter(x, y, 5, 4, derivative), 1e-15, c.name);
        }
    }
}

} // namespace
