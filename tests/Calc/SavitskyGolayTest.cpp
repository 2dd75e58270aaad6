// LU decomposition and solving (pivoting with its tie rule and parity, a
// zero pivot, a row of zeros) and the Savitzky-Golay weights with the
// arguments they refuse.
#include "GNumericalMethods.h"

#include "AssertionTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// A matrix indexed from 1 to n, handed out as row pointers.
class OneBasedMatrix
{
public:
    explicit OneBasedMatrix(const std::vector<std::vector<double>>& values)
        : mN(static_cast<int>(values.size())), mData(static_cast<std::size_t>((mN + 1) * (mN + 1)), 0.0),
          mRows(mN + 1)
    {
        for (int i = 0; i <= mN; ++i)
            mRows[i] = mData.data() + i * (mN + 1);
        for (int i = 1; i <= mN; ++i)
            for (int j = 1; j <= mN; ++j)
                mRows[i][j] = values[i - 1][j - 1];
    }
    double** Rows() { return mRows.data(); }
    int Size() const { return mN; }

private:
    int mN;
    std::vector<double> mData;
    std::vector<double*> mRows;
};

TEST(LuDecomposition, SolvesWithAZeroFirstPivotAndTheLastOfEqualRows)
{
    // Scaled by their largest entries, rows 2 and 3 tie for the first pivot
    // and, after the first exchange, rows 2 and 3 tie again: the last row
    // wins both times, so two exchanges and an even parity.
    const std::vector<std::vector<double>> a{{0.0, 2.0, 1.0}, {1.0, 1.0, 1.0}, {3.0, 0.0, 2.0}};
    OneBasedMatrix lu(a);
    std::vector<int> indx(4, 0);
    int parity = 0;
    GNumericalMethods::luDecomposition(lu.Rows(), 3, indx.data(), &parity);
    EXPECT_EQ(1, parity);
    EXPECT_EQ((std::vector<int>{0, 3, 3, 3}), indx);

    const std::vector<double> x{1.0, -2.0, 3.0};
    std::vector<double> b(4, 0.0);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            b[i + 1] += a[i][k] * x[k];
    GNumericalMethods::luBackSubstitution(lu.Rows(), 3, indx.data(), b.data());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(x[i], b[i + 1], 1e-14) << "x" << i + 1;
}

TEST(LuDecomposition, OneExchangeGivesAnOddParity)
{
    OneBasedMatrix lu({{0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 0.0, 1.0}});
    std::vector<int> indx(4, 0);
    int parity = 0;
    GNumericalMethods::luDecomposition(lu.Rows(), 3, indx.data(), &parity);
    EXPECT_EQ(-1, parity);
    EXPECT_EQ((std::vector<int>{0, 2, 2, 3}), indx);
}

TEST(LuDecomposition, ZeroPivotGoesOnWithATinyValue)
{
    // Singular, though no row is zero: the second pivot comes out as 0.
    OneBasedMatrix lu({{1.0, 2.0}, {2.0, 4.0}});
    std::vector<int> indx(3, 0);
    int parity = 0;
    GNumericalMethods::luDecomposition(lu.Rows(), 2, indx.data(), &parity);
    EXPECT_EQ(1.1e-99, lu.Rows()[2][2]);

    std::vector<double> b{0.0, 1.0, 0.0};
    GNumericalMethods::luBackSubstitution(lu.Rows(), 2, indx.data(), b.data());
    EXPECT_TRUE(std::isfinite(b[1]));
    EXPECT_TRUE(std::isfinite(b[2]));
}

TEST(LuDecomposition, RowOfZerosFailsTheCheck)
{
    OneBasedMatrix lu({{1.0, 2.0}, {0.0, 0.0}});
    std::vector<int> indx(3, 0);
    int parity = 0;
    EXPECT_ASSERTION(GNumericalMethods::luDecomposition(lu.Rows(), 2, indx.data(), &parity),
                     "GNumericalMethods::luDecomposition");
}

struct WeightsCase
{
    const char* name;
    int nl, nr, ld, m;
    std::vector<double> weights;
};

class SavitskyGolayWeights : public ::testing::TestWithParam<WeightsCase>
{
};

TEST_P(SavitskyGolayWeights, FromTheLeftmostOffsetToTheRightmost)
{
    const WeightsCase& c = GetParam();
    const int np = c.nl + c.nr + 1;
    // One guard entry on either side: index 0 and np + 1 stay as they were.
    std::vector<double> w(np + 2, 99.0);
    GNumericalMethods::SavitskyGolay(w.data(), np, c.nl, c.nr, c.ld, c.m);
    EXPECT_EQ(99.0, w.front());
    EXPECT_EQ(99.0, w.back());
    for (int i = 0; i < np; ++i)
        EXPECT_NEAR(c.weights[i], w[i + 1], 1e-12) << "offset " << i - c.nl;
}

INSTANTIATE_TEST_SUITE_P(
    Window, SavitskyGolayWeights,
    ::testing::Values(
        WeightsCase{"QuadraticSmoothing", 2, 2, 0, 2, {-3 / 35.0, 12 / 35.0, 17 / 35.0, 12 / 35.0, -3 / 35.0}},
        WeightsCase{"QuadraticSlope", 2, 2, 1, 2, {-0.2, -0.1, 0.0, 0.1, 0.2}},
        // The x^2 coefficient: half the second derivative.
        WeightsCase{"QuadraticCurvature", 2, 2, 2, 2, {2 / 14.0, -1 / 14.0, -2 / 14.0, -1 / 14.0, 2 / 14.0}},
        WeightsCase{"LinearSlope", 1, 1, 1, 1, {-0.5, 0.0, 0.5}},
        // A window to the right: the fitted line at its left end.
        WeightsCase{"LineAtTheLeftEdge", 0, 4, 0, 1, {0.6, 0.4, 0.2, 0.0, -0.2}}),
    [](const ::testing::TestParamInfo<WeightsCase>& info) { return std::string(info.param.name); });

struct RefusalCase
{
    const char* name;
    int np, nl, nr, ld, m;
};

class SavitskyGolayRefusal : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(SavitskyGolayRefusal, LeavesTheWeightsUntouched)
{
    const RefusalCase& c = GetParam();
    std::vector<double> w(16, 99.0);
    GNumericalMethods::SavitskyGolay(w.data() + 4, c.np, c.nl, c.nr, c.ld, c.m);
    EXPECT_EQ(std::vector<double>(16, 99.0), w);
}

INSTANTIATE_TEST_SUITE_P(Arguments, SavitskyGolayRefusal,
                         ::testing::Values(RefusalCase{"OrderAboveSix", 9, 4, 4, 0, 7},
                                           RefusalCase{"DerivativeAboveOrder", 5, 2, 2, 3, 2},
                                           RefusalCase{"TooFewWeights", 4, 2, 2, 0, 2},
                                           RefusalCase{"NegativeLeft", 5, -1, 2, 0, 1},
                                           RefusalCase{"NegativeRight", 5, 2, -1, 0, 1},
                                           RefusalCase{"WindowSmallerThanOrder", 3, 1, 1, 0, 3},
                                           RefusalCase{"DerivativeMinusOne", 5, 2, 2, -1, 2},
                                           RefusalCase{"DerivativeMinusTwo", 5, 2, 2, -2, 2},
                                           RefusalCase{"NegativeOrder", 5, 2, 2, -2, -1}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });
} // namespace
