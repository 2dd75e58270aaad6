/*
 * Opens the family's devices and runs the operations they share, as request and reply commands
 * sent through the one device held in mDeviceIO. A family calls InitJotDevice with two callbacks,
 * one that makes its device and one that sends the opening commands; when both succeed, the LED,
 * status and identify operations have an open device to talk to. Operations such as the connection
 * test and Identify check IsWrenDeviceOpen before they take the typed pointer from
 * AssertedWrenDevice, so an offline interface is turned away without an assertion. Zeroing,
 * auto-ID and the memory blocks are skeletons that call virtual methods answered by the family.
 */
#include "ZIVAWrenBaseSource.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GFileIO.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GWrenBaseDevice.h"
#include "SSensorRecord.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerWrenBase.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <cmath>
#include <cstring>

namespace
{
const int kReplyMs = 1000;
const int kStatusLength = 5;
const int kDeviceIDLength = 6;
const int kMemoryBlockLength = 128;
const int kDefaultReadTimeoutMs = 5000;
const int kDefaultWriteTimeoutMs = 15000;
const int kIdentifyFlashes = 20;
const unsigned kIdentifyPauseMs = 50;
const double kDefaultEventsPeriod = 0.1;

// Colour byte and brightness of each LED setting.
struct SLEDState
{
    unsigned char colour;
    unsigned char brightness;
};
// The index is the setting number. GetLEDSetting finds a setting by its colour byte alone, so the
// colours must stay distinct. A setting outside the table is sent with colour 0, which on reading
// back matches setting 3, whatever the brightness.
const SLEDState kLEDStates[] = {{192, 16}, {64, 16}, {128, 16}, {0, 4}};
const SLEDState kOtherLEDState = {0, 16};

// The value of the BCD byte's two digits, the high one weighted by high.
double BCDDigits(unsigned char byte, double high)
{
    // With high = 10.0 the byte 0x12 gives 10 * 1 + 1 * 2 = 12; with high = 0.1 the byte 0x34
    // gives 0.3 + 0.04 = 0.34. A nibble above 9 is not rejected and simply counts as 10 to 15.
    return high * ((byte >> 4) & 0x0F) + high / 10.0 * (byte & 0x0F);
}
} // namespace

ZIVAWrenBaseSource::ZIVAWrenBaseSource(int type, GStdObject* parent) : ZIVASource(type, parent) {}

ZIVAWrenBaseSource::~ZIVAWrenBaseSource()
{
    // The handler's worker calls this source's operations.
    ShutDownActivity();
    // SetLEDSetting asserts an open device, so an offline interface must be kept from reaching it.
    if (IsWrenDeviceOpen())
        SetLEDSetting(kLEDLeft);
}

GWrenBaseDevice* ZIVAWrenBaseSource::GetWrenDevice() const
{
    // Null means either that there is no device or that the device is not of this family; the cast
    // does not tell the two apart.
    return dynamic_cast<GWrenBaseDevice*>(GetDeviceIO());
}

bool ZIVAWrenBaseSource::IsWrenDeviceOpen() const
{
    // Tests the device whatever its class, which is why callers still check the pointer from
    // AssertedWrenDevice for null afterwards.
    return mDeviceIO && mDeviceIO->IsOpen();
}

GWrenBaseDevice* ZIVAWrenBaseSource::AssertedWrenDevice(const char* function) const
{
    GWrenBaseDevice* device = GetWrenDevice();
    GUtils::Assert(device != nullptr, __FILE__, function, __LINE__);
    return device;
}

void ZIVAWrenBaseSource::SleepMs(unsigned milliseconds)
{
    GUtils::Sleep(milliseconds);
}

// --- Opening ---

int ZIVAWrenBaseSource::InitJotDevice(const GPortRef* portRef, const DeviceMaker& make, const OpeningCommands& open)
{
    if (!portRef)
        return -1;
    // The maker and Open are given the address of this copy, not of the caller's object, so it has
    // to be filled before the device is made.
    mPortRef = *portRef;
    DeleteDevice();
    mDeviceNumber = -1;
    // An interface kept offline: added by the user or read from a document.
    if (mPortRef.GetPortType() == GPortRef::kNoPort || mPortRef.GetDisplayName().empty())
        return 0;
    GWrenBaseDevice* device = make(&mPortRef);
    // Stored before opening because SetLEDSetting looks the device up through this member, and
    // because DeleteDevice below must find it when a step fails.
    mDeviceIO = device;
    // Stays -1 when no device was made or it did not open, so those cases end in DeleteDevice just
    // like failed opening commands. The result of setting the LED is not part of it.
    int result = -1;
    if (device && device->Open(&mPortRef) == 0 && device->IsOpen())
    {
        result = open(*device);
        if (result == 0)
            SetLEDSetting(kLEDReady);
    }
    // The library names its devices by port: one device per source.
    if (result == 0)
        mDeviceNumber = 0;
    else
        DeleteDevice();
    return result;
}

