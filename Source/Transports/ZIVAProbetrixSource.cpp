/*
 * Connects one Probetrix device to the application: it opens the port, creates a channel per
 * sensor, identifies sensors, takes short bursts for live values and zeroing, and works out the
 * collection period. Channels are numbered 1 to 4 here but from 0 in the device calls, so the
 * number drops by one at that border. Live reading and zeroing share the same path, a burst of
 * interleaved scans that is then averaged per channel. The set-up flags record which channels the
 * open device already has and must be cleared when it is reopened.
 */
#include "ZIVAProbetrixSource.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GFileIO.h"
#include "GProbetrixDevice.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SAutoIDValue.h"
#include "SDeferredCommand.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerProbetrix.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <cmath>
#include <limits>

namespace
{
const double kBurstPeriod = 0.001;
// Samples per channel: at 0.001 s each, 1000 span 1 s and 200 span 0.2 s. ReadBurst stops waiting
// after about 500 ms, so a live burst is read before it has run its full length.
const std::uint64_t kLiveBurstSamples = 1000;
const std::uint64_t kZeroBurstSamples = 200;
const unsigned kPollMs = 50;
const unsigned kWaitMs = 500;
const double kFastestRate = 48000.0;
const double kMotionDetectorPeriod = 0.02;
const double kDigitalPeriodFloor = 0.01;
const int kInputSensors = 1;
const int kDigitalIn = 1;

// Channel 4's sensors are looked up among the catalogue's digital ones.
std::wstring CatalogueName(int autoID, int channel)
{
    SSensorRecord record;
    // An empty name means the catalogue has no sensor with this id for the channel's kind.
    if (ZIVASensorMap::FindSensorRecordByAutoID(autoID, Probetrix::IsDigitalChannel(channel), &record))
        return record.idName;
    return std::wstring();
}
} // namespace

ZIVAProbetrixSource::ZIVAProbetrixSource(GStdObject* parent) : ZIVASource(kSourceType, parent) {}

ZIVAProbetrixSource::~ZIVAProbetrixSource()
{
    // The handler's worker calls this source's operations.
    ShutDownActivity();
    mLiveSamples.clear();
}

GProbetrixDevice* ZIVAProbetrixSource::GetProbetrixDevice() const
{
    // Gives null when there is no device or it is of another type, so callers test the result
    // before use.
    return dynamic_cast<GProbetrixDevice*>(GetDeviceIO());
}

bool ZIVAProbetrixSource::IsChannelSetUp(int channel) const
{
    return channel >= 1 && channel <= 4 && mChannelSetUp[static_cast<size_t>(channel - 1)];
}

void ZIVAProbetrixSource::SleepMs(unsigned milliseconds)
{
    GUtils::Sleep(milliseconds);
}

// --- Persistence ---

void ZIVAProbetrixSource::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagDUDProbetrixSource, true);
    ZIVASource::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagDUDProbetrixSource, true);
}

bool ZIVAProbetrixSource::ProcessTag(GFileIO& reader, int tag)
{
    // The object lives until the method returns, so it covers all of the base class's work on the
    // tag.
    StSuspendedBroadcasts suspended(*this);
    return ZIVASource::ProcessTag(reader, tag);
}

int ZIVAProbetrixSource::Message(int message, void* data)
{
    return ZIVASource::Message(message, data);
}

// --- The device ---

int ZIVAProbetrixSource::InitDevice(const GPortRef* portRef)
{
    if (!portRef)
        return -1;
    // The copy is kept because ReinitializeInterface() opens the device again from it.
    mPortRef = *portRef;
    DeleteDevice();
    mDeviceNumber = -1;
    // No port is a valid choice, not an error: the old device is gone, the number stays -1 and the
    // answer is 0.
    if (mPortRef.GetPortType() == GPortRef::kNoPort || mPortRef.GetDisplayName().empty())
        return 0;
    auto* device = new GProbetrixDevice(this, &mPortRef);
    mDeviceIO = device;
    const int result = device->Open(&mPortRef);
    if (result != 0)
    {
        DeleteDevice();
        return result;
    }
    // The library names its devices by location: one device per source.
    mDeviceNumber = 0;
    return 0;
}

int ZIVAProbetrixSource::DUDTestConnection()
{
    // The device is not asked: the version is fixed, so this succeeds even with no device open.
    SetFirmwareVersion(1.0);
    mFirmwareVersionText = L"1";
    return 0;
}

