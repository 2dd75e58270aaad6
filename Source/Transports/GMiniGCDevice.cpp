#include "GMiniGCDevice.h"

#include "GUtils.h"
#include "PlatformDeviceLibraries.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace
{
// The library's read flag for the record and the time-out of each transfer.
const int kRecordReadFlag = 1;
const int kRecordTimeoutMs = 1000;
const char kGetReadyCommand[] = "GETRDY";
// A command keeps its last byte for the terminating zero.
const std::size_t kLongestCommand = GMiniGCDevice::kCommandSize - 1;

void PutLittleFloat(unsigned char* bytes, double value)
{
    const auto single = static_cast<float>(value);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &single, sizeof bits);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

float GetLittleFloat(const unsigned char* bytes)
{
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | bytes[i];
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PutCommand(unsigned char* record, const std::string& command)
{
    unsigned char* field = record + GMiniGCDevice::kCommandOffset;
    std::memset(field, 0, GMiniGCDevice::kCommandSize);
    std::memcpy(field, command.data(), std::min(command.size(), kLongestCommand));
}

// The decimal number the characters start with (after blanks and a sign),
// read in the classic form whatever the user's locale; 0 when they start
// with none.
double LeadingNumber(const unsigned char* bytes, int count)
{
    const char* first = reinterpret_cast<const char*>(bytes);
    const char* last = first + count;
    if (const void* zero = std::memchr(first, 0, static_cast<std::size_t>(count)))
        last = static_cast<const char*>(zero);
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    bool negative = false;
    if (first < last && (*first == '+' || *first == '-'))
        negative = *first++ == '-';
    double value = 0.0;
    if (std::from_chars(first, last, value, std::chars_format::general).ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}
} // namespace

GMiniGCDevice::GMiniGCDevice(int type, GStdObject* owner, const GPortRef* portRef)
    : GWrenBaseDevice(type, owner, portRef)
{
    // The base's calibration record is never loaded for the chromatograph:
    // ConvertRawToValue applies none.
    if (!OSInitialize())
        GUtils::Trace(L"Error - GMiniGCDevice constructor, OSInitialize() returned false.", __FILE__,
                      "GMiniGCDevice::GMiniGCDevice", __LINE__);
}

int GMiniGCDevice::SendCmdAndGetResponse(int command, const unsigned char* parameters, int count,
                                         unsigned char* reply, int* replyLength, int timeoutMs)
{
    return GWrenBaseDevice::SendCmdAndGetResponse(static_cast<unsigned char>(command), parameters, count, reply,
                                                  replyLength, timeoutMs);
}

int GMiniGCDevice::ReadSensorMemory(unsigned char* buffer, int, int length, int timeoutMs, int flags)
{
    return ReadNonVolatileMemory(0, buffer, 0, length, timeoutMs, flags);
}

int GMiniGCDevice::WriteSensorMemory(unsigned char* buffer, int, int length, int timeoutMs, int flags)
{
    return WriteSensorMemoryImage(0, buffer, 0, length, timeoutMs, flags);
}

double GMiniGCDevice::ConvertRawToValue(std::int32_t raw, int probeType, bool)
{
    const double counts = raw;
    if (probeType == kWideRangeProbe)
        return counts * 10.0 / 32768.0;
    return counts * 5.0 / 65536.0 + 2.5;
}

// --- The mailbox ---

// No device lock: the exchange happens only before a run starts and when it
// stops, never while measurements are read.
int GMiniGCDevice::ExchangeRecord(unsigned char* record, const std::function<void(unsigned char*)>& edit)
{
    PlatformJotIO& library = PlatformJotIO::Get();
    const PlatformJotIO::Handle device = Handle();
    if (library.JotReadSensorMemory(device, kRecordReadFlag, kRecordTimeoutMs) != 0)
        return -1;
    if (library.JotGetSensorRecord(device, record) != 0)
        return -1;
    if (!edit)
        return 0;
    edit(record);
    if (library.JotSetSensorRecord(device, record) != 0)
        return -1;
    return library.JotWriteSensorMemory(device, kRecordTimeoutMs) == 0 ? 0 : -1;
}

int GMiniGCDevice::SetGCParameters(double startTemperature, double holdTimeSeconds, double rampRate,
                                   double finalTemperature, double finalHoldTimeSeconds, double pressure)
{
    unsigned char record[kSensorRecordSize] = {};
    return ExchangeRecord(record,
                          [&](unsigned char* bytes)
                          {
                              PutLittleFloat(bytes + kStartTemperatureOffset, startTemperature);
                              PutLittleFloat(bytes + kHoldTimeOffset, holdTimeSeconds);
                              PutLittleFloat(bytes + kRampRateOffset, rampRate);
                              PutLittleFloat(bytes + kFinalTemperatureOffset, finalTemperature);
                              PutLittleFloat(bytes + kFinalHoldTimeOffset, finalHoldTimeSeconds);
                              PutLittleFloat(bytes + kPressureSettingOffset, pressure);
                              PutCommand(bytes, kGetReadyCommand);
                          });
}

int GMiniGCDevice::WriteGCCommand(const std::string& command)
{
    unsigned char record[kSensorRecordSize] = {};
    return ExchangeRecord(record, [&](unsigned char* bytes) { PutCommand(bytes, command); });
}

int GMiniGCDevice::GetGCState(double* temperature, double* pressure, char* state)
{
    unsigned char record[kSensorRecordSize] = {};
    if (ExchangeRecord(record, nullptr) != 0)
        return -1;
    if (temperature)
        *temperature = GetLittleFloat(record + kTemperatureOffset);
    if (pressure)
        *pressure = LeadingNumber(record + kPressureOffset, kPressureSize);
    if (state)
        std::memcpy(state, record + kCommandOffset, kCommandSize);
    return 0;
}

int GMiniGCDevice::StateCodeOf(const char* state)
{
    if (!state)
        return kStateOther;
    static const struct
    {
        const char* text;
        int code;
    } states[] = {{"STOP", kStateStop}, {"NOTRDY", kStateNotReady}, {"READY", kStateReady}, {"RUN", kStateRun}};
    for (const auto& known : states)
        if (std::strncmp(state, known.text, kCommandSize) == 0)
            return known.code;
    return kStateOther;
}
