// The Levenberg-Marquardt step: its damping factor, the covariance it leaves
// for a straight line, held coefficients, Gauss-Jordan elimination (pivoting,
// several right-hand sides, singular and NaN systems), a model that fails
// part-way, and three NIST StRD nonlinear regression sets against their
// certified values.
#include "GFunctionModel.h"
#include "GNumericalMethods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Drives the step routine of GNumericalMethods through Fit, which holds the arrays a caller owns,
// while small models supply the value and derivatives at each point. The damping factor steers a
// fit: a negative one starts it, a positive one continues it, and zero asks for the covariance at
// the end. Between calls the coefficients, chi-square, curvature, gradient and damping carry the
// state, so one Fit must serve all the steps of a fit. The sorting and elimination routines are
// also called on their own, with matrices small enough to work by hand.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using ModelFunction = std::function<bool(double x, const double* a, double* y, double* dyda)>;

// A model whose values and derivatives the test gives.
class ModelDouble : public GFunctionModel
{
public:
    explicit ModelDouble(ModelFunction function) : GFunctionModel(nullptr), mFunction(std::move(function)) {}

    // A false result from the function goes back to the step unchanged. The last argument is
    // ignored, so the function has to know for itself how many entries of a and dyda it may use.
    bool CalculateValueAndDerivatives(double x, const double* a, double* y, double* dyda, int) override
    {
        return mFunction(x, a, y, dyda);
    }

private:
    ModelFunction mFunction;
};

// A zero-based matrix handed out as row pointers.
class Matrix
{
public:
    // The values sit in one row-major block, and each row pointer leads into it. The block is
    // filled before the pointers are taken because mData is declared first, and it is not resized
    // afterwards, which keeps the pointers valid.
    Matrix(int rows, int columns, double fill = 0.0)
        : mData(static_cast<std::size_t>(rows * columns), fill), mRows(rows)
    {
        for (int i = 0; i < rows; ++i)
            mRows[i] = mData.data() + i * columns;
    }
    // Needs at least one row, since the first one sets the column count, and no row may be longer
    // than the first.
    Matrix(const std::vector<std::vector<double>>& values)
        : Matrix(static_cast<int>(values.size()), static_cast<int>(values.front().size()))
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            for (std::size_t j = 0; j < values[i].size(); ++j)
                mRows[i][j] = values[i][j];
    }
    // Writes through these pointers land in mData, so At and Values see what a routine left
    // behind.
    double** Rows() { return mRows.data(); }
    double At(int i, int j) const { return mRows[i][j]; }
    // A copy, so it can be kept as a snapshot and compared after the matrix has been changed in
    // place.
    std::vector<double> Values() const { return mData; }

private:
    std::vector<double> mData;
    std::vector<double*> mRows;
};

// The arrays of one fit, as a caller holds them, with unit standard deviations.
struct Fit
{
    // The initializers run in the order the members are declared. That order matters: sigma takes
    // its length from the member x after xs has been moved away, and a must be filled before the
    // scratch arrays and matrices ask for its size.
    Fit(std::vector<double> xs, std::vector<double> ys, std::vector<double> start, std::vector<int> adjusted)
        : x(std::move(xs)), y(std::move(ys)), sigma(x.size(), 1.0), a(std::move(start)), ia(std::move(adjusted)),
          atry(a.size(), 0.0), beta(a.size(), 0.0), da(a.size(), 0.0), covariance(Size(), Size()),
          alpha(Size(), Size()), oneda(Size(), 1)
    {
    }

    // Counts held coefficients too; the arrays and matrices are laid out for all of them.
    int Size() const { return static_cast<int>(a.size()); }

    // Makes one call, which may change every array here except the data and the flags in ia. It
    // returns false when the model fails at a point.
    bool Step(GFunctionModel& model)
    {
        return GNumericalMethods::LevenbergMarquardtStep(x.data(), y.data(), sigma.data(),
                                                         static_cast<int>(x.size()), a.data(), ia.data(), Size(),
                                                         covariance.Rows(), alpha.Rows(), &chiSquare, &model,
                                                         &lambda, atry.data(), beta.data(), da.data(), oneda.Rows());
    }