void ZIVAProbetrixSource::DUDCreateCollectHandler()
{
    // Data generation stops and the old handlers go before the new one is added, so two handlers
    // never serve this source together.
    StopGeneratingData();
    DUDDeleteCollectHandlers();
    auto* handler = new ZIVACollectHandlerProbetrix(this);
    GUtils::Assert(handler != nullptr, __FILE__, "ZIVAProbetrixSource::DUDCreateCollectHandler", __LINE__);
    DUDAddCollectHandler(handler);
}

std::wstring ZIVAProbetrixSource::GetNIDAQVersionText() const
{
    GProbetrixDevice* device = GetProbetrixDevice();
    if (device)
        return device->GetNIDAQVersionText();
    // The version belongs to the library, not to a device.
    const GPortRef none(GPortRef::kNoPort, std::wstring(), std::wstring());
    GProbetrixDevice scratch(nullptr, &none);
    return scratch.GetNIDAQVersionText();
}

void ZIVAProbetrixSource::GetUnusedPorts(bool asMenuTexts, std::vector<std::wstring>* list,
                                         std::vector<unsigned>* kinds)
{
    if (!GUtils::Assert(list != nullptr, __FILE__, "ZIVAProbetrixSource::GetUnusedPorts", __LINE__))
        return;
    list->clear();
    const ZIVABrain* controller = GetDUDBrain(false);
    for (const std::wstring& name : GProbetrixDevice::GetAvailableDeviceNames())
    {
        // With no controller there is nothing to check against, and each attached device is
        // listed.
        if (controller && controller->IsPortInUse(name))
            continue;
        // As a menu text each device gets the same wording, so entries can be told apart only by
        // their position.
        list->push_back(asMenuTexts ? GTextUtils::GetStringByKey(L"ZUZI_CONNECT_PROBETRIX") : name);
        if (kinds)
            kinds->push_back(kPortKind);
    }
}

// --- Sensors and channels ---

