// The closed device libraries as the program calls them: RKIO (the Solvanta
// family), the HGPS sensor's SDK and the DAQmx driver of the Probetrix. None
// exists for this platform, so the stand-ins report the libraries absent:
// opening gives the handle 0, reads give nothing and every other call
// fails or does nothing. Tests install a library of their own to see what
// the program asks of it.
#pragma once

#include <cstdint>
#include <stdexcept>

// The RKIO library of the Solvanta family, one operation per entry point the
// program calls (its ordinal in the comment). Handles are opaque 32-bit
// values, 0 none; statuses are 0 for success. The library exists only for
// Windows, so the stand-in reports it absent: the handle 0, list handles 0
// and counts 0, a failure status from every call that answers one, and NaN
// for ticks, periods and volts.
class PlatformRKIO
{
public:
    typedef std::uint32_t Handle;
    // The size of the name buffer of a list entry.
    static constexpr int kNameBufferSize = 220;

    virtual ~PlatformRKIO();
    // 1: the library handle, 0 when the library is absent.
    virtual Handle Open();
    // 2: at exit.
    virtual void Close(Handle library);
    // 110: trace threshold: 1 lowest, 10 low, 50 medium, 100 high.
    virtual void SetTraceLevel(Handle library, int level);
    // 3: the library's version.
    virtual int GetVersion(Handle library, std::uint16_t* major, std::uint16_t* minor);

    // --- Listing the units of a device type ---
    // 8: the signature a listing of the type is opened with; the answer is
    // not used.
    virtual int GetListSignature(Handle library, int deviceType, int flag, void* reserved,
                                 std::uint32_t* signature);
    // 9: the list handle and the number of entries.
    virtual Handle OpenDeviceList(Handle library, int deviceType, int* count, std::uint32_t signature);
    // 11: the index-th entry's name into the buffer of size bytes.
    virtual int GetDeviceListEntry(Handle list, int index, char* name, int size, std::uint32_t* status);
    // 10
    virtual void CloseDeviceList(Handle list);

    // --- Units and their child services ---
    // 102: the open unit whose child service the named entry is.
    virtual int GetParentDevice(const char* name, Handle* parent);
    // 15: child 0 opens a unit, 1 one of its child services.
    virtual Handle OpenDevice(Handle library, const char* name, int child);
    // 16
    virtual int CloseDevice(Handle device);
    // 103: *collecting non-zero while the unit runs a collection of its own.
    virtual int GetCollectingState(Handle device, unsigned char* collecting, int timeoutMs);
    // 104: takes control of the unit from its own user interface.
    virtual int TakeControl(Handle device, int timeoutMs);
    // 18 / 19: the handle's lock, re-entrant for the thread that holds it.
    virtual int LockDevice(Handle device, int timeoutMs);
    virtual int UnlockDevice(Handle device);

    // --- Commands: a command byte with its parameter block ---
    // 21: sends and waits for the reply; *responseLength in: the buffer's
    // size, out: the reply's length. Response and length may be null.
    virtual int SendCmdAndGetResponse(Handle device, unsigned char command, const unsigned char* parameters,
                                      int length, unsigned char* response, int* responseLength, int timeoutMs);
    // 106: sends without waiting.
    virtual int SendCmd(Handle device, unsigned char command, const unsigned char* parameters, int length,
                        int timeoutMs);
    // 107: the reply of the command last sent with SendCmd.
    virtual int GetNextResponse(Handle device, unsigned char* response, int* responseLength,
                                unsigned char* command, bool* error, int timeoutMs, const bool* abort);

    // --- Measurements; channel -1 stands for every channel ---
    // 20: empties the measurement buffers.
    virtual int ClearMeasurements(Handle device, int channel);
    // 22: the resolution of the period, seconds.
    virtual double GetTick(Handle device, int channel);
    // 23 / 24, seconds.
    virtual double GetMinimumPeriod(Handle device, int channel);
    virtual double GetMaximumPeriod(Handle device, int channel);
    // 25 / 26, seconds.
    virtual int SetPeriod(Handle device, int channel, double period, int timeoutMs);
    virtual int GetPeriod(Handle device, int channel, double* period, int timeoutMs);
    // 29: measurements waiting, negative after an error.
    virtual int GetMeasurementCount(Handle device, int channel);
    // 30: up to maximum waiting measurements, oldest first, with their time
    // stamps when given; the number read.
    virtual int ReadMeasurements(Handle device, int channel, std::int32_t* values, std::int64_t* timeStamps,
                                 int maximum);
    // 31
    virtual std::int32_t GetLatestValue(Handle device, int channel);
    // 32: a raw measurement of the channel in volts for the probe type.
    virtual double ConvertToVolts(Handle device, int channel, std::int32_t raw, int probeType);

