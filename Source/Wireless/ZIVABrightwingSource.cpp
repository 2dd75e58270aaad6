#include "ZIVABrightwingSource.h"

#include "GApplicationBrain.h"
#include "GBrightwingDevice.h"
#include "GCheckedNumbers.h"
#include "GCircularBuffer.h"
#include "GCollectionRecord.h"
#include "GDeviceIO.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GProgressMonitor.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerBrightwing.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace
{
const int kSourceType = 41;

// The built-in sensors, in channel order 3 to 7.
struct SChannel
{
    int channel;
    const wchar_t* idName;
    int autoID;
    const wchar_t* defaultKey;
    unsigned char maskBits;
};
const SChannel kChannels[] = {
    {3, L"QJX-ALT", 101, L"ZUZI_BRIGHTWING_DEFAULT_ALTIMETER", 0x08},
    {4, L"QJX-3DY", 103, L"ZUZI_BRIGHTWING_DEFAULT_ACCY", 0x10},
    {5, L"QJX-3DX", 102, L"ZUZI_BRIGHTWING_DEFAULT_ACCX", 0x20},
    {6, L"QJX-3DZ", 104, L"ZUZI_BRIGHTWING_DEFAULT_ACCZ", 0x40},
    {7, L"QJX-FS", 100, L"ZUZI_BRIGHTWING_DEFAULT_FORCE", 0x06},
};
// The display order: x, y and z acceleration, altimeter, force.
const int kDisplayOrder[] = {5, 4, 6, 3, 7};

const SChannel* FindChannel(int channel)
{
    for (const SChannel& entry : kChannels)
        if (entry.channel == channel)
            return &entry;
    return nullptr;
}

// Counts to volts; a raw value is a 16-bit count.
const double kVoltsPerCount = 5.0 / 65536.0;
// The combined force: units of 5e-8, read as 2.5 V + 0.025 V per unit of force.
const double kForceUnit = 5e-08;
const double kForceVoltsPerUnit = 1.25e-09;
const double kForceVoltsOffset = 2.5;
const double kSwitchOverForce = 10.0;
const double kLivePeriod = 0.005;
// The calibration pages of a smart-sensor image: the positive side, then
// the negative side; each begins with K0 and K1.
const int kPositivePage = 70;
const int kNegativePage = 89;
// One packet holds at most 247 bytes of samples.
const int kMostSamples = (255 - 8) / 2;
const int kZeroMeasuringMs = 100;
const int kBlinks = 20;
const int kBlinkPauseMs = 50;
const int kBusyPollMs = 100;
const std::uint32_t kBusyLimitMs = 120000;
const int kDeviceMemoryWriteMs = 13000;

void (*sPause)(unsigned) = nullptr;

float FloatAt(const unsigned char* image, int at)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(image[at]) | static_cast<std::uint32_t>(image[at + 1]) << 8 |
                               static_cast<std::uint32_t>(image[at + 2]) << 16 |
                               static_cast<std::uint32_t>(image[at + 3]) << 24;
    return std::bit_cast<float>(bits);
}

double K0(const unsigned char* image, int page)
{
    return FloatAt(image, page);
}

double K1(const unsigned char* image, int page)
{
    return FloatAt(image, page + 4);
}

// A value of the memory's calibration may be anything: what is no number
// counts as 0, and the rest is held within the integer's range.
std::int32_t RoundToInt32(double value)
{
    return GCheckedNumbers::ClampToInteger<std::int32_t>(std::floor(value + 0.5), 0);
}

void Trace(const std::wstring& text, const char* function, int line)
{
    GUtils::Trace(text, __FILE__, function, line);
}
} // namespace

ZIVABrightwingSource::ZIVABrightwingSource(GStdObject* parent) : ZIVABlobSource(kSourceType, parent)
{
    LoadDefaultChannels();
}

ZIVABrightwingSource::~ZIVABrightwingSource()
{
    // The handler's worker and the device's reader take this source for
    // what it is: both end while the whole source still exists.
    ShutDownActivity();
    StopDeviceReading();
}

// --- Document ---

void ZIVABrightwingSource::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagDUDBrightwingSource, true);
    ZIVASource::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagDUDBrightwingSource, true);
}

bool ZIVABrightwingSource::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts suspended(*this);
    return ZIVASource::ProcessTag(reader, tag);
}