std::vector<ZIVASensor*> ZIVAProbetrixSource::Sensors() const
{
    std::vector<ZIVASensor*> sensors;
    if (const ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(sensors, 0, GetID());
    return sensors;
}

ZIVASensor* ZIVAProbetrixSource::SensorOnChannel(int channel) const
{
    const ZIVABrain* controller = GetDUDBrain(false);
    return controller ? controller->GetSensorForChannelIndex(GetID(), channel) : nullptr;
}

void ZIVAProbetrixSource::SetupSensor(ZIVASensor* sensor)
{
    GProbetrixDevice* device = GetProbetrixDevice();
    if (!device || !sensor)
        return;
    const int channel = sensor->GetChannelIndex();
    // The flag keeps a channel from being created twice on the same open device.
    if (channel < 1 || channel > 4 || mChannelSetUp[static_cast<size_t>(channel - 1)])
        return;
    // The flag is set only on success, so a failed channel is tried again at the next call.
    if (device->OSCreateChannel(channel - 1, sensor->GetSensorTypeCode()) == 0)
        mChannelSetUp[static_cast<size_t>(channel - 1)] = true;
}

void ZIVAProbetrixSource::ReinitializeInterface()
{
    std::vector<SAutoIDValue> scratch;
    AutoIDAllChannels(scratch, false);
    GProbetrixDevice* device = GetProbetrixDevice();
    if (!device)
        return;
    device->Close();
    device->Open(&mPortRef);
    // The flags describe the device as it was before closing. If they stayed set, SetupSensor()
    // would return early and the reopened device would lack those channels.
    mChannelSetUp.fill(false);
    for (ZIVASensor* sensor : Sensors())
        SetupSensor(sensor);
}

std::vector<double> ZIVAProbetrixSource::ReadBurst(std::uint64_t samplesPerChannel, unsigned enough, bool moreThan)
{
    std::vector<double> samples;
    GProbetrixDevice* device = GetProbetrixDevice();
    if (!device)
        return samples;
    // The clock is set before the task starts, and the samples are read before it stops.
    device->SetSampleClock(kBurstPeriod, samplesPerChannel);
    device->StartAnalogTask();
    for (unsigned waited = 0;; waited += kPollMs)
    {
        const unsigned available = device->GetAvailableSamples();
        // Both callers stop at ten samples: live reading asks for more than 9, zeroing for at
        // least 10.
        if (moreThan ? available > enough : available >= enough)
            break;
        // A time-out is not a failure: after ten sleeps of 50 ms the loop ends and what has
        // arrived is read, which may be nothing.
        if (waited >= kWaitMs)
            break;
        SleepMs(kPollMs);
    }
    device->OSReadAnalogSamples(&samples, -1);
    device->StopAnalogTask();
    return samples;
}

double ZIVAProbetrixSource::ChannelMean(const std::vector<double>& scans, int channel) const
{
    GProbetrixDevice* device = GetProbetrixDevice();
    const int stride = device ? device->GetAnalogChannelCount() : 0;
    // Scans are interleaved, one value per channel in turn, so a channel's values lie a stride
    // apart. With 3 channels, position 1 and 12 values, the loop adds indexes 1, 4, 7 and 10 and
    // divides by 12 / 3 = 4.
    const int position = device ? device->GetScanPosition(channel - 1) : -1;
    // A sensor whose channel is not in the task has no values in the scans.
    if (stride <= 0 || position < 0 || scans.size() < static_cast<size_t>(stride))
        return std::numeric_limits<double>::quiet_NaN();
    double sum = 0.0;
    for (size_t i = static_cast<size_t>(position); i < scans.size(); i += static_cast<size_t>(stride))
        sum += scans[i];
    return sum / static_cast<double>(scans.size() / static_cast<size_t>(stride));
}

bool ZIVAProbetrixSource::QueryForLiveData(int channel, double* value)
{
    if (!GUtils::Assert(value != nullptr && GetProbetrixDevice() != nullptr, __FILE__,
                        "ZIVAProbetrixSource::QueryForLiveData", __LINE__))
        return false;
    const std::vector<ZIVASensor*> sensors = Sensors();
    size_t position = sensors.size();
    for (size_t i = 0; i < sensors.size(); ++i)
        if (sensors[i]->GetChannelIndex() == channel)
        {
            position = i;
            break;
        }
    if (!GUtils::Assert(position < sensors.size(), __FILE__, "ZIVAProbetrixSource::QueryForLiveData", __LINE__))
        return false;
    // Only the first sensor in the list takes a new burst; the others reuse its samples, so all
    // values of one round come from the same moment. A round must therefore begin with the first
    // sensor. With sensors on channels 2 and 3, asking for 2 reads the device and asking for 3
    // only averages.
    if (position == 0)
        mLiveSamples = ReadBurst(kLiveBurstSamples, 9, true);
    *value = ChannelMean(mLiveSamples, channel);
    // NaN marks a channel without data. It is also left in value, so the caller must go by the
    // return value.
    return !std::isnan(*value);
}

void ZIVAProbetrixSource::DUDZeroSensors(const std::vector<int>& channels)
{
    if (!GUtils::Assert(GetProbetrixDevice() != nullptr, __FILE__, "ZIVAProbetrixSource::DUDZeroSensors", __LINE__))
        return;
    // One burst serves all the channels, and it is kept apart from mLiveSamples so that live
    // readings are not disturbed.
    const std::vector<double> samples = ReadBurst(kZeroBurstSamples, 10, false);
    if (samples.empty())
        return;
    for (int channel : channels)
    {
        const double mean = ChannelMean(samples, channel);
        ZIVASensor* sensor = SensorOnChannel(channel);
        // The mean is a raw reading, so it passes through the sensor's calibration before it is
        // used as the zero point. Channels without a sensor or without data are skipped.
        if (sensor && !std::isnan(mean))
            sensor->ZeroSensor(sensor->CalibrateValue(mean));
    }
}

void ZIVAProbetrixSource::AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool)
{
    values.clear();
    for (int channel = 1; channel <= 4; ++channel)
    {
        SAutoIDValue value;
        value.channel = channel;
        values.push_back(value);
    }
    if (GProbetrixDevice* device = GetProbetrixDevice())
    {
        std::vector<int> ids;
        device->OSAutoIDSensors(&ids);
        // When the device returns no ids at all, the caller gets an empty list instead of four
        // entries that look like empty channels.
        if (ids.empty())
            values.clear();
        // The bound on both sizes copes with a device that returns fewer or more than four ids.
        for (size_t i = 0; i < values.size() && i < ids.size(); ++i)
            values[i].autoIDValue = ids[i];
    }
    for (SAutoIDValue& value : values)
    {
        value.sensorIDName = CatalogueName(value.autoIDValue, value.channel);
        // An id the catalogue does not know is reported as 0, so a non-zero id in the list always
        // comes with a name.
        if (value.sensorIDName.empty())
            value.autoIDValue = 0;
    }
}

