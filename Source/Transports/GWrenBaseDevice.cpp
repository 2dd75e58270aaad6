/*
 * Drives a Jot! device through PlatformJotIO, turning the library's status codes into 0 or -1 and
 * adding locking, recovery after certain failed commands and a memory of the newest reading.
 * Library calls on an open device go through the handle that Handle() looks up. Commands with
 * replies, period changes and raw reads hold the device lock, while plain sends, clearing and
 * sensor memory calls do not. Readings flow from the library's queue through ReadRaw, which leaves
 * the newest value, its time and a flag in atomics that can be read without the lock.
 */
#include "GWrenBaseDevice.h"

#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "PlatformDeviceLibraries.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Commands whose failure leaves the device needing a reset.
bool NeedsRecovery(int command)
{
    // Start (24), stop (25) and reset (26) lie between the two ranges, so the reset and restart
    // sent during recovery cannot set off a second recovery.
    return (command >= 17 && command <= 23) || (command >= 33 && command <= 39);
}

const int kRecoveryTimeoutMs = 10000;
const int kRestartTimeoutMs = 1000;
const int kMinimumWriteTimeoutMs = 3000;
const int kNameBufferSize = 256;

std::uintptr_t* Cell(intptr_t device)
{
    // mDevice holds the address of a cell, not the handle itself, so Handle() reads through it on
    // each call.
    return reinterpret_cast<std::uintptr_t*>(device);
}
} // namespace

GWrenBaseDevice::GWrenBaseDevice(int type, GStdObject* owner, const GPortRef* portRef)
    : GDeviceIO(type, owner, portRef)
{
}

GWrenBaseDevice::~GWrenBaseDevice()
{
    if (mOpen)
        Close();
    OSTerminate();
}

std::uintptr_t GWrenBaseDevice::Handle() const
{
    return mDevice ? *Cell(mDevice) : 0;
}

bool GWrenBaseDevice::LockFor(const char* operation, int line)
{
    // After true the caller holds the lock and must call Unlock() on each path out.
    if (Lock(1) && mHaveMutex)
        return true;
    GUtils::Assert(false, __FILE__, operation, line);
    return false;
}

// --- Commands ---

int GWrenBaseDevice::MeasurementsAvailable()
{
    return PlatformJotIO::Get().JotMeasurementCount(Handle());
}

int GWrenBaseDevice::SendCmd(int command, const unsigned char* parameters, int count)
{
    // The time is taken before the send, so GetLatestArrivalTime() counts from the start of
    // measuring until a first reading replaces it.
    if (command == kStartMeasurements)
        mLastMeasurementTime.store(GTimeUtils::GetMilliseconds(), std::memory_order_release);
    if (PlatformJotIO::Get().JotSendCmd(Handle(), static_cast<unsigned char>(command), parameters, count) == 0)
        return 0;
    GUtils::Trace(L"\nError writing " + std::to_wstring(command) + L" cmd to wren.\n", __FILE__,
                  "GWrenBaseDevice::SendCmd", __LINE__);
    return -1;
}

int GWrenBaseDevice::SendCmdAndGetResponse(int command, const unsigned char* parameters, int count,
                                           unsigned char* reply, int* replyLength, int timeoutMs)
{
    // The recovery below calls this method again with the lock still held, so the lock must be one
    // its owning thread can take twice.
    if (!LockFor("GWrenBaseDevice::SendCmdAndGetResponse", __LINE__))
        return -1;
    if (command == kStartMeasurements)
        mLastMeasurementTime.store(GTimeUtils::GetMilliseconds(), std::memory_order_release);
    // The library writes the length back into its own copy first, so that a
    // failed call leaves the caller's as it was.
    int length = replyLength ? *replyLength : 0;
    int result = -1;
    if (PlatformJotIO::Get().JotSendCmdAndGetResponse(Handle(), static_cast<unsigned char>(command), parameters,
                                                      count, reply, &length, timeoutMs) == 0)
    {
        result = 0;
        if (replyLength)
            *replyLength = length;
        if (command == kStartMeasurements)
            mMeasurementsStarted.store(true, std::memory_order_release);
    }
    // Recovery does not change the outcome: the caller still gets -1 for its own command. A failed
    // 17, for example, sends 26 with 10000 ms and, if measurements had been started, clears the
    // queue and sends 24 with 1000 ms.
    if (result != 0 && NeedsRecovery(command))
    {
        const bool started = mMeasurementsStarted.load(std::memory_order_acquire);
        if (SendCmdAndGetResponse(kInitCommand, nullptr, 0, nullptr, nullptr, kRecoveryTimeoutMs) == 0 && started)
        {
            // What was queued before the reset has to go before the restart; clearing afterwards
            // could throw away fresh readings.
            ClearDeviceIO();
            SendCmdAndGetResponse(kStartMeasurements, nullptr, 0, nullptr, nullptr, kRestartTimeoutMs);
        }
    }
    Unlock();
    return result;
}