    // Steps from a fresh start until the damping has grown past 1e10 (no
    // further progress) or 500 steps, then leaves the covariance.
    void Run(GFunctionModel& model)
    {
        // A negative factor makes the next call a first one, whatever an earlier run left here.
        lambda = -1.0;
        // Rejected trials multiply the damping by ten, so from 0.001 about 14 of them in a row end
        // the loop. The cap of 500 stops a fit that keeps finding tiny improvements. ASSERT_TRUE
        // returns from the function it stands in, which is why Run returns void.
        for (int step = 0; step < 500 && lambda <= 1e10; ++step)
            ASSERT_TRUE(Step(model));
        // With zero damping the curvature is inverted as it is. A leftover factor above 1e10 would
        // swamp the diagonal and make the covariance meaningless.
        lambda = 0.0;
        ASSERT_TRUE(Step(model));
    }

    // Keep x ahead of sigma, and a ahead of all that is sized from it; the constructor relies on
    // this order.
    std::vector<double> x, y, sigma, a;
    std::vector<int> ia;
    std::vector<double> atry, beta, da;
    Matrix covariance, alpha, oneda;
    // A placeholder that the first successful step replaces with the chi-square of the start; the
    // failing-model test checks that it survives a failed first call.
    double chiSquare = 1e30;
    double lambda = -1.0;
};

// The points lie exactly on y = 1 + 2x, so the best chi-square is 0, and from a = (0, 0) it is 1 +
// 9 + 25 = 35.
const std::vector<double> kLineX{0.0, 1.0, 2.0};
const std::vector<double> kLineY{1.0, 3.0, 5.0};

// Linear in its coefficients: the derivatives do not depend on a, so the curvature is the same at
// every step and an undamped step would land on the solution.
bool Line(double x, const double* a, double* y, double* dyda)
{
    *y = a[0] + a[1] * x;
    dyda[0] = 1.0;
    dyda[1] = x;
    return true;
}

// The log relative error: the number of correct significant digits.
double LogRelativeError(double estimate, double certified)
{
    // An error of 1e-5 on a certified 100 gives 7 digits. An exact match counts as 16, about what
    // a double holds, instead of an infinite logarithm. The certified value must not be zero, and
    // a NaN estimate gives NaN, which fails any EXPECT_GE.
    const double error = std::fabs(estimate - certified);
    return error == 0.0 ? 16.0 : -std::log10(error / std::fabs(certified));
}

// --- The damping factor ---

struct LambdaCase
{
    const char* name;
    ModelFunction model;
    // The factor after one call: 0.001 divided by ten when the trial is taken, multiplied by ten
    // when it is not.
    double expectedLambda;
    bool improves;
    double expectedTrial; // coefficient 0 of the trial; NaN where not checked
    // The sum of squared residuals at a = (0, 0), where every case starts.
    double startChiSquare;
    // Nonzero lets a coefficient move and zero holds it. Cases that leave this out adjust both.
    std::vector<int> adjusted{1, 1};
};

class LambdaHandling : public ::testing::TestWithParam<LambdaCase>
{
};

// Covers a single call per case. The call must return true even when its trial is useless: a bad
// trial is an ordinary rejection, unlike a model that fails.
TEST_P(LambdaHandling, FirstStepStartsAtOneThousandthAndMovesTenfold)
{
    const LambdaCase& c = GetParam();
    ModelDouble model(c.model);
    Fit fit(kLineX, kLineY, {0.0, 0.0}, c.adjusted);
    ASSERT_TRUE(fit.Step(model));

    // Compared to within a few units in the last place, since 0.001 scaled by ten need not be the
    // nearest double to the literal.
    EXPECT_DOUBLE_EQ(c.expectedLambda, fit.lambda);
    // NaN equals nothing, itself included, so in the table it can mark a trial that is not
    // checked.
    if (!std::isnan(c.expectedTrial))
    {
        EXPECT_DOUBLE_EQ(c.expectedTrial, fit.atry[0]);
    }
    if (c.improves)
    {
        // An accepted trial is copied from atry into a, and its chi-square becomes the one to
        // beat.
        EXPECT_NE(0.0, fit.a[0]);
        EXPECT_LT(fit.chiSquare, c.startChiSquare);
    }
    else
    {
        // A rejected trial stays in atry, while a and the best chi-square must be exactly those of
        // the start.
        EXPECT_EQ((std::vector<double>{0.0, 0.0}), fit.a);
        EXPECT_EQ(c.startChiSquare, fit.chiSquare);
    }
}