int ZIVAWrenBaseSource::GetStatus(GWrenBaseDevice& device, unsigned char (&status)[5])
{
    std::memset(status, 0, sizeof status);
    // Goes in as the room in the buffer and is compared afterwards as the number of bytes
    // received.
    int length = kStatusLength;
    int result = device.SendCmdAndGetResponse(WREN_CMD_ID_GET_STATUS, nullptr, 0, status, &length, kReplyMs);
    // The version and the status byte would be what the buffer held.
    if (result == 0 && length < kStatusLength)
    {
        GUtils::Trace(L"Status reply of " + std::to_wstring(length) + L" bytes", __FILE__,
                      "ZIVAWrenBaseSource::GetStatus", __LINE__);
        result = -1;
    }
    return result;
}

int ZIVAWrenBaseSource::DUDTestConnection()
{
    if (!IsWrenDeviceOpen())
        return -1;
    GWrenBaseDevice* device = AssertedWrenDevice("ZIVAWrenBaseSource::DUDTestConnection");
    if (!device)
        return -1;
    unsigned char status[kStatusLength] = {};
    const int result = GetStatus(*device, status);
    // The bytes are taken in the order 2, 1, 4, 3, each adding two decimal digits. For status[2] =
    // 0x12, status[1] = 0x34, status[4] = 0x56 and status[3] = 0x78 the sum is 12 + 0.34 + 0.0056
    // + 0.000078 = 12.345678. After a failed command the version is left as it was.
    if (result == 0)
        SetFirmwareVersion(BCDDigits(status[2], 10.0) + BCDDigits(status[1], 0.1) + BCDDigits(status[4], 0.001) +
                           BCDDigits(status[3], 0.00001));
    return result;
}

// --- The LED ---

int ZIVAWrenBaseSource::GetLEDSetting()
{
    GWrenBaseDevice* device = AssertedWrenDevice("ZIVAWrenBaseSource::GetLEDSetting");
    if (!GUtils::Assert(IsWrenDeviceOpen(), __FILE__, "ZIVAWrenBaseSource::GetLEDSetting", __LINE__) || !device)
        return 0;
    // Only the first byte, the colour, is compared, so a reply of one byte is enough. The 0
    // returned on failure is also a real setting, and callers cannot tell the two apart.
    unsigned char reply[2] = {};
    int length = 2;
    if (device->SendCmdAndGetResponse(WREN_CMD_ID_GET_LED_STATE, nullptr, 0, reply, &length, kReplyMs) != 0 ||
        length < 1)
        return 0;
    for (int setting = 0; setting < 4; ++setting)
        if (kLEDStates[setting].colour == reply[0])
            return setting;
    return 0;
}

int ZIVAWrenBaseSource::SetLEDSetting(int setting)
{
    GWrenBaseDevice* device = AssertedWrenDevice("ZIVAWrenBaseSource::SetLEDSetting");
    if (!GUtils::Assert(IsWrenDeviceOpen(), __FILE__, "ZIVAWrenBaseSource::SetLEDSetting", __LINE__) || !device)
        return -1;
    const SLEDState state = setting >= 0 && setting < 4 ? kLEDStates[setting] : kOtherLEDState;
    const unsigned char parameters[2] = {state.colour, state.brightness};
    return device->SendCmdAndGetResponse(WREN_CMD_ID_SET_LED_STATE, parameters, 2, nullptr, nullptr, kReplyMs);
}

bool ZIVAWrenBaseSource::StopMeasurementsAndClear()
{
    GWrenBaseDevice* device = GetWrenDevice();
    if (!device)
        return true;
    // Stopping comes before clearing: measurements still running could refill the input after it
    // had been emptied. If the stop fails, the input is not cleared.
    if (device->SendCmdAndGetResponse(WREN_CMD_ID_STOP_MEASUREMENTS, nullptr, 0, nullptr, nullptr, kReplyMs) != 0)
        return false;
    return device->ClearDeviceIO() == 0;
}

