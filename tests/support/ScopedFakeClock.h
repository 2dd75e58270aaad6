// Replaces the millisecond tick and the calendar time with clocks the test
// steps by hand, for the scope; the real ones come back afterwards. One at a
// time. Advancing moves both together, as time does.
#pragma once

#include <cstdint>

class ScopedFakeClock
{
public:
    // 2021-06-15 12:00:00 UTC: mid-month and mid-day, so that the local date
    // is the 15th in every time zone.
    static constexpr std::int64_t kDefaultSecondsSince1970 = 1623758400;

    explicit ScopedFakeClock(std::uint32_t start = 1000,
                             std::int64_t secondsSince1970 = kDefaultSecondsSince1970);
    ~ScopedFakeClock();
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;

    // The millisecond tick.
    std::uint32_t Now() const;
    void Set(std::uint32_t milliseconds);
    // Moves the tick (which wraps after 2^32 ms like the real one) and the
    // calendar time on.
    void Advance(std::uint32_t milliseconds);

    // The calendar time, whole seconds since 1970 UTC.
    std::int64_t Seconds() const;
    void SetSeconds(std::int64_t secondsSince1970);
};
