/*
 * Talks to a Solvanta unit on behalf of the measurement program: it turns requests for status,
 * sensor identity, sampling modes, output lines and sensor memory into numbered commands, and
 * picks the handler that runs a collection. InitDevice creates the device whose handle the
 * commands use; without a device the handle is 0. The wrapped send methods report a failure
 * through HandleTroubleCommunicating, while status, version and serial number are asked directly
 * and just fail. File, shell, generator and battery operations answer here as not available.
 */
#include "ZIVASolvantaBaseSource.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GSolvantaDevice.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "PlatformDeviceLibraries.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerSolvanta.h"
#include "ZIVACollectHandlerSolvantaDigitalEvents.h"
#include "ZIVACollectHandlerSolvantaRT.h"
#include "ZIVACollectHandlerSolvantaSlow.h"
#include "ZIVASensor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
// Command ids of the unit and their parameter blocks.
const unsigned char kStatusCommand = 16;
const unsigned char kAnalogInputCommand = 33;
const unsigned char kWriteMemoryCommand = 38;
const unsigned char kReadMemoryCommand = 39;
const unsigned char kSensorIDCommand = 40;
const unsigned char kSamplingModeCommand = 41;
const unsigned char kDigitalDirectionCommand = 55;
const unsigned char kDigitalLinesCommand = 57;

// Milliseconds to wait for an answer: the first for the status command, the second for the other
// commands that expect one.
const int kStatusReplyMs = 1000;
const int kCommandMs = 2000;

// Sampling modes (command 41).
const unsigned char kDigitalCountMode = 2;
const unsigned char kMotionDetectorMode = 3;
const unsigned char kRotaryMode = 4;
const unsigned char kRotaryResetMode = 5;
const unsigned char kDigitalOutputMode = 6;
// Analog inputs (command 33).
const unsigned char kTenVoltInput = 4;
const unsigned char kFiveVoltInput = 0;

// Sensor-map type codes.
const int kAnalog5V = 2;
const int kAnalog10V = 3;
const int kDigitalCount = 10;
const int kRotary = 11;

// The serial number: memory block 100, 46 bytes of it.
const unsigned char kSerialBlock[] = {100, 0, 0, 0, 0, 46, 0};
// Must equal the 46 in kSerialBlock, which asks the unit for that many bytes.
const int kSerialReplySize = 46;
// Where the serial number begins in the reply; GetSerialNumber reads six bytes from here, indices
// 4 to 9.
const int kSerialOffset = 4;
// A smart sensor's memory.
const int kSensorMemorySize = 128;

// The source type GetRemoteRetrievalNames asks the controller for when it looks for units with
// data to fetch.
const int kHandheldSourceType = 43;

// Each half of the byte is one decimal digit: 0x23 gives 10 * 2 + 3 = 23.
int BCD(unsigned char value)
{
    return 10 * (value >> 4) + (value & 0x0F);
}