// Data y = 1, 3, 5 at x = 0, 1, 2 from a = (0, 0). A trial of one adjusted
// coefficient is beta / (alpha (1 + 0.001)), which shows the first step's
// damping.
INSTANTIATE_TEST_SUITE_P(
    Step, LambdaHandling,
    ::testing::Values(
        LambdaCase{"Improving", Line, 0.0001, true, kNaN, 35.0},
        // Derivatives of the wrong sign: the step goes downhill the wrong way.
        LambdaCase{"Worsening",
                   [](double, const double* a, double* y, double* dyda) {
                       *y = a[0];
                       // The gradient sum becomes -(1 + 3 + 5) = -9 and the curvature 3, so the
                       // trial is about -3. The residuals grow to about 4, 6 and 8, and chi-square
                       // rises from 35 to about 116.
                       dyda[0] = -1.0;
                       dyda[1] = 0.0;
                       return true;
                   },
                   0.01, false, -9.0 / (3.0 * 1.001), 35.0, {1, 0}},
        // The value ignores the coefficients: the trial's chi-square equals the best.
        LambdaCase{"EqualChiSquare",
                   [](double, const double*, double* y, double* dyda) {
                       *y = 5.0;
                       // The residuals are -4, -2 and 0, so the gradient sum is -6, the curvature
                       // 3 and chi-square 20 before and after. A tie must count as a rejection, or
                       // the damping would shrink without progress.
                       dyda[0] = 1.0;
                       dyda[1] = 0.0;
                       return true;
                   },
                   0.01, false, -6.0 / (3.0 * 1.001), 20.0, {1, 0}},
        // An all-zero curvature: the solution is not finite, nor the trial's chi-square.
        LambdaCase{"SingularSystem",
                   [](double, const double* a, double* y, double* dyda) {
                       *y = a[0] + a[1];
                       // Damping scales the diagonal by 1.001, which cannot lift a zero, so the
                       // system stays singular. A chi-square that is NaN or infinite is not below
                       // 35, and the trial is rejected.
                       dyda[0] = 0.0;
                       dyda[1] = 0.0;
                       return true;
                   },
                   0.01, false, kNaN, 35.0},
        // A derivative that is NaN at one point leaves no pivot to choose.
        LambdaCase{"NaNDerivative",
                   [](double x, const double* a, double* y, double* dyda) {
                       // The value is still the line's, so the starting chi-square is a clean 35.
                       // The NaN enters just the sums that use the second derivative.
                       Line(x, a, y, dyda);
                       if (x == 1.0)
                           dyda[1] = kNaN;
                       return true;
                   },
                   0.01, false, kNaN, 35.0}),
    [](const ::testing::TestParamInfo<LambdaCase>& info) { return std::string(info.param.name); });

TEST(LevenbergMarquardt, RejectedTrialsKeepTheBestChiSquareAndGrowTheDamping)
{
    ModelDouble model([](double, const double*, double* y, double* dyda) {
        *y = 5.0;
        dyda[0] = 1.0;
        dyda[1] = 0.0;
        return true;
    });
    Fit fit(kLineX, kLineY, {0.0, 0.0}, {1, 0});
    // Each pass is another call on the same Fit, so the factor has to carry over from 0.001
    // through 0.01 and 0.1 to 1, not restart.
    for (double expected : {0.01, 0.1, 1.0})
    {
        ASSERT_TRUE(fit.Step(model));
        EXPECT_DOUBLE_EQ(expected, fit.lambda);
        EXPECT_DOUBLE_EQ(20.0, fit.chiSquare); // 4^2 + 2^2 + 0^2
        EXPECT_EQ((std::vector<double>{0.0, 0.0}), fit.a);
    }
}

