// Timing a path beside its limit in the same run, for the benchmarks whose
// goal is a ratio: the two run in turns and the medians of their times are
// reported with the ratio and what it must stay within.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace BenchBesideLimit
{
// A figure beside the limit it must stay within (or, with atLeast, reach):
// both are reported as counters (name and name_allowed), and a miss says so
// on the summary line, in the label, and as the counter "missed", so that a
// benchmark that misses its goal never reads as one that met it.
inline void HoldToLimit(benchmark::State& state, const std::string& name, double figure, double allowed,
                        bool atLeast = false)
{
    state.counters[name] = figure;
    state.counters[name + "_allowed"] = allowed;
    if (atLeast ? figure >= allowed : figure <= allowed)
        return;
    char text[160];
    std::snprintf(text, sizeof text, "MISSED: %s %.3g %s %.3g", name.c_str(), figure,
                  atLeast ? "below the least" : "over the allowed", allowed);
    static thread_local std::string label;
    // One label per benchmark run: misses of one run are joined.
    label = state.counters.count("missed") != 0 ? label + "; " + text : std::string(text);
    state.counters["missed"] = 1;
    state.SetLabel(label);
}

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
    HoldToLimit(state, "ratio", Median(pathSeconds) / Median(limitSeconds), ratioAllowed);
}
} // namespace BenchBesideLimit
