/*
 * Speaks the Tarvik's text commands over a serial or USB device and keeps what the interface last
 * reported about itself. Commands pass through DUDCommandToInterface, which serves the delay each
 * one needs and can cut it short while live readouts are being stopped. GetStatus fetches a status
 * reply, and the firmware version, error value, battery state and device number are read from the
 * stored copy under a mutex. The firmware file's path and version are shared by the sources of the
 * process under a lock of their own.
 */
#include "ZIVATarvikSource.h"

#include "GApplicationBrain.h"
#include "GDeviceIO.h"
#include "GFileIO.h"
#include "GFirmwareUpdaterTarvik.h"
#include "GMessageIds.h"
#include "GPortRef.h"
#include "GPreferences.h"
#include "GSerialDevice.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GUSBTarvikDevice.h"
#include "GUtils.h"
#include "SSensorRecord.h"
#include "StStopDUDActivity.h"
#include "Tarvik.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerTarvik.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>

namespace
{
const int kSerialDeviceType = 47;
const int kUSBDeviceType = 50;
const int kFastLinkDelayMs = 5;
const int kSlowSerialDelayMs = 500;
const int kStatusReadTimeoutMs = 3000;
const int kStatusLockMs = 10000;
// The fourth number of a status reply must equal this, or the whole reply is refused.
const int kStatusCheckValue = 8888;
// What the interface may still send after live readouts stop arrives within this.
const int kPauseAfterStopMs = 150;
// A channel reading's reply is waited for at most 250 x 1 ms: looked for
// every millisecond, so that a stop of the live readouts (a dialog opening)
// is seen at once.
const int kReplyPolls = 250;
const unsigned kReplyPollMs = 1;
// The port types of the connectable-port list.
const unsigned kSerialPortType = 0;
const unsigned kUSBPortType = 2;

// Found once for every Tarvik source of the run.
std::mutex sFirmwareLock;
// Empty means not found yet, as 0 does for the version below, so a search without a result is
// repeated at the next call.
std::wstring sFirmwarePath;
double sFirmwareVersion = 0.0;

double NaN()
{
    return std::numeric_limits<double>::quiet_NaN();
}
} // namespace

ZIVATarvikSource::ZIVATarvikSource(GStdObject* parent) : ZIVASource(32, parent)
{
    // The name is the one such mutexes carry where they are shared by name;
    // here the mutex is the process's own, so that another running instance
    // with a source of the same ID cannot hold this one's status.
    mStatusMutexName = L"LastStatusMutex" + std::to_wstring(GetID());
    mStatusMutex = GQZTThread::OSCreateMutex(std::wstring());
    const double delay =
        GTextUtils::ConvertStringToNumber(GTextUtils::GetStringByKey(L"ZUZI_TARVIK_SERIAL_MS_TIMEOUT"));
    // A setting outside 0 to 1000, or one that is no number, becomes the longest delay and not the
    // nearest limit: -5 gives 1000, 250.7 gives 250.
    mSerialCommandDelay = !std::isfinite(delay) || delay > 1000 || delay < 0 ? 1000 : static_cast<int>(delay);
}

ZIVATarvikSource::~ZIVATarvikSource()
{
    // A source being destroyed reports no trouble: a failed power-down would
    // post the controller a message for a source that no longer exists.
    mTroubleReported = true;
    // Called here because a base destructor could no longer reach this class's override, which
    // sends the power-down command.
    DeleteDevice();
    if (mStatusMutex)
        GQZTThread::OSDestroyMutex(mStatusMutex);
}

int ZIVATarvikSource::Message(int message, void* data)
{
    if (message == Msg::kShowTarvikErrors)
    {
        ShowStatusError();
        return 0;
    }
    return ZIVASource::Message(message, data);
}

