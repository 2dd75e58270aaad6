#include "ScopedFakeClock.h"

#include "GTimeUtils.h"

#include <atomic>

namespace
{
std::atomic<std::uint32_t> sNow{0};

std::uint32_t ReadFakeClock()
{
    return sNow.load();
}
} // namespace

ScopedFakeClock::ScopedFakeClock(std::uint32_t start)
{
    sNow.store(start);
    GTimeUtils::SetMillisecondClock(&ReadFakeClock);
}

ScopedFakeClock::~ScopedFakeClock()
{
    GTimeUtils::SetMillisecondClock(nullptr);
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
}