// The damped steps miss the solution by a fraction that shrinks with the factor: after the first
// step the coefficients are a few thousandths off, and after the second about 1.5e-6, inside the
// tolerance of 1e-5.
TEST(LevenbergMarquardt, ImprovingTrialsShrinkTheDamping)
{
    ModelDouble model(Line);
    Fit fit(kLineX, kLineY, {0.0, 0.0}, {1, 1});
    ASSERT_TRUE(fit.Step(model));
    EXPECT_DOUBLE_EQ(0.0001, fit.lambda);
    ASSERT_TRUE(fit.Step(model));
    EXPECT_DOUBLE_EQ(0.00001, fit.lambda);
    EXPECT_NEAR(1.0, fit.a[0], 1e-5);
    EXPECT_NEAR(2.0, fit.a[1], 1e-5);
}

// --- The covariance of a line ---

struct CovarianceCase
{
    const char* name;
    std::vector<int> adjusted;
    std::vector<double> covariance; // row-major 2 x 2
    // The curvature matrix, in the same row-major layout as the covariance.
    std::vector<double> curvature;
};

class LineCovariance : public ::testing::TestWithParam<CovarianceCase>
{
};

TEST_P(LineCovariance, FinalCallLeavesTheInverseCurvatureInTheLayoutOfAllCoefficients)
{
    const CovarianceCase& c = GetParam();
    ModelDouble model(Line);
    // The intercept starts at its true value, so the case that holds it can still reach a perfect
    // fit.
    Fit fit(kLineX, kLineY, {1.0, 0.0}, c.adjusted);
    fit.Run(model);

    EXPECT_NEAR(1.0, fit.a[0], 1e-9);
    EXPECT_NEAR(2.0, fit.a[1], 1e-9);
    EXPECT_NEAR(0.0, fit.chiSquare, 1e-12);
    const std::vector<double> covariance = fit.covariance.Values();
    const std::vector<double> curvature = fit.alpha.Values();
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(c.covariance[i], covariance[i], 1e-12) << "covariance entry " << i;
        // The curvature is spread out to the full layout as well. With the intercept held, the one
        // fitted entry, 5, has to end in the last place and not in the first.
        EXPECT_NEAR(c.curvature[i], curvature[i], 1e-12) << "curvature entry " << i;
    }
}

// With both adjusted the curvature is {n, sum x; sum x, sum x^2} = {3, 3; 3, 5}. Its determinant
// is 6, so the inverse is {5/6, -3/6; -3/6, 3/6}. With the intercept held 5 alone is inverted, to
// 0.2.
INSTANTIATE_TEST_SUITE_P(
    Fit, LineCovariance,
    ::testing::Values(CovarianceCase{"BothAdjusted", {1, 1}, {5.0 / 6.0, -0.5, -0.5, 0.5}, {3.0, 3.0, 3.0, 5.0}},
                      CovarianceCase{"InterceptHeld", {0, 1}, {0.0, 0.0, 0.0, 0.2}, {0.0, 0.0, 0.0, 5.0}}),
    [](const ::testing::TestParamInfo<CovarianceCase>& info) { return std::string(info.param.name); });

// --- Covariance sorting ---

