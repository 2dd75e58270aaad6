// The Levenberg-Marquardt step, which a curve fit's final refinement runs up
// to a hundred times over every point of the fitted trace.
// - BM_Step: one step (the damped solve, then the trial's value, derivatives
//   and curvature sums at every point) of b1 (1 - exp(-b2 x)) on 1e5 and 1e6
//   points, and in the same iterations one plain pass asking the model for
//   its value and derivatives at every point, the least a step must do;
//   model_passes is the step's time in such passes, model_passes_limit the
//   limit.
#include "GFunctionModel.h"
#include "GNumericalMethods.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr double kModelPassesLimit = 2.0;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

class RisingExponential : public GFunctionModel
{
public:
    RisingExponential() : GFunctionModel(nullptr) {}
    bool CalculateValueAndDerivatives(double x, const double* b, double* y, double* dyda, int) override
    {
        const double decay = std::exp(-b[1] * x);
        *y = b[0] * (1.0 - decay);
        dyda[0] = 1.0 - decay;
        dyda[1] = b[0] * x * decay;
        return true;
    }
};

void BM_Step(benchmark::State& state)
{
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    std::mt19937_64 random(11);
    std::normal_distribution<double> noise(0.0, 0.05);
    std::vector<double> x(n), y(n), sigma(n, 1.0);
    for (std::size_t i = 0; i < n; ++i)
    {
        x[i] = 800.0 * static_cast<double>(i) / static_cast<double>(n);
        y[i] = 240.0 * (1.0 - std::exp(-5.5e-4 * x[i])) + noise(random);
    }

    constexpr int ma = 2;
    std::vector<double> a{250.0, 5e-4}, atry(ma), beta(ma), da(ma);
    std::vector<int> ia{1, 1};
    std::vector<double> covarianceData(ma * ma), alphaData(ma * ma), onedaData(ma);
    double* covariance[ma] = {&covarianceData[0], &covarianceData[ma]};
    double* alpha[ma] = {&alphaData[0], &alphaData[ma]};
    double* oneda[ma] = {&onedaData[0], &onedaData[1]};
    double chiSquare = 1e30;
    double lambda = -1.0;
    RisingExponential model;
    GNumericalMethods::LevenbergMarquardtStep(x.data(), y.data(), sigma.data(), static_cast<int>(n), a.data(),
                                              ia.data(), ma, covariance, alpha, &chiSquare, &model, &lambda,
                                              atry.data(), beta.data(), da.data(), oneda);

    double stepSeconds = 0.0;
    double passSeconds = 0.0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        const bool ok = GNumericalMethods::LevenbergMarquardtStep(
            x.data(), y.data(), sigma.data(), static_cast<int>(n), a.data(), ia.data(), ma, covariance, alpha,
            &chiSquare, &model, &lambda, atry.data(), beta.data(), da.data(), oneda);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(chiSquare);
        stepSeconds += Seconds(start);
        // A rejected step grows the damping; keep it where a refinement works.
        if (lambda > 1e6)
            lambda = 1e-3;

        // Through the base class, as the step calls it (the volatile keeps the
        // compiler from seeing the model's type and inlining it).
        GFunctionModel* volatile opaque = &model;
        GFunctionModel* caller = opaque;
        start = Clock::now();
        double sum = 0.0;
        double value = 0.0;
        double dyda[ma];
        for (std::size_t i = 0; i < n; ++i)
        {
            caller->CalculateValueAndDerivatives(x[i], a.data(), &value, dyda, ma);
            sum += value + dyda[0] + dyda[1];
        }
        benchmark::DoNotOptimize(sum);
        passSeconds += Seconds(start);
    }
    state.counters["model_passes"] = stepSeconds / passSeconds;
    state.counters["model_passes_limit"] = kModelPassesLimit;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(n));
}
BENCHMARK(BM_Step)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace
