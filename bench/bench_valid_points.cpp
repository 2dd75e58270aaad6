// The point queries graphs run on every redraw and autoscale: the plot points
// of a column pair, the extent of traces, and the closest point on sorted and
// unsorted x, over runs of 1e6 and 1e7 rows (a time column, sensor-like
// columns, one blank row in a thousand). Each measured query has its limit
// beside it: the same pass over plain arrays of doubles.
#include "BenchFixture.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{
// A data set of one run: sorted time, two sensor columns, and an x column
// that rises and falls (a position), with the same values as plain arrays.
struct Run
{
    int time = 0;
    int position = 0;
    int temperature = 0;
    int pressure = 0;
    std::vector<double> timeValues;
    std::vector<double> positionValues;
    std::vector<double> temperatureValues;
    std::vector<double> pressureValues;
};

GDataWorld* World()
{
    static GDataWorld* world = []
    {
        GFileIO::InitTagTypes();
        return new GDataWorld(nullptr);
    }();
    return world;
}

const Run& GetRun(std::int64_t rows)
{
    static std::map<std::int64_t, Run> runs;
    auto found = runs.find(rows);
    if (found != runs.end())
        return found->second;
    Run& run = runs[rows];
    GDataSet* dataSet = World()->CreateDataSet(L"Run");
    GColumn* time = BenchFixture::AddColumn(dataSet, L"Time");
    GColumn* position = BenchFixture::AddColumn(dataSet, L"Position");
    GColumn* temperature = BenchFixture::AddColumn(dataSet, L"Temperature");
    GColumn* pressure = BenchFixture::AddColumn(dataSet, L"Pressure");
    const double nan = std::nan("");
    for (std::int64_t i = 0; i < rows; ++i)
    {
        const double t = static_cast<double>(i) * 0.001;
        const bool blank = i % 1000 == 999;
        const double p = std::sin(t * 0.7) * 2.0 + 3.0;
        const double c = 20.0 + std::sin(t) * 5.0;
        time->AppendValue(t);
        position->AppendValue(p);
        if (blank)
            temperature->AppendCell(GCell(nan, GCell::kBlank, GCell::kText));
        else
            temperature->AppendValue(c);
        pressure->AppendValue(101.0 + std::cos(t));
        run.pressureValues.push_back(101.0 + std::cos(t));
        run.timeValues.push_back(t);
        run.positionValues.push_back(p);
        run.temperatureValues.push_back(blank ? nan : c);
    }
    run.time = time->GetID();
    run.position = position->GetID();
    run.temperature = temperature->GetID();
    run.pressure = pressure->GetID();
    time->IsSorted(); // the column caches its sorted test, as after a collection
    position->IsSorted();
    return run;
}

void SetRows(benchmark::State& state, std::int64_t rows)
{
    state.SetItemsProcessed(state.iterations() * rows);
}