// --- Connection ---

GDeviceIO* ZIVABrightwingSource::NewLinkDevice(const GPortRef* portRef)
{
    return new GBrightwingDevice(kDeviceType, this, portRef);
}

int ZIVABrightwingSource::InitDevice(const GPortRef* portRef)
{
    if (!portRef)
        return -1;
    mPortRef = *portRef;
    DeleteDevice();
    mDeviceNumber = -1;
    if (mPortRef.GetPortType() == GPortRef::kNoPort || mPortRef.GetDisplayName().empty())
        return 0;
    mDeviceIO = NewLinkDevice(&mPortRef);
    if (!mDeviceIO)
        return -1;
    const int result = ZIVABlobSource::InitDevice(&mPortRef);
    if (result != 0)
    {
        DeleteDevice();
        return result;
    }
    // The device number says whether the source has a link at all.
    mDeviceNumber = 0;
    return 0;
}

void ZIVABrightwingSource::OpenDevice(const GPortRef* portRef)
{
    if (!mDeviceIO)
        InitDevice(portRef);
    if (!mDeviceIO)
        return;
    bool opened = mDeviceIO->Open(portRef) == 0;
    if (opened)
        opened = SendCmdAndGetResponse(kSynchronize, nullptr, 0, nullptr, nullptr, mReplyMs, nullptr) == 0;
    if (!opened)
    {
        DeleteDevice();
        mDeviceNumber = -1;
        return;
    }
    LoadForceCalibration();
    CheckRemoteDataAvailable();
    LoadSensorMaskFromMemory();
}

bool ZIVABrightwingSource::QueryStatus(unsigned char* status, int length)
{
    int received = length;
    return SendCmdAndGetResponse(kStatus, nullptr, 0, status, &received, mReplyMs, nullptr) == 0;
}

int ZIVABrightwingSource::DUDTestConnection()
{
    unsigned char status[kStatusLength] = {};
    int received = kStatusLength;
    const int result = SendCmdAndGetResponse(kStatus, nullptr, 0, status, &received, mReplyMs, nullptr);
    if (result != 0)
    {
        SetFirmwareVersion(0.01);
        return result;
    }
    // Bytes 2 and 1: tens and units, tenths and hundredths, one BCD digit each.
    SetFirmwareVersion(10.0 * (status[2] >> 4) + (status[2] & 0x0F) + 0.1 * (status[1] >> 4) +
                       0.01 * (status[1] & 0x0F));
    if (!WaitWhileBusy())
        return -1;
    CheckRemoteDataAvailable();
    return 0;
}

bool ZIVABrightwingSource::WaitWhileBusy()
{
    if (GetBusyProgress() >= 100)
        return true;
    GProgressMonitor monitor(false);
    monitor.mMaximum = 100;
    monitor.OSSetMaximum();
    monitor.mHeading = GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_BRIGHTWING_BUSY"),
                                              GTextUtils::GetStringByKey(L"ZUZI_BRIGHTWING_BUSY_SUB"),
                                              GetSourceDescription(false));
    monitor.Show();
    const std::uint32_t start = GTimeUtils::GetMilliseconds();
    // The pauses count too, so that a clock that stands still cannot keep
    // the wait going for ever.
    std::uint32_t paused = 0;
    for (;;)
    {
        const int busy = GetBusyProgress();
        monitor.SetValue(static_cast<std::uint32_t>(std::max(busy, 0)));
        monitor.Update();
        const int cleanup = GetCleanupProgress();
        if (busy >= 100 && cleanup >= 100)
            return true;
        // A sensor that never finishes would hold the program here for good.
        if (std::max(GTimeUtils::GetMilliseconds() - start, paused) >= kBusyLimitMs)
        {
            Trace(L"The sensor stayed busy for 120 s: " + GetSourceDescription(false),
                  "ZIVABrightwingSource::WaitWhileBusy", __LINE__);
            return false;
        }
        Pause(kBusyPollMs);
        paused += kBusyPollMs;
    }
}

bool ZIVABrightwingSource::IsControllerCollecting() const
{
    const ZIVABrain* controller = GetDUDBrain(false);
    return controller && controller->IsCollecting();
}

