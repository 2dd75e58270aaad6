#include "PlatformDeviceLibraries.h"

#include "GUtils.h"

#include <atomic>
#include <cmath>

namespace
{
PlatformRKIO sAbsentRKIO;
PlatformRKIO* sRKIO = nullptr;
PlatformHGPS sAbsentHGPS;
PlatformHGPS* sHGPS = nullptr;
PlatformDAQmx sAbsentDAQmx;
PlatformDAQmx* sDAQmx = nullptr;
// The guards' flags: some call has been made; the library can be called.
std::atomic<bool> sDAQmxCalled{false};
// Cleared by the first exception out of the library and set again only by Install. It counts only
// once a call has been made.
std::atomic<bool> sDAQmxUsable{true};
} // namespace

PlatformRKIO::~PlatformRKIO() = default;

// The handle 0 is the sign of absence; the other methods ignore the handle they are given, so
// calling them with 0 does no harm.
PlatformRKIO::Handle PlatformRKIO::Open()
{
    return 0;
}

void PlatformRKIO::Close(Handle) {}

void PlatformRKIO::SetTraceLevel(Handle, int) {}

// Both outputs are left as they were, so a caller may read them only after a status of 0.
int PlatformRKIO::GetVersion(Handle, std::uint16_t*, std::uint16_t*)
{
    return -1;
}

int PlatformRKIO::GetListSignature(Handle, int, int, void*, std::uint32_t*)
{
    return -1;
}

// The count is cleared as well as the handle, so a loop over the entries does not run even if the
// caller looks only at the count.
PlatformRKIO::Handle PlatformRKIO::OpenDeviceList(Handle, int, int* count, std::uint32_t)
{
    if (count)
        *count = 0;
    return 0;
}

// The name buffer is not written, not even with a terminator; it holds a name only when the status
// is 0.
int PlatformRKIO::GetDeviceListEntry(Handle, int, char*, int, std::uint32_t*)
{
    return -1;
}

void PlatformRKIO::CloseDeviceList(Handle) {}

int PlatformRKIO::GetParentDevice(const char*, Handle*)
{
    return -1;
}

PlatformRKIO::Handle PlatformRKIO::OpenDevice(Handle, const char*, int)
{
    return 0;
}

int PlatformRKIO::CloseDevice(Handle)
{
    return -1;
}

// The flag is left untouched: a failure here does not mean that the unit is idle.
int PlatformRKIO::GetCollectingState(Handle, unsigned char*, int)
{
    return -1;
}

int PlatformRKIO::TakeControl(Handle, int)
{
    return -1;
}

int PlatformRKIO::LockDevice(Handle, int)
{
    return -1;
}

int PlatformRKIO::UnlockDevice(Handle)
{
    return -1;
}

// The length keeps the buffer size the caller put in, so after a failure it must not be taken for
// the length of a reply.
int PlatformRKIO::SendCmdAndGetResponse(Handle, unsigned char, const unsigned char*, int, unsigned char*, int*, int)
{
    return -1;
}

int PlatformRKIO::SendCmd(Handle, unsigned char, const unsigned char*, int, int)
{
    return -1;
}

// Returns at once, without waiting out the timeout or looking at the abort flag.
int PlatformRKIO::GetNextResponse(Handle, unsigned char*, int*, unsigned char*, bool*, int, const bool*)
{
    return -1;
}

int PlatformRKIO::ClearMeasurements(Handle, int)
{
    return -1;
}

// NaN compares false with every number, so a range check written as "period < minimum" passes
// silently; callers need std::isnan to notice the absence.
double PlatformRKIO::GetTick(Handle, int)
{
    return std::nan("");
}

double PlatformRKIO::GetMinimumPeriod(Handle, int)
{
    return std::nan("");
}

double PlatformRKIO::GetMaximumPeriod(Handle, int)
{
    return std::nan("");
}

int PlatformRKIO::SetPeriod(Handle, int, double, int)
{
    return -1;
}

// Reports the failure twice, by the status and by NaN in the output, so a caller that ignores the
// status does not go on with a stale period.
int PlatformRKIO::GetPeriod(Handle, int, double* period, int)
{
    if (period)
        *period = std::nan("");
    return -1;
}

// Zero rather than a negative number: to a polling caller this looks like a unit with nothing
// waiting, not like an error.
int PlatformRKIO::GetMeasurementCount(Handle, int)
{
    return 0;
}

int PlatformRKIO::ReadMeasurements(Handle, int, std::int32_t*, std::int64_t*, int)
{
    return 0;
}

