/*
 * Grants bytes against one shared count, gHeld, which a mutex guards so that the check and the
 * addition are one step between threads. Reserve adds to the count, and the reservation it returns
 * takes the same bytes off again when it is released, assigned over or destroyed.
 */
#include "GMediaBudget.h"

#include <atomic>
#include <mutex>

namespace
{
std::mutex gBudgetLock;
std::uint64_t gHeld = 0;
std::atomic<std::uint64_t> gBudget{0};
} // namespace

GMediaBudget::Reservation& GMediaBudget::Reservation::operator=(Reservation&& other) noexcept
{
    if (this != &other)
    {
        // What this one held goes back first; overwritten, it would stay counted in gHeld for
        // good.
        Release();
        mBytes = other.mBytes;
        mGranted = other.mGranted;
        other.mBytes = 0;
    }
    return *this;
}

void GMediaBudget::Reservation::Release()
{
    if (mBytes == 0)
        return;
    std::lock_guard<std::mutex> lock(gBudgetLock);
    gHeld -= mBytes <= gHeld ? mBytes : gHeld;
    mBytes = 0;
}

GMediaBudget::Reservation GMediaBudget::Reserve(std::uint64_t bytes)
{
    Reservation made;
    const std::uint64_t budget = GetBudgetBytes();
    std::lock_guard<std::mutex> lock(gBudgetLock);
    // Compared without adding: no count a file declares can wrap around.
    if (bytes > budget || gHeld > budget - bytes)
    {
        made.mGranted = false;
        return made;
    }
    gHeld += bytes;
    made.mBytes = bytes;
    return made;
}

std::uint64_t GMediaBudget::GetHeldBytes()
{
    std::lock_guard<std::mutex> lock(gBudgetLock);
    return gHeld;
}

std::uint64_t GMediaBudget::GetBudgetBytes()
{
    const std::uint64_t set = gBudget.load();
    return set == 0 ? kBudgetBytes : set;
}

void GMediaBudget::SetBudgetBytesForTesting(std::uint64_t bytes)
{
    gBudget.store(bytes);
}