// A graph's first drawing of a trace: a new vector of points and rows.
void BM_GetValidXYPoints(benchmark::State& state)
{
    const Run& run = GetRun(state.range(0));
    std::vector<int> rows;
    for (auto _ : state)
    {
        std::vector<GRealPoint> points = World()->GetValidXYPoints(run.time, run.temperature, &rows, 0);
        benchmark::DoNotOptimize(points.data());
    }
    SetRows(state, state.range(0));
}
BENCHMARK(BM_GetValidXYPoints)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A redraw into the caller's vectors, which keep their room.
void BM_AppendValidXYPoints(benchmark::State& state)
{
    const Run& run = GetRun(state.range(0));
    std::vector<GRealPoint> points;
    std::vector<int> rows;
    for (auto _ : state)
    {
        points.clear();
        World()->AppendValidXYPoints(run.time, run.temperature, 0, points, &rows, 0);
        benchmark::DoNotOptimize(points.data());
    }
    SetRows(state, state.range(0));
}
BENCHMARK(BM_AppendValidXYPoints)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The limit of the two above: the same pass over two arrays of doubles, into
// new vectors (a first drawing) or into vectors that keep their room (a
// redraw). New vectors cost their first touch of memory, which some machines
// (virtual ones above all) make far dearer than the pass itself.
void BM_PlainArraysToPoints(benchmark::State& state)
{
    const Run& run = GetRun(state.range(0));
    const bool fresh = state.range(1) != 0;
    std::vector<GRealPoint> points;
    std::vector<int> rows;
    const std::size_t n = run.timeValues.size();
    for (auto _ : state)
    {
        if (fresh)
            std::vector<GRealPoint>().swap(points);
        points.clear();
        rows.clear();
        points.reserve(n);
        rows.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
        {
            const double x = run.timeValues[i];
            const double y = run.temperatureValues[i];
            if (std::isfinite(x) && std::isfinite(y))
            {
                points.emplace_back(x, y);
                rows.push_back(static_cast<int>(i));
            }
        }
        benchmark::DoNotOptimize(points.data());
    }
    SetRows(state, state.range(0));
}
BENCHMARK(BM_PlainArraysToPoints)
    ->Args({1000000, 1})
    ->Args({10000000, 1})
    ->Args({1000000, 0})
    ->Args({10000000, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Autoscaling a graph of two traces; stacked, every x gets a running total.
void BM_GetValidDataRange(benchmark::State& state)
{
    const Run& run = GetRun(state.range(0));
    const bool stacked = state.range(1) != 0;
    const std::vector<std::pair<int, int>> pairs = {{run.time, run.temperature}, {run.time, run.pressure}};
    std::pair<double, double> xRange, yRange;
    for (auto _ : state)
    {
        World()->GetValidDataRange(pairs, xRange, yRange, false, false, stacked, 0);
        benchmark::DoNotOptimize(yRange);
    }
    SetRows(state, 2 * state.range(0));
}
BENCHMARK(BM_GetValidDataRange)
    ->Args({1000000, 0})
    ->Args({10000000, 0})
    ->Args({1000000, 1})
    ->Args({10000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The limit of the unstacked extent: the x and y extremes of two pairs of
// plain arrays.
void BM_PlainArraysExtent(benchmark::State& state)
{
    const Run& run = GetRun(state.range(0));
    const std::size_t n = run.timeValues.size();
    for (auto _ : state)
    {
        double xLow = 1e99, xHigh = -1e99, yLow = 1e99, yHigh = -1e99;
        for (const std::vector<double>* ys : {&run.temperatureValues, &run.pressureValues})
            for (std::size_t i = 0; i < n; ++i)
            {
                const double x = run.timeValues[i];
                const double y = (*ys)[i];
                if (std::isfinite(x) && std::isfinite(y))
                {
                    xLow = std::min(xLow, x);
                    xHigh = std::max(xHigh, x);
                    yLow = std::min(yLow, y);
                    yHigh = std::max(yHigh, y);
                }
            }
        benchmark::DoNotOptimize(xLow);
        benchmark::DoNotOptimize(xHigh);
        benchmark::DoNotOptimize(yLow);
        benchmark::DoNotOptimize(yHigh);
    }
    SetRows(state, 2 * state.range(0));
}
BENCHMARK(BM_PlainArraysExtent)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The limit of the stacked extent: one new total per x for the first trace,
// added to in place by the second, over plain arrays.
void BM_PlainArraysStackedExtent(benchmark::State& state)
{
    const Run& run = GetRun(state.range(0));
    const std::size_t n = run.timeValues.size();
    for (auto _ : state)
    {
        std::vector<std::pair<double, double>> totals;
        totals.reserve(n);
        double low = 1e99, high = -1e99;
        for (std::size_t i = 0; i < n; ++i)
            if (std::isfinite(run.temperatureValues[i]))
            {
                totals.emplace_back(run.timeValues[i], run.temperatureValues[i]);
                low = std::min(low, totals.back().second);
                high = std::max(high, totals.back().second);
            }
        std::size_t cursor = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            while (cursor < totals.size() && totals[cursor].first < run.timeValues[i])
                ++cursor;
            double y = run.pressureValues[i];
            if (cursor < totals.size() && totals[cursor].first == run.timeValues[i])
                y = totals[cursor].second += y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        benchmark::DoNotOptimize(low);
        benchmark::DoNotOptimize(high);
    }
    SetRows(state, 2 * state.range(0));
}
BENCHMARK(BM_PlainArraysStackedExtent)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The value at an x on a trace: sorted x bisects, unsorted x is scanned.
void BM_FindClosestPoint(benchmark::State& state)
{
    const Run& run = GetRun(state.range(0));
    const bool sorted = state.range(1) != 0;
    const int x = sorted ? run.time : run.position;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> targets(sorted ? 0.0 : 1.0, sorted ? run.timeValues.back() : 5.0);
    GRealPoint point;
    std::int32_t row = -1;
    for (auto _ : state)
    {
        World()->FindClosestPoint({x, run.temperature}, targets(random), &point, &row, 0, false);
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_FindClosestPoint)
    ->Args({10000000, 1})
    ->Args({10000000, 0})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// The limits: a binary search of a sorted array, and a scan of an unsorted one.
void BM_PlainArrayClosest(benchmark::State& state)
{
    const Run& run = GetRun(state.range(0));
    const bool sorted = state.range(1) != 0;
    const std::vector<double>& values = sorted ? run.timeValues : run.positionValues;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> targets(sorted ? 0.0 : 1.0, sorted ? values.back() : 5.0);
    for (auto _ : state)
    {
        const double target = targets(random);
        std::size_t best = 0;
        if (sorted)
        {
            best = static_cast<std::size_t>(std::lower_bound(values.begin(), values.end(), target) -
                                            values.begin());
        }
        else
        {
            double nearest = 1e99;
            for (std::size_t i = 0; i < values.size(); ++i)
                if (std::fabs(values[i] - target) < nearest)
                {
                    nearest = std::fabs(values[i] - target);
                    best = i;
                }
        }
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_PlainArrayClosest)
    ->Args({10000000, 1})
    ->Args({10000000, 0})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);
} // namespace