TEST(CovarianceSort, EveryCoefficientAdjustedChangesNothing)
{
    // Nine different values without symmetry, so that any swap or mirroring would show.
    Matrix matrix({{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, {7.0, 8.0, 9.0}});
    const std::vector<double> before = matrix.Values();
    const std::vector<int> adjusted{1, 1, 1};
    GNumericalMethods::CovarianceSort(matrix.Rows(), 3, adjusted.data(), 3);
    EXPECT_EQ(before, matrix.Values());
}

TEST(CovarianceSort, HeldCoefficientGetsZeroRowAndColumn)
{
    // The fitted block of coefficients 0 and 2; the rest is left-over scratch.
    Matrix matrix({{1.0, 2.0, 99.0}, {3.0, 4.0, 99.0}, {99.0, 99.0, 99.0}});
    const std::vector<int> adjusted{1, 0, 1};
    // The last argument is the number of adjusted coefficients, here 2 of 3. Entry (1, 1), the 4,
    // belongs to coefficient 2 and moves to (2, 2); the 99s must all be overwritten.
    GNumericalMethods::CovarianceSort(matrix.Rows(), 3, adjusted.data(), 2);
    EXPECT_EQ((std::vector<double>{1.0, 0.0, 2.0, 0.0, 0.0, 0.0, 3.0, 0.0, 4.0}), matrix.Values());
}

// --- Gauss-Jordan elimination ---

TEST(GaussJordan, InvertsAndSolvesTwoRightHandSidesWithAZeroOnTheDiagonal)
{
    // The zero in the first place forces a choice of another pivot. The determinant is -8, so an
    // inverse exists.
    const std::vector<std::vector<double>> a{{0.0, 2.0, 1.0}, {1.0, 1.0, 0.0}, {2.0, 0.0, 3.0}};
    const std::vector<std::vector<double>> solutions{{1.0, 2.0, 3.0}, {-1.0, 0.5, 4.0}};
    Matrix matrix(a);
    Matrix rhs(3, 2);
    // Builds the right-hand sides from known solutions, so the first entry is 0 * 1 + 2 * 2 + 1 *
    // 3 = 7. The sums rely on rhs starting at zero.
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s)
            for (int k = 0; k < 3; ++k)
                rhs.Rows()[i][s] += a[i][k] * solutions[s][k];

    // The last argument is the index of the last right-hand column, not their number: 1 for two
    // columns, 0 for one. Both matrices are overwritten, with the inverse and the solutions, which
    // is why the original a is kept.
    GNumericalMethods::GaussJordan(matrix.Rows(), 3, rhs.Rows(), 1);

    for (int i = 0; i < 3; ++i)
    {
        for (int s = 0; s < 2; ++s)
            EXPECT_NEAR(solutions[s][i], rhs.At(i, s), 1e-12) << "solution " << s << " entry " << i;
        for (int j = 0; j < 3; ++j)
        {
            double product = 0.0;
            for (int k = 0; k < 3; ++k)
                product += a[i][k] * matrix.At(k, j);
            EXPECT_NEAR(i == j ? 1.0 : 0.0, product, 1e-12) << "A * inverse at " << i << ", " << j;
        }
    }
}

struct SingularCase
{
    const char* name;
    std::vector<std::vector<double>> matrix;
    // False where a division by zero may give infinity as well as NaN.
    bool allNaN; // else only non-finite solutions are promised
};

class GaussJordanSingular : public ::testing::TestWithParam<SingularCase>
{
};

// Comparisons with NaN are false, so a search for the largest pivot can come up empty. The routine
// must still return, and mark its answer as unusable.
TEST_P(GaussJordanSingular, GivesNonFiniteSolutionsWithoutReadingOutOfBounds)
{
    const SingularCase& c = GetParam();
    Matrix matrix(c.matrix);
    const int n = static_cast<int>(c.matrix.size());
    Matrix rhs(n, 1, 1.0);
    GNumericalMethods::GaussJordan(matrix.Rows(), n, rhs.Rows(), 0);
    for (int i = 0; i < n; ++i)
        EXPECT_FALSE(std::isfinite(rhs.At(i, 0))) << "solution " << i;
    if (c.allNaN)
    {
        for (double entry : matrix.Values())
            EXPECT_TRUE(std::isnan(entry));
        for (double entry : rhs.Values())
            EXPECT_TRUE(std::isnan(entry));
    }
}

// In the last case two passes find the pivots 2 and 1 and the third has just NaN left. Every entry
// is expected to be NaN, even though the first row alone would give 1/2.
INSTANTIATE_TEST_SUITE_P(
    Elimination, GaussJordanSingular,
    ::testing::Values(SingularCase{"AllZero", {{0.0, 0.0}, {0.0, 0.0}}, false},
                      SingularCase{"AllNaN", {{kNaN, kNaN}, {kNaN, kNaN}}, true},
                      // The first pass pivots on 3; the elimination leaves only NaN.
                      SingularCase{"NaNAfterFirstPass", {{3.0, kNaN}, {kNaN, kNaN}}, true},
                      SingularCase{"NaNInTheLastPass",
                                   {{2.0, 0.0, 0.0}, {0.0, 1.0, kNaN}, {0.0, kNaN, kNaN}},
                                   true}),
    [](const ::testing::TestParamInfo<SingularCase>& info) { return std::string(info.param.name); });

