// The automatic curve fit on nonlinear regression reference data sets
// (MGH10, Bennett5, Misra1a, DanWood, BoxBOD, Rat43), each model typed as a
// user equation and started from the second published start: the box's
// whole recalculation (start search, refinement in blocks while chi-square
// still falls, uncertainties). Beside it, in turns with it, the bare
// Levenberg-Marquardt loop of the same step function on the same model from
// the same start, stopping by the refinement's own rule (or at 5,000 steps).
// Reported: the median time of each, their ratio, and the least number of
// correct digits over the parameters that each reached (fit_valid says
// whether the box reported its fit valid; a fit reported not converged
// claims no digits).
#include "BenchFixture.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GNumericalMethods.h"
#include "GPage.h"
#include "GTopLevelObjectFactory.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"
#include "ReferenceDataSet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// One reference problem as both fits use it. The name does double duty: it labels the benchmark
// and, with .txt appended, names the data file that is read.
struct Problem
{
    const char* name;
    const wchar_t* equation;
    // One value per parameter in the order b1, b2, and so on. BareLoop takes its parameter count
    // from this length, so it must match the equation.
    std::vector<double> start;
};

const std::vector<Problem>& Problems()
{
    // The position in this list is the benchmark's argument: 0 is MGH10, 5 is Rat43. A new entry
    // also needs the upper end of DenseRange raised, or it never runs.
    static const std::vector<Problem> problems = {
        {"MGH10", L"b1*exp(b2/(x+b3))", {0.02, 4000, 250}},
        {"Bennett5", L"b1*(b2+x)^(-1/b3)", {-1500, 45, 0.85}},
        {"Misra1a", L"b1*(1-exp(-b2*x))", {250, 5e-4}},
        {"DanWood", L"b1*x^b2", {0.7, 4}},
        {"BoxBOD", L"b1*(1-exp(-b2*x))", {100, 0.75}},
        {"Rat43", L"b1/((1+exp(b2-b3*x))^(1/b4))", {700, 5, 0.75, 1.3}},
    };
    return problems;
}

// The data of one problem with two models of the same equation. The box fits one and the bare loop
// is handed the other, because the box's coefficients are read for their digits only after the
// loop has run.
struct Case
{
    ReferenceDataSet set;
    GFunctionModel* model = nullptr;
    GFunctionModel* loopModel = nullptr;
    GUIHelperDataCurveFit* box = nullptr;
};

struct Fixture
{
    Fixture()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_nist_fit";
        // Hives left by an earlier run go before the application starts on this folder, so each
        // run begins from the same settings.
        std::filesystem::remove_all(folder);
        app = BenchFixture::StartApplication("bench_nist_fit", folder / "hives");
        frame = BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        BenchFixture::UseClassicNumbers(brain);
        GPage* page = brain->GetDocument()->GetCurrentPage();
        for (const Problem& problem : Problems())
        {
            Case c;
            c.set = ReferenceDataSet::Read(std::string(DUNMAR_REFERENCE_DATA_DIR) + "/" + problem.name + ".txt");
            // Widens the name character by character, which is enough because the names are plain
            // ASCII.
            const std::wstring name(problem.name, problem.name + std::char_traits<char>::length(problem.name));
            GDataSet* set = BenchFixture::AddDataSet(brain->GetDataWorld(), name.c_str());
            GColumn* xColumn = BenchFixture::AddColumn(set, L"x");
            GColumn* yColumn = BenchFixture::AddColumn(set, L"y");
            for (std::size_t i = 0; i < c.set.x.size(); ++i)
            {
                xColumn->AppendValue(c.set.x[i]);
                yColumn->AppendValue(c.set.y[i]);
            }
            auto* graph = new GUIGraphCartesian(page);
            page->InsertObject(graph, 0, false);
            graph->AddTrace(yColumn->GetID(), xColumn->GetID());
            c.model = GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(name + L" fit");
            c.model->SetUserEquation(problem.equation, L"x", false);
            c.loopModel = GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(name + L" loop");
            c.loopModel->SetUserEquation(problem.equation, L"x", false);
            c.box = new GUIHelperDataCurveFit(page);
            page->InsertObject(c.box, 0, false);
            // The box is tied to its data by the y column's ID and to its equation by the model's
            // ID, so column, trace and model have to exist before these calls.
            graph->AddHelperDataObjectWithOffset(c.box, yColumn->GetID());
            c.box->SetUsingEntireRange(true);
            c.box->InitializeRangeAndTrace(0, 0, yColumn->GetID());
            c.box->SetFunctionModelID(c.model->GetID());
            cases.push_back(c);
        }
    }

    CWinTarn* app = nullptr;
    CWinMainFrame* frame = nullptr;
    GApplicationBrain* brain = nullptr;
    std::vector<Case> cases;
};

