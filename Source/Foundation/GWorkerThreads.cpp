/*
 * Limits helper threads by the caller's figure, the spare cores and one process-wide atomic hold.
 */
#include "GWorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
std::atomic<std::size_t> sHeld{GWorkerThreads::kNoHold};
} // namespace

std::size_t GWorkerThreads::Count(std::size_t most)
{
    const unsigned hardware = std::thread::hardware_concurrency();
    // An unknown core count is 0, which must not wrap when 1 is subtracted.
    const std::size_t others = hardware > 1 ? hardware - 1 : 0;
    return std::min({most, others, sHeld.load(std::memory_order_relaxed)});
}

void GWorkerThreads::Hold(std::size_t most)
{
    sHeld.store(most, std::memory_order_relaxed);
}