// --- A model that fails ---

// The line, failing at x = 2 once armed.
class FailingLine : public GFunctionModel
{
public:
    FailingLine() : GFunctionModel(nullptr) {}
    bool CalculateValueAndDerivatives(double x, const double* a, double* y, double* dyda, int) override
    {
        // The last point of the data, so two points have already been summed when the model gives
        // up and partial sums would show if they reached the caller.
        if (armed && x == 2.0)
            return false;
        return Line(x, a, y, dyda);
    }
    // Off at first, so that a test can take a good step before the failure.
    bool armed = false;
};

TEST(LevenbergMarquardt, FailingModelOnTheFirstCallLeavesTheCallersValues)
{
    FailingLine model;
    model.armed = true;
    Fit fit(kLineX, kLineY, {0.5, 0.5}, {1, 1});
    // Recognizable filler that a successful call would overwrite. Assigning a temporary moves its
    // storage, so the row pointers still lead to the right block.
    fit.alpha = Matrix(2, 2, 7.0);
    fit.beta = {7.0, 7.0};

    EXPECT_FALSE(fit.Step(model));
    // Still negative, so a retry would again count as the first call.
    EXPECT_EQ(-1.0, fit.lambda);
    EXPECT_EQ(1e30, fit.chiSquare);
    EXPECT_EQ((std::vector<double>{0.5, 0.5}), fit.a);
    EXPECT_EQ(std::vector<double>(4, 7.0), fit.alpha.Values());
    EXPECT_EQ((std::vector<double>{7.0, 7.0}), fit.beta);
}

TEST(LevenbergMarquardt, FailingModelOnALaterStepLeavesTheFitAsItWas)
{
    FailingLine model;
    Fit fit(kLineX, kLineY, {0.0, 0.0}, {1, 1});
    // A good step first, so that the values to be preserved differ from the initial ones.
    ASSERT_TRUE(fit.Step(model));
    const double lambda = fit.lambda;
    const double chiSquare = fit.chiSquare;
    const std::vector<double> a = fit.a;
    const std::vector<double> alpha = fit.alpha.Values();
    const std::vector<double> beta = fit.beta;

    model.armed = true;
    // The trial, the step vector and the covariance are not compared below: they are working
    // space, and a failed call may leave anything there.
    EXPECT_FALSE(fit.Step(model));
    EXPECT_EQ(lambda, fit.lambda);
    EXPECT_EQ(chiSquare, fit.chiSquare);
    EXPECT_EQ(a, fit.a);
    EXPECT_EQ(alpha, fit.alpha.Values());
    EXPECT_EQ(beta, fit.beta);
}

// --- NIST StRD nonlinear regression ---

struct NistCase
{
    const char* name;
    ModelFunction model;
    // One y for each x, and more points than coefficients, since the variance divides by the
    // difference.
    std::vector<double> x, y;
    std::vector<double> start;
    std::vector<double> certified;
    // Standard deviations of the coefficients, in the order of start and certified.
    std::vector<double> certifiedDeviations;
    double residualSumOfSquares;
};

// The model b0 (1 - exp(-b1 x)). Its derivative by b1 is b0 x exp(-b1 x), so one exponential
// serves all three results.
bool Exponential(double x, const double* b, double* y, double* dyda)
{
    const double decay = std::exp(-b[1] * x);
    *y = b[0] * (1.0 - decay);
    dyda[0] = 1.0 - decay;
    dyda[1] = b[0] * x * decay;
    return true;
}

