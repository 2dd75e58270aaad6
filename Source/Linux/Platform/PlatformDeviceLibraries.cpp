#include "PlatformDeviceLibraries.h"

namespace
{
PlatformRKIO sAbsentRKIO;
PlatformRKIO* sRKIO = nullptr;
PlatformHGPS sAbsentHGPS;
PlatformHGPS* sHGPS = nullptr;
PlatformDAQmx sAbsentDAQmx;
PlatformDAQmx* sDAQmx = nullptr;
// The driver's "library not loadable" answer.
const int kDAQmxAbsent = -200;
} // namespace

PlatformRKIO::~PlatformRKIO() = default;

std::uint32_t PlatformRKIO::Open()
{
    return 0;
}

void PlatformRKIO::Close(std::uint32_t) {}

void PlatformRKIO::SetTraceLevel(std::uint32_t, int) {}

PlatformRKIO& PlatformRKIO::Get()
{
    return sRKIO ? *sRKIO : sAbsentRKIO;
}

void PlatformRKIO::Install(PlatformRKIO* library)
{
    sRKIO = library;
}

PlatformHGPS::~PlatformHGPS() = default;

void PlatformHGPS::Open() {}

void PlatformHGPS::Close() {}

bool PlatformHGPS::ReadLocation(Reading&)
{
    return false;
}

PlatformHGPS& PlatformHGPS::Get()
{
    return sHGPS ? *sHGPS : sAbsentHGPS;
}

void PlatformHGPS::Install(PlatformHGPS* library)
{
    sHGPS = library;
}

PlatformDAQmx::~PlatformDAQmx() = default;

int PlatformDAQmx::ConfigureSampleClock(std::uint64_t, double, std::uint64_t)
{
    return kDAQmxAbsent;
}

int PlatformDAQmx::StartTask(std::uint64_t)
{
    return kDAQmxAbsent;
}

int PlatformDAQmx::StopTask(std::uint64_t)
{
    return kDAQmxAbsent;
}

int PlatformDAQmx::GetAvailableValues(std::uint64_t, std::uint32_t* count)
{
    if (count)
        *count = 0;
    return kDAQmxAbsent;
}

int PlatformDAQmx::ReadAnalog(std::uint64_t, double*, std::uint32_t, std::uint32_t* read)
{
    if (read)
        *read = 0;
    return kDAQmxAbsent;
}

PlatformDAQmx& PlatformDAQmx::Get()
{
    return sDAQmx ? *sDAQmx : sAbsentDAQmx;
}

void PlatformDAQmx::Install(PlatformDAQmx* library)
{
    sDAQmx = library;
}