double ZIVATarvikSource::GetMinimumSamplePeriod(double, const GCollectionRecord* settings, bool)
{
    // The interface's minimum depends on the run the user set (its length,
    // sample at zero, trigger) and the sensors on it; the settings stand in
    // only when there is no current run.
    const ZIVABrain* controller = GetDUDBrain(false);
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    if (!record)
        record = settings;
    // With neither record, the minimum is that of a run of zero length without sample at zero or
    // trigger.
    if (!record)
        return GetMinimumMeasurementPeriod(0.0, false, false);
    return GetMinimumMeasurementPeriod(record->GetDuration(), record->GetSampleAtZero(), record->GetTriggerEnabled());
}

int ZIVATarvikSource::GetSynchronizationClass()
{
    return 0;
}

double ZIVATarvikSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    return GetCollectionPeriod(record);
}

void ZIVATarvikSource::CopySettingsFromSource(int sourceID)
{
    if (sourceID == 0)
        return;
    // Enhanced timing is the one setting taken over; a source of another type leaves it as it is.
    if (const auto* other = dynamic_cast<const ZIVATarvikSource*>(GStdObject::GetObjectPtrFromID(sourceID)))
        mEnhancedTiming = other->mEnhancedTiming;
}

// --- Connection ---

int ZIVATarvikSource::InitDevice(const GPortRef* portRef)
{
    if (!portRef)
        return 0;
    mPortRef = *portRef;
    // The base version is named on purpose of effect: it drops the old device without the
    // power-down command that this class's override sends.
    GDeviceIOSource::DeleteDevice();
    if (portRef->GetPortType() != GPortRef::kNoPort && !portRef->GetDisplayName().empty())
        mDeviceIO = CreateDeviceForPort(portRef, this);
    // The device number says whether the source has a device at all.
    mDeviceNumber = mDeviceIO ? 0 : -1;
    return 0;
}

void ZIVATarvikSource::DeleteDevice()
{
    // The command has to go out while the device still exists. Without a device nothing is sent
    // and nothing is traced.
    if (mDeviceIO && Send("s{102,0}\r", GetCommandDelay()) < 0)
        GUtils::Trace(L"Failure Powering down Tarvik", __FILE__, "ZIVATarvikSource::DeleteDevice", __LINE__);
    GDeviceIOSource::DeleteDevice();
}

int ZIVATarvikSource::DUDTestConnection()
{
    if (!GetStatus())
        return -1;
    // The first status number is the firmware version, so a passed test also refreshes what the
    // firmware checks compare against.
    SetFirmwareVersion(GetLastStatusValue(0));
    return 0;
}

void ZIVATarvikSource::PrepareInterface()
{
    WakeInterface();
    PowerAlwaysOn();
}

void ZIVATarvikSource::WaitAfterLiveReadoutsStop()
{
    // Only a deadline is noted here and the caller goes on at once. The wait itself is served by
    // the next write, through ServePauseAfterStop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPauseAfterStopMs);
    mQuietUntilNs.store(
        std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch()).count(),
        std::memory_order_release);
}

void ZIVATarvikSource::ServePauseAfterStop()
{
    // Taking the deadline and clearing it in one step lets a single thread serve each pause; 0
    // means none is pending. With the 150 ms pause, a write 60 ms after the stop sleeps for the
    // remaining 90 ms, and one after 200 ms does not sleep at all.
    const long long until = mQuietUntilNs.exchange(0, std::memory_order_acq_rel);
    if (until == 0)
        return;
    const auto end = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(until));
    // Rounded up, so that a remainder of 0.4 ms still sleeps 1 ms instead of ending early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left > 0)
        GUtils::Sleep(static_cast<unsigned>(left));
    // Late live readings are thrown away even when no sleep was needed; otherwise they would be
    // read as the start of the next reply.
    if (mDeviceIO && mDeviceIO->IsOpen())
        mDeviceIO->ClearIO();
}

int ZIVATarvikSource::DUDRawBytesToInterface(const unsigned char* bytes, int* count)
{
    ServePauseAfterStop();
    return ZIVASource::DUDRawBytesToInterface(bytes, count);
}