int ZIVABrightwingSource::GetProgress(unsigned char flag, int byte)
{
    if (mPortRef.GetPortType() == GPortRef::kNoPort || IsControllerCollecting())
        return 100;
    unsigned char status[kStatusLength] = {};
    if (QueryStatus(status, kStatusLength) && (status[6] & flag))
        return status[byte];
    return 100;
}

int ZIVABrightwingSource::GetBusyProgress()
{
    return GetProgress(0x02, 7);
}

int ZIVABrightwingSource::GetCleanupProgress()
{
    return GetProgress(0x04, 8);
}

void ZIVABrightwingSource::DUDCreateCollectHandler()
{
    // No worker of the old handler may use the sensor while it goes.
    StopGeneratingData();
    DUDDeleteCollectHandlers();
    auto* handler = new ZIVACollectHandlerBrightwing(this);
    if (GUtils::Assert(handler != nullptr, __FILE__, "ZIVABrightwingSource::DUDCreateCollectHandler", __LINE__))
        DUDAddCollectHandler(handler);
}

void ZIVABrightwingSource::Disconnect()
{
    if (GApplicationBrain* brain = GetAppBrain())
        brain->AllowSleep();
    ZIVASource::Disconnect();
}

void ZIVABrightwingSource::SetUpCollectionForBuiltInSensor()
{
    LoadDefaultChannels();
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    for (const SChannel& entry : kChannels)
        if (mChannelActive[entry.channel])
            controller->ConnectSensorToChannel(GetID(), entry.channel, entry.idName, 0, false);
    GApplicationBrain* brain = GetAppBrain();
    const GDocument* document = brain ? brain->GetDocument() : nullptr;
    const GCollectionRecord* record = controller->GetCollectionRecord(false);
    if (document && document->IsAutomaticSetupEnabled() && record && record->GetCollectMode() == 4)
        controller->SetUpCollectionUsingSensorDefaults();
}

void ZIVABrightwingSource::Identify()
{
    if (IsCollecting() || !mDeviceIO || !mDeviceIO->IsOpen())
        return;
    StStopDUDActivity stopped;
    unsigned char status[kStatusLength] = {};
    bool answered = QueryStatus(status, kStatusLength);
    if (!answered)
    {
        Trace(L"Can't get status!", "ZIVABrightwingSource::Identify", __LINE__);
        if (ZIVABrain* controller = GetDUDBrain(false))
        {
            // Disconnecting forgets the port; the reconnection needs it.
            const GPortRef port = mPortRef;
            controller->DisconnectDUDSource(GetID());
            mPortRef = port;
            controller->ConnectDUDSource(GetID());
        }
        answered = QueryStatus(status, kStatusLength);
    }
    if (!answered)
        return;
    Trace(L"Status in Identify: 0x" + GTextUtils::ConvertIntToHexString(status[0], true),
          "ZIVABrightwingSource::Identify", __LINE__);
    const unsigned char which = 2;
    unsigned char indicator[3] = {};
    int received = 3;
    SendCmdAndGetResponse(kGetIndicator, &which, 1, indicator, &received, mReplyMs, nullptr);
    const unsigned char bright[3] = {2, 0x80, 0x10};
    const unsigned char dim[3] = {2, 0xC0, 0x10};
    for (int blink = 0; blink < kBlinks; ++blink)
    {
        SendCmdAndGetResponse(kSetIndicator, bright, 3, nullptr, nullptr, mReplyMs, nullptr);
        Pause(kBlinkPauseMs);
        SendCmdAndGetResponse(kSetIndicator, dim, 3, nullptr, nullptr, mReplyMs, nullptr);
        Pause(kBlinkPauseMs);
    }
    const unsigned char restore[3] = {2, indicator[1], indicator[2]};
    SendCmdAndGetResponse(kSetIndicator, restore, 3, nullptr, nullptr, mReplyMs, nullptr);
}

std::wstring ZIVABrightwingSource::GetDeviceID()
{
    unsigned char id[6] = {0xBA, 0xD0, 0xDE, 0xAD, 0x0F, 0xAB};
    if (mDeviceIO && mDeviceIO->IsOpen())
    {
        int received = 6;
        SendCmdAndGetResponse(kGetDeviceID, nullptr, 0, id, &received, mReplyMs, nullptr);
    }
    return GUtils::ConvertBytesToHexString(id, 6);
}

// --- Channels and sensors ---

