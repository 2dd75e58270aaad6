// The FFT and histogram drivers of the expression engine.
#include "GMathEngine.h"
#include "GNumericalMethods.h"
#include "GRealPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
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
    for (unsigned flags : {0u, 1u, 2u, 3u})
    {
        std::vector<double> frequencies;
        std::vector<double> amplitudes;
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
    double width;
    double start;
    std::vector<double> values;
    std::vector<double> centres;
    std::vector<double> counts;
};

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
    for (const HistogramCase& c : cases)
    {
        const auto [centres, counts] = GMathEngine::histogram(c.width, c.start, c.values);
        ASSERT_EQ(c.centres.size(), centres.size()) << c.name;
        for (std::size_t i = 0; i < centres.size(); ++i)
        {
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
    std::vector<GRealPoint> points;
    for (std::size_t i = 0; i < x.size(); ++i)
        points.emplace_back(x[i], y[i]);
    return points;
}

TEST(MathEngineSlopes, WeightedSlopeAtAPoint)
{
    const std::vector<double> x{0, 1, 2, 3, 4};
    const std::vector<double> square{0, 1, 4, 9, 16};
    const struct
    {
        const char* name;
        std::vector<GRealPoint> points;
        int row;
        int window;
        double slope;
    } cases[] = {
        // (2 * (9 - 1) / 2 + 1 * (16 - 0) / 4) / 3
        {"nearest pair weighted most", Points(x, square), 2, 5, 4},
        {"one pair", Points(x, square), 2, 3, 4},
        {"pairs clamped at the start", Points(x, square), 0, 5, (2 * 1.0 / 1 + 1 * 4.0 / 2) / 3},
        {"pairs clamped at the end", Points(x, square), 4, 5, (2 * 7.0 / 1 + 1 * 12.0 / 2) / 3},
        {"a window below three points", Points(x, square), 2, 2, kNaN},
        {"repeated x", Points({0, 1, 1, 1, 4}, square), 2, 3, kNaN},
        {"a row outside the points", Points(x, square), 5, 3, kNaN},
        {"no points", {}, 0, 3, kNaN},
        {"an infinite value", Points(x, {0, 1, 4, kInf, 16}), 2, 3, kInf},
    };
    for (const auto& c : cases)
    {
        const double slope = GMathEngine::WeightedDerivativeAt(c.points, c.row, c.window);
        if (std::isnan(c.slope))
            EXPECT_TRUE(std::isnan(slope)) << c.name << ": " << slope;
        else
            EXPECT_DOUBLE_EQ(c.slope, slope) << c.name;
    }
}
} // namespace
