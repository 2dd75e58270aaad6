/*
 * Drives a Wren, which delivers raw readings between a start and a stop command. InitDevice
 * supplies the device and its opening command to the base's InitJotDevice, and SetupSensor then
 * selects the analog input that suits the sensor. QueryForLiveData runs a short burst of its own
 * and averages it; the base's zeroing reaches it through the virtual call. Failed commands are
 * passed to HandleTroubleCommunicating, apart from the result a caller may get. The sensor memory
 * methods need the concrete GWrenDevice, while the other operations work through the family's
 * device class.
 */
#include "ZIVAWrenSource.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GFileIO.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GWrenDevice.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerWren.h"
#include "ZIVASensor.h"

#include <cmath>
#include <cstdint>

namespace
{
const int kReplyMs = 1000;
const int kInitTimeoutMs = 10000;
const int kSensorIDLength = 4;
const double kMinimumPeriod = 0.005;
const double kDefaultLivePoints = 30.0;
const double kDefaultLivePeriod = 0.006;
const double kDefaultSlowPeriod = 0.5;
const unsigned kLivePassMs = 10;
// With passes of 10 ms this limits a live readout to 100 passes. The default burst of 30 points at
// 0.006 s spans about 0.18 s, well inside it.
const unsigned kLiveGatherMs = 1000;
const unsigned char kWideInput = 1;
const unsigned char kNarrowInput = 2;
} // namespace

ZIVAWrenSource::ZIVAWrenSource(GStdObject* parent) : ZIVAWrenBaseSource(kSourceType, parent) {}

ZIVAWrenSource::~ZIVAWrenSource()
{
    // The base destructor does this too, but by then virtual calls no longer reach this class's
    // overrides. Activity that uses them has to end while this part of the object still exists.
    ShutDownActivity();
}

void ZIVAWrenSource::WriteToXDUDStream(std::wostream& stream)
{
    WriteFamilyElement(stream, GFileIO::kTagDUDWrenSource);
}

bool ZIVAWrenSource::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts suspended(*this);
    return ZIVAWrenBaseSource::ProcessTag(reader, tag);
}

int ZIVAWrenSource::InitDevice(const GPortRef* portRef)
{
    return InitJotDevice(
        portRef, [this](const GPortRef* port) { return new GWrenDevice(GWrenDevice::kDeviceType, this, port); },
        [this](GWrenBaseDevice& device)
        {
            // The opening command gets ten times the time-out of the others. On failure the
            // trouble is reported while the device still exists; the base deletes it once this
            // result is returned.
            const int result =
                device.SendCmdAndGetResponse(WREN_CMD_ID_INIT, nullptr, 0, nullptr, nullptr, kInitTimeoutMs);
            if (result != 0)
                HandleTroubleCommunicating();
            return result;
        });
}

void ZIVAWrenSource::DUDCreateCollectHandler()
{
    // The base version is not called, because it would add its own handler instead of the Wren's.
    StopGeneratingData();
    DUDDeleteCollectHandlers();
    auto* handler = new ZIVACollectHandlerWren(this);
    GUtils::Assert(handler != nullptr, __FILE__, "ZIVAWrenSource::DUDCreateCollectHandler", __LINE__);
    DUDAddCollectHandler(handler);
}

double ZIVAWrenSource::GetMinimumSamplePeriod(double, const GCollectionRecord*, bool)
{
    // The device's own limit counts when there is one; the fixed 0.005 s serves an offline
    // interface. The period passed in is ignored.
    GWrenBaseDevice* device = GetWrenDevice();
    return device ? device->GetMinimumPeriod(0) : kMinimumPeriod;
}

int ZIVAWrenSource::GetSynchronizationClass()
{
    return GCheckedNumbers::GetIntegerByKey(L"ZUZI_SYNCHRONIZATION_JOT_LINK", 0);
}