void ZIVABrightwingSource::LoadDefaultChannels()
{
    std::fill(std::begin(mChannelActive), std::end(mChannelActive), false);
    for (const SChannel& entry : kChannels)
        mChannelActive[entry.channel] = GTextUtils::GetStringByKey(entry.defaultKey) == L"on";
}

bool ZIVABrightwingSource::IsChannelActive(int channel) const
{
    return channel >= 0 && channel < kChannelCount && mChannelActive[channel];
}

std::wstring ZIVABrightwingSource::GetSensorIDNameFromChannelIndex(int channel)
{
    const SChannel* entry = FindChannel(channel);
    if (!GUtils::Assert(entry != nullptr, __FILE__, "ZIVABrightwingSource::GetSensorIDNameFromChannelIndex", __LINE__))
        return std::wstring();
    return entry->idName;
}

bool ZIVABrightwingSource::QueryChannelForID(int channel, int* autoID)
{
    const SChannel* entry = FindChannel(channel);
    if (autoID)
        *autoID = entry ? entry->autoID : 0;
    return entry != nullptr;
}

void ZIVABrightwingSource::AutoIDAll(std::vector<SAutoIDValue>& values, bool activeOnly)
{
    values.clear();
    for (int channel : kDisplayOrder)
    {
        if (activeOnly && !mChannelActive[channel])
            continue;
        SAutoIDValue value;
        value.channel = channel;
        QueryChannelForID(channel, &value.autoIDValue);
        value.sensorIDName = GetSensorIDNameFromChannelIndex(channel);
        values.push_back(value);
    }
}

void ZIVABrightwingSource::AutoIDAllChannelsForced(std::vector<SAutoIDValue>& values)
{
    AutoIDAll(values, false);
}

void ZIVABrightwingSource::AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool)
{
    AutoIDAll(values, true);
}

int ZIVABrightwingSource::GetSensorOrder(ZIVASensor* sensor)
{
    const int channel = ZIVASource::GetSensorOrder(sensor);
    if (channel == 4)
        return 5;
    if (channel == 5)
        return 4;
    return channel;
}

void ZIVABrightwingSource::DUDSensorRemovedFromChannel(int channel)
{
    if (HasBuiltInSensor(channel) && channel >= 0 && channel < kChannelCount)
        mChannelActive[channel] = false;
}

void ZIVABrightwingSource::DUDRefreshChannels()
{
    StStopDUDActivity stopped;
    std::fill(std::begin(mChannelActive), std::end(mChannelActive), false);
    if (ZIVABrain* controller = GetDUDBrain(false))
    {
        std::vector<ZIVASensor*> sensors;
        controller->GetSensorPtrVector(sensors, 0, GetID());
        for (const ZIVASensor* sensor : sensors)
            if (const int channel = sensor->GetChannelIndex(); channel >= 0 && channel < kChannelCount)
                mChannelActive[channel] = true;
    }
    SaveSensorMaskToMemory();
}

void ZIVABrightwingSource::SetChannelActive(int channel, bool on)
{
    if (channel < 0 || channel >= kChannelCount)
        return;
    StStopDUDActivity stopped;
    mChannelActive[channel] = on;
    SaveSensorMaskToMemory();
}

int ZIVABrightwingSource::GetSynchronizationClass()
{
    return GCheckedNumbers::GetIntegerByKey(L"ZUZI_SYNCHRONIZATION_BRIGHTWING", 0);
}

unsigned char ZIVABrightwingSource::ComputeChannelMaskFromActiveSensors()
{
    unsigned char mask = 0;
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return mask;
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, 0, GetID());
    for (const ZIVASensor* sensor : sensors)
    {
        const int channel = sensor->GetChannelIndex();
        if (!GUtils::Assert(channel >= 0 && channel < kChannelCount, __FILE__,
                            "ZIVABrightwingSource::ComputeChannelMaskFromActiveSensors", __LINE__))
            continue;
        // The force is measured by both gauges.
        mask |= channel == kForceChannel ? 0x06 : static_cast<unsigned char>(1 << channel);
    }
    return mask;
}