// The model b0 (x^2 + b1 x) / (x^2 + b2 x + b3). The last two derivatives come from the quotient
// rule: the denominator changes by x for b2 and by 1 for b3, hence the extra factor x in the first
// of them.
bool Rational(double x, const double* b, double* y, double* dyda)
{
    const double numerator = x * x + x * b[1];
    const double denominator = x * x + x * b[2] + b[3];
    *y = b[0] * numerator / denominator;
    dyda[0] = numerator / denominator;
    dyda[1] = b[0] * x / denominator;
    dyda[2] = -b[0] * numerator * x / (denominator * denominator);
    dyda[3] = -b[0] * numerator / (denominator * denominator);
    return true;
}

const std::vector<double> kMisra1aX{77.6,  114.9, 141.1, 190.8, 239.9, 289.0, 332.8,
                                    378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0};
const std::vector<double> kMisra1aY{10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02,
                                    44.82, 50.76, 55.05, 61.01, 66.40, 75.47, 81.78};
const std::vector<double> kMisra1aB{2.3894212918E+02, 5.5015643181E-04};
const std::vector<double> kMisra1aSD{2.7070075241E+00, 7.2668688436E-06};

class NistDataSet : public ::testing::TestWithParam<NistCase>
{
};

TEST_P(NistDataSet, ReachesTheCertifiedValues)
{
    const NistCase& c = GetParam();
    ModelDouble model(c.model);
    const std::size_t p = c.start.size();
    Fit fit(c.x, c.y, c.start, std::vector<int>(p, 1));
    fit.Run(model);

    // The deviations are all 1, so chi-square is the plain residual sum of squares.
    EXPECT_GE(LogRelativeError(fit.chiSquare, c.residualSumOfSquares), 6.0) << "residual sum " << fit.chiSquare;
    // Unit deviations leave the scatter of the data out of the covariance, so it is estimated from
    // the residuals: for 14 points and 2 coefficients, 0.12455 / 12, or about 0.01038.
    const double variance = fit.chiSquare / static_cast<double>(c.x.size() - p);
    for (std::size_t j = 0; j < p; ++j)
    {
        EXPECT_GE(LogRelativeError(fit.a[j], c.certified[j]), 6.0) << "b" << j + 1 << " = " << fit.a[j];
        const double deviation = std::sqrt(fit.covariance.At(static_cast<int>(j), static_cast<int>(j)) * variance);
        EXPECT_GE(LogRelativeError(deviation, c.certifiedDeviations[j]), 4.0)
            << "standard deviation of b" << j + 1 << " = " << deviation;
    }
}

// The first data set runs from two starts that must reach the same certified values.
INSTANTIATE_TEST_SUITE_P(
    StRD, NistDataSet,
    ::testing::Values(
        NistCase{"Misra1aStart1", Exponential, kMisra1aX, kMisra1aY, {500.0, 1e-4}, kMisra1aB, kMisra1aSD,
                 1.2455138894E-01},
        NistCase{"Misra1aStart2", Exponential, kMisra1aX, kMisra1aY, {250.0, 5e-4}, kMisra1aB, kMisra1aSD,
                 1.2455138894E-01},
        NistCase{"MGH09Start2",
                 Rational,
                 {4.0, 2.0, 1.0, 0.5, 0.25, 0.167, 0.125, 0.1, 0.0833, 0.0714, 0.0625},
                 {0.1957, 0.1947, 0.1735, 0.16, 0.0844, 0.0627, 0.0456, 0.0342, 0.0323, 0.0235, 0.0246},
                 {0.25, 0.39, 0.415, 0.39},
                 {1.9280693458E-01, 1.9128232873E-01, 1.2305650693E-01, 1.3606233068E-01},
                 {1.1435312227E-02, 1.9633220911E-01, 8.0842031232E-02, 9.0025542308E-02},
                 3.0750560385E-04},
        NistCase{"BoxBODStart2",
                 Exponential,
                 {1.0, 2.0, 3.0, 5.0, 7.0, 10.0},
                 {109.0, 149.0, 149.0, 191.0, 213.0, 224.0},
                 {100.0, 0.75},
                 {2.1380940889E+02, 5.4723748542E-01},
                 {1.2354515176E+01, 1.0455993237E-01},
                 1.1680088766E+03}),
    [](const ::testing::TestParamInfo<NistCase>& info) { return std::string(info.param.name); });
} // namespace