    // The library in use; Install(nullptr) brings the stand-in back. The
    // installed library stays the caller's.
    static PlatformRKIO& Get();
    static void Install(PlatformRKIO* library);
};

// The maker's GPS sensor SDK, one operation per ordinal of its DLL. Handles
// are pointer-sized values that the program only stores and passes back;
// texts are narrow and NUL-terminated. The SDK exists only for Windows: the
// stand-in makes no device list, answers null handles and non-zero
// statuses, so no sensor appears.
class PlatformHGPS
{
public:
    typedef std::uintptr_t Handle;
    // The reading record that ordinal 13 fills.
    static constexpr int kReadingSize = 136;

    virtual ~PlatformHGPS();
    // 1, 2: SDK start and end.
    virtual void Open();
    virtual void Close();
    // 3: the SDK version, most significant first.
    virtual void GetVersion(int* a, int* b, int* c, int* d);
    // 5: true when a device list was made.
    virtual bool CreateDeviceList(Handle* list);
    // 6, 7, 8
    virtual int GetDeviceCount(Handle list);
    virtual Handle GetDevice(Handle list, int index);
    virtual void FreeDeviceList(Handle list);
    // 9: 0 when opened.
    virtual int OpenDevice(Handle device);
    // 10: to be left out of the unused-port list; 11: of the polled names.
    virtual bool IsHiddenFromPorts(Handle device);
    virtual bool IsHiddenFromPoll(Handle device);
    // 12: 0 when closed.
    virtual int CloseDevice(Handle device);
    // 13: 0 when the record (kReadingSize bytes) was filled, else an error
    // code.
    virtual int GetPosition(Handle device, unsigned char* record, int timeoutMs);
    // 14: 0 when the buffer holds the device's information text.
    virtual int GetInfoText(Handle device, char* buffer, int size);
    // 15: clears pending input and output; 0 when done.
    virtual int ClearDevice(Handle device);
    // 16: the device of that name, or 0.
    virtual Handle FindDevice(const char* name);
    // 17, 18: 0 when the buffer holds the device's name, the serial port it
    // also appears as.
    virtual int GetDeviceName(Handle device, char* buffer, int size);
    virtual int GetSerialPortName(Handle device, char* buffer, int size);

    // The library in use; Install(nullptr) brings the stand-in back.
    static PlatformHGPS& Get();
    static void Install(PlatformHGPS* library);
};

