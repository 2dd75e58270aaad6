// The curve-fit box's search: the points it takes from its trace, the
// tunables, the number and the order of the start vectors, the random start
// vectors, the start adjustments, the linear and the general fit, the sine's
// start and its Nyquist retries, the manual fit's error and increments, and
// the accuracy on two reference data sets, on a real graph on the page of
// PageFixture. The kernel and the random draws can be scripted, so the
// search's own decisions are checked apart from the numbers.
#include "../Brain/PageFixture.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"
#include "GUtils.h"
#include "MessageRecords.h"
#include "OverriddenStringTables.h"
#include "ReferenceDataSet.h"
#include "ScopedDesktopFolder.h"
#include "TestFolder.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace
{
// The two non-finite values serve as scripted kernel results and trial chi-squares, to check that
// a comparison with them does not let a bad fit through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

// One run of the kernel, from its start (a negative lambda) on.
struct KernelRun
{
    // The point count comes from the run's first call, which is how the tests tell a thinned
    // search run from the refinement on every point.
    int ndata = 0;
    // The coefficients are copied before the kernel moves them, so a chosen start vector can be
    // recognised later by comparing with this field.
    std::vector<double> start;
    std::vector<int> flags;
    std::vector<double> x;
    std::vector<double> y;
    // Steps count every call of the run, including the opening one and one that fails. The closing
    // covariance call is not among them.
    int steps = 0;
};

// A stand-in for the Levenberg-Marquardt step: records each run and answers
// the chi-square the test scripts (1 by default), optionally moving the
// coefficients or failing.
struct KernelDouble
{
    // The sign of lambda carries the protocol: negative opens a run, positive continues the latest
    // one, and zero asks for the covariance matrix. Runs are therefore numbered from 0 in the
    // order in which the search opens them, and the scripts below are keyed on that number.
    bool operator()(const double* x, const double* y, int ndata, double* a, const int* ia, int ma,
                    double* chiSquare, double* lambda)
    {
        // The covariance call is tested first and returns at once, so it adds neither a run nor a
        // step and leaves the coefficients and the chi-square as they are.
        if (*lambda == 0)
        {
            ++covarianceCalls;
            return true;
        }
        if (*lambda < 0)
        {
            // Coefficients and flags are copied here because the caller's arrays change as the run
            // goes on. Lambda then becomes positive, so the next call continues this run instead
            // of opening another.
            runs.push_back({ndata, std::vector<double>(a, a + ma), std::vector<int>(ia, ia + ma), {}, {}, 0});
            if (keepPoints)
            {
                runs.back().x.assign(x, x + ndata);
                runs.back().y.assign(y, y + ndata);
            }
            *lambda = 1e-3;
        }
        KernelRun& run = runs.back();
        // The step handed to the scripts counts from 0, and it is counted before the failure
        // check, so a run that fails at once still shows one step.
        const int step = run.steps++;
        const std::size_t index = runs.size() - 1;
        // A failing step returns before the move and before the chi-square is written, so the
        // caller keeps the values it passed in.
        if (fails && fails(index, step))
            return false;
        if (move)
            move(index, a, ma);
        *chiSquare = chi(index, step);
        return true;
    }

    // Random vectors come first in this list, then the unit ones, then the given and the adjusted
    // start, and in a whole fit the refinement last. Tests rely on this order when they index from
    // either end.
    std::vector<KernelRun> runs;
    int covarianceCalls = 0;
    // Turning this off spares a copy of the points for each run, for tests that make very many
    // runs and look only at counts and results.
    bool keepPoints = true;
    // The default never improves after the first step, so a search run ends by its no-progress
    // rule after 12 steps.
    std::function<double(std::size_t run, int step)> chi = [](std::size_t, int) { return 1.0; };
    std::function<void(std::size_t run, double* a, int ma)> move;
    std::function<bool(std::size_t run, int step)> fails;
};

struct TrialVectorCall
{
    // These are the arguments as the search passed them. The count is per call, and a search makes
    // three calls: one scaled by the data's ranges, one by their maxima and one by 1.
    unsigned count;
    unsigned coefficientCount;
    double firstScale;
    double secondScale;
};

// A curve-fit box whose kernel and random draws a test may script, and
// which lists its calls for random start vectors.
class SearchBox : public GUIHelperDataCurveFit
{
public:
    explicit SearchBox(GStdObject* parent) : GUIHelperDataCurveFit(parent) {}

    // The call is noted and then passed on, so the search still gets real vectors and the list of
    // runs keeps its true length.
    void AddTrialVectors(unsigned count, unsigned coefficientCount, double firstScale, double secondScale,
                         std::vector<std::vector<double>>& list) override
    {
        mTrialCalls.push_back({count, coefficientCount, firstScale, secondScale});
        GUIHelperDataCurveFit::AddTrialVectors(count, coefficientCount, firstScale, secondScale, list);
    }

    // The box does not own the kernel. Null means the real step is used; otherwise the pointed-to
    // object must live as long as the fits that use it, so tests that loop set it again for each
    // fresh local.
    KernelDouble* mKernel = nullptr;
    // Scripted draws are used from the front, and once they run out the real generator takes over.
    // A list that is too short therefore gives random entries rather than a failure.
    std::deque<int> mDraws;
    std::vector<TrialVectorCall> mTrialCalls;

protected:
    // The scripted kernel does not get the model, so a test with one checks what the search
    // decides and not what the function evaluates to.
    bool LevenbergMarquardtStep(const double* x, const double* y, int ndata, double* a, const int* ia, int ma,
                                double* chiSquare, GFunctionModel* model, double* lambda) override
    {
        if (mKernel)
            return (*mKernel)(x, y, ndata, a, ia, ma, chiSquare, lambda);
        return GUIHelperDataCurveFit::LevenbergMarquardtStep(x, y, ndata, a, ia, ma, chiSquare, model,
                                                             lambda);
    }
    int DrawRandom() override
    {
        if (mDraws.empty())
            return GUIHelperDataCurveFit::DrawRandom();
        const int draw = mDraws.front();
        mDraws.pop_front();
        return draw;
    }
};

class CurveFitSearch : public PageFixture
{
protected:
    // The model is added to the shared curve-fit data set, since a box finds its model only there.
    // Messages raised by this set-up are cleared so that they do not reach a test's recorder.
    CurveFitSearch()
    {
        mRun = mBrain.GetDataWorld()->CreateDataSet(L"Run");
        mX = mRun->CreateColumn(L"Time");
        mY = mRun->CreateColumn(L"Position");
        mModel = GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(L"Fit");
        GMessenger::ClearPendingMessages();
    }
    // The angle unit is static state of the document class. The sine tests switch it to degrees,
    // and without this reset a later test would run in the wrong unit.
    ~CurveFitSearch() override
    {
        GMessenger::ClearPendingMessages();
        GDocument::SetUseRadians(true);
    }

    // The box on a graph of the trace filled with the points; the model is
    // fitted only when the test asks.
    SearchBox* Box(const std::vector<double>& x = {}, const std::vector<double>& y = {})
    {
        // Values are appended to whatever the columns hold. A test that calls this more than once
        // must clear both columns first, or the earlier points would join the new trace.
        for (double v : x)
            mX->AppendValue(v);
        for (double v : y)
            mY->AppendValue(v);
        mGraph = new GUIGraphCartesian(mPage);
        EXPECT_TRUE(mPage->InsertObject(mGraph, 0, false));
        mGraph->AddTrace(mY->GetID(), mX->GetID());
        auto* box = new SearchBox(mPage);
        EXPECT_TRUE(mPage->InsertObject(box, 0, false));
        mGraph->AddHelperDataObjectWithOffset(box, mY->GetID());
        // With the entire range in use, the limits of 0 and 0 given on the next line do not cut
        // off any points.
        box->SetUsingEntireRange(true);
        box->InitializeRangeAndTrace(0, 0, mY->GetID());
        box->SetFunctionModelID(mModel->GetID());
        return box;
    }

    // A box with the model only, for the search's parts called alone.
    SearchBox* BareBox()
    {
        // No graph or trace is attached, so the points have to be passed to the called method as
        // arguments, and the fixture's columns play no part.
        auto* box = new SearchBox(mPage);
        EXPECT_TRUE(mPage->InsertObject(box, 0, false));
        box->SetFunctionModelID(mModel->GetID());
        return box;
    }

    // A tolerance of 0 asks for exact equality, and a NaN on either side fails at any tolerance.
    static void ExpectVector(const std::vector<double>& expected, const std::vector<double>& got,
                             double tolerance, const std::string& what)
    {
        // A wrong size ends this helper before the loop could read past the shorter vector. It
        // does not end the calling test, which goes on with its next check.
        ASSERT_EQ(expected.size(), got.size()) << what;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(expected[i], got[i], tolerance) << what << " [" << i << "]";
    }

    GDataSet* mRun = nullptr;
    GColumn* mX = nullptr;
    GColumn* mY = nullptr;
    GUIGraphCartesian* mGraph = nullptr;
    GFunctionModel* mModel = nullptr;
};
} // namespace