int ZIVATarvikSource::DUDCommandToInterface(const std::string& command, int delayMs)
{
    // The base is given no delay, because the wait is served below, where it can be interrupted.
    const int answer = ZIVASource::DUDCommandToInterface(command, 0);
    if (answer < 0 || delayMs <= 0)
        return answer;
    const auto* handler = dynamic_cast<const ZIVACollectHandlerTarvik*>(GetCollectHandler(0));
    // Outside live reading no stop can be asked for, so the delay is slept in one piece.
    if (!handler || !handler->IsLiveReading())
    {
        GUtils::Sleep(static_cast<unsigned>(delayMs));
        return answer;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    // The delay is slept in slices of at most 1 ms with a look at the stop request before each, so
    // a 500 ms delay ends about a millisecond after the stop. The command has already gone out,
    // and its answer is returned unchanged.
    while (!handler->IsLiveStopRequested())
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        GUtils::Sleep(static_cast<unsigned>(std::min<long long>(kReplyPollMs, left)));
    }
    return answer;
}

void ZIVATarvikSource::ConfigureSerialDevice(GDeviceIO* device)
{
    // Line settings exist only for a serial port; a device of another kind is left as it is.
    auto* serial = dynamic_cast<GSerialDevice*>(device);
    if (!serial)
        return;
    serial->SetReadTimeoutMs(0);
    serial->SetLineParams(0, 3, 0);
    serial->SetQueueSizes(65536);
    serial->SetBaudRate(38400);
}

GDeviceIO* ZIVATarvikSource::CreateDeviceForPort(const GPortRef* portRef, ZIVATarvikSource* source)
{
    if (!portRef)
        return nullptr;
    // The caller takes ownership of the new device. A port of another type gives null, which
    // InitDevice records as device number -1.
    switch (portRef->GetPortType())
    {
    case GPortRef::kSerial:
        return new GSerialDevice(kSerialDeviceType, source, portRef);
    case GPortRef::kUSB:
        return new GUSBTarvikDevice(kUSBDeviceType, source, portRef);
    default:
        return nullptr;
    }
}

// --- Commands ---

bool ZIVATarvikSource::IsTransportFastLink() const
{
    // Having no device counts as a fast link, so the delay getters then answer 5 ms.
    return !mDeviceIO || mDeviceIO->IsFastLink();
}

int ZIVATarvikSource::GetCommandDelay()
{
    return IsTransportFastLink() ? kFastLinkDelayMs : mSerialCommandDelay;
}

int ZIVATarvikSource::GetSlowCommandDelay()
{
    // A serial line gets a fixed 500 ms here, whatever delay the setting gave for ordinary
    // commands; on a fast link the two are the same.
    return IsTransportFastLink() ? kFastLinkDelayMs : kSlowSerialDelayMs;
}

int ZIVATarvikSource::Send(const std::string& command, int delayMs)
{
    return DUDCommandToInterface(command, delayMs);
}

int ZIVATarvikSource::SendNumbers(const std::vector<double>& numbers, int delayMs)
{
    return DUDCommandToInterface(Tarvik::MakeCommandFromNumbers(numbers), delayMs);
}

void ZIVATarvikSource::WakeInterface()
{
    Send("s\r", GetCommandDelay());
}

void ZIVATarvikSource::ResetInterface()
{
    Send("s{0}\r", 100);
}

void ZIVATarvikSource::ReinitializeInterface()
{
    // The reset comes first and everything the interface is to hold is sent after it: the channel
    // setups of this source's sensors, the power mode and the analog output. The status is fetched
    // last, so the stored copy describes the interface after the setup.
    ResetInterface();
    if (ZIVABrain* controller = GetDUDBrain(false))
    {
        std::vector<ZIVASensor*> sensors;
        controller->GetSensorPtrVector(sensors, std::wstring(), GetID());
        for (ZIVASensor* sensor : sensors)
            SetupSensor(sensor);
    }
    PowerAlwaysOn();
    SendAnalogOutput();
    if (!IsTransportFastLink())
        GUtils::Sleep(50);
    GetStatus();
}

void ZIVATarvikSource::Stop()
{
    Send("s{6,0}\r", 100);
}

