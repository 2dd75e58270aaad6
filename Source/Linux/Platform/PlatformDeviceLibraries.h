// The maker's closed device libraries as the program calls them: RKIO (the
// Solvanta family) and the HGPS sensor's SDK. Neither exists for this
// platform, so the stand-ins report the libraries absent: opening gives the
// handle 0 and every other call does nothing. Tests install a library of
// their own to see what the program asks of it.
#pragma once

#include <cstdint>

class PlatformRKIO
{
public:
    virtual ~PlatformRKIO();
    // The library handle, 0 when the library is absent.
    virtual std::uint32_t Open();
    virtual void Close(std::uint32_t handle);
    // Trace threshold: 1 lowest, 10 low, 50 medium, 100 high.
    virtual void SetTraceLevel(std::uint32_t handle, int level);

    // The library in use; Install(nullptr) brings the stand-in back. The
    // installed library stays the caller's.
    static PlatformRKIO& Get();
    static void Install(PlatformRKIO* library);
};

class PlatformHGPS
{
public:
    virtual ~PlatformHGPS();
    virtual void Open();
    virtual void Close();

    static PlatformHGPS& Get();
    static void Install(PlatformHGPS* library);
};