std::vector<int> ZIVABrightwingSource::ComputeIndexesFromChannelMask(unsigned char mask)
{
    std::vector<int> indexes;
    bool force = false;
    for (int bit = 0; bit < kChannelCount; ++bit)
    {
        if (!(mask & (1 << bit)))
            continue;
        if (bit == 1)
        {
            indexes.push_back(kForceChannel);
            force = true;
        }
        else if (bit == 2)
            GUtils::Assert(force, __FILE__, "ZIVABrightwingSource::ComputeIndexesFromChannelMask", __LINE__);
        else
            indexes.push_back(bit);
    }
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

int ZIVABrightwingSource::SetSensorMask()
{
    const unsigned char mask[4] = {ComputeChannelMaskFromActiveSensors(), 0, 0, 0};
    const int result = SendCmdAndGetResponse(kSetSensorMask, mask, 4, nullptr, nullptr, mReplyMs, nullptr);
    if (result != 0 && GUtils::IsLogging())
        Trace(L"Could not set the channel mask " + GetSourceDescription(false), "ZIVABrightwingSource::SetSensorMask",
              __LINE__);
    return result;
}

bool ZIVABrightwingSource::GetStoredSetupOption()
{
    StStopDUDActivity stopped;
    const unsigned char current[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    unsigned char descriptor[30] = {};
    int received = 30;
    if (SendCmdAndGetResponse(kGetRunDescriptor, current, 4, descriptor, &received, mReplyMs, nullptr) != 0)
        return false;
    return (descriptor[7] & 0x01) != 0;
}

// --- Live data ---

bool ZIVABrightwingSource::StopAndClear()
{
    if (SendCmdAndGetResponse(kStopMeasurements, nullptr, 0, nullptr, nullptr, mStopReplyMs, nullptr) != 0)
        return false;
    return ClearMeasurementBuffer(-1) == 0;
}

int ZIVABrightwingSource::DUDStartLiveReadouts()
{
    mRestart = true;
    return ZIVASource::DUDStartLiveReadouts();
}

int ZIVABrightwingSource::DUDStopLiveReadouts()
{
    const ZIVACollectHandler* handler = GetCollectHandler(0);
    const bool wasReading = handler && handler->IsLiveReading();
    const int result = ZIVASource::DUDStopLiveReadouts();
    if (wasReading && mPortRef.GetPortType() != GPortRef::kNoPort && !StopAndClear() && GUtils::IsLogging())
        Trace(L"Can't stop and clear on " + GetSourceDescription(false), "ZIVABrightwingSource::DUDStopLiveReadouts",
              __LINE__);
    mRestart = false;
    return result;
}

bool ZIVABrightwingSource::QueryForLiveData(int channel, double* value)
{
    if (!GUtils::Assert(value != nullptr, __FILE__, "ZIVABrightwingSource::QueryForLiveData", __LINE__))
        return false;
    if (mRestart.exchange(false))
    {
        if (StopAndClear() && SetMeasurementPeriod(kLivePeriod, 1, mReplyMs) == 0 && SetSensorMask() == 0)
            SendCmdAndGetResponse(kStartMeasurements, nullptr, 0, nullptr, nullptr, mReplyMs, nullptr);
    }
    const std::vector<int> values = ReadAvailableMeasurements(channel, -1);
    if (values.empty())
    {
        *value = std::numeric_limits<double>::quiet_NaN();
        return false;
    }
    double sum = 0.0;
    for (int raw : values)
        sum += raw;
    *value = ConvertRawToVolts(static_cast<int>(sum / static_cast<double>(values.size())), channel);
    return true;
}

void ZIVABrightwingSource::DUDZeroSensors(const std::vector<int>& channels)
{
    StStopDUDActivity stopped;
    if (!StopAndClear() || SetMeasurementPeriod(kLivePeriod, 1, mReplyMs) != 0 ||
        SendCmdAndGetResponse(kStartMeasurements, nullptr, 0, nullptr, nullptr, mReplyMs, nullptr) != 0)
    {
        Trace(L"Can't set period or start collection on " + GetSourceDescription(false),
              "ZIVABrightwingSource::DUDZeroSensors", __LINE__);
        return;
    }
    Pause(kZeroMeasuringMs);
    if (SendCmdAndGetResponse(kStopMeasurements, nullptr, 0, nullptr, nullptr, mStopReplyMs, nullptr) != 0)
    {
        Trace(L"Can't stop measurements for zero on " + GetSourceDescription(false),
              "ZIVABrightwingSource::DUDZeroSensors", __LINE__);
        return;
    }
    ZIVABrain* controller = GetDUDBrain(false);
    for (int channel : channels)
    {
        const std::vector<int> values = ReadAvailableMeasurements(channel, -1);
        // A sensor unplugged, or a first packet that came late: the channel
        // keeps its calibration as it is.
        if (values.empty())
        {
            Trace(L"No readings to zero channel " + GTextUtils::ConvertIntToString(channel) + L" on " +
                      GetSourceDescription(false),
                  "ZIVABrightwingSource::DUDZeroSensors", __LINE__);
            continue;
        }
        double sum = 0.0;
        for (int raw : values)
            sum += raw;
        const double average = sum / static_cast<double>(values.size());
        ZIVASensor* sensor = controller ? controller->GetSensorForChannelIndex(GetID(), channel) : nullptr;
        if (!sensor)
            continue;
        const double volts = ConvertRawToVolts(static_cast<int>(average), channel);
        sensor->ZeroSensor(sensor->CalibrateValue(volts));
    }
    ClearMeasurementBuffer(-1);
}

int ZIVABrightwingSource::DUDReadSensorDDSMemoryBlock(int channel, unsigned char* buffer, int)
{
    if (!buffer || channel < 1 || channel > kLastChannel)
        return -1;
    return ReadNonVolatileMemory(channel, buffer, 0, GetMaxNonVolatileMemAddr(channel) + 1, mReplyMs, nullptr);
}

int ZIVABrightwingSource::DUDWriteSensorDDSMemoryBlock(int channel, const unsigned char* image, GProgressMonitor*,
                                                       int)
{
    if (!image || channel < 1 || channel > kLastChannel)
        return -1;
    return WriteNonVolatileMemoryIfChanged(channel, image, 0, GetMaxNonVolatileMemAddr(channel) + 1,
                                           kDeviceMemoryWriteMs, nullptr);
}

double ZIVABrightwingSource::GetMinimumPeriod()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return 0.001;
    std::vector<ZIVASensor*> inputs;
    controller->GetSensorPtrVector(inputs, 1, GetID());
    return inputs.size() > 3 ? 0.002 : 0.001;
}

double ZIVABrightwingSource::GetMinimumSamplePeriod(double, const GCollectionRecord*, bool)
{
    return GetMinimumPeriod();
}

double ZIVABrightwingSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    if (!record)
        return NAN;
    if (record->IsEntryMode())
        return GTextUtils::GetNumberByKey(L"ZUZI_BRIGHTWING_EVENTS_PERIOD", 0.1);
    const double period = ClampPeriodToMinimum(record, nullptr);
    return period >= 0.0 ? CalculateNearestLegalMeasurementPeriod(period, 1) : NAN;
}

