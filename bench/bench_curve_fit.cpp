// An automatic curve fit of c0 e^(-c1 x) + c2 over a trace of 1,000,000
// points: the box's whole recalculation (the trace's points, the start
// search on 300 of them, the refinement on all of them and the
// uncertainties). Beside it, in the same run and in turns with it, a
// hand-written Levenberg-Marquardt loop with the exponential inline, taking
// as many steps over the same points from the start the search found, as the
// box's refinement took. The ratio must stay within 3.
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GPage.h"
#include "GTopLevelObjectFactory.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

namespace
{
constexpr std::uint32_t kPoints = 1000000;

// The box, counting the steps and keeping the start of its refinement (the
// one run over every point).
class CountingBox : public GUIHelperDataCurveFit
{
public:
    using GUIHelperDataCurveFit::GUIHelperDataCurveFit;
    // Starts at 1 on the call that opens a refinement and gains one for each later call of it, so
    // an opening call and four more give 5. Each new refinement starts the count again.
    int mRefinementSteps = 0;
    // The coefficients as they stood when the latest refinement opened; empty until a refinement
    // over all kPoints has run.
    std::vector<double> mRefinementStart;

protected:
    bool LevenbergMarquardtStep(const double* x, const double* y, int ndata, double* a, const int* ia, int ma,
                                double* chiSquare, GFunctionModel* model, double* lambda) override
    {
        // The start search runs over fewer points, so the test on ndata keeps its steps out of the
        // count. A call with a lambda of 0 is passed on uncounted.
        if (ndata == static_cast<int>(kPoints) && *lambda != 0)
        {
            if (*lambda < 0)
            {
                mRefinementSteps = 0;
                // Copied before the base call below, which gets a as a writable pointer and may
                // move the coefficients.
                mRefinementStart.assign(a, a + ma);
            }
            ++mRefinementSteps;
        }
        return GUIHelperDataCurveFit::LevenbergMarquardtStep(x, y, ndata, a, ia, ma, chiSquare, model,
                                                             lambda);
    }
};

// Builds the application, then the data, then the graph with its trace, and last the box on that
// trace, as each needs the one before. The same points are kept twice: in the columns for the box,
// and in x and y for the hand-written loop.
struct Fixture
{
    Fixture()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_curve_fit";
        // The folder has the same name in every run, so settings left by an earlier run are
        // deleted before the application starts.
        std::filesystem::remove_all(folder);
        app = BenchFixture::StartApplication("bench_curve_fit", folder / "hives");
        frame = BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        BenchFixture::UseClassicNumbers(brain);
        GDataSet* set = BenchFixture::AddDataSet(brain->GetDataWorld(), L"Run 1");
        GColumn* xColumn = BenchFixture::AddColumn(set, L"Time", L"s");
        GColumn* yColumn = BenchFixture::AddColumn(set, L"Temperature", L"C");
        xColumn->ReserveMoreCells(kPoints);
        yColumn->ReserveMoreCells(kPoints);
        // The fixed seed repeats the same noise from run to run, so timings and step counts
        // compare like with like.
        std::mt19937_64 random(7);
        std::normal_distribution<double> noise(0.0, 0.02);
        for (std::uint32_t i = 0; i < kPoints; ++i)
        {
            // x runs from 0 to 9.99999. At the far end 3 e^(-0.5 x) has fallen to about 0.02, the
            // size of the noise, so the data pins down the offset as well as the decay.
            x.push_back(i * 1e-5);
            // The fit should come out near c0 = 3, c1 = 0.5 and c2 = 1, which the counters let a
            // reader check.
            y.push_back(3 * std::exp(-0.5 * x.back()) + 1 + noise(random));
            xColumn->AppendValue(x.back());
            yColumn->AppendValue(y.back());
        }
        GPage* page = brain->GetDocument()->GetCurrentPage();
        auto* graph = new GUIGraphCartesian(page);
        page->InsertObject(graph, 0, false);
        graph->AddTrace(yColumn->GetID(), xColumn->GetID());
        model = GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(L"Fit");
        box = new CountingBox(page);
        page->InsertObject(box, 0, false);
        graph->AddHelperDataObjectWithOffset(box, yColumn->GetID());
        // The refinement has to cover all kPoints: CountingBox recognises it by that number, and
        // with fewer points no start would be recorded for the hand-written loop.
        box->SetUsingEntireRange(true);
        box->InitializeRangeAndTrace(0, 0, yColumn->GetID());
        box->SetFunctionModelID(model->GetID());
        model->SetFunctionType(11, 1, L"x");
    }

    CWinTarn* app = nullptr;
    CWinMainFrame* frame = nullptr;
    GApplicationBrain* brain = nullptr;
    GFunctionModel* model = nullptr;
    CountingBox* box = nullptr;
    std::vector<double> x, y;
};

Fixture& GetFixture()
{
    // Built on the first call and never deleted, so no destructor of the application's objects
    // runs at exit.
    static Fixture* fixture = new Fixture;
    return *fixture;
}

