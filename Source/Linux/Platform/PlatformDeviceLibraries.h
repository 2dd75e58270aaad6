// The closed device libraries as the program calls them: RKIO (the Solvanta
// family), the HGPS sensor's SDK and the DAQmx driver of the Probetrix. None
// exists for this platform, so the stand-ins report the libraries absent:
// opening gives the handle 0, reads give nothing and every other call does
// nothing. Tests install a library of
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
    // One reading of the sensor.
    struct Reading
    {
        double latitudeDegrees = 0.0;
        double latitudeMinutes = 0.0;
        bool south = false;
        double longitudeDegrees = 0.0;
        double longitudeMinutes = 0.0;
        bool west = false;
        double altitude = 0.0;
        double speedKmh = 0.0;
        double direction = 0.0;
        // The sensor has a position fix; without one only the position is
        // meaningful.
        bool fix = false;
        double signal0 = 0.0;
        double signal1 = 0.0;
    };

    virtual ~PlatformHGPS();
    virtual void Open();
    virtual void Close();
    // The sensor's current reading; false when it gives none.
    virtual bool ReadLocation(Reading& reading);

    static PlatformHGPS& Get();
    static void Install(PlatformHGPS* library);
};

// The DAQmx driver's task calls. A task handle of 0 is no task; every call
// answers 0 for success, a negative code for an error.
class PlatformDAQmx
{
public:
    virtual ~PlatformDAQmx();
    // Sample-clock timing: rate in samples per second, on the rising edge,
    // continuous samples, a buffer of that many samples per channel.
    virtual int ConfigureSampleClock(std::uint64_t task, double rate, std::uint64_t samplesPerChannel);
    virtual int StartTask(std::uint64_t task);
    virtual int StopTask(std::uint64_t task);
    // The values the task has acquired and not yet handed over, grouped by
    // scan (one per channel of the task, the last scan possibly not whole).
    virtual int GetAvailableValues(std::uint64_t task, std::uint32_t* count);
    // Hands over up to count of those values, oldest first; *read becomes
    // the values read.
    virtual int ReadAnalog(std::uint64_t task, double* values, std::uint32_t count, std::uint32_t* read);

    static PlatformDAQmx& Get();
    static void Install(PlatformDAQmx* library);
};