int ZIVATarvikSource::TurnOffChannel(int channel, bool force)
{
    // Channel 4 is left alone unless forced. The channel number is returned either way, so it does
    // not tell whether a command went out.
    if (force || channel != 4)
        Send(Tarvik::MakeChannelSetupCommand(channel, 0), GetCommandDelay());
    return channel;
}

void ZIVATarvikSource::SetupSensor(ZIVASensor* sensor)
{
    if (!sensor)
        return;
    // An empty command means that there is nothing to set up for this sensor.
    const std::string command = Tarvik::MakeSetupCommandForSensor(sensor);
    if (!command.empty())
        Send(command, GetCommandDelay());
}

void ZIVATarvikSource::Identify()
{
    // A run in progress is not disturbed by the lights and tones.
    if (IsCollecting())
        return;
    const StStopDUDActivity paused;
    const int delay = GetCommandDelay();
    // Ten rounds of three lights at 100 ms each take at least 3 seconds, and the caller is held
    // for that time. The three varying numbers climb with each round, from 100, 150 and 200 to
    // 190, 285 and 245.
    for (int q = 0; q < 10; ++q)
    {
        SendNumbers({1999, 100.0 + 10 * q, 255, 150.0 + 15 * q, 255, 200.0 + 5 * q, 255}, delay);
        for (int light = 1; light <= 3; ++light)
        {
            SendNumbers({1998, static_cast<double>(light), 1}, delay);
            GUtils::Sleep(100);
            SendNumbers({1998, static_cast<double>(light), 0}, delay);
        }
    }
}

void ZIVATarvikSource::PrepareForSleep(const std::wstring& number)
{
    Send(Tarvik::MakeSleepSettingCommand(GTextUtils::ConvertStringToNumber(number)), GetCommandDelay());
}

// --- Status ---

bool ZIVATarvikSource::GetStatus()
{
    // A failure further down leaves the values empty, so GetLastStatusValue answers NaN and not a
    // figure from an earlier reply.
    mStatusValues.clear();
    if (!mDeviceIO)
        return false;
    if (!mDeviceIO->IsOpen())
        mDeviceIO->Open(nullptr);
    if (!mDeviceIO->IsOpen())
        return false;

    // Bytes left from earlier traffic would shift the reply, which is recognised by its exact
    // length, so they are cleared before anything is sent. The wake-up goes ahead of the status
    // request.
    mDeviceIO->ClearIO();
    WakeInterface();
    unsigned char textMode = 1;
    mDeviceIO->Message(Msg::kTransportTextMode, &textMode);
    Send("s{7}\r", GetCommandDelay());

    mDeviceIO->SetReadTimeoutMs(kStatusReadTimeoutMs);
    char reply[kStatusReplyBytes + 1] = {};
    int count = kStatusReplyBytes;
    int answer = mDeviceIO->Read(reinterpret_cast<unsigned char*>(reply), &count, kStatusReplyBytes);
    // Anything short of the full length gets one more request, and the second reply overwrites the
    // first from the start of the buffer. A silent interface can therefore cost the 3000 ms read
    // timeout twice.
    if (count != kStatusReplyBytes)
    {
        GUtils::Trace(L"Num bytes returned in GetStatus() was 0! Sending another GetStatus.", __FILE__,
                      "ZIVATarvikSource::GetStatus", __LINE__);
        Send("s{7}\r", GetCommandDelay());
        count = kStatusReplyBytes;
        answer = mDeviceIO->Read(reinterpret_cast<unsigned char*>(reply), &count, kStatusReplyBytes);
    }
    if (answer != 0 || count != kStatusReplyBytes)
    {
        GUtils::Trace(L"nError bad or nBytes != kNum... in GetStatus", __FILE__,
                      "ZIVATarvikSource::GetStatus", __LINE__);
        return false;
    }

    // The mutex is taken only after the reading is done, so other threads asking for a status
    // value do not wait for the line.
    if (!GQZTThread::OSTryLockMutex(mStatusMutex, kStatusLockMs))
    {
        GUtils::Trace(L"Error trying to lock status", __FILE__, "ZIVATarvikSource::GetStatus", __LINE__);
        return false;
    }
    reply[kStatusReplyBytes] = 0;
    std::vector<double> values;
    Tarvik::ParseReply(reply, values);
    // The size is tested first, which keeps the look at the fourth number within the vector. A
    // reply that fails either test is stored as no status at all.
    if (values.size() != static_cast<size_t>(kStatusValueCount) || values[3] != kStatusCheckValue)
    {
        GUtils::Trace(L"Bad Status", __FILE__, "ZIVATarvikSource::GetStatus", __LINE__);
        values.clear();
    }
    mStatusValues = values;
    // Decided while the mutex is still held, so the result speaks of the values just stored.
    const bool held = mStatusValues.size() == static_cast<size_t>(kStatusValueCount);
    GQZTThread::OSReleaseMutex(mStatusMutex);
    return held;
}