// The NI-DAQmx driver library of the Probetrix, by the functions the
// program calls. Statuses: negative an error, 0 success, positive a
// warning. The library is loaded on first call and may be absent or fault:
// such a call raises LibraryFault. It exists only for Windows, so the
// stand-in raises it from every call. The program calls the library only
// through the guards of namespace GuardedDAQmx below.
class PlatformDAQmx
{
public:
    typedef std::uintptr_t TaskHandle;
    // The library or one of its functions cannot be loaded, or it faulted.
    struct LibraryFault : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    virtual ~PlatformDAQmx();
    // The device names joined by ", " into size bytes.
    virtual int DAQmxGetSysDevNames(char* names, std::uint32_t size);
    virtual int DAQmxGetDevProductNum(const char* device, std::uint32_t* product);
    virtual int DAQmxCreateTask(const char* name, TaskHandle* task);
    virtual int DAQmxClearTask(TaskHandle task);
    virtual int DAQmxStartTask(TaskHandle task);
    virtual int DAQmxStopTask(TaskHandle task);
    virtual int DAQmxGetReadAvailSampPerChan(TaskHandle task, std::uint32_t* samplesPerChannel);
    // Fill mode 1 interleaves the channels scan by scan; size is the
    // buffer's in values.
    virtual int DAQmxReadAnalogF64(TaskHandle task, std::int32_t samplesPerChannel, double timeout,
                                   std::uint32_t fillMode, double* values, std::uint32_t size,
                                   std::int32_t* samplesRead, std::uint32_t* reserved);
    virtual int DAQmxReadBinaryU16(TaskHandle task, std::int32_t samplesPerChannel, double timeout,
                                   std::uint32_t fillMode, std::uint16_t* values, std::uint32_t size,
                                   std::int32_t* samplesRead, std::uint32_t* reserved);
    virtual int DAQmxWriteDigitalU8(TaskHandle task, std::int32_t samplesPerChannel, std::uint32_t autoStart,
                                    double timeout, std::uint32_t layout, const std::uint8_t* values,
                                    std::int32_t* written, std::uint32_t* reserved);
    virtual int DAQmxCfgSampClkTiming(TaskHandle task, const char* source, double rate, std::int32_t activeEdge,
                                      std::int32_t sampleMode, std::uint64_t samplesPerChannel);
    virtual int DAQmxCreateAIVoltageChan(TaskHandle task, const char* physicalChannel, const char* name,
                                         std::int32_t terminalConfig, double minimum, double maximum,
                                         std::int32_t units, const char* customScale);
    virtual int DAQmxCreateDOChan(TaskHandle task, const char* lines, const char* name, std::int32_t grouping);
    virtual int DAQmxGetSysNIDAQMajorVersion(std::uint32_t* version);
    virtual int DAQmxGetSysNIDAQMinorVersion(std::uint32_t* version);

    // The library in use; Install(nullptr) brings the stand-in back. The
    // installed library stays the caller's. Installing starts a fresh load:
    // the guards' flags are reset.
    static PlatformDAQmx& Get();
    static void Install(PlatformDAQmx* library);
};

// One guard per library function, over two process-wide flags: the first
// call that faults marks the library unusable, and from then on every call
// answers -1 without reaching it. Each answers -1 for a fault or a negative
// status, else 0 (warnings are success).
namespace GuardedDAQmx
{
int DAQmxGetSysDevNames(char* names, std::uint32_t size);
int DAQmxGetDevProductNum(const char* device, std::uint32_t* product);
int DAQmxCreateTask(const char* name, PlatformDAQmx::TaskHandle* task);
int DAQmxClearTask(PlatformDAQmx::TaskHandle task);
int DAQmxStartTask(PlatformDAQmx::TaskHandle task);
int DAQmxStopTask(PlatformDAQmx::TaskHandle task);
int DAQmxGetReadAvailSampPerChan(PlatformDAQmx::TaskHandle task, std::uint32_t* samplesPerChannel);
int DAQmxReadAnalogF64(PlatformDAQmx::TaskHandle task, std::int32_t samplesPerChannel, double timeout,
                       std::uint32_t fillMode, double* values, std::uint32_t size, std::int32_t* samplesRead,
                       std::uint32_t* reserved);
int DAQmxReadBinaryU16(PlatformDAQmx::TaskHandle task, std::int32_t samplesPerChannel, double timeout,
                       std::uint32_t fillMode, std::uint16_t* values, std::uint32_t size, std::int32_t* samplesRead,
                       std::uint32_t* reserved);
int DAQmxWriteDigitalU8(PlatformDAQmx::TaskHandle task, std::int32_t samplesPerChannel, std::uint32_t autoStart,
                        double timeout, std::uint32_t layout, const std::uint8_t* values, std::int32_t* written,
                        std::uint32_t* reserved);
int DAQmxCfgSampClkTiming(PlatformDAQmx::TaskHandle task, const char* source, double rate, std::int32_t activeEdge,
                          std::int32_t sampleMode, std::uint64_t samplesPerChannel);
int DAQmxCreateAIVoltageChan(PlatformDAQmx::TaskHandle task, const char* physicalChannel, const char* name,
                             std::int32_t terminalConfig, double minimum, double maximum, std::int32_t units,
                             const char* customScale);
int DAQmxCreateDOChan(PlatformDAQmx::TaskHandle task, const char* lines, const char* name, std::int32_t grouping);
int DAQmxGetSysNIDAQMajorVersion(std::uint32_t* version);
int DAQmxGetSysNIDAQMinorVersion(std::uint32_t* version);
} // namespace GuardedDAQmx