Fixture& GetFixture()
{
    // Built on the first call and never deleted, so no destructor runs at exit. That first call
    // sets up all six problems, before any timing starts.
    static Fixture* fixture = new Fixture;
    return *fixture;
}

// The worst parameter decides: digits of 9.2, 7.5 and 11 give 7.5. The result stays within 0 to
// 15, and a parameter without a fitted value counts as 0.
double LeastDigits(const std::vector<double>& values, const std::vector<double>& certified)
{
    double least = 15;
    for (std::size_t i = 0; i < certified.size(); ++i)
        least = std::min(least, i < values.size() ? ReferenceDataSet::CorrectDigits(values[i], certified[i]) : 0.0);
    return std::max(least, 0.0);
}

// The step function alone from the start, stopped by the refinement's rule:
// more than 30 steps and more than 15 without a lower chi-square.
std::vector<double> BareLoop(const ReferenceDataSet& set, GFunctionModel* model, std::vector<double> a,
                             int* steps)
{
    const int n = static_cast<int>(set.x.size());
    const int m = static_cast<int>(a.size());
    std::vector<double> sigma(set.x.size(), 1.0), atry(a.size()), beta(a.size()), da(a.size());
    std::vector<int> flags(a.size(), 1);
    std::vector<double> covarianceCells(a.size() * a.size()), alphaCells(a.size() * a.size()),
        onedaCells(a.size());
    std::vector<double*> covariance(a.size()), alpha(a.size()), oneda(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        // The step function takes matrices as row pointers, so these point into the flat blocks.
        // With 3 parameters, row 2 starts at cell 6. The blocks must not be resized afterwards.
        covariance[i] = &covarianceCells[i * a.size()];
        alpha[i] = &alphaCells[i * a.size()];
        oneda[i] = &onedaCells[i];
    }
    // These live outside the loop because each step gets them by pointer and continues from what
    // the last one left. The huge best makes the first ordinary chi-square count as an
    // improvement.
    double chi = 1e30, lambda = -1, best = 1e30;
    int noChange = 0;
    int k = 0;
    for (; k < 5000 && chi > 1.1e-99; ++k)
    {
        if (!GNumericalMethods::LevenbergMarquardtStep(set.x.data(), set.y.data(), sigma.data(), n, a.data(),
                                                       flags.data(), m, covariance.data(), alpha.data(), &chi,
                                                       model, &lambda, atry.data(), beta.data(), da.data(),
                                                       oneda.data()))
            break;
        if (best > chi)
        {
            noChange = 0;
            best = chi;
        }
        // An improving step leaves the count at 1, so the loop ends 15 steps after the last
        // improvement: one at k = 40 stops it at k = 55. One at k = 10 reaches the limit at k = 25
        // but runs on to k = 31. An equal chi-square is no improvement.
        if (++noChange > 15 && k > 30)
            break;
    }
    *steps = k + 1;
    return a;
}

// Sorts its own copy, so the caller's times keep their order. An even count gives the mean of the
// middle two, an empty list 0.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_ReferenceFit(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    Case& c = fixture.cases[static_cast<std::size_t>(state.range(0))];
    const Problem& problem = Problems()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(problem.name);
    std::vector<double> fitSeconds, loopSeconds, loopResult;
    int loopSteps = 0;
    for (auto _ : state)
    {
        // The fit leaves its result in the model, so without this reset the second iteration would
        // start from the first one's solution.
        c.model->SetCoefficients(problem.start);
        // The same seed before each fit makes whatever draws on std::rand repeat from one
        // iteration to the next. Both resets stay outside the timed part.
        std::srand(17);
        const Clock::time_point start = Clock::now();
        c.box->UpdateCalculation();
        fitSeconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        // Only the box's fit counts as the benchmark's time; the loop's time appears in the
        // counters alone.
        state.SetIterationTime(fitSeconds.back());
        const Clock::time_point loopStart = Clock::now();
        loopResult = BareLoop(c.set, c.loopModel, problem.start, &loopSteps);
        loopSeconds.push_back(std::chrono::duration<double>(Clock::now() - loopStart).count());
        benchmark::DoNotOptimize(loopResult.data());
    }
    const bool valid = c.box->IsFitValid();
    state.counters["fit_ms"] = Median(fitSeconds) * 1000;
    state.counters["loop_ms"] = Median(loopSeconds) * 1000;
    state.counters["ratio"] = Median(fitSeconds) / Median(loopSeconds);
    state.counters["fit_valid"] = valid ? 1 : 0;
    // Digits and validity come from the last iteration, while the times are medians over all of
    // them.
    state.counters["fit_digits"] = LeastDigits(c.model->GetCoefficients(), c.set.certified);
    state.counters["loop_digits"] = LeastDigits(loopResult, c.set.certified);
    state.counters["loop_steps"] = loopSteps;
}
// Both ends of the range are included, giving six runs. Five iterations make each median a time
// that was really measured.
BENCHMARK(BM_ReferenceFit)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
} // namespace
