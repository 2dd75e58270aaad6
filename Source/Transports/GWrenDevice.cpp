/*
 * Adds to the base device what one analog port needs: paged sensor memory, conversion between
 * counts and volts, a reset with a parameter byte, and a calibration record. The record travels as
 * the first 20 bytes of a 128-byte page, and the pack and unpack helpers fix its byte order
 * whatever the host's. Reading a record does not put it to use: the caller hands it to
 * SetCalibrationRecord, and ConvertRawToValue applies it only while its marker is valid.
 */
#include "GWrenDevice.h"

#include "GUtils.h"
#include "PlatformDeviceLibraries.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const int kInitRoundMs = 400;
const int kCalibrationPage = 1;

void PutBig16(unsigned char* bytes, std::int16_t value)
{
    // The unsigned copy keeps the sign bit out of the shift: -2 becomes 0xFFFE and is stored as FF
    // FE, which GetBig16 turns back into -2.
    const auto bits = static_cast<std::uint16_t>(value);
    bytes[0] = static_cast<unsigned char>(bits >> 8);
    bytes[1] = static_cast<unsigned char>(bits & 0xFF);
}

std::int16_t GetBig16(const unsigned char* bytes)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]));
}

void PutBigFloat(unsigned char* bytes, float value)
{
    std::uint32_t bits = 0;
    // Copying the bits avoids reading a float through an integer pointer. 1.0f has the bits
    // 0x3F800000 and is stored as 3F 80 00 00.
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (24 - 8 * i));
}

float GetBigFloat(const unsigned char* bytes)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits = (bits << 8) | bytes[i];
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
} // namespace

GWrenDevice::GWrenDevice(int type, GStdObject* owner, const GPortRef* portRef)
    : GWrenBaseDevice(type, owner, portRef)
{
    // A zero marker keeps conversions uncalibrated until a valid record is set.
    mCalibration.marker = 0;
    if (!OSInitialize())
        GUtils::Trace(L"Error - GWrenDevice constructor, OSInitialize() returned false.", __FILE__,
                      "GWrenDevice::GWrenDevice", __LINE__);
}

int GWrenDevice::SendCmdAndGetResponse(int command, const unsigned char* parameters, int count,
                                       unsigned char* reply, int* replyLength, int timeoutMs)
{
    // The command is cut to one byte before the base class compares it, so its start and recovery
    // checks see the same number that is sent. The base class's recovery calls also pass through
    // here, as the method is virtual.
    return GWrenBaseDevice::SendCmdAndGetResponse(static_cast<unsigned char>(command), parameters, count, reply,
                                                  replyLength, timeoutMs);
}

int GWrenDevice::ReadNonVolatileMemory(int page, unsigned char* buffer, int address, int length, int timeoutMs,
                                       int flags)
{
    // The page must be fetched first: the base method only copies out the record the library holds
    // and takes no notice of the page number.
    if (PlatformJotIO::Get().JotReadSensorMemory(Handle(), page, timeoutMs) != 0)
        return -1;
    return GWrenBaseDevice::ReadNonVolatileMemory(page, buffer, address, length, timeoutMs, flags);
}

int GWrenDevice::ReadSensorMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags)
{
    return ReadNonVolatileMemory(0, buffer, address, length, timeoutMs, flags);
}

int GWrenDevice::WriteSensorMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags)
{
    return WriteSensorMemoryImage(0, buffer, address, length, timeoutMs, flags);
}

double GWrenDevice::ConvertRawToValue(std::int32_t raw, int probeType, bool applyCalibration)
{
    // The calibrated count stays a double: a record's gain may be anything.
    double counts = raw;
    if (applyCalibration && mCalibration.marker == kCalibrationMarker)
    {
        const bool wide = probeType == kWideRangeProbe;
        const double offset = wide ? mCalibration.wideOffset : mCalibration.otherOffset;
        const double gain = wide ? mCalibration.wideGain : mCalibration.otherGain;
        // The offset is added before the gain and the result is rounded to a whole count. A count
        // of 1000 with offset 24 and gain 1.5 gives 1536, which is 0.46875 V on the wide range.
        counts = std::floor((counts + offset) * gain + 0.5);
        // An infinite or NaN gain from a record ends here as NaN rather than as a voltage.
        if (!std::isfinite(counts))
            return std::nan("");
    }
    // Wide range: 16384 counts are 5 V and -32768 are -10 V. For other probes 0 counts are 2.5 V
    // and -32768 are 0 V.
    if (probeType == kWideRangeProbe)
        return counts * 10.0 / 32768.0;
    return counts * 5.0 / 65536.0 + 2.5;
}