double ZIVABrightwingSource::GetCollectionPeriod(const GCollectionRecord* record)
{
    return CalculateLegalSamplePeriod(record);
}

bool ZIVABrightwingSource::IsBatteryStatusOK()
{
    unsigned char status[5] = {};
    if (!QueryStatus(status, 5))
        return true;
    return (status[0] & 0x0C) == 0;
}

std::wstring ZIVABrightwingSource::GetBatteryStatusText()
{
    std::wstring state = GTextUtils::GetStringByKey(L"ZUZI_BRIGHTWING_BATTERY_LEVEL_N_A");
    unsigned char status[5] = {};
    if (mPortRef.GetPortType() != GPortRef::kNoPort && !IsControllerCollecting() && QueryStatus(status, 5))
    {
        static const wchar_t* const kStates[] = {
            L"ZUZI_BRIGHTWING_BATTERY_STATE_GOOD", L"ZUZI_BRIGHTWING_BATTERY_STATE_LOW_WHILE_SAMPLING",
            L"ZUZI_BRIGHTWING_BATTERY_STATE_LOW_ALWAYS", L"ZUZI_BRIGHTWING_BATTERY_STATE_MISSING"};
        state = GTextUtils::GetStringByKey(kStates[(status[0] & 0x0C) >> 2]);
    }
    return GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_BRIGHTWING_BATTERY_STATUS"),
                                  GTextUtils::GetStringByKey(L"ZUZI_BRIGHTWING_BATTERY_STATUS_SUB"), state);
}

// --- Values ---

int ZIVABrightwingSource::GetMaxNonVolatileMemAddr(int memoryID)
{
    if (memoryID == -1)
        return 0x5FFF;
    if (memoryID >= 1 && memoryID <= 7)
        return 127;
    return 0;
}