// The JotIO library of the Jot! family of small USB devices (Wren, Tyndrel,
// USB temperature probe, mini gas chromatograph). Statuses: 0 is success;
// handles are opaque, 0 none. The library exists only for Windows, so the
// stand-in reports it absent: no devices, the handle 0, every status call a
// failure, no version, no queued measurements and the default period.
class PlatformJotIO
{
public:
    typedef std::uintptr_t Handle;
    // The sensor record the library holds per device.
    static constexpr int kSensorRecordSize = 128;
    // The period the library answers when it cannot ask the device.
    static constexpr double kDefaultPeriod = 1000000.0;

    virtual ~PlatformJotIO();
    // Once at start-up.
    virtual void JotInit();
    virtual int JotGetVersion(int* major, int* minor);
    virtual int JotCountDevices(int vendor, int product);
    // The index-th device's name into the 8-bit buffer of size bytes.
    virtual int JotGetDeviceName(char* buffer, int size, int vendor, int product, int index);
    virtual Handle JotOpenDevice(const char* name, int vendor, int product, int flags);
    // Once after each open; its outcome is not checked.
    virtual void JotAfterOpen(Handle device);
    virtual void JotCloseDevice(Handle device);
    // Drops the device's queued measurements and replies.
    virtual int JotClearIO(Handle device);
    // Sends a command without awaiting its reply.
    virtual int JotSendCmd(Handle device, unsigned char command, const unsigned char* parameters, int count);
    // The reply of the command last sent; *replyLength in: the buffer's
    // size, out: the reply's length.
    virtual int JotGetNextResponse(Handle device, unsigned char* reply, int* replyLength, int* value,
                                   bool* lastReply, int timeoutMs);
    virtual int JotSendCmdAndGetResponse(Handle device, unsigned char command, const unsigned char* parameters,
                                         int count, unsigned char* reply, int* replyLength, int timeoutMs);
    // Raw measurements queued.
    virtual int JotMeasurementCount(Handle device);
    // Up to maximum queued measurements, oldest first; the number stored.
    virtual int JotReadRawMeasurements(Handle device, std::int32_t* values, int maximum);
    virtual int JotSetMeasurementPeriod(Handle device, double seconds, int timeoutMs);
    virtual double JotGetMeasurementPeriod(Handle device, int timeoutMs);
    // Reads page 0 or 1 of the device's sensor memory into the record the
    // library holds.
    virtual int JotReadSensorMemory(Handle device, int page, int timeoutMs);
    // The held record copied out to, or in from, 128 bytes.
    virtual int JotGetSensorRecord(Handle device, unsigned char* record);
    virtual int JotSetSensorRecord(Handle device, const unsigned char* record);
    // Writes the held record to the device.
    virtual int JotWriteSensorMemory(Handle device, int timeoutMs);

    static PlatformJotIO& Get();
    static void Install(PlatformJotIO* library);
};

// The maker's closed wireless library, through which the wireless sensor is
// found. It exists only for Windows, so the stand-in reports it absent: no
// device context, no devices.
class PlatformWlnk
{
public:
    typedef std::uintptr_t Context;
    // The size of one device record: the device address in bytes 4 to 9
    // (byte 9 most significant), the 8-bit device name from byte 11.
    static constexpr int kDeviceRecordSize = 260;

    virtual ~PlatformWlnk();
    // The device context, 0 when there is none.
    virtual Context OpenDeviceContext();
    virtual void CloseDeviceContext(Context context);
    virtual void BeginDiscovery(Context context);
    virtual void EndDiscovery(Context context);
    // The wait while discovery runs; a test library need not sleep through
    // it.
    virtual void DiscoveryPause(unsigned milliseconds);
    virtual int DeviceCount(Context context);
    // The record of the index-th device into kDeviceRecordSize bytes; false
    // when it has none.
    virtual bool DeviceRecord(Context context, int index, unsigned char* record);

    static PlatformWlnk& Get();
    static void Install(PlatformWlnk* library);
};