// There is no status beside this value, so 0 alone does not tell a caller that the library is
// absent.
std::int32_t PlatformRKIO::GetLatestValue(Handle, int)
{
    return 0;
}

// The raw value is ignored: even the 0 from GetLatestValue becomes NaN and not 0 volts.
double PlatformRKIO::ConvertToVolts(Handle, int, std::int32_t, int)
{
    return std::nan("");
}

// Looked up afresh on each call, so a caller that keeps the reference does not notice a later
// Install.
PlatformRKIO& PlatformRKIO::Get()
{
    return sRKIO ? *sRKIO : sAbsentRKIO;
}

void PlatformRKIO::Install(PlatformRKIO* library)
{
    // Only the pointer is kept. Before an installed object is destroyed, Install must be called
    // again, or Get would return a dangling reference.
    sRKIO = library;
}

PlatformHGPS::~PlatformHGPS() = default;

void PlatformHGPS::Open() {}

void PlatformHGPS::Close() {}

void PlatformHGPS::GetVersion(int* a, int* b, int* c, int* d)
{
    // Every part may be null on its own; those given are set to 0, which reads as version 0.0.0.0.
    for (int* part : {a, b, c, d})
        if (part)
            *part = 0;
}

// The list handle is cleared along with the false result, so no stale handle is left to be walked
// or freed.
bool PlatformHGPS::CreateDeviceList(Handle* list)
{
    if (list)
        *list = 0;
    return false;
}

int PlatformHGPS::GetDeviceCount(Handle)
{
    return 0;
}

PlatformHGPS::Handle PlatformHGPS::GetDevice(Handle, int)
{
    return 0;
}

void PlatformHGPS::FreeDeviceList(Handle) {}

int PlatformHGPS::OpenDevice(Handle)
{
    return -1;
}

// True keeps the device out, so nothing is added to the port list on the word of an absent
// library. IsHiddenFromPoll answers alike for the polled names.
bool PlatformHGPS::IsHiddenFromPorts(Handle)
{
    return true;
}

bool PlatformHGPS::IsHiddenFromPoll(Handle)
{
    return true;
}

int PlatformHGPS::CloseDevice(Handle)
{
    return -1;
}

// The record is left as it was, so old bytes in a reused buffer remain there after a failure.
int PlatformHGPS::GetPosition(Handle, unsigned char*, int)
{
    return -1;
}

int PlatformHGPS::GetInfoText(Handle, char*, int)
{
    return -1;
}

int PlatformHGPS::ClearDevice(Handle)
{
    return -1;
}

PlatformHGPS::Handle PlatformHGPS::FindDevice(const char*)
{
    return 0;
}

// Like GetInfoText and GetSerialPortName, this leaves the buffer without a terminator of its own;
// the text may be read only after a 0.
int PlatformHGPS::GetDeviceName(Handle, char*, int)
{
    return -1;
}