double ZIVABrightwingSource::ConvertToVoltage(int raw, int channel, int, int)
{
    return ConvertRawToVolts(raw, channel);
}

double ZIVABrightwingSource::ConvertRawToVolts(int raw, int channel)
{
    if (channel == kForceChannel && IsForceCalibrationLoaded())
        return raw * kForceVoltsPerUnit + kForceVoltsOffset;
    return raw * kVoltsPerCount;
}

std::uint16_t ZIVABrightwingSource::ConvertVoltsToRaw(double volts, int channel)
{
    if (channel == kForceChannel)
        return 0;
    const double raw = std::floor(volts / kVoltsPerCount + 0.5);
    if (std::isnan(raw) || raw <= 0.0)
        return 0;
    return raw >= 65535.0 ? 65535 : static_cast<std::uint16_t>(raw);
}

std::uint16_t ZIVABrightwingSource::ConvertVoltsToTriggerRaw(double value, int channel, int* gauge, bool* valid)
{
    if (gauge)
        *gauge = channel;
    if (valid)
        *valid = true;
    if (channel != kForceChannel)
        return ConvertVoltsToRaw(value, channel);
    if (!IsForceCalibrationLoaded())
        return 0;
    const double force = RoundToInt32((value - kForceVoltsOffset) / kForceVoltsPerUnit) * kForceUnit;
    const bool second = force > 0.0 ? force > kSwitchOverForce : force < -kSwitchOverForce;
    const unsigned char* image = second ? mForceImage2 : mForceImage1;
    const int page = force > 0.0 ? kPositivePage : kNegativePage;
    const int used = second ? 2 : 1;
    if (gauge)
        *gauge = used;
    const double k1 = K1(image, page);
    if (valid)
        *valid = k1 >= 0.0;
    return ConvertVoltsToRaw((force - K0(image, page)) / k1, used);
}

std::int32_t ZIVABrightwingSource::CombineForceGauges(int gauge1Raw, int gauge2Raw)
{
    if (!IsForceCalibrationLoaded())
        return 0;
    // Page 1 is the negative side: below the switch-over for a rising
    // calibration, above it for a falling one.
    const bool below = gauge1Raw < static_cast<int>(mSwitchOverRaw);
    const bool negative = below ? mForceSign : !mForceSign;
    const int page = negative ? kNegativePage : kPositivePage;
    const double f1 = ConvertRawToVolts(gauge1Raw, 1) * K1(mForceImage1, page) + K0(mForceImage1, page);
    const double f2 = ConvertRawToVolts(gauge2Raw, 2) * K1(mForceImage2, page) + K0(mForceImage2, page);
    // Gauge 1 measures up to the switch-over force; beyond it gauge 2 does,
    // and never reads less than the switch-over.
    double force = f1;
    if (negative && f1 <= -kSwitchOverForce)
        force = f2 <= -kSwitchOverForce ? f2 : -kSwitchOverForce;
    else if (!negative && f1 >= kSwitchOverForce)
        force = f2 >= kSwitchOverForce ? f2 : kSwitchOverForce;
    return RoundToInt32(force / kForceUnit);
}

bool ZIVABrightwingSource::ReadCheckedSmartMemory(int memory, unsigned char* image)
{
    return ReadNonVolatileMemory(memory, image, 0, kSmartMemorySize, mReplyMs, nullptr) == 0 &&
           ZIVASensor::VerifyDDSChecksum(image, true);
}

int ZIVABrightwingSource::LoadForceCalibration()
{
    if (IsForceCalibrationLoaded())
        return 0;
    unsigned char raw[kSmartMemorySize] = {};
    if (!ReadCheckedSmartMemory(1, raw))
        return -1;
    ZIVASensor::ConvertDDSToHost(mForceImage1, raw);
    if (!ReadCheckedSmartMemory(2, raw))
        return -1;
    ZIVASensor::ConvertDDSToHost(mForceImage2, raw);
    // The force sensor's own memory is only checked.
    if (!ReadCheckedSmartMemory(7, raw))
        return -1;
    const double k0 = K0(mForceImage1, kPositivePage);
    const double k1 = K1(mForceImage1, kPositivePage);
    mSwitchOverRaw = ConvertVoltsToRaw(-k0 / k1, 1);
    mForceSign = k1 > 0.0;
    mForceCalibrationLoaded.store(true, std::memory_order_release);
    return 0;
}

