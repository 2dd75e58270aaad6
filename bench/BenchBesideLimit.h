// Timing a path beside its limit in the same run, for the benchmarks whose
// goal is a ratio: the two run in turns and the medians of their times are
// reported with the ratio and what it must stay within.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace BenchBesideLimit
{
inline double Median(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    return n == 0 ? 0 : n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
}

// On a shared machine the median is the figure least moved by other work,
// for the path and the limit alike. Use with UseManualTime().
template <typename Path, typename Limit>
void RunBesideLimit(benchmark::State& state, Path path, Limit limit, double ratioAllowed = 3.0)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> pathSeconds, limitSeconds;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        path();
        pathSeconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        state.SetIterationTime(pathSeconds.back());
        const Clock::time_point limitStart = Clock::now();
        limit();
        limitSeconds.push_back(std::chrono::duration<double>(Clock::now() - limitStart).count());
    }
    state.counters["median_ms"] = Median(pathSeconds) * 1000;
    // The first run of a process meets memory the system has not yet
    // given it: for a goal in time, what a user meets once.
    state.counters["first_ms"] = pathSeconds.empty() ? 0 : pathSeconds.front() * 1000;
    state.counters["limit_ms"] = Median(limitSeconds) * 1000;
    state.counters["ratio"] = Median(pathSeconds) / Median(limitSeconds);
    state.counters["ratio_allowed"] = ratioAllowed;
}
} // namespace BenchBesideLimit