double GWrenDevice::ConvertValueToRaw(double volts, int probeType)
{
    // The result is neither rounded nor limited to 16 bits: 5 V on another probe gives 32768, one
    // above the largest signed 16-bit count.
    if (probeType == kWideRangeProbe)
        return volts / (10.0 / 32768.0);
    return (volts - 2.5) / (5.0 / 65536.0);
}

int GWrenDevice::SendInitCmdAndGetResponse(const unsigned char* parameters, int count, unsigned char*, int*,
                                           int timeoutMs, int)
{
    if (!LockFor("GWrenDevice::SendInitCmdAndGetResponse", __LINE__))
        return -1;
    // Rounds up to whole attempts, with at least one: 1000 ms gives 3, 800 gives 2, and 0 or less
    // gives 1. The 64-bit sum cannot overflow for a time-out near the largest int.
    const std::int64_t rounds =
        std::max<std::int64_t>(1, (static_cast<std::int64_t>(timeoutMs) + kInitRoundMs - 1) / kInitRoundMs);
    unsigned char parameter = 1;
    if (parameters)
    {
        if (!GUtils::Assert(count == 1, __FILE__, "GWrenDevice::SendInitCmdAndGetResponse", __LINE__))
        {
            Unlock();
            return -1;
        }
        parameter = parameters[0];
    }
    // The library gives the reset no reply of its own to collect: the
    // first send that goes ends it.
    int result = -1;
    for (std::int64_t round = 0; round < rounds && result != 0; ++round)
        if (SendCmd(kInitCommand, &parameter, 1) == 0)
            result = 0;
    Unlock();
    return result;
}

void GWrenDevice::PackCalibrationRecord(const CalibrationRecord& record, unsigned char* bytes)
{
    // Only these 20 bytes are touched, which lets WriteCalibrationRecord pack into a full page and
    // keep its other 108 bytes.
    std::memset(bytes, 0, kCalibrationRecordSize);
    bytes[0] = record.unused0;
    bytes[1] = static_cast<unsigned char>(record.marker);
    bytes[2] = record.unused2[0];
    bytes[3] = record.unused2[1];
    PutBig16(bytes + 4, record.wideOffset);
    PutBig16(bytes + 6, record.otherOffset);
    PutBigFloat(bytes + 8, record.wideGain);
    PutBigFloat(bytes + 12, record.otherGain);
    std::memcpy(bytes + 16, record.unused16, 4);
}

GWrenDevice::CalibrationRecord GWrenDevice::UnpackCalibrationRecord(const unsigned char* bytes)
{
    CalibrationRecord record;
    record.unused0 = bytes[0];
    // The signed cast matters: byte 0x9C becomes -100, the form in which kCalibrationMarker is
    // compared.
    record.marker = static_cast<std::int8_t>(bytes[1]);
    record.unused2[0] = bytes[2];
    record.unused2[1] = bytes[3];
    record.wideOffset = GetBig16(bytes + 4);
    record.otherOffset = GetBig16(bytes + 6);
    record.wideGain = GetBigFloat(bytes + 8);
    record.otherGain = GetBigFloat(bytes + 12);
    std::memcpy(record.unused16, bytes + 16, 4);
    return record;
}

// The memory operations move whole 128-byte pages: the record is the head
// of page 1.
int GWrenDevice::ReadCalibrationRecord(CalibrationRecord& record, int timeoutMs)
{
    unsigned char page[kSensorRecordSize] = {};
    if (ReadNonVolatileMemory(kCalibrationPage, page, 0, kSensorRecordSize, timeoutMs, 0) != 0)
    {
        record.marker = 0;
        return -1;
    }
    // The marker is not checked here, so 0 means the page was read, not that it holds a valid
    // record.
    record = UnpackCalibrationRecord(page);
    return 0;
}

int GWrenDevice::WriteCalibrationRecord(const CalibrationRecord& record, int timeoutMs)
{
    unsigned char page[kSensorRecordSize] = {};
    // Without the page's present content the write would replace the bytes after the record with
    // zeros, so a failed read stops it.
    if (ReadNonVolatileMemory(kCalibrationPage, page, 0, kSensorRecordSize, timeoutMs, 0) != 0)
        return -1;
    PackCalibrationRecord(record, page);
    return WriteSensorMemoryImage(kCalibrationPage, page, 0, kSensorRecordSize, timeoutMs, 0);
}
