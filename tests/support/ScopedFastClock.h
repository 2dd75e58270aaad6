// Replaces the millisecond tick, for the scope, with one that runs a number
// of times faster than real time: every wait measured by the tick (a read's
// time-out, a silence limit, a run's sample period) passes that much sooner,
// in the same order as ever, while a simulated device keeps real time. The
// real tick comes back afterwards. One at a time.
#pragma once

#include "GTimeUtils.h"

#include <atomic>
#include <chrono>
#include <cstdint>

class ScopedFastClock
{
public:
    explicit ScopedFastClock(unsigned factor)
    {
        sFactor = factor;
        sStart = std::chrono::steady_clock::now();
        GTimeUtils::SetMillisecondClock(&Now);
    }
    ~ScopedFastClock() { GTimeUtils::SetMillisecondClock(nullptr); }
    ScopedFastClock(const ScopedFastClock&) = delete;
    ScopedFastClock& operator=(const ScopedFastClock&) = delete;

    // The tick: 1000 at the start, then the real milliseconds times the
    // factor.
    static std::uint32_t Now()
    {
        const auto real =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - sStart).count();
        return 1000u + static_cast<std::uint32_t>(real * sFactor.load() / 1000);
    }

private:
    static inline std::atomic<unsigned> sFactor{1};
    static inline std::chrono::steady_clock::time_point sStart;
};
