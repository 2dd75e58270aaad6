#include "PlatformDeviceLibraries.h"

namespace
{
PlatformRKIO sAbsentRKIO;
PlatformRKIO* sRKIO = nullptr;
PlatformHGPS sAbsentHGPS;
PlatformHGPS* sHGPS = nullptr;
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

PlatformHGPS& PlatformHGPS::Get()
{
    return sHGPS ? *sHGPS : sAbsentHGPS;
}

void PlatformHGPS::Install(PlatformHGPS* library)
{
    sHGPS = library;
}