int ZIVATarvikSource::GetLastStatusCount() const
{
    if (!GQZTThread::OSTryLockMutex(mStatusMutex, kStatusLockMs))
    {
        GUtils::Trace(L"ERROR!!! Timeout while waiting to lock status", __FILE__,
                      "ZIVATarvikSource::GetLastStatusCount", __LINE__);
        // A timeout looks the same to the caller as having no status: both give 0.
        return 0;
    }
    const int count = static_cast<int>(mStatusValues.size());
    GQZTThread::OSReleaseMutex(mStatusMutex);
    return count;
}

double ZIVATarvikSource::GetLastStatusValue(int index) const
{
    if (!GQZTThread::OSTryLockMutex(mStatusMutex, kStatusLockMs))
    {
        GUtils::Trace(L"ERROR!!! Timeout while waiting to lock status", __FILE__,
                      "ZIVATarvikSource::GetLastStatusValue", __LINE__);
        return NaN();
    }
    // NaN stands for a lock that timed out, a missing status and an index out of range alike. A
    // comparison with it is false, so callers that compare get "no" in each of these cases.
    double value = NaN();
    if (mStatusValues.size() == static_cast<size_t>(kStatusValueCount))
    {
        if (GUtils::Assert(index >= 0 && index < kStatusValueCount, __FILE__,
                           "ZIVATarvikSource::GetLastStatusValue", __LINE__))
            value = mStatusValues[static_cast<size_t>(index)];
    }
    GQZTThread::OSReleaseMutex(mStatusMutex);
    return value;
}

void ZIVATarvikSource::ShowStatusError()
{
    const StStopDUDActivity paused;
    // Asked for anew, so that the message shows the present error value, the second number of the
    // status, and not a stored one.
    GetStatus();
    GUtils::MessageBoxW(GetSourceDescription(false) +
                        L" Error value from status (appendix B in Tarvik tech Ref): " +
                        GTextUtils::ConvertNumberToString(GetLastStatusValue(1), 3, 0, false));
}

bool ZIVATarvikSource::IsBatteryStatusOK()
{
    // An interface that does not answer is reported as having a good battery: only a status that
    // was really received can raise the battery warning. In that status, 0 in the third number
    // means good.
    if (!GetStatus())
        return true;
    return GetLastStatusValue(2) == 0;
}

std::wstring ZIVATarvikSource::GetDeviceID()
{
    bool held = false;
    if (GQZTThread::OSTryLockMutex(mStatusMutex, kStatusLockMs))
    {
        // A status already held is good enough here, so the line is used only when there is none.
        // The mutex is released before GetStatus is called, since GetStatus takes it itself.
        held = !mStatusValues.empty();
        GQZTThread::OSReleaseMutex(mStatusMutex);
    }
    if (!held)
        GetStatus();
    return GTextUtils::ConvertNumberToString(GetLastStatusValue(16), 3, 0, false);
}

// --- Power ---