int PlatformHGPS::GetSerialPortName(Handle, char*, int)
{
    return -1;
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

int PlatformDAQmx::DAQmxGetSysDevNames(char*, std::uint32_t)
{
    throw LibraryFault("NI-DAQmx is not available on this platform");
}

int PlatformDAQmx::DAQmxGetDevProductNum(const char*, std::uint32_t*)
{
    throw LibraryFault("NI-DAQmx is not available on this platform");
}

int PlatformDAQmx::DAQmxCreateTask(const char*, TaskHandle*)
{
    throw LibraryFault("NI-DAQmx is not available on this platform");
}

int PlatformDAQmx::DAQmxClearTask(TaskHandle)
{
    throw LibraryFault("NI-DAQmx is not available on this platform");
}

int PlatformDAQmx::DAQmxStartTask(TaskHandle)
{
    throw LibraryFault("NI-DAQmx is not available on this platform");
}

int PlatformDAQmx::DAQmxStopTask(TaskHandle)
{
    throw LibraryFault("NI-DAQmx is not available on this platform");
}

int PlatformDAQmx::DAQmxGetReadAvailSampPerChan(TaskHandle, std::uint32_t*)
{
    throw LibraryFault("NI-DAQmx is not available on this platform");
}

// Nothing is stored before the throw, so the values and the number of samples read keep what the
// caller had in them.
int PlatformDAQmx::DAQmxReadAnalogF64(TaskHandle, std::int32_t, double, std::uint32_t, double*, std::uint32_t, std::int32_t*, std::uint32_t*)
{
    throw LibraryFault("NI-DAQmx is not available on this platform");
}

int PlatformDAQmx::DAQmxReadBinaryU16(TaskHandle, std::int32_t, double, std::uint32_t, std::uint16_t*, std::uint32_t, std::int32_t*, std::uint32_t*)
{
    throw LibraryFault("NI-DAQmx is not available on this platform");
}

int PlatformDAQmx::DAQmxWriteDigitalU8(TaskHandle, std::int32_t, std::uint32_t, double, std::uint32_t, const std::uint8_t*, std::int32_t*, std::uint32_t*)
{
    throw LibraryFault("NI-DAQmx is not available on this platform");
}

int PlatformDAQmx::DAQmxCfgSampClkTiming(TaskHandle, const char*, double, std::int32_t, std::int32_t, std::uint64_t)
{
    throw LibraryFault("NI-DAQmx is not available on this platform");
}

int PlatformDAQmx::DAQmxCreateAIVoltageChan(TaskHandle, const char*, const char*, std::int32_t, double, double, std::int32_t, const char*)
{
    throw LibraryFault("NI-DAQmx is not available on this platform");
}

int PlatformDAQmx::DAQmxCreateDOChan(TaskHandle, const char*, const char*, std::int32_t)
{
    throw LibraryFault("NI-DAQmx is not available on this platform");
}

int PlatformDAQmx::DAQmxGetSysNIDAQMajorVersion(std::uint32_t*)
{
    throw LibraryFault("NI-DAQmx is not available on this platform");
}

int PlatformDAQmx::DAQmxGetSysNIDAQMinorVersion(std::uint32_t*)
{
    throw LibraryFault("NI-DAQmx is not available on this platform");
}

// Returns the bare library, whose calls may throw; GuardDAQmx is what catches that.
PlatformDAQmx& PlatformDAQmx::Get()
{
    return sDAQmx ? *sDAQmx : sAbsentDAQmx;
}

void PlatformDAQmx::Install(PlatformDAQmx* library)
{
    sDAQmx = library;
    sDAQmxCalled = false;
    sDAQmxUsable = true;
}

namespace
{
// Any exception out of the library counts as its fault: the library is
// foreign code, and nothing it raises may end the program.
template <class Call> int GuardDAQmx(Call call)
{
    if (sDAQmxCalled.load() && !sDAQmxUsable.load())
        return -1;
    // Starts as a failure, so the result is -1 unless the library really returned a status.
    int status = -1;
    try
    {
        status = call(PlatformDAQmx::Get());
    }
    catch (...)
    {
        // Only an exception shuts the library out. A negative status leaves the flag alone, and
        // the next call goes through as usual.
        sDAQmxUsable = false;
        status = -1;
    }
    sDAQmxCalled = true;
    // Folds the driver's codes into two: -200 gives -1, while 0 and a warning such as 200 both
    // give 0, so the exact code is lost to the caller.
    return status < 0 ? -1 : 0;
}
} // namespace

int GuardedDAQmx::DAQmxGetSysDevNames(char* names, std::uint32_t size)
{
    // The lambda may capture by reference because GuardDAQmx runs it before returning. The other
    // guards are built the same way and differ only in the call they pass on.
    return GuardDAQmx([&](PlatformDAQmx& library) { return library.DAQmxGetSysDevNames(names, size); });
}

int GuardedDAQmx::DAQmxGetDevProductNum(const char* device, std::uint32_t* product)
{
    return GuardDAQmx([&](PlatformDAQmx& library) { return library.DAQmxGetDevProductNum(device, product); });
}

int GuardedDAQmx::DAQmxCreateTask(const char* name, PlatformDAQmx::TaskHandle* task)
{
    return GuardDAQmx([&](PlatformDAQmx& library) { return library.DAQmxCreateTask(name, task); });
}

int GuardedDAQmx::DAQmxClearTask(PlatformDAQmx::TaskHandle task)
{
    // Once the library has faulted, this no longer reaches it, so a task created earlier is not
    // cleared by this call.
    return GuardDAQmx([&](PlatformDAQmx& library) { return library.DAQmxClearTask(task); });
}

int GuardedDAQmx::DAQmxStartTask(PlatformDAQmx::TaskHandle task)
{
    return GuardDAQmx([&](PlatformDAQmx& library) { return library.DAQmxStartTask(task); });
}

int GuardedDAQmx::DAQmxStopTask(PlatformDAQmx::TaskHandle task)
{
    return GuardDAQmx([&](PlatformDAQmx& library) { return library.DAQmxStopTask(task); });
}

int GuardedDAQmx::DAQmxGetReadAvailSampPerChan(PlatformDAQmx::TaskHandle task, std::uint32_t* samplesPerChannel)
{
    return GuardDAQmx([&](PlatformDAQmx& library) { return library.DAQmxGetReadAvailSampPerChan(task, samplesPerChannel); });
}

int GuardedDAQmx::DAQmxReadAnalogF64(PlatformDAQmx::TaskHandle task, std::int32_t samplesPerChannel, double timeout, std::uint32_t fillMode, double* values, std::uint32_t size, std::int32_t* samplesRead, std::uint32_t* reserved)
{
    // On -1 the number of samples read may never have been written, so callers should set it
    // beforehand or check the result first.
    return GuardDAQmx([&](PlatformDAQmx& library) { return library.DAQmxReadAnalogF64(task, samplesPerChannel, timeout, fillMode, values, size, samplesRead, reserved); });
}

int GuardedDAQmx::DAQmxReadBinaryU16(PlatformDAQmx::TaskHandle task, std::int32_t samplesPerChannel, double timeout, std::uint32_t fillMode, std::uint16_t* values, std::uint32_t size, std::int32_t* samplesRead, std::uint32_t* reserved)
{
    return GuardDAQmx([&](PlatformDAQmx& library) { return library.DAQmxReadBinaryU16(task, samplesPerChannel, timeout, fillMode, values, size, samplesRead, reserved); });
}

int GuardedDAQmx::DAQmxWriteDigitalU8(PlatformDAQmx::TaskHandle task, std::int32_t samplesPerChannel, std::uint32_t autoStart, double timeout, std::uint32_t layout, const std::uint8_t* values, std::int32_t* written, std::uint32_t* reserved)
{
    return GuardDAQmx([&](PlatformDAQmx& library) { return library.DAQmxWriteDigitalU8(task, samplesPerChannel, autoStart, timeout, layout, values, written, reserved); });
}

int GuardedDAQmx::DAQmxCfgSampClkTiming(PlatformDAQmx::TaskHandle task, const char* source, double rate, std::int32_t activeEdge, std::int32_t sampleMode, std::uint64_t samplesPerChannel)
{
    return GuardDAQmx([&](PlatformDAQmx& library) { return library.DAQmxCfgSampClkTiming(task, source, rate, activeEdge, sampleMode, samplesPerChannel); });
}

int GuardedDAQmx::DAQmxCreateAIVoltageChan(PlatformDAQmx::TaskHandle task, const char* physicalChannel, const char* name, std::int32_t terminalConfig, double minimum, double maximum, std::int32_t units, const char* customScale)
{
    return GuardDAQmx([&](PlatformDAQmx& library) { return library.DAQmxCreateAIVoltageChan(task, physicalChannel, name, terminalConfig, minimum, maximum, units, customScale); });
}

int GuardedDAQmx::DAQmxCreateDOChan(PlatformDAQmx::TaskHandle task, const char* lines, const char* name, std::int32_t grouping)
{
    return GuardDAQmx([&](PlatformDAQmx& library) { return library.DAQmxCreateDOChan(task, lines, name, grouping); });
}

int GuardedDAQmx::DAQmxGetSysNIDAQMajorVersion(std::uint32_t* version)
{
    return GuardDAQmx([&](PlatformDAQmx& library) { return library.DAQmxGetSysNIDAQMajorVersion(version); });
}

int GuardedDAQmx::DAQmxGetSysNIDAQMinorVersion(std::uint32_t* version)
{
    return GuardDAQmx([&](PlatformDAQmx& library) { return library.DAQmxGetSysNIDAQMinorVersion(version); });
}


namespace
{
// The same pair as for the other libraries, but no guard stands before it: calls go straight to
// whatever Get returns.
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

// No devices for any vendor and product, so a search by index ends before JotGetDeviceName is
// asked.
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

// The reply length, value and last-reply flag are not written. A loop that waits for the last
// reply must therefore also end on a failure status.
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

// A plain number and not NaN, unlike the RKIO periods, and no status comes with it. It does not
// follow JotSetMeasurementPeriod either: after a failed attempt to set 0.5 the answer is still
// 1000000.0.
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

// False leaves the record unwritten; its address and name bytes mean something only after true.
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
    // Contexts opened through the previous library are not carried over, so they should be closed
    // before the switch.
    sWlnk = library;
}