void ZIVAWrenBaseSource::Identify()
{
    if (IsCollecting() || !IsWrenDeviceOpen())
        return;
    GWrenBaseDevice* device = AssertedWrenDevice("ZIVAWrenBaseSource::Identify");
    if (!device)
        return;
    // Holds live activity off until the method returns, so that the flashing is not mixed with
    // live readouts on the same device.
    StStopDUDActivity paused;
    unsigned char status[kStatusLength] = {};
    if (GetStatus(*device, status) != 0)
    {
        GUtils::Trace(L"Can't get status!", __FILE__, "ZIVAWrenBaseSource::Identify", __LINE__);
        return;
    }
    GUtils::Trace(L"Status in Identify: 0x" + GUtils::ConvertBytesToHexString(status, 1), __FILE__,
                  "ZIVAWrenBaseSource::Identify", __LINE__);
    const int remembered = GetLEDSetting();
    // Flashing alternates with setting 0, so a remembered 0 would show no change; the ready
    // setting stands in for it. The remembered setting itself is still restored at the end, which
    // after a failed read means 0.
    const int flash = remembered == 0 ? kLEDReady : remembered;
    // 20 flashes of 50 ms on and 50 ms off make 2000 ms of pauses, plus the time of the commands.
    for (int i = 0; i < kIdentifyFlashes; ++i)
    {
        SetLEDSetting(flash);
        SleepMs(kIdentifyPauseMs);
        SetLEDSetting(0);
        SleepMs(kIdentifyPauseMs);
    }
    SetLEDSetting(remembered);
}

std::wstring ZIVAWrenBaseSource::GetDeviceID()
{
    // Preset so that the result is these bytes when there is no open device to ask.
    unsigned char id[kDeviceIDLength] = {0xBA, 0xD0, 0xDE, 0xAD, 0x0F, 0xAB};
    if (IsWrenDeviceOpen())
        if (GWrenBaseDevice* device = AssertedWrenDevice("ZIVAWrenBaseSource::GetDeviceID"))
        {
            int length = kDeviceIDLength;
            device->SendCmdAndGetResponse(WREN_CMD_ID_GET_DEVICE_ID, nullptr, 0, id, &length, kReplyMs);
        }
    return GUtils::ConvertBytesToHexString(id, kDeviceIDLength);
}

// --- Sensors ---

void ZIVAWrenBaseSource::AutoIDOneChannel(SAutoIDValue& value)
{
    // Cleared first, so an empty name tells the caller that the channel was not identified or that
    // the catalogue has no record for its auto-ID.
    value.sensorIDName.clear();
    int autoID = 0;
    if (!QueryChannelForID(value.channel, &autoID))
        return;
    SSensorRecord record;
    if (ZIVASensorMap::FindSensorRecordByAutoID(autoID, false, &record))
        value.sensorIDName = record.idName;
}

void ZIVAWrenBaseSource::AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool)
{
    values.clear();
    SAutoIDValue value;
    value.channel = 1;
    AutoIDOneChannel(value);
    values.push_back(value);
}

bool ZIVAWrenBaseSource::QueryChannelForIDFromCatalogue(int, int* autoID)
{
    SSensorRecord record;
    // The name comes from the family's virtual GetBuiltInSensorIDName; the channel plays no part,
    // since the sensor is built in.
    const bool found = ZIVASensorMap::FindSensorRecordByName(GetBuiltInSensorIDName(), &record);
    if (!GUtils::Assert(autoID != nullptr, __FILE__, "ZIVAWrenBaseSource::QueryChannelForIDFromCatalogue",
                        __LINE__))
        return false;
    *autoID = found ? record.baseAutoID : 0;
    return found;
}

void ZIVAWrenBaseSource::DUDZeroSensor(int)
{
    // The live reading needs the device: an offline interface has no
    // reading to zero at.
    if (!IsWrenDeviceOpen())
        return;
    StStopDUDActivity paused;
    ZIVABrain* controller = GetDUDBrain(false);
    ZIVASensor* sensor = controller ? controller->GetSensorForChannelIndex(GetID(), 1) : nullptr;
    if (!sensor)
        return;
    // The return value of QueryForLiveData does not show whether a reading was obtained, as it can
    // be true with the value still NaN. Zeroing therefore depends on the value being finite.
    double value = std::nan("");
    QueryForLiveData(1, &value);
    if (std::isfinite(value))
        sensor->ZeroSensor(sensor->CalibrateValue(value));
}

// --- Commands and memory ---

int ZIVAWrenBaseSource::DUDCommandToInterface(const std::string& command, int)
{
    GUtils::Trace(L"WrenBaseSource Getting unwanted DUDCommand: " + GTextUtils::ConvertNarrowToWide(command),
                  __FILE__, "ZIVAWrenBaseSource::DUDCommandToInterface", __LINE__);
    return 0;
}

