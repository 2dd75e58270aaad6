/*
 * Keeps a millisecond tick and a calendar time in file-wide atomics, which plain functions read,
 * since the hooks in GTimeUtils take function pointers without an object.
 */
#include "ScopedFakeClock.h"

#include "GTimeUtils.h"

#include <atomic>

namespace
{
std::atomic<std::uint32_t> sNow{0};
// The calendar time in milliseconds, so that advancing by parts of a second
// adds up.
std::atomic<std::int64_t> sCalendarMs{0};

std::uint32_t ReadFakeClock()
{
    return sNow.load();
}

std::int64_t ReadFakeCalendar()
{
    const std::int64_t ms = sCalendarMs.load();
    // Rounds down before 1970 too, where plain division would round towards zero: -1 ms gives -1
    // and -1001 ms gives -2.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}
} // namespace

ScopedFakeClock::ScopedFakeClock(std::uint32_t start, std::int64_t secondsSince1970)
{
    sNow.store(start);
    sCalendarMs.store(secondsSince1970 * 1000);
    // Both values are stored first, so a reader never meets those of an earlier scope.
    GTimeUtils::SetMillisecondClock(&ReadFakeClock);
    GTimeUtils::SetSecondsClock(&ReadFakeCalendar);
}

ScopedFakeClock::~ScopedFakeClock()
{
    GTimeUtils::SetMillisecondClock(nullptr);
    GTimeUtils::SetSecondsClock(nullptr);
}

std::uint32_t ScopedFakeClock::Now() const
{
    return sNow.load();
}

void ScopedFakeClock::Set(std::uint32_t milliseconds)
{
    sNow.store(milliseconds);
}

void ScopedFakeClock::Advance(std::uint32_t milliseconds)
{
    sNow.fetch_add(milliseconds);
    sCalendarMs.fetch_add(milliseconds);
}

std::int64_t ScopedFakeClock::Seconds() const
{
    return ReadFakeCalendar();
}

void ScopedFakeClock::SetSeconds(std::int64_t secondsSince1970)
{
    sCalendarMs.store(secondsSince1970 * 1000);
}