int GWrenBaseDevice::GetNextCmdResponse(unsigned char* reply, int* replyLength, int* value, bool* lastReply,
                                        int timeoutMs)
{
    int length = replyLength ? *replyLength : 0;
    int answered = 0;
    bool last = false;
    if (PlatformJotIO::Get().JotGetNextResponse(Handle(), reply, &length, &answered, &last, timeoutMs) != 0)
        return -1;
    if (replyLength)
        *replyLength = length;
    if (value)
        *value = answered;
    // The flag is only raised here, so a caller that loops until the last reply must set it to
    // false beforehand.
    if (lastReply && last)
        *lastReply = true;
    return 0;
}

int GWrenBaseDevice::GetInitCmdResponse(unsigned char*, int*, int)
{
    GUtils::Trace(L"Not Implemented and this shouldn't be called with JOTIO SDK!!!", __FILE__,
                  "GWrenBaseDevice::GetInitCmdResponse", __LINE__);
    return 0;
}

int GWrenBaseDevice::ClearDeviceIO()
{
    // Only the flag is dropped. GetLastRawMeasurement() still answers the old number, so
    // HasLatestReading() must be asked whether it counts.
    mHasLatest.store(false, std::memory_order_release);
    return PlatformJotIO::Get().JotClearIO(Handle()) == 0 ? 0 : -1;
}

// --- Memory ---

int GWrenBaseDevice::ReadNonVolatileMemory(int, unsigned char* buffer, int, int length, int, int)
{
    unsigned char record[kSensorRecordSize] = {};
    // The library fills a local record, and the caller's buffer is written only once the call and
    // both argument checks have passed.
    if (PlatformJotIO::Get().JotGetSensorRecord(Handle(), record) != 0 || length != kSensorRecordSize || !buffer)
        return -1;
    std::memcpy(buffer, record, kSensorRecordSize);
    return 0;
}

int GWrenBaseDevice::WriteSensorMemoryImage(int, const unsigned char* buffer, int, int length, int timeoutMs, int)
{
    timeoutMs = std::max(timeoutMs, kMinimumWriteTimeoutMs);
    if (length != kSensorRecordSize || !buffer)
        return -1;
    PlatformJotIO& library = PlatformJotIO::Get();
    // Writing takes two steps in this order: the library's own copy of the record is replaced,
    // then that copy is written out. If the second step fails, the library's copy has already
    // changed.
    if (library.JotSetSensorRecord(Handle(), buffer) != 0)
        return -1;
    return library.JotWriteSensorMemory(Handle(), timeoutMs) == 0 ? 0 : -1;
}

// --- Periods ---

double GWrenBaseDevice::CalculateNearestLegalMeasurementPeriod(double seconds, int)
{
    GUtils::Assert(seconds >= 0.0, __FILE__, "GWrenBaseDevice::CalculateNearestLegalMeasurementPeriod", __LINE__);
    const double granularity = GetPeriodGranularity();
    // Adding 0.5 before the floor rounds to the nearest granule. With a granularity of 0.001,
    // 0.0124 s gives floor(12.9) = 12 granules, or 0.012 s; with limits of 0.005 and 65.535, a
    // request for 0.002 s ends at 0.005.
    double result = std::floor(seconds / granularity + 0.5) * granularity;
    const double minimum = GetMinimumPeriod(0);
    const double maximum = GetMaximumPeriod(0);
    if (minimum > result)
        result = minimum;
    else if (maximum < result)
        result = maximum;
    return result;
}