// --- Tunables and the model ---

TEST_F(CurveFitSearch, TunablesComeFromTheSettingsAndNonsenseCountsAreHeld)
{
    {
        SearchBox* box = BareBox();
        // These are the values in force without an override. Many later numbers rest on them: 130
        // and 300 decide how many vectors and points a search uses, 4 when a run without progress
        // ends, and 1e10 when a run is given up.
        EXPECT_EQ(130u, box->GetTrialVectorCount());
        EXPECT_EQ(40u, box->GetTrialIterationCount());
        EXPECT_EQ(300u, box->GetTrialVectorDataThreshold());
        EXPECT_EQ(1e-5, box->GetMinChangeForImprovement());
        EXPECT_EQ(4u, box->GetTrialMaxNoChangeIterations());
        EXPECT_EQ(1e10, box->GetTrialMaxChiSquare());
    }
    {
        // Counts are truncated; a threshold below 1 is 1, other counts below 0 are 0.
        OverriddenStringTables tables("ZUZI_CURVEFIT_NUM_TRIAL_VECTORS \"-3\"\n"
                                      "ZUZI_CURVEFIT_NUM_TRIAL_ITERATIONS \"12.9\"\n"
                                      "ZUZI_CURVEFIT_TRIALVECTOR_DATA_THRESHOLD \"0.5\"\n"
                                      "ZUZI_CURVEFIT_MINCHANGE_FOR_IMPROVEMENT \"0.25\"\n"
                                      "ZUZI_CURVEFIT_TRIAL_MAX_NUMBER_NOCHANGE_ITERATIONS \"-0.5\"\n"
                                      "ZUZI_CURVEFIT_TRIAL_MAX_CHISQR \"1e50\"\n");
        // The box is made while the overriding tables are in scope. Traced: -3 is held at 0, 12.9
        // is cut to 12, 0.5 is cut to 0 and raised to 1, and -0.5 becomes 0. The two settings that
        // are not counts, 0.25 and 1e50, come through unchanged.
        SearchBox* box = BareBox();
        EXPECT_EQ(0u, box->GetTrialVectorCount());
        EXPECT_EQ(12u, box->GetTrialIterationCount());
        EXPECT_EQ(1u, box->GetTrialVectorDataThreshold());
        EXPECT_EQ(0.25, box->GetMinChangeForImprovement());
        EXPECT_EQ(0u, box->GetTrialMaxNoChangeIterations());
        EXPECT_EQ(1e50, box->GetTrialMaxChiSquare());
    }
}

TEST_F(CurveFitSearch, TheModelIsTheCurveFitDataSetsChild)
{
    SearchBox* box = BareBox();
    // The box keeps an ID and not a pointer, so the checks below change only the ID and look at
    // what it then resolves to.
    EXPECT_EQ(mModel, box->GetFunctionModel());
    // Another data set's model, a column, no ID: none.
    GFunctionModel* elsewhere = mRun->AddNewFunctionModel(L"Elsewhere");
    for (int id : {elsewhere->GetID(), mY->GetID(), 0})
    {
        box->SetFunctionModelID(id);
        EXPECT_EQ(nullptr, box->GetFunctionModel()) << id;
    }
}

// --- The points ---