void ZIVATarvikSource::ApplyPowerMode()
{
    ZIVABrain* controller = GetDUDBrain(false);
    // The power mode is left untouched while a drop counter is being calibrated.
    if (controller && controller->IsDropCounterCalibrationRunning())
        return;
    const StStopDUDActivity paused;
    // Enhanced timing or a running analog output is enough to keep the power on; the sensors are
    // looked at only when neither applies.
    bool alwaysOn = mEnhancedTiming || mAnalogOutputActive;
    if (!alwaysOn && controller)
    {
        std::vector<ZIVASensor*> sensors;
        controller->GetSensorPtrVector(sensors, std::wstring(), GetID());
        for (const ZIVASensor* sensor : sensors)
        {
            const SSensorRecord& record = sensor->GetSensorMapRecord();
            // One sensor that needs warming up, or one of channel type 2, keeps the whole
            // interface powered.
            if (record.warmUpTime > 0 || record.channelType == 2)
                alwaysOn = true;
        }
    }
    const std::string command = alwaysOn ? "s{102,-1}\r" : "s{102,0}\r";
    mPoweredOn = alwaysOn;
    Send(command, GetCommandDelay());
}

int ZIVATarvikSource::PowerAlwaysOn()
{
    if (!mDeviceIO || !mDeviceIO->IsOpen())
        return 0;
    WakeInterface();
    // Unlike ApplyPowerMode, this asks neither the sensors nor the settings. Without an open
    // device it does nothing and leaves the power flag alone.
    const int answer = Send("s{102,-1}\r", GetCommandDelay());
    mPoweredOn = true;
    return answer;
}

// --- Channels ---

int ZIVATarvikSource::DUDGetChannelType(int channel)
{
    GUtils::Assert(channel >= 1 && channel <= 6, __FILE__, "ZIVATarvikSource::DUDGetChannelType", __LINE__);
    // Channels 5 and 6 are digital and give 1, the analog ones 0. A number out of range is
    // asserted but still answered, so 7 gives 1.
    return channel >= 5 ? 1 : 0;
}

bool ZIVATarvikSource::IsFastPeriod(double period)
{
    // The limit itself is not fast: 0.004 gives false, 0.0039 true.
    return period < 0.004;
}

int ZIVATarvikSource::GetMaxStoredPoints()
{
    // In decimal, 12287 points.
    return 0x2FFF;
}

int ZIVATarvikSource::GetNumAnalogChannels()
{
    return 4;
}

bool ZIVATarvikSource::IsTenVoltChannel(int channel)
{
    return channel == 4;
}

bool ZIVATarvikSource::IsAnalogChannel(int channel)
{
    return channel >= 1 && channel <= 4;
}

// DIG/SONIC 1 and 2: where digital sensors and motion detectors go.
bool ZIVATarvikSource::IsDigitalChannel(int channel)
{
    return Tarvik::IsDigitalChannelIndex(channel);
}

bool ZIVATarvikSource::IsSonicChannel(int channel)
{
    return channel == 5 || channel == 6;
}

int ZIVATarvikSource::GetFirstChannelIndex()
{
    return 1;
}

int ZIVATarvikSource::GetLastChannelIndex()
{
    return 6;
}

std::wstring ZIVATarvikSource::GetChannelLongName(int channel)
{
    return Tarvik::GetChannelLongName(channel);
}

std::wstring ZIVATarvikSource::GetChannelShortName(int channel)
{
    return Tarvik::GetChannelShortName(channel);
}