int GWrenBaseDevice::SetMeasurementPeriod(double seconds, int, int timeoutMs)
{
    if (!GUtils::Assert(seconds >= 0.0, __FILE__, "GWrenBaseDevice::SetMeasurementPeriod", __LINE__))
        return -1;
    if (!LockFor("GWrenBaseDevice::SetMeasurementPeriod", __LINE__))
        return -1;
    const int status = PlatformJotIO::Get().JotSetMeasurementPeriod(Handle(), seconds, timeoutMs);
    Unlock();
    return status == 0 ? 0 : -1;
}

double GWrenBaseDevice::GetMeasurementPeriod(int, int timeoutMs)
{
    if (!LockFor("GWrenBaseDevice::GetMeasurementPeriod", __LINE__))
        return PlatformJotIO::kDefaultPeriod;
    const double period = PlatformJotIO::Get().JotGetMeasurementPeriod(Handle(), timeoutMs);
    Unlock();
    return period;
}

// --- Measurements ---

std::vector<std::int32_t> GWrenBaseDevice::ReadRaw(int maximum, const char* method, bool setTime)
{
    std::vector<std::int32_t> values;
    if (!LockFor(method, __LINE__))
        return values;
    // A negative maximum becomes the number now queued and 0 reads nothing. The trace about too
    // many readings is kept for callers that named a limit themselves.
    const bool asked = maximum > 0;
    if (maximum < 0)
        maximum = MeasurementsAvailable();
    if (maximum > 0)
    {
        values.resize(static_cast<std::size_t>(maximum));
        const int count = PlatformJotIO::Get().JotReadRawMeasurements(Handle(), values.data(), maximum);
        // The library's count is not trusted beyond the buffer it was given.
        values.resize(static_cast<std::size_t>(std::clamp(count, 0, maximum)));
        if (asked && count > maximum)
            GUtils::Trace(L"ReadRawMeasurements() is returning more measurements than were asked for.", __FILE__,
                          method, __LINE__);
    }
    if (!values.empty())
    {
        mLastRawMeasurement.store(values.back(), std::memory_order_release);
        if (setTime)
            mLastMeasurementTime.store(GTimeUtils::GetMilliseconds(), std::memory_order_release);
        // The flag is stored last, with release order, so a thread that sees it set through
        // HasLatestReading() also sees the value and time stored before it.
        mHasLatest.store(true, std::memory_order_release);
    }
    Unlock();
    return values;
}

std::vector<std::int32_t> GWrenBaseDevice::ReadRawMeasurements(int maximum)
{
    return ReadRaw(maximum, "GWrenBaseDevice::ReadRawMeasurements", true);
}

void GWrenBaseDevice::DrainMeasurements()
{
    if (MeasurementsAvailable() > 0)
        ReadRawMeasurements(-1);
}

std::int32_t GWrenBaseDevice::GetLatestRawMeasurement()
{
    // If nothing was ever read, the answer is the initial 0, which looks like a real count;
    // HasLatestReading() tells them apart.
    DrainMeasurements();
    return mLastRawMeasurement.load(std::memory_order_acquire);
}

std::vector<std::wstring> GWrenBaseDevice::GetAvailableDevices(int vendorID, int productID)
{
    std::vector<std::wstring> names;
    PlatformJotIO& library = PlatformJotIO::Get();
    const int count = library.JotCountDevices(vendorID, productID);
    for (int index = 0; index < count; ++index)
    {
        char name[kNameBufferSize] = {};
        // Skipped names make the list shorter than count, so a position in the result need not be
        // the library's index.
        if (library.JotGetDeviceName(name, kNameBufferSize, vendorID, productID, index) != 0)
            continue;
        // A name that fills the buffer is cut at its end.
        name[kNameBufferSize - 1] = '\0';
        names.push_back(GTextUtils::ConvertNarrowToWide(name));
    }
    return names;
}