// --- Buffers ---

int ZIVABrightwingSource::BufferOf(int channel) const
{
    return channel == kForceChannel && !IsForceCalibrationLoaded() ? 1 : channel;
}

int ZIVABrightwingSource::GetNumMeasurementsAvailable(int channel)
{
    return ZIVABlobSource::GetNumMeasurementsAvailable(BufferOf(channel));
}

std::vector<int> ZIVABrightwingSource::ReadAvailableMeasurements(int channel, int maximum)
{
    return ZIVABlobSource::ReadAvailableMeasurements(BufferOf(channel), maximum);
}

int ZIVABrightwingSource::ReadMeasurements(int channel, int* destination, std::int64_t* timeStamps, int maximum,
                                           int* count)
{
    return ZIVABlobSource::ReadMeasurements(BufferOf(channel), destination, timeStamps, maximum, count);
}

int ZIVABrightwingSource::GetLatestMeasurement(int channel)
{
    return ZIVABlobSource::GetLatestMeasurement(BufferOf(channel));
}

int ZIVABrightwingSource::ClearMeasurementBuffer(int channel)
{
    return ZIVABlobSource::ClearMeasurementBuffer(channel == -1 ? -1 : BufferOf(channel));
}

std::uint32_t ZIVABrightwingSource::GetOverwrittenSamples(int channel)
{
    return ZIVABlobSource::GetOverwrittenSamples(BufferOf(channel));
}

int ZIVABrightwingSource::ProcessMeasurementBlob(const unsigned char* blob)
{
    const int length = blob[1];
    const int mask = blob[6];
    int channels[kChannelCount];
    int k = 0;
    for (int bit = 0; bit < kChannelCount; ++bit)
        if (mask & (1 << bit))
            channels[k++] = bit;
    // A packet that claims more samples than it carries gives those it has.
    int n = blob[7];
    if (k > 0 && length >= 8)
        n = std::min(n, (length - 8) / (2 * k));
    else
        n = 0;
    if (n < blob[7] && GUtils::IsLogging())
        Trace(L"Measurement blob holds fewer samples than it claims", "ZIVABrightwingSource::ProcessMeasurementBlob",
              __LINE__);
    const int buffers = static_cast<int>(mChannelBuffers.size());
    if (k == 0 || n == 0 || channels[k - 1] >= buffers)
        return ++mMeasurementBlobCount;

    int values[kMostSamples];
    int gauge1[kMostSamples];
    int gauge2[kMostSamples];
    bool hasGauge1 = false;
    bool hasGauge2 = false;
    for (int p = 0; p < k; ++p)
    {
        for (int s = 0; s < n; ++s)
        {
            const int offset = 8 + 2 * (s * k + p);
            values[s] = (blob[offset] | (blob[offset + 1] << 8)) * 16;
        }
        const int channel = channels[p];
        mChannelBuffers[static_cast<size_t>(channel)]->Write(values, 4 * n);
        mLatestSamples[static_cast<size_t>(channel)] = values[n - 1];
        if (channel == 1)
        {
            std::copy(values, values + n, gauge1);
            hasGauge1 = true;
        }
        else if (channel == 2)
        {
            std::copy(values, values + n, gauge2);
            hasGauge2 = true;
        }
    }
    if (hasGauge1 && hasGauge2 && IsForceCalibrationLoaded() && buffers > kForceChannel)
    {
        for (int s = 0; s < n; ++s)
            values[s] = CombineForceGauges(gauge1[s], gauge2[s]);
        mChannelBuffers[kForceChannel]->Write(values, 4 * n);
        mLatestSamples[kForceChannel] = values[n - 1];
    }
    return ++mMeasurementBlobCount;
}

// --- Test seams ---

void ZIVABrightwingSource::SetReplyTimeoutsForTesting(int milliseconds)
{
    mReplyMs = milliseconds;
    mStopReplyMs = milliseconds;
}

void ZIVABrightwingSource::SetPauseForTesting(void (*pause)(unsigned))
{
    sPause = pause;
}

void ZIVABrightwingSource::Pause(unsigned milliseconds)
{
    if (sPause)
        sPause(milliseconds);
    else
        GUtils::Sleep(milliseconds);
}