void ZIVAProbetrixSource::AutoIDOneChannel(SAutoIDValue& value)
{
    GProbetrixDevice* device = GetProbetrixDevice();
    if (!GUtils::Assert(device != nullptr, __FILE__, "ZIVAProbetrixSource::AutoIDOneChannel", __LINE__))
        return;
    std::vector<int> ids;
    // The device identifies its channels together, so all ids are fetched and one is picked:
    // channel 1 is ids[0].
    device->OSAutoIDSensors(&ids);
    value.sensorIDName.clear();
    // No values: nothing is known of the channel.
    const bool known = value.channel >= 1 && static_cast<size_t>(value.channel) <= ids.size();
    value.autoIDValue = known ? ids[static_cast<size_t>(value.channel - 1)] : 0;
    if (known)
        value.sensorIDName = CatalogueName(value.autoIDValue, value.channel);
}

int ZIVAProbetrixSource::DUDReadSensorDDSMemoryBlock(int channel, unsigned char* buffer, int)
{
    GProbetrixDevice* device = GetProbetrixDevice();
    if (!GUtils::Assert(device != nullptr, __FILE__, "ZIVAProbetrixSource::DUDReadSensorDDSMemoryBlock", __LINE__))
        return -1;
    return device->ReadSmartSensorMemory(channel - 1, buffer);
}

void ZIVAProbetrixSource::ProcessDeferredCommand(SDeferredCommand* command)
{
    GProbetrixDevice* device = GetProbetrixDevice();
    if (!GUtils::Assert(device != nullptr && command != nullptr, __FILE__,
                        "ZIVAProbetrixSource::ProcessDeferredCommand", __LINE__))
        return;
    switch (command->code)
    {
    // Only code 0 uses the command's own value; codes 1 and 2 write fixed ones.
    case 0: device->WriteDigitalOutput(command->value); break;
    case 1: device->WriteDigitalOutput(2); break;
    case 2: device->WriteDigitalOutput(0); break;
    default:
        GUtils::Assert(false, __FILE__, "ZIVAProbetrixSource::ProcessDeferredCommand", __LINE__);
        break;
    }
}

// --- Periods ---

double ZIVAProbetrixSource::GetMinimumMeasurementPeriod(const GCollectionRecord*)
{
    std::vector<ZIVASensor*> inputs;
    if (const ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(inputs, kInputSensors, GetID());
    // The input sensors share the fastest rate: three of them need at least 3 / 48000 s, or 62.5
    // microseconds. With none the minimum is 0.
    double minimum = static_cast<double>(inputs.size()) / kFastestRate;
    bool allMotionDetectors = !inputs.empty();
    for (ZIVASensor* sensor : inputs)
    {
        const SSensorRecord& record = sensor->GetSensorMapRecord();
        const std::wstring name = sensor->GetIDName();
        // A slow digital sensor raises the minimum to its own maxDelta, but only above 0.01 s; MD
        // and HP are exempt. One with 0.05 beside two analog sensors makes the minimum 0.05.
        if (record.channelType == kDigitalIn && name != L"MD" && name != L"HP" &&
            record.maxDelta > kDigitalPeriodFloor)
            minimum = std::max(minimum, record.maxDelta);
        if (name != L"MD")
            allMotionDetectors = false;
    }
    // The 0.02 s floor holds only when every input is an MD; a single other sensor among them
    // lifts it.
    if (allMotionDetectors)
        minimum = std::max(minimum, kMotionDetectorPeriod);
    return minimum;
}

double ZIVAProbetrixSource::GetCollectionPeriod(const GCollectionRecord* record)
{
    if (record && record->IsEntryMode())
        return GTextUtils::GetNumberByKey(L"ZUZI_EVENTS_SAMPLE_PERIOD", 0.1);
    // Both periods go through the same rounding, so the comparison below is between two allowable
    // values.
    const double least = Probetrix::GetAllowableDeltaT(GetMinimumMeasurementPeriod(record));
    const double wanted =
        Probetrix::GetAllowableDeltaT(record ? record->GetDeltaT() : std::numeric_limits<double>::quiet_NaN());
    // Written this way round, a wanted period that is NaN fails the comparison and the least
    // period is used.
    return wanted >= least ? wanted : least;
}

int ZIVAProbetrixSource::GetSynchronizationClass()
{
    return GCheckedNumbers::GetIntegerByKey(L"ZUZI_SYNCHRONIZATION_PROBETRIX", 40);
}

double ZIVAProbetrixSource::GetMinimumSamplePeriod(double period, const GCollectionRecord*, bool)
{
    return period;
}

double ZIVAProbetrixSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    // Uses the same calculation as the collection itself, so the period reported as legal is the
    // one a collection gets.
    return GetCollectionPeriod(record);
}