void ZIVATarvikSource::ReadChannelInputValue(int channel, double* value, int count, const std::atomic<bool>* stop)
{
    // The value is the mean of the readings that were answered, out of count attempts. It is NaN
    // when none was answered or when a stop was asked for before a reading began, and 0 when the
    // device is not open.
    if (!GUtils::Assert(value != nullptr && count >= 1, __FILE__, "ZIVATarvikSource::ReadChannelInputValue",
                        __LINE__))
        return;
    *value = 0;
    if (!mDeviceIO || !mDeviceIO->IsOpen())
        return;
    const ZIVABrain* controller = GetDUDBrain(false);
    const ZIVASensor* sensor = controller ? controller->GetSensorForChannelIndex(GetID(), channel) : nullptr;
    const std::string command = Tarvik::MakeReadChannelCommand(channel);

    // A reading that brought no number is left out of the mean: counted as
    // 0 it would pull the value down, and a silent interface would pass 0
    // off as a live value.
    // The reply is looked for every few milliseconds up to a quarter second:
    // a reply that came is taken at once, and a stop of the live readouts (a
    // dialog opening) is not kept waiting for ten readings.
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_acquire); };
    double sum = 0;
    int answered = 0;
    for (int i = 0; i < count; ++i)
    {
        if (stopped())
        {
            *value = NaN();
            return;
        }
        // A late reply to the reading before must not be taken for this one's.
        mDeviceIO->ClearIO();
        // No pause after the command: the reply tells when the interface is
        // done, and a pause would only lengthen every reading.
        Send(command, 0);
        for (int wait = 0; wait < kReplyPolls && DUDBytesAvailableFromInterface() < kReadingReplyBytes && !stopped();
             ++wait)
            GUtils::Sleep(kReplyPollMs);
        // Reached with too few bytes after the last poll or after a stop. The reading is skipped,
        // and the next round notices the stop.
        if (DUDBytesAvailableFromInterface() < kReadingReplyBytes)
            continue;
        char reply[kReadingReplyBytes + 1] = {};
        int got = kReadingReplyBytes;
        if (DUDRawBytesFromInterface(reinterpret_cast<unsigned char*>(reply), &got, kReadingReplyBytes,
                                     500) != 0 ||
            got <= 0)
            continue;
        // The buffer is one byte longer than the longest reply, so the end mark always fits.
        reply[got] = 0;
        std::vector<double> numbers;
        Tarvik::ParseReply(reply, numbers);
        // A reply that parses to none or to several numbers is not a reading and is left out.
        if (numbers.size() == 1)
        {
            sum += numbers[0];
            ++answered;
        }
    }
    if (answered == 0)
    {
        *value = NaN();
        return;
    }
    // With 8 of 10 readings answered at 2.0, this gives 16 / 8 = 2.0, where dividing by 10 would
    // give 1.6.
    double reading = sum / answered;
    // Readings of an "MD" sensor are corrected for the air temperature, with 20 degrees assumed
    // when there are no preferences. For a reading of 100 at 20 degrees, k is about -0.1733, m is
    // -6.37 * k - 0.0489, about 1.055, and the result is about 98.945.
    if (sensor && sensor->GetIDName() == L"MD")
    {
        const GPreferences* prefs = GetAppPrefs();
        const double celsius = prefs ? prefs->GetTemperatureCelsius() : 20.0;
        const double k = reading * -0.001732063 - 0.000083022;
        const double m = (celsius - 26.37) * k - 0.0489;
        reading -= m;
    }
    *value = reading;
}

// --- Firmware ---

bool ZIVATarvikSource::IsFirmwareUpdateAvailable()
{
    return GetFirmwareFileVersion() > GetFirmwareVersion();
}

double ZIVATarvikSource::GetRequiredFirmwareVersion()
{
    const double version =
        GTextUtils::ConvertStringToNumber(GTextUtils::GetStringByKey(L"ZUZI_TARVIK_REQUIRED_FW_VERSION"));
    // A setting that is no number falls back to this version.
    return std::isfinite(version) ? version : 6.0626;
}

GFirmwareUpdater* ZIVATarvikSource::CreateFirmwareUpdater()
{
    return new GFirmwareUpdaterTarvik(this);
}

std::wstring ZIVATarvikSource::GetFirmwareFilePattern()
{
    return L"base-nm*.hex";
}

std::wstring ZIVATarvikSource::GetFirmwareFilePath()
{
    {
        // The lock covers only the look at the stored path, not the search, so a slow search does
        // not hold up other threads. Two threads may then search at once; the one that stores
        // first wins, and both return the stored path.
        const std::lock_guard<std::mutex> lock(sFirmwareLock);
        if (!sFirmwarePath.empty())
            return sFirmwarePath;
    }
    const std::wstring found = FindFirmwareFile(GetFirmwareFilePattern());
    const std::lock_guard<std::mutex> lock(sFirmwareLock);
    if (sFirmwarePath.empty())
        sFirmwarePath = found;
    return sFirmwarePath;
}