// The curvature, gradient and chi-square of c0 e^(-c1 x) + c2 at a.
double Sums(const std::vector<double>& x, const std::vector<double>& y, const std::array<double, 3>& a,
            std::array<std::array<double, 3>, 3>& alpha, std::array<double, 3>& beta)
{
    alpha = {};
    beta = {};
    double chi = 0;
    const std::size_t n = x.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const double e = std::exp(-a[1] * x[i]);
        // The derivatives of the model by c0, c1 and c2, sharing the one exponential computed for
        // the point.
        const double d[3] = {e, -a[0] * x[i] * e, 1.0};
        const double r = y[i] - (a[0] * e + a[2]);
        for (int j = 0; j < 3; ++j)
        {
            // Only the lower triangle is summed, 6 products instead of 9; the loop after the
            // points mirrors it.
            for (int k = 0; k <= j; ++k)
                alpha[j][k] += d[j] * d[k];
            beta[j] += r * d[j];
        }
        chi += r * r;
    }
    for (int j = 1; j < 3; ++j)
        for (int k = 0; k < j; ++k)
            alpha[k][j] = alpha[j][k];
    return chi;
}

// Solves the 3 x 3 system by elimination with partial pivoting.
std::array<double, 3> Solve(std::array<std::array<double, 3>, 3> m, std::array<double, 3> b)
{
    for (int c = 0; c < 3; ++c)
    {
        int pivot = c;
        for (int r = c + 1; r < 3; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c]))
                pivot = r;
        std::swap(m[c], m[pivot]);
        std::swap(b[c], b[pivot]);
        for (int r = c + 1; r < 3; ++r)
        {
            // Taken before the row changes, since the first pass of the loop below clears m[r][c].
            const double f = m[r][c] / m[c][c];
            for (int k = c; k < 3; ++k)
                m[r][k] -= f * m[c][k];
            b[r] -= f * b[c];
        }
    }
    std::array<double, 3> s{};
    // Back substitution from the last row up, as each unknown needs those after it.
    for (int r = 2; r >= 0; --r)
    {
        double v = b[r];
        for (int k = r + 1; k < 3; ++k)
            v -= m[r][k] * s[k];
        s[r] = v / m[r][r];
    }
    return s;
}

// The same steps as the refinement: the damped solve, then the trial's sums,
// kept when chi-square falls.
std::array<double, 3> HandWrittenFit(const std::vector<double>& x, const std::vector<double>& y,
                                     std::array<double, 3> a, int steps)
{
    std::array<std::array<double, 3>, 3> alpha, trialAlpha;
    std::array<double, 3> beta, trialBeta;
    double chi = Sums(x, y, a, alpha, beta);
    double lambda = 0.001;
    for (int s = 0; s < steps; ++s)
    {
        // Damping works on a copy, so after a rejected step the same alpha is damped afresh with
        // the larger lambda.
        std::array<std::array<double, 3>, 3> damped = alpha;
        for (int j = 0; j < 3; ++j)
            damped[j][j] *= 1 + lambda;
        const std::array<double, 3> da = Solve(damped, beta);
        const std::array<double, 3> trial = {a[0] + da[0], a[1] + da[1], a[2] + da[2]};
        const double trialChi = Sums(x, y, trial, trialAlpha, trialBeta);
        // A rejected trial leaves a, alpha and beta alone and only raises lambda, say from 0.001
        // to 0.01; an accepted one would lower it to 0.0001. Either way the step costs one pass
        // over the points. A chi-square that is not a number compares false and is rejected.
        if (trialChi < chi)
        {
            lambda *= 0.1;
            chi = trialChi;
            a = trial;
            alpha = trialAlpha;
            beta = trialBeta;
        }
        else
            lambda *= 10;
    }
    return a;
}

void BM_AutomaticExponentialFitMillionPoints(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::srand(1);
    BenchBesideLimit::RunBesideLimit(
        state,
        [&]
        {
            // Keeps an iteration from starting at the answer the previous one reached.
            fixture.model->ResetCoefficients();
            fixture.box->UpdateCalculation();
            benchmark::DoNotOptimize(fixture.model->GetCoefficients().data());
        },
        [&]
        {
            // Relies on the box having been recalculated first, as that fills both the start and
            // the step count.
            const std::vector<double>& start = fixture.box->mRefinementStart;
            const std::array<double, 3> a = HandWrittenFit(
                fixture.x, fixture.y, {start[0], start[1], start[2]}, fixture.box->mRefinementSteps);
            benchmark::DoNotOptimize(a.data());
        });
    const std::vector<double> c = fixture.model->GetCoefficients();
    state.counters["valid"] = fixture.box->IsFitValid() ? 1 : 0;
    state.counters["steps"] = fixture.box->mRefinementSteps;
    state.counters["c0"] = c[0];
    state.counters["c1"] = c[1];
    state.counters["c2"] = c[2];
}
BENCHMARK(BM_AutomaticExponentialFitMillionPoints)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
} // namespace
