/*
 * Flushes descriptors with fsync, trying again when a signal interrupts the call, and picks
 * between the built-in layer and an installed one.
 */
#include "PlatformFileSync.h"

#include <atomic>
#include <cerrno>

#include <unistd.h>

namespace
{
std::atomic<PlatformFileSync*> sInstalled{nullptr};
} // namespace

int PlatformFileSync::Sync(int descriptor)
{
    for (;;)
    {
        if (::fsync(descriptor) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

PlatformFileSync& PlatformFileSync::Get()
{
    static PlatformFileSync system;
    PlatformFileSync* installed = sInstalled.load();
    return installed ? *installed : system;
}

PlatformFileSync* PlatformFileSync::Install(PlatformFileSync* sync)
{
    // The atomic exchange swaps the layers and reports the previous one in a single step.
    return sInstalled.exchange(sync);
}