std::wstring ZIVATarvikSource::LocateFirmwareFile(const std::wstring& pattern)
{
    // Only this interface's own pattern uses the stored path; another pattern is searched for on
    // each call.
    return pattern == GetFirmwareFilePattern() ? GetFirmwareFilePath() : FindFirmwareFile(pattern);
}

double ZIVATarvikSource::GetFirmwareFileVersion()
{
    {
        // The same scheme as for the path: look under the lock, search without it, and let the
        // first version found stand.
        const std::lock_guard<std::mutex> lock(sFirmwareLock);
        if (sFirmwareVersion != 0)
            return sFirmwareVersion;
    }
    const double found = GetAvailableFirmwareVersion(GetFirmwareFilePattern());
    const std::lock_guard<std::mutex> lock(sFirmwareLock);
    if (sFirmwareVersion == 0)
        sFirmwareVersion = found;
    return sFirmwareVersion;
}

void ZIVATarvikSource::ForgetFirmwareFile()
{
    // Path and version are dropped under one lock, so no thread sees the one without the other.
    // The next request for either searches again.
    const std::lock_guard<std::mutex> lock(sFirmwareLock);
    sFirmwarePath.clear();
    sFirmwareVersion = 0.0;
}

bool ZIVATarvikSource::IsFirmwareVersionOK()
{
    return GetRequiredFirmwareVersion() <= GetFirmwareVersion();
}

// --- Document ---

void ZIVATarvikSource::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    // The common source's content and the timing tag lie between this class's start and end tags,
    // so the order of these calls is the nesting in the document.
    GFileIO::WriteStartTag(stream, GFileIO::kTagDUDTarvikSource, true);
    ZIVASource::WriteToXDUDStream(stream);
    GFileIO::WriteTag(stream, GFileIO::kTagDUDTarvik_EnhancedTiming, mEnhancedTiming ? L"1" : L"0");
    GFileIO::WriteEndTag(stream, GFileIO::kTagDUDTarvikSource, true);
}

bool ZIVATarvikSource::ProcessTag(GFileIO& reader, int tag)
{
    if (tag == GFileIO::kTagDUDTarvik_EnhancedTiming)
    {
        // Only 1 switches enhanced timing on; another number reads as off.
        mEnhancedTiming = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    }
    return ZIVASource::ProcessTag(reader, tag);
}

// --- Ports ---

void ZIVATarvikSource::GetUnusedPorts(bool useMenuText, std::vector<std::wstring>* names,
                                      std::vector<unsigned>* types)
{
    if (!GUtils::Assert(names != nullptr, __FILE__, "ZIVATarvikSource::GetUnusedPorts", __LINE__))
        return;
    // The two lists run in parallel: entry i of the types belongs to entry i of the names, so each
    // name added needs its type added with it. The types may be left out.
    names->clear();
    if (types)
        types->clear();
    const ZIVABrain* controller = GetDUDBrain(false);
    const std::wstring balance = GTextUtils::GetStringByKey(L"ZUZI_TYPE_NAME_SOURCE_DUD_OHAUSSCOUTPRO");
    for (const std::wstring& port : GSerialDevice::GetAvailableDevices())
    {
        // Ports in use are skipped, as are those whose name contains the balance's. The test for
        // an empty name matters, because an empty text is found in every string and would exclude
        // every serial port.
        if ((controller && controller->IsPortInUse(port)) ||
            (!balance.empty() && port.find(balance) != std::wstring::npos))
            continue;
        names->push_back(port);
        if (types)
            types->push_back(kSerialPortType);
    }
    std::vector<std::wstring> attached;
    ZIVABrain::GetAvailableTarvikUSBDevices(attached);
    for (const std::wstring& device : attached)
    {
        if (controller && controller->IsPortInUse(device))
            continue;
        // With menu text, each attached device is listed under the same wording in place of its
        // own name.
        names->push_back(useMenuText ? GTextUtils::GetStringByKey(L"ZUZI_CONNECT_TARVIK") : device);
        if (types)
            types->push_back(kUSBPortType);
    }
}