std::int32_t Little32(const unsigned char* bytes)
{
    // Assembled unsigned, because shifting a byte of 0x80 or more into the top of a signed int
    // would overflow. The bytes 0x39 0x30 0 0 give 0x3039, which is 12345.
    const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                static_cast<std::uint32_t>(bytes[2]) << 16 |
                                static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

void PutLittle32(unsigned char* bytes, std::uint32_t value)
{
    // The inverse of Little32: the lowest byte goes first, whatever the byte order of the
    // computer.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The output port of a digital channel.
unsigned char DigitalPort(int channel)
{
    // Every channel other than 5 is sent to port 6, so callers must pass digital channels only.
    return channel == 5 ? 5 : 6;
}

// Gives an empty list when there is no controller, so callers can loop over the result without a
// test.
std::vector<ZIVASensor*> SensorsOf(int sourceID)
{
    std::vector<ZIVASensor*> sensors;
    if (const ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(sensors, 0, sourceID);
    return sensors;
}
} // namespace

// The serial text starts as "not found", which is the state in which GetSerialNumber asks the
// unit.
ZIVASolvantaBaseSource::ZIVASolvantaBaseSource(int type, GStdObject* parent)
    : ZIVABufferedMeasurementSource(type, parent), mSerialNumberText(Text(L"ZUZI_VQ_SN_NOT_FOUND_SN"))
{
}

ZIVASolvantaBaseSource::~ZIVASolvantaBaseSource()
{
    // Done here, while the members of this class still exist; they are gone by the time the base
    // class's destructor runs.
    ShutDownActivity();
}

void ZIVASolvantaBaseSource::TraceDescribed(const std::wstring& text, const char* function, int line) const
{
    // The description is put straight after the text, so the text should end where a name can
    // follow.
    GUtils::Trace(text + GetSourceDescription(false), __FILE__, function, line);
}

// --- Document ---

bool ZIVASolvantaBaseSource::ProcessTag(GFileIO& reader, int tag)
{
    // The guard lives until the return, so it covers everything the base class reads for this tag.
    const StSuspendedBroadcasts quiet(*this);
    return ZIVASource::ProcessTag(reader, tag);
}

// --- Connection ---

int ZIVASolvantaBaseSource::InitDevice(const GPortRef* portRef)
{
    if (!portRef)
        return -1;
    // The reference is copied before the old device goes, and the new device is given the address
    // of this copy, not of the caller's object. A null reference has already returned -1 with the
    // old device still in place.
    mPortRef = *portRef;
    DeleteDevice();
    mDeviceNumber = -1;
    // A reference with no port or no name leaves the source without a device and with number -1;
    // that still counts as success.
    if (mPortRef.GetPortType() != GPortRef::kNoPort && !mPortRef.GetDisplayName().empty())
    {
        mDeviceIO = new GSolvantaDevice(this, &mPortRef);
        // One unit per source: its device number is the only one.
        mDeviceNumber = 0;
    }
    return 0;
}

GSolvantaDevice* ZIVASolvantaBaseSource::GetSolvantaDevice() const
{
    // Gives null both when there is no device and when the device is of another class.
    return dynamic_cast<GSolvantaDevice*>(mDeviceIO);
}

std::uint32_t ZIVASolvantaBaseSource::MainHandle() const
{
    const GSolvantaDevice* device = GetSolvantaDevice();
    // The commands below pass this on as it is, so without a device they go out with handle 0.
    return device ? device->GetRKIODeviceHandle() : 0;
}

int ZIVASolvantaBaseSource::DUDTestConnection()
{
    // Cleared so that a short or missing answer does not leave bytes of the previous one in the
    // member.
    std::memset(mStatusReply, 0, sizeof mStatusReply);
    int length = kStatusReplySize;
    // Asked directly: a unit that does not answer is the controller's to
    // retry, not a lost connection.
    if (PlatformRKIO::Get().SendCmdAndGetResponse(MainHandle(), kStatusCommand, nullptr, 0, mStatusReply, &length,
                                                  kStatusReplyMs) != 0)
        return -1;
    int result = -1;
    if (VQGetDAQVersion(mVersion))
        result = CheckVersionInNeedOfUpdate() ? 0 : -1;
    // The serial number and the clock are handled whatever the version step gave, and neither
    // changes the result.
    GetSerialNumber();
    VQSetSolvantaTime();
    return result;
}

bool ZIVASolvantaBaseSource::ShouldRetryConnect()
{
    const GSolvantaDevice* device = GetSolvantaDevice();
    // With no device there is nothing to forbid a retry, so the answer is yes.
    return !device || device->IsRetryAllowed();
}

int ZIVASolvantaBaseSource::GetSynchronizationClass()
{
    return GCheckedNumbers::GetIntegerByKey(L"ZUZI_SYNCHRONIZATION_SOLVANTA", 0);
}

// --- Commands ---

int ZIVASolvantaBaseSource::SendCmd(unsigned char type, const unsigned char* data, int length, unsigned char*)
{
    // The library reports success as 0. Other values become -1 here, after the trouble has been
    // reported, so callers need only test for 0.
    if (PlatformRKIO::Get().SendCmd(MainHandle(), type, data, length, kSendCmdMs) == 0)
        return 0;
    HandleTroubleCommunicating();
    return -1;
}

int ZIVASolvantaBaseSource::GetNextResponse(unsigned char* destination, int* length, unsigned char* commandType,
                                            bool* error, const unsigned char*, int timeoutMs, const bool* abort)
{
    if (PlatformRKIO::Get().GetNextResponse(MainHandle(), destination, length, commandType, error, timeoutMs,
                                            abort) == 0)
        return 0;
    HandleTroubleCommunicating();
    return -1;
}

int ZIVASolvantaBaseSource::SendCmdAndGetResponse(unsigned char type, const unsigned char* data, int length,
                                                  unsigned char* destination, int* destinationLength,
                                                  int timeoutMs, const bool*)
{
    // The pair of destination and length may be null for commands whose answer is of no interest.
    // Otherwise the length holds the buffer's size on entry, as at the calls below.
    if (PlatformRKIO::Get().SendCmdAndGetResponse(MainHandle(), type, data, length, destination,
                                                  destinationLength, timeoutMs) == 0)
        return 0;
    HandleTroubleCommunicating();
    return -1;
}

// --- Channels ---

bool ZIVASolvantaBaseSource::IsAnalogChannel(int channel)
{
    // The built-in temperature and microphone channels count as analog too, though
    // GetNumAnalogChannels leaves them out.
    return (channel >= 1 && channel <= 4) || channel == kTemperatureChannel || channel == kMicrophoneChannel;
}

bool ZIVASolvantaBaseSource::IsDigitalChannel(int channel)
{
    return channel == 5 || channel == 6;
}

bool ZIVASolvantaBaseSource::IsBuiltInChannel(int channel)
{
    return channel == kTemperatureChannel || channel == kMicrophoneChannel;
}

int ZIVASolvantaBaseSource::GetDigitalIndexFromChannelIndex(int channel)
{
    // Channel 5 gives 0 and channel 6 gives 1. Other channels are not caught, so test with
    // IsDigitalChannel first.
    return channel - 5;
}

std::wstring ZIVASolvantaBaseSource::GetChannelLongName(int channel)
{
    if (channel < kFirstChannel || channel > kLastChannel)
        return std::wstring();
    // The names are found by position: channel 3 takes the text two places after that of channel
    // 1. The texts must therefore stay together and in channel order; the short names work the
    // same way.
    return GTextUtils::GetStringByIndex(GTextUtils::GetStringIndexByKey(L"ZUZI_SOLVANTA_FULL_NAMES_CH1") +
                                        static_cast<unsigned>(channel - 1));
}

std::wstring ZIVASolvantaBaseSource::GetChannelShortName(int channel)
{
    if (channel < kFirstChannel || channel > kLastChannel)
        return std::wstring();
    return GTextUtils::GetStringByIndex(GTextUtils::GetStringIndexByKey(L"ZUZI_SOLVANTA_SHORT_NAMES_CH1") +
                                        static_cast<unsigned>(channel - 1));
}

// --- Identity ---

bool ZIVASolvantaBaseSource::VQGetDAQVersion(GVersion& version)
{
    // Read into a buffer of its own, so mStatusReply keeps what DUDTestConnection stored. On
    // failure the caller's version is left as it was.
    unsigned char reply[kStatusReplySize] = {};
    int length = kStatusReplySize;
    if (PlatformRKIO::Get().SendCmdAndGetResponse(MainHandle(), kStatusCommand, nullptr, 0, reply, &length,
                                                  kStatusReplyMs) != 0)
        return false;
    version = GVersion();
    // The minor number is two decimal digits in one byte and the major the low half of the next:
    // reply[1] 0x23 with reply[2] 0x01 gives 1.23.
    version.mMajor = reply[2] & 0x0F;
    version.mMinor = static_cast<unsigned>(BCD(reply[1]));
    if (HasFourPartDAQVersion())
    {
        version.mRevision = reply[4] & 0x0F;
        version.mBuild = static_cast<unsigned>(BCD(reply[3]));
    }
    return true;
}

std::wstring ZIVASolvantaBaseSource::GetSerialNumber()
{
    const std::wstring notFound = Text(L"ZUZI_VQ_SN_NOT_FOUND_SN");
    // A number once read is kept and the unit is not asked again, and the "uncalibrated" text is
    // kept likewise. Only an empty text or "not found" leads to another try.
    if (!mSerialNumberText.empty() && mSerialNumberText != notFound)
        return mSerialNumberText;
    unsigned char reply[kSerialReplySize] = {};
    int length = kSerialReplySize;
    if (PlatformRKIO::Get().SendCmdAndGetResponse(MainHandle(), kReadMemoryCommand, kSerialBlock,
                                                  static_cast<int>(sizeof kSerialBlock), reply, &length,
                                                  kCommandMs) != 0)
    {
        mSerialNumberText = notFound;
        return mSerialNumberText;
    }
    const unsigned char* p = reply + kSerialOffset;
    // 0xFF is not a valid pair of decimal digits, so in either of the first two bytes, or in all
    // four number bytes, it marks a unit without a serial number.
    if (p[0] == 0xFF || p[1] == 0xFF || (p[2] == 0xFF && p[3] == 0xFF && p[4] == 0xFF && p[5] == 0xFF))
        mSerialNumberText = Text(L"ZUZI_VQ_UNCALIBRATED_SN");
    else
    {
        // The second byte comes first in the text: 0x07 0x11 0x39 0x30 0 0 gives "11-07-012345".
        // If formatting fails, the text is "not found" and the next call tries again.
        std::string text;
        if (GCheckedNumbers::Format(&text, "%02d-%02d-%06d", BCD(p[1]), BCD(p[0]),
                                    static_cast<int>(Little32(p + 2))))
            mSerialNumberText = GTextUtils::ConvertNarrowToWide(text);
        else
            mSerialNumberText = notFound;
    }
    return mSerialNumberText;
}

std::wstring ZIVASolvantaBaseSource::GetNameWithSerialNumber()
{
    return L"Solvanta (" + GetSerialNumber() + L")";
}

std::wstring ZIVASolvantaBaseSource::GetRKIOLibraryVersion()
{
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    // This takes the library's own handle, not the unit's, so it needs no open device. On failure
    // the text is empty.
    if (PlatformRKIO::Get().GetVersion(GApplicationBrain::GetRKIOHandle(), &major, &minor) != 0)
        return std::wstring();
    return std::to_wstring(major) + L"." + std::to_wstring(minor);
}

std::wstring ZIVASolvantaBaseSource::GetVersionText() const
{
    // Uses the version DUDTestConnection stored last; the unit is not asked.
    return mVersion.ToString(2);
}

// --- Sensors ---

bool ZIVASolvantaBaseSource::SendSamplingMode(int channel, unsigned char mode)
{
    // The answer's bytes are discarded. On failure the wrapper has already reported the trouble,
    // and what is added here is the trace and the false that SetupSensorsBeforeCollection passes
    // on.
    const unsigned char block[] = {static_cast<unsigned char>(channel), mode};
    if (SendCmdAndGetResponse(kSamplingModeCommand, block, 2, nullptr, nullptr, kCommandMs, nullptr) == 0)
        return true;
    TraceDescribed(L"Error sending RKIO_CMD_ID_SET_SAMPLING_MODE on: ", "ZIVASolvantaBaseSource::SendSamplingMode",
                   __LINE__);
    return false;
}

void ZIVASolvantaBaseSource::SetupSensor(ZIVASensor* sensor)
{
    // After reported trouble nothing more is sent, which spares a wait for a time-out with every
    // further sensor.
    if (!sensor || !IsDeviceOpen() || TroubleReported())
        return;
    const int channel = sensor->GetChannelIndex();
    const std::wstring idName = sensor->GetIDName();
    const int type = sensor->GetSensorTypeCode();
    const bool builtIn = IsBuiltInChannel(channel);
    // The order of the tests decides. The name "MD" wins over the type code, and "DCU" or "HP"
    // counts only when no type above has matched. A built-in channel skips the type tests, as it
    // has no input to switch.
    if (idName == L"MD")
        SendSamplingMode(channel, kMotionDetectorMode);
    else if (!builtIn && (type == kAnalog10V || type == kAnalog5V))
    {
        // A sensor of type 3 on channel 2 sends 2 and 4, one of type 2 sends 2 and 0. The one-byte
        // reply is received but not evaluated.
        const unsigned char block[] = {static_cast<unsigned char>(channel),
                                       type == kAnalog10V ? kTenVoltInput : kFiveVoltInput};
        unsigned char reply[1] = {};
        int length = 1;
        if (SendCmdAndGetResponse(kAnalogInputCommand, block, 2, reply, &length, kCommandMs, nullptr) != 0)
            TraceDescribed(L"Can't set analog sensor input on", "ZIVASolvantaBaseSource::SetupSensor", __LINE__);
    }
    else if (!builtIn && type == kRotary)
        SendSamplingMode(channel, sensor->GetResetOnCollect() ? kRotaryResetMode : kRotaryMode);
    else if (!builtIn && type == kDigitalCount)
        SendSamplingMode(channel, kDigitalCountMode);
    else if (idName == L"DCU" || idName == L"HP")
        SetupDigitalOutputChannel(channel);
}

bool ZIVASolvantaBaseSource::SetupSensorsBeforeCollection()
{
    bool result = true;
    // Rotary sensors get their mode once more, so the present reset-on-collect choice applies to
    // this run. The loop goes on after a failure: the other sensors are still set up, and the
    // result is false.
    for (const ZIVASensor* sensor : SensorsOf(GetID()))
    {
        const int channel = sensor->GetChannelIndex();
        if (sensor->GetSensorTypeCode() == kRotary && !IsBuiltInChannel(channel) &&
            !SendSamplingMode(channel, sensor->GetResetOnCollect() ? kRotaryResetMode : kRotaryMode))
            result = false;
    }
    return result;
}

void ZIVASolvantaBaseSource::SetupDigitalOutputChannel(int channel)
{
    const unsigned char port = DigitalPort(channel);
    // The lines are set to 0 before the direction command goes out, so keep that order. The same
    // block serves both commands, and the results are not evaluated.
    const unsigned char mode[] = {port, kDigitalOutputMode};
    const unsigned char outputs[] = {port, 15, 0, 0};
    SendCmdAndGetResponse(kSamplingModeCommand, mode, 2, nullptr, nullptr, kCommandMs, nullptr);
    SendCmdAndGetResponse(kDigitalLinesCommand, outputs, 4, nullptr, nullptr, kCommandMs, nullptr);
    SendCmdAndGetResponse(kDigitalDirectionCommand, outputs, 4, nullptr, nullptr, kCommandMs, nullptr);
}

int ZIVASolvantaBaseSource::SetDigitalOutputLines(int channel, int lines)
{
    const unsigned char block[] = {DigitalPort(channel), 15, static_cast<unsigned char>(lines), 0};
    return SendCmdAndGetResponse(kDigitalLinesCommand, block, 4, nullptr, nullptr, kCommandMs, nullptr);
}

void ZIVASolvantaBaseSource::ProcessDeferredCommand(SDeferredCommand* command)
{
    if (!GUtils::Assert(command != nullptr, __FILE__, "ZIVASolvantaBaseSource::ProcessDeferredCommand", __LINE__))
        return;
    // Code 0 sends the command's own value; codes 1 and 2 send the fixed values 2 and 0 and ignore
    // it. An unknown code asserts and sends nothing.
    switch (command->code)
    {
    case 0:
        SetDigitalOutputLines(command->channel, command->value);
        break;
    case 1:
        SetDigitalOutputLines(command->channel, 2);
        break;
    case 2:
        SetDigitalOutputLines(command->channel, 0);
        break;
    default:
        GUtils::Assert(false, __FILE__, "ZIVASolvantaBaseSource::ProcessDeferredCommand", __LINE__);
        break;
    }
}

bool ZIVASolvantaBaseSource::QueryChannelForID(int channel, int* autoID)
{
    if (!GUtils::Assert(autoID != nullptr, __FILE__, "ZIVASolvantaBaseSource::QueryChannelForID", __LINE__) ||
        TroubleReported())
        return false;
    // The built-in sensors have fixed IDs, so this succeeds without asking the unit and says
    // nothing about whether they are present.
    if (IsBuiltInChannel(channel))
    {
        *autoID = channel == kTemperatureChannel ? kTemperatureAutoID : kMicrophoneAutoID;
        return true;
    }
    *autoID = 0;
    const unsigned char block[] = {static_cast<unsigned char>(channel)};
    unsigned char reply[4] = {};
    int length = 4;
    if (SendCmdAndGetResponse(kSensorIDCommand, block, 1, reply, &length, kCommandMs, nullptr) != 0)
        return false;
    // A shorter reply would give the auto-ID of whatever the buffer held.
    if (length != 4)
    {
        HandleTroubleCommunicating();
        return false;
    }
    *autoID = Little32(reply);
    return *autoID != 0;
}

void ZIVASolvantaBaseSource::AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool)
{
    // Built-in channels are listed only when their sensor is present; the forced variant below
    // lists them regardless. The bool parameter has no influence here.
    AutoIDAll(&values, true);
}

void ZIVASolvantaBaseSource::AutoIDAllChannelsForced(std::vector<SAutoIDValue>& values)
{
    AutoIDAll(&values, false);
}

void ZIVASolvantaBaseSource::AutoIDAll(std::vector<SAutoIDValue>* values, bool builtInsOnlyWhenPresent)
{
    if (!GUtils::Assert(values != nullptr, __FILE__, "ZIVASolvantaBaseSource::AutoIDAll", __LINE__))
        return;
    // Emptied before the trouble test, so after trouble the caller gets an empty list and not the
    // previous one.
    values->clear();
    if (TroubleReported())
        return;
    for (int channel = GetFirstChannelIndex(); channel <= GetLastChannelIndex(); ++channel)
    {
        SAutoIDValue value;
        value.channel = channel;
        if (IsBuiltInChannel(channel))
        {
            if (builtInsOnlyWhenPresent && !IsBuiltInSensorPresent(channel))
                continue;
            QueryChannelForID(channel, &value.autoIDValue);
            value.sensorIDName = GetSensorNameForChannel(channel);
        }
        else
            AutoIDOneChannel(value);
        // An external channel is listed whether or not a sensor was found on it, so the list shows
        // empty inputs too.
        values->push_back(value);
    }
}

int ZIVASolvantaBaseSource::DUDReadSensorDDSMemoryBlock(int channel, unsigned char* buffer, int)
{
    // Same layout as kSerialBlock, with the channel in the first place and 128 as the size. The
    // caller's buffer must hold 128 bytes. The size fits one byte; a constant above 255 would not
    // compile inside these braces.
    const unsigned char block[] = {static_cast<unsigned char>(channel), 0, 0, 0, 0, kSensorMemorySize, 0};
    int length = kSensorMemorySize;
    return SendCmdAndGetResponse(kReadMemoryCommand, block, static_cast<int>(sizeof block), buffer, &length,
                                 kCommandMs, nullptr);
}

int ZIVASolvantaBaseSource::DUDWriteSensorDDSMemoryBlock(int channel, const unsigned char* image,
                                                         GProgressMonitor*, int)
{
    if (!GUtils::Assert(image != nullptr, __FILE__, "ZIVASolvantaBaseSource::DUDWriteSensorDDSMemoryBlock",
                        __LINE__))
        return -1;
    // Six header bytes and then the 128 of the image, 134 in all. The image must be that long, as
    // the copy always takes the full size.
    unsigned char block[6 + kSensorMemorySize] = {static_cast<unsigned char>(channel), 0, 0, 0, 0,
                                                  kSensorMemorySize};
    std::memcpy(block + 6, image, kSensorMemorySize);
    return SendCmdAndGetResponse(kWriteMemoryCommand, block, static_cast<int>(sizeof block), nullptr, nullptr,
                                 kCommandMs, nullptr);
}

// --- Ports ---

void ZIVASolvantaBaseSource::GetUnusedPortsOfType(int kind, bool asMenuTexts, std::vector<std::wstring>* names,
                                                  std::vector<int>* portTypes)
{
    if (!GUtils::Assert(names != nullptr, __FILE__, "ZIVASolvantaBaseSource::GetUnusedPortsOfType", __LINE__))
        return;
    names->clear();
    if (portTypes)
        portTypes->clear();
    const ZIVABrain* controller = GetDUDBrain(false);
    for (const std::wstring& name : GSolvantaDevice::GetDeviceNames(kind))
    {
        // Ports the controller already uses are left out; without a controller every attached unit
        // is offered.
        if (controller && controller->IsPortInUse(name))
            continue;
        const bool mini = GSolvantaDevice::IsMiniDeviceName(name);
        if (asMenuTexts)
            names->push_back(Text(mini ? L"ZUZI_CONNECT_SOLVANTA_MINI" : L"ZUZI_CONNECT_SOLVANTA"));
        else
            names->push_back(name);
        // Added in the same pass as the name, so both lists have equal length and entry i of one
        // belongs to entry i of the other.
        if (portTypes)
            portTypes->push_back(mini ? kMiniPortType : kSolvantaPortType);
    }
}

void ZIVASolvantaBaseSource::GetRemoteRetrievalNames(std::vector<std::wstring>* names,
                                                     std::vector<unsigned>* portTypes,
                                                     std::vector<std::wstring>* descriptions,
                                                     std::vector<int>* sourceIDs, bool asMenuTexts)
{
    if (!GUtils::Assert(descriptions != nullptr, __FILE__, "ZIVASolvantaBaseSource::GetRemoteRetrievalNames",
                        __LINE__))
        return;
    ZIVABrain::ClearPortOffers(names, portTypes, descriptions, sourceIDs);
    // The results are two separate pairs: names with portTypes for free ports, and descriptions
    // with sourceIDs for sources holding data. An index is valid only within its pair. Without a
    // names list the port types stay empty as well.
    std::vector<int> types;
    if (names)
        GetUnusedPortsOfType(0, asMenuTexts, names, &types);
    if (portTypes)
        portTypes->assign(types.begin(), types.end());
    const ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    std::vector<int> ids;
    controller->GetDUDSourceIDs(ids, kHandheldSourceType);
    for (int id : ids)
    {
        ZIVASource* source = controller->GetSourceByID(id, true);
        if (!source || !source->IsRemoteDataAvailable())
            continue;
        descriptions->push_back(source->GetSourceDescription(false));
        if (sourceIDs)
            sourceIDs->push_back(id);
    }
}

std::vector<SVQFolderEntry> ZIVASolvantaBaseSource::FilterFolderEntries(const std::vector<SVQFolderEntry>& entries,
                                                                        bool files, bool folders)
{
    std::vector<SVQFolderEntry> kept;
    // Order is kept, and an entry with both bits goes in once. Entries with neither bit are
    // dropped even when both kinds are asked for.
    for (const SVQFolderEntry& entry : entries)
        if ((folders && (entry.attributes & SVQFolderEntry::kFolder)) ||
            (files && (entry.attributes & SVQFolderEntry::kFile)))
            kept.push_back(entry);
    return kept;
}

void ZIVASolvantaBaseSource::PackFGenParams(const VQFGenParams& params, unsigned char* block)
{
    if (!GUtils::Assert(block != nullptr, __FILE__, "ZIVASolvantaBaseSource::PackFGenParams", __LINE__))
        return;
    // Byte 0 is not written and stays the caller's. The rest is waveform in 1, sync value in 2 to
    // 5, amplitude in 6, frequency in 7 to 10 and offset in 11. UnpackFGenParams reads the same
    // places, so change both together.
    block[1] = static_cast<unsigned char>(params.waveform);
    PutLittle32(block + 2, static_cast<std::uint32_t>(params.syncValue));
    block[6] = static_cast<unsigned char>(params.amplitude);
    // Millihertz, rounded down; a frequency out of the field's range is
    // held at its ends rather than left to the conversion.
    const double millihertz = std::floor(params.frequency * 1000.0);
    // Stays 0 for zero, negative and not-a-number frequencies, since both comparisons fail for
    // them. 440 Hz gives 440000, sent as 0xC0 0xB6 0x06 0x00; above about 4294967 Hz the field
    // holds its maximum.
    std::uint32_t field = 0;
    if (millihertz >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        field = std::numeric_limits<std::uint32_t>::max();
    else if (millihertz > 0.0)
        field = static_cast<std::uint32_t>(millihertz);
    PutLittle32(block + 7, field);
    block[11] = static_cast<unsigned char>(params.offset);
}

void ZIVASolvantaBaseSource::UnpackFGenParams(const unsigned char* block, VQFGenParams* params)
{
    if (!GUtils::Assert(block != nullptr && params != nullptr, __FILE__, "ZIVASolvantaBaseSource::UnpackFGenParams",
                        __LINE__))
        return;
    params->waveform = block[1];
    params->syncValue = Little32(block + 2);
    params->amplitude = block[6];
    // Taken back to unsigned before the division, or a frequency from 2147483.648 Hz upwards would
    // come out negative.
    params->frequency = static_cast<double>(static_cast<std::uint32_t>(Little32(block + 7))) / 1000.0;
    // The sign is restored here: an offset of -5, which is -1.0 V, travels as 251 and is read as
    // -5 again.
    params->offset = static_cast<signed char>(block[11]);
}

// --- The collection ---

double ZIVASolvantaBaseSource::GetSlowCollectionThreshold() const
{
    const ZIVABrain* controller = GetDUDBrain(false);
    bool carbonDioxide = false;
    if (controller)
    {
        const std::wstring family = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_FAMILY_CO2");
        std::vector<ZIVASensor*> sensors;
        // A family without a name would select every sensor.
        if (!family.empty())
            controller->GetSensorFamilyPtrVector(sensors, family, GetID());
        carbonDioxide = !sensors.empty();
    }
    // The threshold is compared with the collection's DeltaT: at 1.0 a run counts as slow against
    // 0.5 but not against 4.0, so one sensor of this family can keep the run real-time.
    return carbonDioxide ? GTextUtils::GetNumberByKey(L"ZUZI_SLOW_COLLECTION_PERIOD_CO2", 4.0)
                         : GTextUtils::GetNumberByKey(L"ZUZI_SLOW_COLLECTION_PERIOD", 0.5);
}

void ZIVASolvantaBaseSource::DUDCreateCollectHandler()
{
    // No worker of the old handler may read the unit while it goes; the
    // live readouts start again with the new one.
    const StStopDUDActivity stopped;
    DUDDeleteCollectHandlers();
    ZIVABrain* controller = GetDUDBrain(false);
    GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    ZIVACollectHandler* handler = nullptr;
    // Without a record the mode reads as 0, which is why the branch for mode 0 tests the record
    // again before using it.
    const int mode = record ? record->GetCollectMode() : 0;
    if (mode == 3)
        handler = new ZIVACollectHandlerSolvantaDigitalEvents(this);
    else if (mode == 0 && record && controller)
    {
        std::vector<ZIVASensor*> digital;
        controller->GetSensorPtrVector(digital, 6, GetID());
        // The slow handler needs all of this: no digital sensors, a DeltaT at or above the
        // threshold, and no heat pulser. If one condition fails, the handler stays null here.
        if (digital.empty() && record->GetDeltaT() >= GetSlowCollectionThreshold())
        {
            std::vector<ZIVASensor*> heatPulsers;
            controller->GetSensorPtrVector(heatPulsers, std::wstring(L"HP"), GetID());
            if (heatPulsers.empty())
                handler = new ZIVACollectHandlerSolvantaSlow(this);
            else
                // The pulses need the interface sampling all the time: the
                // slow run becomes an oversampled real-time one.
                record->SetOversampling(true);
        }
    }
    // Real-time is the fallback for every case not settled above, including a missing controller
    // or record, so a handler is always added.
    if (!handler)
        handler = new ZIVACollectHandlerSolvantaRT(this);
    DUDAddCollectHandler(handler);
    GUtils::Assert(GetCollectHandler(0) != nullptr, __FILE__,
                   "ZIVASolvantaBaseSource::DUDCreateCollectHandler", __LINE__);
}

void ZIVASolvantaBaseSource::Stop()
{
    // Only handlers derived from ZIVACollectHandlerSolvanta can be stopped here. With none, or one
    // of another class, this asserts and does nothing.
    auto* handler = dynamic_cast<ZIVACollectHandlerSolvanta*>(GetCollectHandler(0));
    if (!GUtils::Assert(handler != nullptr, __FILE__, "ZIVASolvantaBaseSource::Stop", __LINE__))
        return;
    handler->StopAndClear();
}

// --- The family's operations: only the handheld has a file system, a shell,
// a function generator, built-in sensors to switch and a battery ---

bool ZIVASolvantaBaseSource::VQListFolderContents(const std::wstring&, std::vector<SVQFolderEntry>&)
{
    // A file transport dialog on such a source gets no listing, shows its error and ends as
    // cancelled.
    return false;
}

bool ZIVASolvantaBaseSource::VQCopyFileToSolvanta(const GFileRef&, const std::wstring&)
{
    return false;
}

bool ZIVASolvantaBaseSource::VQCopyFileFromSolvanta(const std::wstring&, const GFileRef&, bool)
{
    return false;
}

bool ZIVASolvantaBaseSource::VQCreateFolder(const std::wstring&, const std::wstring&)
{
    return false;
}

bool ZIVASolvantaBaseSource::VQDeleteFolderOrFile(unsigned char, const std::wstring&)
{
    return false;
}

unsigned char ZIVASolvantaBaseSource::VQGetFileFlags(const std::wstring&)
{
    // 0 is what callers read as no entry at that path, so the terminal dialog keeps both copy
    // buttons disabled.
    return 0;
}

bool ZIVASolvantaBaseSource::VQSetSolvantaTime()
{
    // DUDTestConnection calls this and ignores the result, so false here does not affect
    // connecting.
    return false;
}

bool ZIVASolvantaBaseSource::VQExecute(const std::wstring&, const std::wstring&, int*, std::wstring*, bool, bool,
                                       int)
{
    // Exit code and output are left untouched, so callers must set them before the call, as the
    // terminal dialog does.
    return false;
}

bool ZIVASolvantaBaseSource::VQGetUmbrellaVersion(GVersion&)
{
    return false;
}

bool ZIVASolvantaBaseSource::HasFunctionGenerator()
{
    return false;
}

bool ZIVASolvantaBaseSource::VQFGenStart()
{
    return false;
}

bool ZIVASolvantaBaseSource::VQFGenPause()
{
    return false;
}

bool ZIVASolvantaBaseSource::VQFGenResume()
{
    return false;
}

bool ZIVASolvantaBaseSource::VQFGenStop()
{
    return false;
}

bool ZIVASolvantaBaseSource::VQFGenSetParams(const VQFGenParams&, int, bool)
{
    return false;
}

bool ZIVASolvantaBaseSource::VQFGenGetParams(VQFGenParams&, int)
{
    return false;
}

GFunctionGeneratorWindow* ZIVASolvantaBaseSource::GetFunctionGeneratorWindow(bool)
{
    // Callers must expect null, whatever they pass.
    return nullptr;
}

void ZIVASolvantaBaseSource::DeleteFunctionGeneratorWindow() {}

std::wstring ZIVASolvantaBaseSource::GetBatteryStatusText()
{
    return L"unknown";
}

bool ZIVASolvantaBaseSource::IsBuiltInSensorPresent(int)
{
    // Makes AutoIDAllChannels leave out the temperature and microphone channels.
    return false;
}

bool ZIVASolvantaBaseSource::IsBuiltInChannelAvailable(int)
{
    return false;
}

int ZIVASolvantaBaseSource::GetNumAnalogChannels()
{
    // Channels 1 to 4; the built-in ones are not counted.
    return 4;
}

int ZIVASolvantaBaseSource::GetNumDigitalChannels()
{
    // Channels 5 and 6, matching IsDigitalChannel.
    return 2;
}

void ZIVASolvantaBaseSource::SetBuiltInSensorPresent(int, bool) {}

bool ZIVASolvantaBaseSource::IsBuiltInMicrophoneAvailable()
{
    return false;
}

bool ZIVASolvantaBaseSource::CheckVersionInNeedOfUpdate()
{
    return false;
}

bool ZIVASolvantaBaseSource::HasFourPartDAQVersion()
{
    // With false, VQGetDAQVersion fills in the major and minor numbers only; the other two keep
    // the values of a fresh GVersion.
    return false;
}

bool ZIVASolvantaBaseSource::GetBatteryChargePercent(double* percent)
{
    // The value is set to 0 even though the call fails, so a caller that ignores the result does
    // not read an unset number. A null pointer is allowed.
    if (percent)
        *percent = 0.0;
    return false;
}
