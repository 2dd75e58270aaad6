// Replaces the millisecond tick with a clock the test steps by hand, for the
// scope; the real tick comes back afterwards. One at a time.
#pragma once

#include <cstdint>

class ScopedFakeClock
{
public:
    explicit ScopedFakeClock(std::uint32_t start = 1000);
    ~ScopedFakeClock();
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;

    std::uint32_t Now() const;
    void Set(std::uint32_t milliseconds);
    // Wraps after 2^32 ms like the real tick.
    void Advance(std::uint32_t milliseconds);
};
