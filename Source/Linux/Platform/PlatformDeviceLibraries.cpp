#include "PlatformDeviceLibraries.h"

#include "GUtils.h"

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

namespace
{
PlatformJotIO sAbsentJotIO;
PlatformJotIO* sJotIO = nullptr;
// Any status but 0 is a failure.
const int kJotIOAbsent = -1;
} // namespace

PlatformJotIO::~PlatformJotIO() = default;

void PlatformJotIO::JotInit() {}

int PlatformJotIO::JotGetVersion(int*, int*)
{
    return kJotIOAbsent;
}

int PlatformJotIO::JotCountDevices(int, int)
{
    return 0;
}

int PlatformJotIO::JotGetDeviceName(char*, int, int, int, int)
{
    return kJotIOAbsent;
}

PlatformJotIO::Handle PlatformJotIO::JotOpenDevice(const char*, int, int, int)
{
    return 0;
}

void PlatformJotIO::JotAfterOpen(Handle) {}

void PlatformJotIO::JotCloseDevice(Handle) {}

int PlatformJotIO::JotClearIO(Handle)
{
    return kJotIOAbsent;
}

int PlatformJotIO::JotSendCmd(Handle, unsigned char, const unsigned char*, int)
{
    return kJotIOAbsent;
}

int PlatformJotIO::JotGetNextResponse(Handle, unsigned char*, int*, int*, bool*, int)
{
    return kJotIOAbsent;
}

int PlatformJotIO::JotSendCmdAndGetResponse(Handle, unsigned char, const unsigned char*, int, unsigned char*, int*,
                                            int)
{
    return kJotIOAbsent;
}

int PlatformJotIO::JotMeasurementCount(Handle)
{
    return 0;
}

int PlatformJotIO::JotReadRawMeasurements(Handle, std::int32_t*, int)
{
    return 0;
}

int PlatformJotIO::JotSetMeasurementPeriod(Handle, double, int)
{
    return kJotIOAbsent;
}

double PlatformJotIO::JotGetMeasurementPeriod(Handle, int)
{
    return kDefaultPeriod;
}

int PlatformJotIO::JotReadSensorMemory(Handle, int, int)
{
    return kJotIOAbsent;
}

int PlatformJotIO::JotGetSensorRecord(Handle, unsigned char*)
{
    return kJotIOAbsent;
}

int PlatformJotIO::JotSetSensorRecord(Handle, const unsigned char*)
{
    return kJotIOAbsent;
}

int PlatformJotIO::JotWriteSensorMemory(Handle, int)
{
    return kJotIOAbsent;
}

PlatformJotIO& PlatformJotIO::Get()
{
    return sJotIO ? *sJotIO : sAbsentJotIO;
}

void PlatformJotIO::Install(PlatformJotIO* library)
{
    sJotIO = library;
}

namespace
{
PlatformWlnk sAbsentWlnk;
PlatformWlnk* sWlnk = nullptr;
} // namespace

PlatformWlnk::~PlatformWlnk() = default;

PlatformWlnk::Context PlatformWlnk::OpenDeviceContext()
{
    return 0;
}

void PlatformWlnk::CloseDeviceContext(Context) {}

void PlatformWlnk::BeginDiscovery(Context) {}

void PlatformWlnk::EndDiscovery(Context) {}

void PlatformWlnk::DiscoveryPause(unsigned milliseconds)
{
    GUtils::Sleep(milliseconds);
}

int PlatformWlnk::DeviceCount(Context)
{
    return 0;
}

bool PlatformWlnk::DeviceRecord(Context, int, unsigned char*)
{
    return false;
}

PlatformWlnk& PlatformWlnk::Get()
{
    return sWlnk ? *sWlnk : sAbsentWlnk;
}

void PlatformWlnk::Install(PlatformWlnk* library)
{
    sWlnk = library;
}