TEST_F(CurveFitSearch, PointsOutsideTheModelsDomainAreDroppedBeforeTheExtremes)
{
    // The values are y = -10 x, so a pair that was split or shifted by the filter shows up at
    // once. The point (2, -20) passes every filter, which is why the greatest x and the least y
    // are the same in all cases.
    SearchBox* box = Box({-2, -1, 0, 1, 2}, {20, 10, 0, -10, -20});
    struct Case
    {
        int flags;
        std::vector<double> x;
        // Only these two extremes depend on the flags. Dropping x below 0 lowers the greatest y
        // from 20 to 0, and dropping 0 as well leaves (1, -10) as the highest point. Extremes
        // taken before the filter would still give 20.
        double xMin, yMax;
    } cases[] = {
        {0, {-2, -1, 0, 1, 2}, -2, 20},
        {GFunctionModel::kInvalidAtZero, {-2, -1, 1, 2}, -2, 20},
        {GFunctionModel::kInvalidBelowZero, {0, 1, 2}, 0, 0},
        {GFunctionModel::kInvalidAtZero | GFunctionModel::kInvalidBelowZero, {1, 2}, 1, -10},
    };
    for (const Case& c : cases)
    {
        mModel->SetInvalidDataFlags(c.flags);
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        // The leftover 99 shows that the vectors are replaced and not appended to.
        std::vector<double> x{99}, y{99};
        box->GetCurveFitData(mGraph, xMin, xMax, x, yMin, yMax, y);
        ExpectVector(c.x, x, 0, "flags " + std::to_string(c.flags));
        ASSERT_EQ(x.size(), y.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_EQ(-10 * x[i], y[i]);
        EXPECT_EQ(c.xMin, xMin);
        EXPECT_EQ(2, xMax);
        EXPECT_EQ(-20, yMin);
        EXPECT_EQ(c.yMax, yMax);
    }

    // The box's range, when it does not take the whole trace.
    mModel->SetInvalidDataFlags(0);
    box->SetUsingEntireRange(false);
    // The limits are given in falling order on purpose: from 1.5 down to -0.5 must still select
    // the points at 0 and 1.
    box->SetRange(1.5, -0.5, mY->GetID());
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    std::vector<double> x, y;
    box->GetCurveFitData(mGraph, xMin, xMax, x, yMin, yMax, y);
    ExpectVector({0, 1}, x, 0, "range");

    // Without a graph only the extremes are set.
    x = {7};
    // The vectors must stay untouched here, hence the 7. The extremes are left at the values a
    // search for a least and a greatest number begins with, so the least is above the greatest and
    // no range can be read from them.
    box->GetCurveFitData(nullptr, xMin, xMax, x, yMin, yMax, y);
    EXPECT_EQ((std::vector<double>{7}), x);
    EXPECT_EQ(1e99, xMin);
    EXPECT_EQ(-1e99, xMax);
    EXPECT_EQ(1e99, yMin);
    EXPECT_EQ(-1e99, yMax);
}

TEST_F(CurveFitSearch, OnlyDataThatRiseAndFallAreSorted)
{
    struct Case
    {
        // Purely falling and purely rising data keep their order, so the first case must come back
        // falling. Only the third, which goes down, up and down again, is put into rising order.
        std::vector<double> x, expectedX;
    } cases[] = {
        {{10, 9, 7, 4, 2}, {10, 9, 7, 4, 2}},
        {{1, 2, 4, 7, 10}, {1, 2, 4, 7, 10}},
        {{4, 1, 10, 2, 7}, {1, 2, 4, 7, 10}},
    };
    for (const Case& c : cases)
    {
        // Each case builds a new box on the same two columns, so the points of the previous case
        // have to go first.
        mX->ClearData(false);
        mY->ClearData(false);
        std::vector<double> y;
        // Since y is 3 x + 1, the check at the end can tell whether sorting moved each y together
        // with its x.
        for (double x : c.x)
            y.push_back(3 * x + 1);
        SearchBox* box = Box(c.x, y);
        mModel->SetFunctionType(11, 1, L"x");
        KernelDouble kernel;
        box->mKernel = &kernel;
        box->UpdateCalculation();
        ASSERT_FALSE(kernel.runs.empty());
        // The last run is the refinement, which sees every point, so its arrays show the order in
        // which the data reached the kernel.
        const KernelRun& final = kernel.runs.back();
        ExpectVector(c.expectedX, final.x, 0, "x");
        for (std::size_t i = 0; i < final.x.size(); ++i)
            EXPECT_EQ(3 * final.x[i] + 1, final.y[i]);
    }

    // Fewer than three pairs stay as they are.
    SearchBox* box = BareBox();
    // The pair is falling, so a sort that did act on it would be noticed.
    std::vector<double> x{2, 1}, y{5, 6};
    box->Sort(x, y);
    EXPECT_EQ((std::vector<double>{2, 1}), x);
    EXPECT_EQ((std::vector<double>{5, 6}), y);
}

TEST_F(CurveFitSearch, ATimeOffsetIsFittedAndMeasuredAsTheModelTakesIt)
{
    // y = 2 (x - 5) + 1.
    SearchBox* box = Box({5, 6, 7, 8, 9, 10}, {1, 3, 5, 7, 9, 11});
    // The line is meant in x - 5, so the expected intercept is 1. Fitted against plain x, the same
    // data would give 1 - 2 * 5 = -9.
    mModel->SetFunctionType(1, 1, L"x");
    mModel->SetTimeOffsetOn(true);
    mModel->SetTimeOffset(5);
    box->UpdateCalculation();
    EXPECT_TRUE(box->IsFitValid());
    ExpectVector({2, 1}, mModel->GetCoefficients(), 1e-12, "automatic");

    // The manual fit keeps the coefficients found above and only measures them. If it left out the
    // offset, the model would give 2 * 5 + 1 = 11 at the first point instead of 1, and the error
    // would be far from 0.
    box->SetCurveFitMethod(GUIHelperDataCurveFit::kManualFit);
    box->UpdateCalculation();
    EXPECT_TRUE(box->IsFitValid());
    EXPECT_NEAR(0, box->GetFitError(), 1e-12);
}

// --- The start vectors ---

TEST_F(CurveFitSearch, SmallDataSetsGetMoreStartVectorsAndLargeOnesAreThinned)
{
    struct Case
    {
        unsigned n;
        // Half is the count of each of the two random calls. With 130 configured, 300 points or
        // more get 65 + 65, 299 points twice that, 30 points five times and 29 points ten times,
        // or 650 + 650.
        unsigned half;
        unsigned used;
        // The stride is the point count divided by 300 in whole numbers. For 599 points that is 1,
        // so the search sees just the first 300; for 3000 it is 10, so it sees every tenth, the
        // last at index 2990.
        unsigned step;
    } cases[] = {
        {29, 650, 29, 1},  {30, 325, 30, 1},  {299, 130, 299, 1},  {300, 65, 300, 1},
        {301, 65, 300, 1}, {599, 65, 300, 1}, {3000, 65, 300, 10},
    };
    mModel->SetFunctionType(11, 1, L"x");
    for (const Case& c : cases)
    {
        const std::string what = std::to_string(c.n) + " points";
        std::vector<double> x(c.n), y(c.n);
        for (unsigned i = 0; i < c.n; ++i)
        {
            x[i] = 2 + 0.5 * i;
            // y falls while x rises, so the least y is at the back and the greatest at the front.
            // The call below passes them in that order.
            y[i] = 7 - 0.25 * i;
        }
        SearchBox* box = BareBox();
        KernelDouble kernel;
        box->mKernel = &kernel;
        // Every case starts from the model's default coefficients and not from what the previous
        // fit stored.
        mModel->ResetCoefficients();
        EXPECT_TRUE(box->DoCurveFit(x.front(), x.back(), x, y.back(), y.front(), y)) << what;

        const double xRange = x.back() - x.front();
        const double yRange = y.front() - y.back();
        ASSERT_EQ(3u, box->mTrialCalls.size()) << what;
        // The first call scales its entries by the extent of the data and the second by the
        // greatest x and y, so starts are tried at both magnitudes. The third adds 15 vectors with
        // both scales at 1, whatever the number of points.
        const TrialVectorCall& first = box->mTrialCalls[0];
        const TrialVectorCall& second = box->mTrialCalls[1];
        const TrialVectorCall& unit = box->mTrialCalls[2];
        EXPECT_EQ(c.half, first.count) << what;
        EXPECT_EQ(3u, first.coefficientCount) << what;
        EXPECT_DOUBLE_EQ(xRange, first.firstScale) << what;
        EXPECT_DOUBLE_EQ(yRange, first.secondScale) << what;
        EXPECT_EQ(c.half, second.count) << what;
        EXPECT_EQ(x.back(), second.firstScale) << what;
        EXPECT_EQ(y.front(), second.secondScale) << what;
        EXPECT_EQ(15u, unit.count) << what;
        EXPECT_EQ(1.0, unit.firstScale) << what;
        EXPECT_EQ(1.0, unit.secondScale) << what;

        // The random vectors, the unit ones, the given and the adjusted
        // vector, then the refinement on every point.
        ASSERT_EQ(2 * c.half + 15 + 2 + 1, kernel.runs.size()) << what;
        // The last run is left out of this loop, because the refinement uses all points even when
        // the search was thinned.
        for (std::size_t r = 0; r + 1 < kernel.runs.size(); ++r)
            ASSERT_EQ(static_cast<int>(c.used), kernel.runs[r].ndata) << what << " run " << r;
        const KernelRun& search = kernel.runs.front();
        for (unsigned i = 0; i < c.used; ++i)
        {
            ASSERT_EQ(x[i * c.step], search.x[i]) << what << " point " << i;
            ASSERT_EQ(y[i * c.step], search.y[i]) << what << " point " << i;
        }
        EXPECT_EQ((std::vector<int>{1, 1, 1}), search.flags) << what;
        EXPECT_EQ(static_cast<int>(c.n), kernel.runs.back().ndata) << what;
        EXPECT_EQ(x, kernel.runs.back().x) << what;
        // The covariance matrix is asked for once, after the refinement, and not for each start
        // vector that was tried.
        EXPECT_EQ(1, kernel.covarianceCalls) << what;
    }
}

TEST_F(CurveFitSearch, RandomEntriesFollowTheirFiveDraws)
{
    SearchBox* box = BareBox();
    // Sign, fraction, scale, exponent, exponent sign.
    box->mDraws = {20000, 16383, 0, 127, 0, 0, 32766, 20000, 0, 20000, 16384, 32767, 16383, 254, 16383};
    // The list already holds a vector, to show that new ones are added behind it.
    std::vector<std::vector<double>> list{{42}};
    box->AddTrialVectors(1, 3, 5.0, 8.0, list);
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(std::vector<double>{42}, list[0]);
    ASSERT_EQ(3u, list[1].size());
    // j = 128: 10^0; j = 1: 10^-7; a fraction draw of 32767 is 0.
    EXPECT_DOUBLE_EQ(16383.0 / 32767 * 5.0, list[1][0]);
    EXPECT_DOUBLE_EQ(-32766.0 / 32767 * 8.0 * 1e-7, list[1][1]);
    EXPECT_EQ(0.0, list[1][2]);

    // The exponent's whole range: e = 7 - floor(log2 j).
    const std::pair<int, double> exponents[] = {{0, 1e7},  {1, 1e6},   {2, 1e6}, {3, 1e5},   {62, 1e2},
                                                {63, 1e1}, {126, 1e1}, {127, 1}, {254, 1.0}, {255, 1e7}};
    for (const auto& [draw, power] : exponents)
    {
        // The two vectors differ only in their last draw. 16383 is the largest that keeps the
        // exponent positive and 16384 the smallest that makes it negative, so the same power
        // multiplies the first entry and divides the second.
        box->mDraws = {32767, 16383, 0, draw, 16383, 32767, 16383, 0, draw, 16384};
        std::vector<std::vector<double>> entries;
        box->AddTrialVectors(2, 1, 1.0, 1.0, entries);
        ASSERT_EQ(2u, entries.size());
        EXPECT_DOUBLE_EQ(16383.0 / 32767 * power, entries[0][0]) << draw;
        EXPECT_DOUBLE_EQ(16383.0 / 32767 / power, entries[1][0]) << draw;
    }
}

TEST_F(CurveFitSearch, StartCoefficientsAreRescaledToWideData)
{
    struct Case
    {
        // For types 13, 11 and 15 the last coefficient is divided by the greatest magnitude of x
        // once that exceeds 10: 40 gives 1/40, -12 gives 1/12, and exactly 10 changes nothing.
        // Type 17 follows another rule, since -40 to 20 gives 20 and not 40. Type 6 is left alone
        // even at x = 100.
        int type;
        std::vector<double> x;
        std::vector<double> expected;
    } cases[] = {
        {13, {-2, 5, 40}, {1, 1.0 / 40}}, {13, {-2, 5, 10}, {1, 1}},       {13, {-12, 5, 3}, {1, 1.0 / 12}},
        {11, {0, 50}, {1, 1, 1.0 / 50}},  {15, {0, 50}, {1, 1, 1.0 / 50}}, {17, {-40, 0, 20}, {1, 20}},
        {17, {1, 2, 9}, {1, 1}},          {6, {1, 100}, {1, 1}},
    };
    SearchBox* box = BareBox();
    for (const Case& c : cases)
    {
        mModel->SetFunctionType(c.type, 1, L"x");
        // The coefficients start at 1, so the expected vectors show the adjustment by itself.
        std::vector<double> coefficients = mModel->GetCoefficients();
        box->AdjustCurveFitCoefficientsByFunctionType(c.x, coefficients);
        ExpectVector(c.expected, coefficients, 1e-15, "type " + std::to_string(c.type));
    }
}

TEST_F(CurveFitSearch, AStartVectorIsGivenUpAboveTheLimitAfterItsSecondStepAndTiesKeepTheEarlier)
{
    mModel->SetFunctionType(11, 1, L"x");
    const std::vector<double> x{1, 2, 3, 4, 5}, y{5, 4, 3, 2.5, 2};
    SearchBox* box = BareBox();
    KernelDouble kernel;
    box->mKernel = &kernel;
    // Run 0 stays at 2e10 and is given up at its second step; run 1 starts
    // at 2e10 and goes on. Runs 3 and 5 reach the least chi-square, below
    // the given starts' 1 by more than its noise variance (1 / (5 - 3)),
    // run 4 a NaN.
    kernel.chi = [](std::size_t run, int step) -> double
    {
        switch (run)
        {
        case 0:
            return 2e10;
        case 1:
            return step == 0 ? 2e10 : 1.0;
        case 3:
        case 5:
            return 0.25;
        case 4:
            return kNaN;
        default:
            return 1.0;
        }
    };
    std::vector<double> coefficients{1, 1, 1};
    EXPECT_TRUE(box->GetBestStartingCoefficientsForCurveFit(1, 5, x, 2, 5, y, coefficients));
    // There must be runs beyond number 5, so that the scripted runs 3 to 5 are trial vectors and
    // not the given starts, which end the list.
    ASSERT_GT(kernel.runs.size(), 6u);
    // The limit is 1e10. One step above it is tolerated, as run 1 shows, but a second one ends the
    // run.
    EXPECT_EQ(2, kernel.runs[0].steps);
    // Without progress a run ends once it is past ten steps and four of them.
    EXPECT_EQ(12, kernel.runs[1].steps);
    // The limit for replacing the given start is 1 - 0.5 = 0.5, and 0.25 is below it. Runs 3 and 5
    // tie, so the earlier one wins. The kernel moves nothing here, so the start of run 3 is also
    // where it ended.
    EXPECT_EQ(kernel.runs[3].start, coefficients);
}

TEST_F(CurveFitSearch, ATrialReplacesTheGivenStartOnlyWhenItsChiSquareIsMeaningfullyLower)
{
    // Twelve points and three coefficients: the given starts (the last two
    // runs, both at 9) leave a noise variance of 9 / 9 = 1, and a trial must
    // end lower than 8 to replace them. Without random vectors the 15 unit
    // vectors are the trials.
    OverriddenStringTables tables("ZUZI_CURVEFIT_NUM_TRIAL_VECTORS \"0\"\n");
    mModel->SetFunctionType(11, 1, L"x");
    std::vector<double> x, y;
    for (int i = 1; i <= 12; ++i)
    {
        x.push_back(i);
        y.push_back(10.0 / i);
    }
    SearchBox* box = BareBox();
    // The values lie around the limit of 9 - 1 = 8. 8.5 is lower than the given start's 9 but not
    // by enough, 8.0 sits exactly on the limit and does not count, 7.9 does, and a NaN must not
    // win.
    for (const double trial : {8.5, 8.0, 7.9, kNaN})
    {
        KernelDouble kernel;
        box->mKernel = &kernel;
        // Runs 15 and 16 are the given starts and run 7 is one of the unit vectors. The other
        // trials stay at 20, so they cannot interfere.
        kernel.chi = [&](std::size_t run, int) { return run >= 15 ? 9.0 : run == 7 ? trial : 20.0; };
        std::vector<double> coefficients{4, 3, 2};
        EXPECT_TRUE(box->GetBestStartingCoefficientsForCurveFit(1, 12, x, 10.0 / 12, 10, y, coefficients));
        // The total of 15 + 2 confirms that no random vectors were made, which the run numbers in
        // the script depend on.
        ASSERT_EQ(17u, kernel.runs.size());
        // Ties among the given starts keep the one as given, before its
        // adjustment to x beyond 10.
        const std::vector<double> expected = trial < 8 ? kernel.runs[7].start : std::vector<double>{4, 3, 2};
        EXPECT_EQ(expected, coefficients) << trial;
    }
}

TEST_F(CurveFitSearch, TheDiagnosticLogGetsOneLinePerStartSearch)
{
    ScopedDesktopFolder folder;
    mModel->SetFunctionType(11, 1, L"x");
    SearchBox* box = Box({1, 2, 3, 4, 5, 6}, {5, 4, 3, 2.5, 2, 1.8});
    KernelDouble kernel;
    box->mKernel = &kernel;
    const std::wstring path = GUtils::OpenLogFile();
    ASSERT_FALSE(path.empty());
    box->UpdateCalculation();
    // The file is closed before it is read, so that everything written to it is on disk.
    GUtils::CloseLogFile();
    const std::string text = TestFolder::ReadBytes(std::filesystem::path(path));
    // 1300 + 15 + 2 start vectors of 12 steps each, in one line.
    EXPECT_EQ(std::string::npos, text.find("Iteration")) << text.substr(0, 400);
    const std::size_t line =
        text.find("Start search: 1317 start vectors, 15804 steps on 6 points; kept the given start");
    EXPECT_NE(std::string::npos, line) << text.substr(0, 400);
    EXPECT_EQ(std::string::npos, text.find("Start search", line + 1));
}

TEST_F(CurveFitSearch, WithoutABetterStartTheAdjustedGivenCoefficientsAreKept)
{
    mModel->SetFunctionType(13, 1, L"x");
    const std::vector<double> x{0, 20, 40}, y{1, 2, 4};
    SearchBox* box = BareBox();
    KernelDouble kernel;
    box->mKernel = &kernel;
    struct Case
    {
        const char* what;
        // 1e30 is above the limit of 1e10, so each run is given up although none fails. That still
        // counts as success with the adjusted start, whereas a failure of every run is reported to
        // the caller.
        std::function<double(std::size_t, int)> chi;
        std::function<bool(std::size_t, int)> fails;
        bool ok;
    } cases[] = {
        {"no run gets below the start", [](std::size_t, int) { return 1e30; }, nullptr, true},
        {"every run fails", [](std::size_t, int) { return 1.0; }, [](std::size_t, int) { return true; },
         false},
    };
    for (const Case& c : cases)
    {
        // The object is overwritten in place, so the box's pointer stays good while the runs and
        // scripts of the previous case disappear.
        kernel = KernelDouble();
        kernel.chi = c.chi;
        kernel.fails = c.fails;
        std::vector<double> coefficients{3, 2};
        EXPECT_EQ(c.ok, box->GetBestStartingCoefficientsForCurveFit(0, 40, x, 1, 4, y, coefficients))
            << c.what;
        // The greatest x is 40, so the second coefficient goes from 2 to 2/40. The result is the
        // adjusted vector and not the one passed in.
        EXPECT_EQ((std::vector<double>{3, 2.0 / 40}), coefficients) << c.what;
        // The given vector, then the adjusted one, end the list.
        ASSERT_GE(kernel.runs.size(), 2u);
        EXPECT_EQ((std::vector<double>{3, 2}), kernel.runs[kernel.runs.size() - 2].start) << c.what;
        EXPECT_EQ(coefficients, kernel.runs.back().start) << c.what;
    }
}

// --- Linear fits ---

TEST_F(CurveFitSearch, TheLinearFitIsTheRegression)
{
    mModel->SetFunctionType(1, 1, L"x");
    SearchBox* box = BareBox();

    // (1, 3), (2, 5), (3, 7.5): Sxx 2, Sxy 4.5, Syy 61/6, residuals 1/12,
    // -1/6, 1/12.
    ASSERT_TRUE(box->DoLinearFit({1, 2, 3}, {3, 5, 7.5}));
    // The squares add up to 6/144 = 1/24. With three points and two coefficients one degree of
    // freedom is left, so the fit error is the plain root of this sum.
    const double sse = 1.0 / 144 + 1.0 / 36 + 1.0 / 144;
    ExpectVector({2.25, 2.0 / 3}, mModel->GetCoefficients(), 1e-12, "three points");
    EXPECT_NEAR(4.5 / std::sqrt(2 * 61.0 / 6), box->GetCorrelation(), 1e-12);
    EXPECT_NEAR(std::sqrt(sse), box->GetFitError(), 1e-12);
    // 6 is n times the sum of x squared less the square of the sum of x, 3 * 14 - 36. The slope's
    // variance is 3 sse / 6 and the intercept's is 14 sse / 6.
    ExpectVector({std::sqrt(3 * sse / 6), std::sqrt(sse * 14 / 6)}, mModel->GetUncertainties(), 1e-12,
                 "three points");

    struct Case
    {
        const char* what;
        std::vector<double> x, y, coefficients;
        double r;
    } cases[] = {
        {"two points", {1, 3}, {1, 5}, {2, -1}, 1},
    };
    for (const Case& c : cases)
    {
        // The nines make sure that the zero uncertainties below were written by the fit and not
        // left from before. Two points fix the line exactly, without a degree of freedom to
        // estimate a spread from.
        mModel->SetCoefficients({9, 9});
        mModel->SetUncertainties({9, 9});
        ASSERT_TRUE(box->DoLinearFit(c.x, c.y)) << c.what;
        ExpectVector(c.coefficients, mModel->GetCoefficients(), 1e-12, c.what);
        ExpectVector({0, 0}, mModel->GetUncertainties(), 0, c.what);
        EXPECT_EQ(c.r, box->GetCorrelation()) << c.what;
        EXPECT_EQ(0, box->GetFitError()) << c.what;
    }
    EXPECT_EQ(0, mModel->GetFitErrorCode());

    // Points that share one x decide no line: no slope of 0 is shown as a fit.
    mModel->SetCoefficients({9, 9});
    EXPECT_FALSE(box->DoLinearFit({2, 2, 2}, {1, 2, 3}));
    EXPECT_EQ(GFunctionModel::kFitErrorTooFewDistinctX, mModel->GetFitErrorCode());
    // A refused fit leaves the coefficients as they were.
    ExpectVector({9, 9}, mModel->GetCoefficients(), 0, "equal x");

    // No points at all is reported as too few points, code 2, and not as too few distinct x.
    EXPECT_FALSE(box->DoLinearFit({}, {}));
    EXPECT_EQ(2, mModel->GetFitErrorCode());
}

TEST_F(CurveFitSearch, ModelsLinearInTheirCoefficientsAreSolvedWithoutTheSearch)
{
    std::vector<double> x, y;
    for (int i = 1; i <= 8; ++i)
    {
        x.push_back(i);
        // The small term that repeats every three points keeps the data off an exact parabola, so
        // the linear solver has residuals to deal with. x starts at 1, where powers and quotients
        // of x are defined.
        y.push_back(2.0 * i * i - 3 * i + 1 + 0.01 * (i % 3));
    }
    SearchBox* box = Box(x, y);
    struct Case
    {
        // The type is read only when there is no equation.
        int type;
        const wchar_t* equation;
        // A model counts as linear when every coefficient appears only as a factor of something
        // free of coefficients. Terms without a coefficient may be added, as exp(-x) is in one
        // case. A product of two coefficients, or one inside a power, a divisor or a function,
        // sends the model to the search.
        bool linear;
    } cases[] = {
        {0, nullptr, true},
        {2, nullptr, true},
        {3, nullptr, true},
        {4, nullptr, true},
        {5, nullptr, true},
        {7, nullptr, true},
        {8, nullptr, true},
        {9, nullptr, true},
        {10, nullptr, true},
        {6, nullptr, false},
        {11, nullptr, false},
        {13, nullptr, false},
        {15, nullptr, false},
        {17, nullptr, false},
        {18, nullptr, false},
        {1000, L"A*x+B*sin(x)+C", true},
        {1000, L"(A+B*x)*(x-1)^2/4-exp(-x)", true},
        {1000, L"A/(x+1)+B*x^1.5", true},
        {1000, L"-(A*x)+B/2", true},
        {1000, L"A*exp(B*x)", false},
        {1000, L"A*x^B", false},
        {1000, L"A/(x+B)", false},
        {1000, L"(A*x)^2", false},
        {1000, L"A*B*x", false},
        {1000, L"sin(A*x)", false},
    };
    for (const Case& c : cases)
    {
        const std::string what =
            c.equation ? GTextUtils::ConvertWideToNarrow(c.equation) : "type " + std::to_string(c.type);
        if (c.equation)
            mModel->SetUserEquation(c.equation, L"x", false);
        else
            mModel->SetFunctionType(c.type, 2, L"x");
        KernelDouble kernel;
        box->mKernel = &kernel;
        box->UpdateCalculation();
        // A kernel without runs is the proof that the direct solution was used. For the other
        // models only the use of the kernel is checked, since its scripted answers say nothing
        // about the fit.
        EXPECT_EQ(c.linear, kernel.runs.empty()) << what;
        if (c.linear)
        {
            EXPECT_TRUE(box->IsFitValid()) << what;
            EXPECT_EQ(0, mModel->GetFitErrorCode()) << what;
        }
    }
}

TEST_F(CurveFitSearch, TooFewPointsAreAFailedFitThatTheBoxAnnounces)
{
    SearchBox* box = Box({1}, {2});
    MessageRecorder recorder;
    box->AddBroadcastTarget(recorder.GetID());
    // One type takes the linear path and the other the general one, and both must report the same
    // error code, status and message.
    for (int type : {1, 11})
    {
        mModel->SetFunctionType(type, 1, L"x");
        // Setting the type may itself send messages, so the record is emptied just before the fit.
        recorder.mMessages.clear();
        box->UpdateCalculation();
        EXPECT_FALSE(box->IsFitValid()) << type;
        EXPECT_EQ(2, mModel->GetFitErrorCode()) << type;
        EXPECT_EQ(1, box->GetFitStatus()) << type;
        // The comparison is with the whole list, so a second announcement would fail as well.
        EXPECT_EQ(std::vector<int>{552}, recorder.mMessages) << type;
    }

    // Called alone, the general fit says so too.
    mModel->SetFitErrorCode(0);
    EXPECT_FALSE(box->DoCurveFit(1, 1, {1}, 2, 2, {2}));
    EXPECT_EQ(2, mModel->GetFitErrorCode());
}

// --- General fits ---

TEST_F(CurveFitSearch, AnExponentialIsRecoveredFromUnitCoefficients)
{
    std::vector<double> x, y;
    for (int i = 0; i < 50; ++i)
    {
        x.push_back(0.2 * i);
        y.push_back(3 * std::exp(-0.5 * x.back()) + 1);
    }
    SearchBox* box = Box(x, y);
    mModel->SetFunctionType(11, 1, L"x");
    // A fixed seed makes the random start vectors the same from run to run, so the result does not
    // depend on which tests ran before.
    std::srand(11);
    box->UpdateCalculation();
    EXPECT_TRUE(box->IsFitValid());
    EXPECT_EQ(0, box->GetFitStatus());
    ExpectVector({3, 0.5, 1}, mModel->GetCoefficients(), 1e-6, "coefficients");
    EXPECT_LT(box->GetFitError(), 1e-6);
}

TEST_F(CurveFitSearch, TheErrorAndTheUncertaintiesOfTooFewDegreesOfFreedom)
{
    // The kernel's chi-square of 4 over n points and m coefficients.
    struct Case
    {
        int type;
        unsigned n;
        // The error is the root of chi-square over n - m, with a divisor of at least 1. Five
        // points and three coefficients give sqrt(4 / 2); with three or two points the divisor
        // would be 0 or -1, so 1 is used and the error is 2.
        double fitError;
    } cases[] = {{6, 2, 2.0}, {11, 2, 2.0}, {11, 3, 2.0}, {11, 5, std::sqrt(2.0)}};
    for (const Case& c : cases)
    {
        mModel->SetFunctionType(c.type, 1, L"x");
        std::vector<double> x, y;
        for (unsigned i = 1; i <= c.n; ++i)
        {
            x.push_back(i);
            y.push_back(2.0 * i);
        }
        SearchBox* box = BareBox();
        KernelDouble kernel;
        kernel.chi = [](std::size_t, int) { return 4.0; };
        box->mKernel = &kernel;
        EXPECT_TRUE(box->DoCurveFit(1, c.n, x, 2, 2.0 * c.n, y));
        EXPECT_DOUBLE_EQ(c.fitError, box->GetFitError()) << c.type << " " << c.n;
    }

    // Two points, two coefficients: the exact fit's uncertainties are those
    // of the covariance matrix, unscaled. y = 2 x^2 at 1 and 2; the
    // derivatives there are (x^2, 2 x^2 ln x).
    mModel->SetFunctionType(6, 1, L"x");
    SearchBox* box = BareBox();
    std::srand(5);
    ASSERT_TRUE(box->DoCurveFit(1, 2, {1, 2}, 2, 8, {2, 8}));
    ExpectVector({2, 2}, mModel->GetCoefficients(), 1e-6, "coefficients");
    // The rows are the two points and the columns the two coefficients. ln 1 is 0, so the exponent
    // has no influence at x = 1.
    const double j11 = 1, j12 = 0, j21 = 4, j22 = 8 * std::log(2.0);
    const double a = j11 * j11 + j21 * j21, b = j11 * j12 + j21 * j22, d = j12 * j12 + j22 * j22;
    const double det = a * d - b * b;
    // The diagonal of the inverse 2 by 2 matrix is d / det and a / det. Here a is 17 and both d
    // and det are (8 ln 2)^2, about 30.75, so the uncertainties are 1 and about 0.74.
    ExpectVector({std::sqrt(d / det), std::sqrt(a / det)}, mModel->GetUncertainties(), 1e-6, "uncertainties");
    EXPECT_LT(box->GetFitError(), 1e-6);
}

TEST_F(CurveFitSearch, AModelWithoutCoefficientsFitsNothingAndIsValid)
{
    SearchBox* box = Box({1, 2, 3}, {2, 4, 7});
    mModel->SetUserEquation(L"2*x", L"x", false);
    // The equation decides how many coefficients the model has, and this makes sure that there are
    // none before the fit is tried.
    ASSERT_TRUE(mModel->GetCoefficients().empty());
    KernelDouble kernel;
    box->mKernel = &kernel;
    box->UpdateCalculation();
    EXPECT_TRUE(box->IsFitValid());
    EXPECT_TRUE(kernel.runs.empty());
    // The fit ends before any start vector is made, although the data do not lie on 2 x.
    EXPECT_TRUE(box->mTrialCalls.empty());
}

TEST_F(CurveFitSearch, ARunThatEndsNotANumberOrInfiniteIsNoFit)
{
    std::vector<double> x, y;
    for (int i = 0; i < 10; ++i)
    {
        x.push_back(i);
        y.push_back(5 - i);
    }
    SearchBox* box = Box(x, y);
    mModel->SetFunctionType(11, 1, L"x");
    struct Case
    {
        const char* what;
        double chi;
        double coefficient;
        bool valid;
    } cases[] = {
        {"finite", 1.0, 2.0, true},
        {"chi-square not a number", kNaN, 2.0, false},
        {"chi-square infinite", kInf, 2.0, false},
        {"coefficient infinite", 1.0, kInf, false},
        {"coefficient not a number", 1.0, kNaN, false},
    };
    for (const Case& c : cases)
    {
        KernelDouble kernel;
        const std::size_t refinement = 1300 + 15 + 2; // the search's runs on 10 points
        // Only the refinement is scripted to go wrong. The search before it has to succeed, or the
        // fit would fail for a different reason.
        kernel.chi = [&](std::size_t run, int) { return run == refinement ? c.chi : 1.0; };
        kernel.move = [&](std::size_t run, double* a, int)
        {
            if (run == refinement)
                a[0] = c.coefficient;
        };
        box->mKernel = &kernel;
        // Coefficients are reset so that an infinite or NaN one from the previous case is not
        // among the next start vectors.
        mModel->ResetCoefficients();
        box->UpdateCalculation();
        ASSERT_EQ(refinement + 1, kernel.runs.size()) << c.what;
        EXPECT_EQ(c.valid, box->IsFitValid()) << c.what;
        // The covariance matrix is asked for only after a finite result.
        EXPECT_EQ(c.valid ? 1 : 0, kernel.covarianceCalls) << c.what;
    }
}

// --- Sine fits ---

TEST_F(CurveFitSearch, ASineIsFittedInEitherAngleUnit)
{
    // 0.2 Hz sampled every 0.1 s: 2 sin(0.4 pi t + 4) + 1.
    std::vector<double> x, y;
    for (int i = 0; i < 100; ++i)
    {
        x.push_back(0.1 * i);
        y.push_back(2 * std::sin(0.4 * kPi * x.back() + 4.0) + 1);
    }
    SearchBox* box = Box(x, y);
    for (bool radians : {true, false})
    {
        GDocument::SetUseRadians(radians);
        mModel->SetFunctionType(16, 1, L"x");
        std::srand(3);
        box->UpdateCalculation();
        // Frequency and phase depend on the angle unit, amplitude and offset do not. In degrees,
        // 0.4 pi per second becomes 72 and the phase of 4 becomes about 229.2.
        const double toUnit = radians ? 1.0 : 180 / kPi;
        const std::string what = radians ? "radians" : "degrees";
        EXPECT_TRUE(box->IsFitValid()) << what;
        ExpectVector({2, 0.4 * kPi * toUnit, 4.0 * toUnit, 1}, mModel->GetCoefficients(), 1e-6, what);
    }
}

TEST_F(CurveFitSearch, ASineWithoutASpectralPeakStartsFromTheFallbackFrequency)
{
    mModel->SetFunctionType(16, 1, L"x");
    SearchBox* box = BareBox();
    // Flat data: every amplitude is 0.
    const std::vector<double> x{0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}, y(8, 0.0);
    EXPECT_TRUE(std::isnan(box->EstimateSinFrequency(x, y)));
    for (bool radians : {true, false})
    {
        GDocument::SetUseRadians(radians);
        KernelDouble kernel;
        // With a kernel that fails at once, the coefficients afterwards show only what was set
        // before the kernel was called.
        kernel.fails = [](std::size_t, int) { return true; };
        box->mKernel = &kernel;
        std::vector<double> coefficients{1.5, 1, 7, 8};
        EXPECT_FALSE(box->GetSinStartingCoefficients(x, y, coefficients));
        // Both values are 1e-4 cycles per unit of x: 2 pi * 1e-4 in radians and 360 * 1e-4 = 0.036
        // in degrees. The phase of 7 and the offset of 8 stay, since the run meant to fit them
        // failed.
        ExpectVector({1.5, radians ? 2e-4 * kPi : 0.036, 7, 8}, coefficients, 1e-15,
                     radians ? "radians" : "degrees");
        ASSERT_EQ(1u, kernel.runs.size());
        // Amplitude and frequency held, phase and offset fitted.
        EXPECT_EQ((std::vector<int>{0, 0, 1, 1}), kernel.runs[0].flags);
    }
    // A spectrum's peak gives its frequency.
    std::vector<double> longX, longWave;
    for (int i = 0; i < 64; ++i)
    {
        longX.push_back(0.1 * i);
        longWave.push_back(std::sin(2 * kPi * 1.25 * longX.back()));
    }
    // 64 samples 0.1 apart hold exactly eight cycles of 1.25. The tolerance is less than the
    // spacing of 1 / 6.4, about 0.16, between the frequencies of a spectrum of that length.
    EXPECT_NEAR(1.25, box->EstimateSinFrequency(longX, longWave), 0.1);
}

TEST_F(CurveFitSearch, ASineAboveTheNyquistFrequencyFailsAfter101Attempts)
{
    std::vector<double> x, y;
    for (int i = 0; i < 40; ++i)
    {
        x.push_back(0.1 * i);
        y.push_back(std::sin(x.back()));
    }
    SearchBox* box = Box(x, y);
    mModel->SetFunctionType(16, 1, L"x");
    KernelDouble kernel;
    kernel.keepPoints = false;
    // Samples 0.1 apart have a Nyquist frequency of 5 cycles, which is 10 pi or about 31.4 in
    // radians. 1e6 is far above it, so every attempt ends with a frequency that is refused.
    kernel.move = [](std::size_t, double* a, int) { a[1] = 1e6; };
    box->mKernel = &kernel;
    TraceCapture traces;
    box->UpdateCalculation();
    EXPECT_FALSE(box->IsFitValid());
    // The fit is invalid, yet the status stays 0, unlike the fits with too few points or without
    // convergence, where it is 1.
    EXPECT_EQ(0, box->GetFitStatus());
    // One covariance per attempt, the last attempt's coefficients kept.
    EXPECT_EQ(101, kernel.covarianceCalls);
    EXPECT_EQ(1e6, mModel->GetCoefficients()[1]);
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Got bad sin fit coefficient B: "));

    // Below the limit the first attempt stands.
    kernel = KernelDouble();
    // 31 lies just below 31.4, so this checks the limit closely from its other side.
    kernel.move = [](std::size_t, double* a, int) { a[1] = 31; };
    box->UpdateCalculation();
    EXPECT_TRUE(box->IsFitValid());
    EXPECT_EQ(1, kernel.covarianceCalls);
}

// --- Manual fits ---

TEST_F(CurveFitSearch, ManualFitsMeasureTheErrorOfTheValuesTheModelGives)
{
    struct Case
    {
        const char* what;
        bool user;
        std::vector<double> x, y;
        // In both cases three residuals are usable and only one of them is 1. The skipped point
        // still counts in n, so the divisors are 4 - 1 = 3 and 4 - 2 = 2; leaving it out would
        // give 2 and 1.
        double error;
    } cases[] = {
        // A / x with A = 2 has no value at 0; the point still counts.
        {"not a number", true, {0, 1, 2, 4}, {5, 3, 1, 0.5}, std::sqrt(1.0 / 3)},
        // 10^x: infinite beyond 90.
        {"infinite", false, {0, 1, 2, 100}, {1, 10, 101, 7}, std::sqrt(1.0 / 2)},
    };
    for (const Case& c : cases)
    {
        // The box of each case reads the same columns, so they are emptied before new points go
        // in.
        mX->ClearData(false);
        mY->ClearData(false);
        SearchBox* box = Box(c.x, c.y);
        if (c.user)
        {
            mModel->SetUserEquation(L"A/x", L"x", false);
            mModel->SetCoefficients({2});
        }
        else
        {
            mModel->SetFunctionType(13, 1, L"x");
            mModel->SetCoefficients({1, 1});
        }
        box->SetCurveFitMethod(GUIHelperDataCurveFit::kManualFit);
        box->UpdateCalculation();
        EXPECT_TRUE(box->IsFitValid()) << c.what;
        EXPECT_NEAR(c.error, box->GetFitError(), 1e-12) << c.what;
    }
}

TEST_F(CurveFitSearch, ManualFitsGetAnIncrementPerCoefficient)
{
    SearchBox* box = Box({1, 2, 3}, {1, 2, 3});
    mModel->SetFunctionType(2, 1, L"x");
    // An increment is a tenth of the coefficient's magnitude, so -25 gives 2.5. A coefficient of
    // 0, or one as tiny as 3e-100, would give a useless step and gets 0.1.
    mModel->SetCoefficients({0, -25, 3e-100});
    box->SetCurveFitMethod(GUIHelperDataCurveFit::kManualFit);
    box->UpdateCalculation();
    ExpectVector({0.1, 2.5, 0.1}, box->GetParameterIncrements(), 1e-15, "increments");

    // Increments already set stay.
    mModel->SetCoefficients({7, 7, 7});
    box->UpdateCalculation();
    ExpectVector({0.1, 2.5, 0.1}, box->GetParameterIncrements(), 1e-15, "kept");
}

// --- Accuracy on reference data ---

TEST_F(CurveFitSearch, ARefinementStillImprovingAtItsLimitGoesOnOrIsReportedNotConverged)
{
    std::vector<double> x, y;
    for (int i = 0; i < 10; ++i)
    {
        x.push_back(i);
        y.push_back(5 - i);
    }
    SearchBox* box = Box(x, y);
    mModel->SetFunctionType(11, 1, L"x");
    // The chi-square after each step of the refinement (the run after the
    // search's runs on 10 points).
    struct Case
    {
        const char* what;
        std::function<double(int step)> chi;
        // Step 250 is the last to bring an improvement, and 15 more without one end the run.
        // Counted from 0 that makes 250 + 16 calls, and 40 + 16 in the shorter case.
        int steps;
        bool valid;
    } cases[] = {
        {"settles past the limit", [](int step) { return step < 250 ? 1000.0 - step : 750.0; }, 250 + 16, true},
        {"settles within the limit", [](int step) { return step < 40 ? 1000.0 - step : 960.0; }, 40 + 16, true},
        {"keeps falling to the bound", [](int step) { return 1e6 - step; }, 3000, false},
        {"creeps below the tolerance", [](int step) { return 1000.0 - 1e-6 * step; }, 100, false},
    };
    for (const Case& c : cases)
    {
        KernelDouble kernel;
        const std::size_t refinement = 1300 + 15 + 2;
        kernel.chi = [&](std::size_t run, int step) { return run == refinement ? c.chi(step) : 1.0; };
        box->mKernel = &kernel;
        mModel->ResetCoefficients();
        box->UpdateCalculation();
        ASSERT_EQ(refinement + 1, kernel.runs.size()) << c.what;
        EXPECT_EQ(c.steps, kernel.runs.back().steps) << c.what;
        EXPECT_EQ(c.valid, box->IsFitValid()) << c.what;
        EXPECT_EQ(c.valid ? 0 : GFunctionModel::kFitErrorNotConverged, mModel->GetFitErrorCode()) << c.what;
        EXPECT_EQ(c.valid ? 0 : 1, box->GetFitStatus()) << c.what;
        // A fit that did not converge gets no covariance matrix.
        EXPECT_EQ(c.valid ? 1 : 0, kernel.covarianceCalls) << c.what;
        // The user sees exactly one line for a fit that did not converge and none for a valid one.
        EXPECT_EQ(c.valid ? std::vector<std::wstring>{}
                          : std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_CURVEFIT_ERROR7")},
                  box->GetErrorLines())
            << c.what;
    }
}

TEST_F(CurveFitSearch, ReferenceDataSetsAreFittedToTheirCertifiedValues)
{
    // Each model typed as a user equation, from the second published start.
    // The hard ones (MGH10, Bennett5) need hundreds of steps past the
    // refinement's limit: they must reach the certified values or say that
    // they did not converge, never report a wrong fit as valid.
    struct Case
    {
        const char* name;
        const wchar_t* equation;
        std::vector<double> start;
        bool hard;
    } cases[] = {
        {"Misra1a", L"b1*(1-exp(-b2*x))", {250, 5e-4}, false},
        {"DanWood", L"b1*x^b2", {0.7, 4}, false},
        {"BoxBOD", L"b1*(1-exp(-b2*x))", {100, 0.75}, false},
        {"Rat43", L"b1/((1+exp(b2-b3*x))^(1/b4))", {700, 5, 0.75, 1.3}, false},
        {"MGH10", L"b1*exp(b2/(x+b3))", {0.02, 4000, 250}, true},
        {"Bennett5", L"b1*(b2+x)^(-1/b3)", {-1500, 45, 0.85}, true},
    };
    const char* root = std::getenv("DUNMAR_SOURCE_DIR");
    // The data files are found through this variable, and without it the test fails here and not
    // with an empty data set later.
    ASSERT_NE(nullptr, root);
    // A smaller start search keeps the test quick: the published start is
    // among the vectors it tries, and the refinement is what is checked.
    OverriddenStringTables tables("ZUZI_CURVEFIT_NUM_TRIAL_VECTORS \"4\"\n");
    for (const Case& c : cases)
    {
        const ReferenceDataSet set =
            ReferenceDataSet::Read(std::string(root) + "/tests/Analysis/data/" + c.name + ".txt");
        ASSERT_FALSE(set.x.empty()) << c.name;
        // The published start and the certified values must describe the same number of
        // coefficients, since the loops below use one index for both.
        ASSERT_EQ(c.start.size(), set.certified.size()) << c.name;
        mX->ClearData(false);
        mY->ClearData(false);
        SearchBox* box = Box(set.x, set.y);
        mModel->SetUserEquation(c.equation, L"x", false);
        // The equation is set first because it decides which coefficients exist. The values set
        // here are then the given start that the search tries near the end of its list.
        mModel->SetCoefficients(c.start);
        std::srand(17);
        box->UpdateCalculation();
        // Only a hard set may end without a valid fit, and then only with the code for missing
        // convergence. An easy set goes on to the assertion below and fails there.
        if (c.hard && !box->IsFitValid())
        {
            EXPECT_EQ(GFunctionModel::kFitErrorNotConverged, mModel->GetFitErrorCode()) << c.name;
            EXPECT_EQ(1, box->GetFitStatus()) << c.name;
            continue;
        }
        ASSERT_TRUE(box->IsFitValid()) << c.name;
        const std::vector<double> coefficients = mModel->GetCoefficients();
        const std::vector<double> uncertainties = mModel->GetUncertainties();
        for (std::size_t i = 0; i < c.start.size(); ++i)
        {
            // The hard sets are held to six correct digits in the coefficients and the others to
            // seven. The uncertainties need six for all of them.
            EXPECT_GE(ReferenceDataSet::CorrectDigits(coefficients[i], set.certified[i]), c.hard ? 6 : 7)
                << c.name << " b" << i + 1 << " " << coefficients[i];
            EXPECT_GE(ReferenceDataSet::CorrectDigits(uncertainties[i], set.deviations[i]), 6)
                << c.name << " deviation " << i + 1 << " " << uncertainties[i];
        }
        // The fit error is the root of the residual sum over n - m, so its square times n - m
        // gives back the sum that the reference file certifies.
        EXPECT_GE(ReferenceDataSet::CorrectDigits(box->GetFitError() * box->GetFitError() *
                                                      static_cast<double>(set.x.size() - c.start.size()),
                                                  set.residualSumOfSquares),
                  6)
            << c.name << " residual sum of squares";
    }
}