int ZIVAWrenBaseSource::DUDReadSensorDDSMemoryBlock(int, unsigned char* buffer, int timeoutMs)
{
    // Only a negative time-out selects the default; zero is passed on as given.
    if (timeoutMs < 0)
        timeoutMs = kDefaultReadTimeoutMs;
    return DUDReadSensorDDSMemory(buffer, 0, kMemoryBlockLength, timeoutMs, 0);
}

int ZIVAWrenBaseSource::DUDWriteSensorDDSMemoryBlock(int, const unsigned char* image, GProgressMonitor*,
                                                     int timeoutMs)
{
    if (timeoutMs < 0)
        timeoutMs = kDefaultWriteTimeoutMs;
    return DUDWriteSensorDDSMemory(image, 0, kMemoryBlockLength, timeoutMs, 0);
}

// --- Collection ---

void ZIVAWrenBaseSource::DUDCreateCollectHandler()
{
    // Data generation stops before the old handlers are deleted, so that no handler is removed
    // while it is still producing data. A family with its own handler repeats this order in its
    // override.
    StopGeneratingData();
    DUDDeleteCollectHandlers();
    auto* handler = new ZIVACollectHandlerWrenBase(this);
    GUtils::Assert(handler != nullptr, __FILE__, "ZIVAWrenBaseSource::DUDCreateCollectHandler", __LINE__);
    DUDAddCollectHandler(handler);
}

double ZIVAWrenBaseSource::GetMinimumSamplePeriod(double period, const GCollectionRecord*, bool)
{
    // Gives back the period it was asked about and so sets no lower limit.
    return period;
}

double ZIVAWrenBaseSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    return GetCollectionPeriod(record);
}

double ZIVAWrenBaseSource::GetEventsPeriod()
{
    const double period = GTextUtils::ConvertStringToNumber(GTextUtils::GetStringByKey(L"ZUZI_WREN_EVENTS_PERIOD"));
    // A text that is no number converts to a value that is not finite, which selects the default.
    return std::isfinite(period) ? period : kDefaultEventsPeriod;
}

// --- Persistence ---

void ZIVAWrenBaseSource::WriteToXDUDStream(std::wostream& stream)
{
    ZIVASource::WriteToXDUDStream(stream);
}

void ZIVAWrenBaseSource::WriteFamilyElement(std::wostream& stream, int tag)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, tag, true);
    // The qualified name is essential. A family's WriteToXDUDStream override calls this method, so
    // a virtual call here would come back to that override and recurse without end.
    ZIVAWrenBaseSource::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, tag, true);
}

bool ZIVAWrenBaseSource::ProcessTag(GFileIO& reader, int tag)
{
    // Lasts until the return, so the base class handles the whole tag with broadcasts suspended.
    StSuspendedBroadcasts suspended(*this);
    return ZIVASource::ProcessTag(reader, tag);
}

// --- Attached devices ---

double ZIVAWrenBaseSource::LiveValueOf(GWrenBaseDevice& device, const std::vector<std::int32_t>& readings,
                                       int sensorType)
{
    // Summed as a double because a total of many 32-bit readings could overflow an integer of the
    // same size.
    double sum = 0.0;
    for (const std::int32_t reading : readings)
        sum += reading;
    // Readings of -3 and -4 sum to -7, a mean of -3.5, which becomes -3. An empty list would
    // divide zero by zero and convert a NaN to an integer, which is undefined, hence the caller's
    // duty to pass at least one reading.
    const auto mean = static_cast<std::int32_t>(std::trunc(sum / static_cast<double>(readings.size())));
    return device.ConvertRawToValue(mean, sensorType, true);
}

void ZIVAWrenBaseSource::ListUnusedPorts(const std::vector<std::wstring>& devices, const wchar_t* menuKey,
                                         unsigned kind, bool forMenu, std::vector<std::wstring>* texts,
                                         std::vector<unsigned>* kinds)
{
    if (!GUtils::Assert(texts != nullptr, __FILE__, "ZIVAWrenBaseSource::ListUnusedPorts", __LINE__))
        return;
    // Both lists are emptied before the search, so old entries never survive a call that finds
    // nothing.
    texts->clear();
    if (kinds)
        kinds->clear();
    const ZIVABrain* controller = GetDUDBrain(false);
    for (const std::wstring& device : devices)
    {
        // Without a controller no port can be known as in use, and every device is listed.
        if (controller && controller->IsPortInUse(device))
            continue;
        // In a menu each free device adds the same text, so two free devices give two equal
        // entries. Texts and kinds grow together and keep matching indexes.
        texts->push_back(forMenu ? GTextUtils::GetStringByKey(menuKey) : device);
        if (kinds)
            kinds->push_back(kind);
    }
}