void ZIVAWrenSource::SetupSensor(ZIVASensor* sensor)
{
    if (!sensor || !IsWrenDeviceOpen())
        return;
    GWrenBaseDevice* device = AssertedWrenDevice("ZIVAWrenSource::SetupSensor");
    if (!device)
        return;
    // Every sensor type other than the wide range probe gets the narrow input.
    const unsigned char input = sensor->GetSensorTypeCode() == GWrenDevice::kWideRangeProbe ? kWideInput : kNarrowInput;
    if (device->SendCmdAndGetResponse(WREN_CMD_ID_SET_ANALOG_INPUT_CHANNEL, &input, 1, nullptr, nullptr, kReplyMs) !=
        0)
        HandleTroubleCommunicating();
}

bool ZIVAWrenSource::QueryForLiveData(int, double* value)
{
    // Each path returns true, even after a failed command. The caller learns from the NaN, set
    // before anything else can fail, that there is no reading.
    if (!GUtils::Assert(value != nullptr, __FILE__, "ZIVAWrenSource::QueryForLiveData", __LINE__))
        return true;
    *value = std::nan("");
    GWrenBaseDevice* device = AssertedWrenDevice("ZIVAWrenSource::QueryForLiveData");
    std::vector<ZIVASensor*> sensors;
    if (ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(sensors, 0, GetID());
    // Exactly one sensor is required because its type code decides how the averaged raw value is
    // converted.
    if (!GUtils::Assert(sensors.size() == 1, __FILE__, "ZIVAWrenSource::QueryForLiveData", __LINE__) || !device)
        return true;
    const std::size_t wanted = GCheckedNumbers::GetUnsignedByKey(L"ZUZI_WREN_LIVEREADOUTS_NUM_POINTS",
                                                                 static_cast<unsigned>(kDefaultLivePoints));
    const double period = GTextUtils::GetNumberByKey(L"ZUZI_WREN_LIVEREADOUTS_PERIOD", kDefaultLivePeriod);

    std::vector<std::int32_t> collected;
    // A run that may still be going is stopped before the period is changed, and the burst goes on
    // only if both commands succeed.
    int result =
        device->SendCmdAndGetResponse(WREN_CMD_ID_STOP_MEASUREMENTS, nullptr, 0, nullptr, nullptr, kReplyMs);
    if (result == 0)
    {
        result = device->SetMeasurementPeriod(period, 0, kReplyMs);
        if (result == 0)
        {
            // Discards readings left from an earlier run, which would otherwise enter the mean.
            device->ClearDeviceIO();
            device->SendCmdAndGetResponse(WREN_CMD_ID_START_MEASUREMENTS, nullptr, 0, nullptr, nullptr, kReplyMs);
            // The counter moves by the pause alone: reading takes no time.
            unsigned counted = 0;
            do
            {
                // A pass may bring several readings or none. Those beyond the wanted number are
                // kept and averaged as well.
                const std::vector<std::int32_t> readings = device->ReadRawMeasurements(-1);
                collected.insert(collected.end(), readings.begin(), readings.end());
                SleepMs(kLivePassMs);
                counted += kLivePassMs;
            } while (collected.size() < wanted && counted < kLiveGatherMs);
            // Sent whether or not enough readings came, so the device is not left measuring. If
            // this stop fails, the readings gathered are dropped.
            result = device->SendCmdAndGetResponse(WREN_CMD_ID_STOP_MEASUREMENTS, nullptr, 0, nullptr, nullptr,
                                                   kReplyMs);
        }
    }
    if (result != 0)
    {
        HandleTroubleCommunicating();
        return true;
    }
    // The test for empty matters when the table asks for 0 points: the size test then passes, but
    // LiveValueOf needs at least one reading.
    if (collected.size() < wanted || collected.empty())
        return true;
    *value = LiveValueOf(*device, collected, sensors.front()->GetSensorTypeCode());
    return true;
}

bool ZIVAWrenSource::QueryChannelForID(int, int* autoID)
{
    GWrenBaseDevice* device = AssertedWrenDevice("ZIVAWrenSource::QueryChannelForID");
    if (!device || !GUtils::Assert(autoID != nullptr, __FILE__, "ZIVAWrenSource::QueryChannelForID", __LINE__))
        return false;
    unsigned char reply[kSensorIDLength] = {};
    int length = kSensorIDLength;
    int result = device->SendCmdAndGetResponse(WREN_CMD_ID_GET_SENSOR_ID, nullptr, 0, reply, &length, kReplyMs);
    // Fewer bytes would make the auto-ID of whatever the buffer held.
    if (result == 0 && length < kSensorIDLength)
    {
        GUtils::Trace(L"Sensor ID reply of " + std::to_wstring(length) + L" bytes", __FILE__,
                      "ZIVAWrenSource::QueryChannelForID", __LINE__);
        result = -1;
    }
    if (result != 0)
    {
        HandleTroubleCommunicating();
        return false;
    }
    int id = 0;
    GUtils::OSConvertBytesToInt(reply[0], reply[1], reply[2], reply[3], &id);
    // A negative ID is an answer without a usable sensor: the auto-ID becomes 0 and no trouble is
    // reported. After a failed command, by contrast, the caller's variable is left untouched.
    if (id < 0)
    {
        *autoID = 0;
        return false;
    }
    *autoID = id;
    return true;
}

double ZIVAWrenSource::GetCollectionPeriod(const GCollectionRecord* record)
{
    if (!GUtils::Assert(record != nullptr, __FILE__, "ZIVAWrenSource::GetCollectionPeriod", __LINE__))
        return kMinimumPeriod;
    const double clamped = ClampPeriodToMinimum(record, nullptr);
    if (record->IsEntryMode())
        return GetEventsPeriod();
    // Checked before the device is consulted, so a slow period is returned exactly as recorded.
    // With the default limit of 0.5 s, a period of 0.5 or 2 s comes back unchanged, while 0.1 s
    // goes on to the device's nearest legal period.
    if (record->GetDeltaT() >= GTextUtils::GetNumberByKey(L"ZUZI_SLOW_COLLECTION_PERIOD", kDefaultSlowPeriod))
        return record->GetDeltaT();
    if (GWrenBaseDevice* device = GetWrenDevice())
        return device->CalculateNearestLegalMeasurementPeriod(clamped, 0);
    // Without a device there is no list of legal periods to round to, so the clamped period
    // stands.
    return clamped;
}

int ZIVAWrenSource::DUDReadSensorDDSMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags)
{
    // The base's block read arrives here with address 0 and length 128. The cast goes to the
    // concrete class, so a device of another family is refused with -1.
    auto* device = dynamic_cast<GWrenDevice*>(GetDeviceIO());
    if (!GUtils::Assert(device != nullptr, __FILE__, "ZIVAWrenSource::DUDReadSensorDDSMemory", __LINE__))
        return -1;
    return device->ReadNonVolatileMemory(0, buffer, address, length, timeoutMs, flags);
}

int ZIVAWrenSource::DUDWriteSensorDDSMemory(const unsigned char* buffer, int address, int length, int timeoutMs,
                                            int flags)
{
    auto* device = dynamic_cast<GWrenDevice*>(GetDeviceIO());
    if (!GUtils::Assert(device != nullptr, __FILE__, "ZIVAWrenSource::DUDWriteSensorDDSMemory", __LINE__))
        return -1;
    return device->WriteSensorMemoryImage(0, buffer, address, length, timeoutMs, flags);
}

void ZIVAWrenSource::GetUnusedPorts(bool forMenu, std::vector<std::wstring>* texts, std::vector<unsigned>* kinds)
{
    std::vector<std::wstring> devices;
    // Collects the attached devices; ListUnusedPorts then leaves out those whose port is in use.
    ZIVABrain::GetAvailableWrenDevices(devices);
    ListUnusedPorts(devices, L"ZUZI_CONNECT_WREN", kConnectionKind, forMenu, texts, kinds);
}
