// ZIVATarvikSource: which sensors sit on the channels, the smart sensors'
// memory, sensor order, polling and zeroing.
#include "ZIVATarvikSource.h"

#include "GApplicationBrain.h"
#include "GDeviceIO.h"
#include "GMessageIds.h"
#include "GProgressMonitor.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSensorRecord.h"
#include "StStopDUDActivity.h"
#include "StWaitCursor.h"
#include "Tarvik.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <algorithm>
#include <cmath>

namespace
{
const int kChannelIDReplyBytes = 47;
const int kAutoIDReplyBytes = 89;
const int kIdentifyTimeoutMs = 750;
const int kMemoryReplyBytes = 2048;
const int kMemoryTimeoutMs = 1000;
// The read path expects this many numbers and the write path sends 16 blocks of 8 bytes, so this
// must stay equal to kMemoryBlocks * kMemoryBlockBytes. The reply limit of 2048 characters leaves
// 16 characters per number, separators included.
const int kMemoryBytes = 128;
const int kMemoryBlocks = 16;
const int kMemoryBlockBytes = 8;
const int kMemoryPowerUpMs = 20;
const int kAutoIDChannels = 6;
// Each zeroing reading is a round trip: more than this many is no longer an
// average of the present reading.
const int kMostZeroReadings = 1000;

// Read once for the run: the interfaces' own identification can be switched off.
bool IsAutoIDSwitchedOff()
{
    // Only the exact text "1" switches identification off; "01" or "true" leaves it on. Because
    // the result is static, a setting changed during the run has no effect until the next start.
    static const bool off = GTextUtils::GetStringByKey(L"ZUZI_TURN_OFF_TARVIK_AUTOID") == L"1";
    return off;
}
} // namespace

// Returns true when bytes arrived, not when they made sense: numbers may still be empty or of the
// wrong length, so callers check its size themselves. On failure numbers is left empty.
bool ZIVATarvikSource::ReadReplyNumbers(int maximum, int timeoutMs, std::vector<double>& numbers)
{
    numbers.clear();
    // The extra byte guarantees room for the terminator when the reply fills the whole maximum;
    // ParseReply gets only a pointer and no length.
    std::vector<char> reply(static_cast<size_t>(maximum) + 1, '\0');
    int count = maximum;
    const int answer =
        DUDRawBytesFromInterface(reinterpret_cast<unsigned char*>(reply.data()), &count, maximum, timeoutMs);
    if (answer != 0 || count <= 0)
        return false;
    // count comes back from the read, so it is capped before it is used as an index into the
    // buffer.
    reply[static_cast<size_t>(std::min(count, maximum))] = '\0';
    Tarvik::ParseReply(reply.data(), numbers);
    return true;
}

// Asks one channel for its ID. *autoID is written only when true is returned; on failure the
// caller's value stays as it was. It refuses while data is being collected, because the exchange
// clears the device's input and would disturb the incoming readings.
bool ZIVATarvikSource::QueryChannelForID(int channel, int* autoID)
{
    if (!GUtils::Assert(autoID != nullptr, __FILE__, "ZIVATarvikSource::QueryChannelForID", __LINE__))
        return false;
    if (!mDeviceIO || !mDeviceIO->IsOpen() || IsCollecting())
        return false;
    const StStopDUDActivity paused;
    mDeviceIO->ClearIO();
    WakeInterface();
    // Whatever came in during the wake-up is dropped here, so that numbers[0] below belongs to the
    // status command and not to older bytes.
    mDeviceIO->ClearIO();
    Send(Tarvik::MakeChannelStatusCommand(channel, 0), GetCommandDelay());
    std::vector<double> numbers;
    bool answered = false;
    int value = 0;
    if (ReadReplyNumbers(kChannelIDReplyBytes, kIdentifyTimeoutMs, numbers) && !numbers.empty() &&
        Tarvik::ConvertReplyNumberToInt(numbers[0], &value))
    {
        *autoID = value;
        answered = true;
    }
    mDeviceIO->ClearIO();
    return answered;
}

// There are three outcomes: six filled entries after a good answer, six entries with their initial
// values when identification is switched off, and an empty vector when the answer was missing or
// malformed. The switched-off case returns before anything is sent, so the sensors need no new
// set-up there.
void ZIVATarvikSource::AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool prepare)
{
    values.clear();
    for (int channel = 1; channel <= kAutoIDChannels; ++channel)
    {
        SAutoIDValue entry;
        entry.channel = channel;
        values.push_back(entry);
    }
    if (IsAutoIDSwitchedOff())
        return;

    if (prepare)
    {
        WakeInterface();
        // A reset would lose what the interface logged on its own.
        if (!IsRemoteDataAvailable())
            ResetInterface();
        PowerAlwaysOn();
    }
    if (mDeviceIO)
        mDeviceIO->ClearIO();
    Send(Tarvik::MakeAutoIDCommand(0), GetCommandDelay());
    std::vector<double> numbers;
    const bool answered = ReadReplyNumbers(kAutoIDReplyBytes, kIdentifyTimeoutMs, numbers);
    // Numbers are matched to channels by position alone, numbers[0] to channel 1 and numbers[5] to
    // channel 6. A reply of five or seven numbers cannot be assigned reliably and is rejected
    // whole.
    if (answered && numbers.size() == static_cast<size_t>(kAutoIDChannels))
    {
        for (size_t j = 0; j < values.size(); ++j)
            if (!Tarvik::ConvertReplyNumberToInt(numbers[j], &values[j].autoIDValue))
            {
                // One garbled number makes the whole answer untrustworthy.
                values.clear();
                break;
            }
    }
    else
        values.clear();
    if (mDeviceIO)
        mDeviceIO->ClearIO();

    for (SAutoIDValue& entry : values)
    {
        entry.sensorIDName.clear();
        SSensorRecord record;
        // An ID without a matching record keeps its number but has an empty name. A record that is
        // found but has no name is reported as ID 0 instead.
        if (ZIVASensorMap::FindSensorRecordByAutoID(entry.autoIDValue,
                                                    Tarvik::IsDigitalChannelIndex(entry.channel), &record))
        {
            entry.sensorIDName = record.idName;
            if (record.idName.empty())
                entry.autoIDValue = 0;
        }
    }

    // The reset cleared the channels' set-up.
    if (ZIVABrain* controller = GetDUDBrain(false))
    {
        std::vector<ZIVASensor*> sensors;
        controller->GetSensorPtrVector(sensors, 0, GetID());
        for (ZIVASensor* sensor : sensors)
            SetupSensor(sensor);
    }
}

// Gives the number a sensor is sorted by. The digital numbering applies only when the channel is
// digital, the record's channelKind is 1 and the sensor is not a motion detector; other sensors on
// valid channels use the ordinary channel ID.
int ZIVATarvikSource::GetSensorOrder(ZIVASensor* sensor)
{
    if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVATarvikSource::GetSensorOrder", __LINE__))
        return 0;
    const int channel = sensor->GetChannelIndex();
    // A sensor not (yet) on a channel of this interface keeps its index.
    if (!Tarvik::IsValidChannelIndex(channel))
        return channel;
    if (Tarvik::IsDigitalChannelIndex(channel) && sensor->GetSensorMapRecord().channelKind == 1 &&
        !sensor->IsMotionDetector())
        return Tarvik::ConvertChannelIndexToDigitalChannelID(channel);
    return Tarvik::ConvertChannelIndexToID(channel);
}

// Channel 5 gives 0 and channel 6 gives 1. Any other channel trips the assertion and, if execution
// goes on, gives 0 as well.
int ZIVATarvikSource::GetDigitalIndexFromChannelIndex(int channel)
{
    GUtils::Assert(channel == 5 || channel == 6, __FILE__,
                   "ZIVATarvikSource::GetDigitalIndexFromChannelIndex", __LINE__);
    return channel == 6 ? 1 : 0;
}

// Returns 0 on success and -1 on failure. The buffer must hold 128 bytes and is written only on
// success. The last parameter is ignored.
int ZIVATarvikSource::DUDReadSensorDDSMemoryBlock(int channel, unsigned char* buffer, int)
{
    if (!GUtils::Assert(buffer != nullptr, __FILE__, "ZIVATarvikSource::DUDReadSensorDDSMemoryBlock",
                        __LINE__))
        return -1;
    int autoID = 0;
    // The ID itself is not used further; the query serves as a precondition. Success means that
    // the device exists, is open and is not collecting, and that the channel answered, which is
    // why mDeviceIO is used below without another check.
    if (!QueryChannelForID(channel, &autoID))
        return -1;

    int result = -1;
    {
        // The reads and the set-up after them are one exchange: no live
        // reading may come in between.
        const StStopDUDActivity paused;
        unsigned char textMode = 1;
        mDeviceIO->Message(Msg::kTransportTextMode, &textMode);
        mDeviceIO->ClearIO();
        WakeInterface();
        PowerAlwaysOn();
        // The memory commands name the channel by its index, not its ID.
        const double index = channel;
        const int delay = GetCommandDelay();
        std::vector<double> numbers;
        // The && chain keeps the commands in order and stops at the first failed send. The second
        // command waits at least 20 ms even if the normal delay is shorter, before the memory is
        // requested.
        if (SendNumbers({1, index, 0}, delay) >= 0 &&
            SendNumbers({1, index, 1, 0}, std::max(kMemoryPowerUpMs, delay)) >= 0 &&
            SendNumbers({110, index, -1}, delay) >= 0 &&
            ReadReplyNumbers(kMemoryReplyBytes, kMemoryTimeoutMs, numbers) &&
            numbers.size() == static_cast<size_t>(kMemoryBytes))
        {
            unsigned char bytes[kMemoryBytes] = {};
            result = 0;
            for (int i = 0; i < kMemoryBytes && result == 0; ++i)
            {
                int value = 0;
                // Only the low eight bits are kept, so a byte reported as a signed number still
                // comes out right: -1 becomes 255.
                if (Tarvik::ConvertReplyNumberToInt(numbers[static_cast<size_t>(i)], &value))
                    bytes[i] = static_cast<unsigned char>(static_cast<unsigned>(value) & 0xFF);
                else
                    result = -1;
            }
            // A half-filled buffer would pass for the sensor's image.
            if (result == 0)
                std::copy(bytes, bytes + kMemoryBytes, buffer);
        }
        // Runs after failed reads too, since the commands above have already changed the channel's
        // set-up. It stays inside the scope so that live readings resume only afterwards.
        ReinitializeInterface();
    }
    return result;
}

// Writes 128 bytes from image. A negative result means failure; success is whatever non-negative
// value the last Send returned, so test the sign and not for 0.
int ZIVATarvikSource::DUDWriteSensorDDSMemoryBlock(int channel, const unsigned char* image,
                                                   GProgressMonitor* progress, int)
{
    if (!GUtils::Assert(image != nullptr, __FILE__, "ZIVATarvikSource::DUDWriteSensorDDSMemoryBlock",
                        __LINE__))
        return -1;
    // The blocks are one exchange: no live reading may come in between, and
    // the readouts' worker owns the device while it runs.
    const StStopDUDActivity paused;
    // A worker that did not let go in time (the interface held the line
    // busy) still owns the device: nothing is sent, and the user is told.
    if (mDeviceIO && mDeviceIO->IsOpen())
    {
        if (!mDeviceIO->Lock(1))
        {
            GUtils::Trace(L"The smart-sensor write found the device busy", __FILE__,
                          "ZIVATarvikSource::DUDWriteSensorDDSMemoryBlock", __LINE__);
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_SENSOR_MEMORY_DEVICE_BUSY"));
            return -1;
        }
        // The lock was taken only to test whether the device is free, and is given back at once.
        mDeviceIO->Unlock();
    }
    // Unlike the read command, the write command takes the converted channel ID and not the index.
    const double channelID = Tarvik::ConvertChannelIndexToID(channel);
    std::vector<std::string> blocks;
    for (int b = 0; b < kMemoryBlocks; ++b)
    {
        std::vector<double> numbers = {111, channelID, static_cast<double>(b)};
        // Block b carries image bytes b * 8 to b * 8 + 7, so block 3 holds bytes 24 to 31. All
        // commands are built before the reset, leaving only sending to do once the exchange has
        // begun.
        for (int i = 0; i < kMemoryBlockBytes; ++i)
            numbers.push_back(image[b * kMemoryBlockBytes + i]);
        blocks.push_back(Tarvik::MakeCommandFromNumbers(numbers));
    }

    ResetInterface();
    const int delay = GetSlowCommandDelay();
    int result = Send(Tarvik::MakeChannelSetupCommand(channel, 1), delay);
    bool allSent = false;
    if (result >= 0)
    {
        allSent = true;
        for (int b = 0; b < kMemoryBlocks; ++b)
        {
            result = Send(blocks[static_cast<size_t>(b)], delay);
            if (result < 0)
            {
                // The remaining blocks and the closing set-up commands are skipped, while result
                // keeps the negative code for the caller. Blocks already sent are not undone here.
                allSent = false;
                break;
            }
            if (progress)
            {
                // Runs from 30 for the first block to 90 for the sixteenth, leaving 99 for the
                // step after the loop.
                progress->SetValue(static_cast<std::uint32_t>(30 + 4 * b));
                progress->Update();
            }
        }
    }
    if (progress)
    {
        progress->SetValue(99);
        progress->Update();
    }
    if (allSent)
    {
        result = Send(Tarvik::MakeChannelSetupCommand(channel, 1), delay);
        if (result >= 0)
            result = Send(Tarvik::MakeChannelSetupCommand(channel, 14), delay);
    }
    // Reached whether or not the blocks went through, because the reset above has already taken
    // place.
    ReinitializeInterface();
    return result;
}

void ZIVATarvikSource::DUDZeroSensors(const std::vector<int>& channels)
{
    const StStopDUDActivity paused;
    const StWaitCursor waiting;
    WakeInterface();
    // A user setting: fewer than one reading would divide by zero.
    double setting = GTextUtils::GetNumberByKey(L"ZUZI_AVERAGE_9_COMMANDS_ZERO", 10);
    // A setting of 0 becomes 1 and 5000 becomes 1000. Clamping happens before the conversion to
    // int, so a huge number cannot overflow it.
    setting = std::clamp(setting, 1.0, static_cast<double>(kMostZeroReadings));
    const int n = static_cast<int>(setting);

    std::vector<double> sums(channels.size(), 0.0);
    std::vector<int> answered(channels.size(), 0);
    // Each pass reads every channel once, which spreads a channel's readings over the whole run
    // instead of taking them back to back.
    for (int i = 0; i < n; ++i)
        for (size_t c = 0; c < channels.size(); ++c)
        {
            double value = 0;
            ReadChannelInputValue(channels[c], &value, 1);
            // A single NaN or infinity would spoil the sum for good, so such readings are left out
            // of both the sum and the count.
            if (std::isfinite(value))
            {
                sums[c] += value;
                ++answered[c];
            }
        }

    ZIVABrain* controller = GetDUDBrain(false);
    for (size_t c = 0; c < channels.size(); ++c)
    {
        // Without a controller every sensor is null and nothing is zeroed. A channel without a
        // sensor is skipped and the others still get their zero.
        ZIVASensor* sensor =
            controller ? controller->GetSensorForChannelIndex(GetID(), channels[c]) : nullptr;
        if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVATarvikSource::DUDZeroSensors", __LINE__))
            continue;
        // Zeroing at a reading that never came would shift every later value.
        if (answered[c] == 0)
        {
            GUtils::Trace(L"No reading to zero channel " + GTextUtils::ConvertIntToString(channels[c]) +
                              L" at",
                          __FILE__, "ZIVATarvikSource::DUDZeroSensors", __LINE__);
            continue;
        }
        // Divides by the readings that counted, not by those requested: with 10 asked and 8
        // finite, the sum is divided by 8. The raw values are averaged first and converted once
        // afterwards.
        const double average = sums[c] / answered[c];
        const double zero =
            sensor->IsMotionDetector() ? sensor->ApplyConversion(average) : sensor->CalibrateValue(average);
        sensor->ZeroSensor(zero);
    }
}

// The base class can veto polling outright. Otherwise firmware at or above the limit may poll, and
// older firmware may poll unless a listed sensor is attached to this interface.
bool ZIVATarvikSource::IsSensorPollingAllowed()
{
    if (!ZIVASource::IsSensorPollingAllowed())
        return false;
    const double limit = GTextUtils::GetNumberByKey(L"ZUZI_MIN_TARVIK_OS_VERSION_FOR_SENSOR_POLLING", 0.0);
    if (GetFirmwareVersion() >= limit)
        return true;
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return true;
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_SENSOR_POLLING_BAD_SENSOR1");
    const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_SENSOR_POLLING_LAST_BAD_SENSOR");
    // The names are fetched by consecutive index, from first up to but not including last, so the
    // order of entries in the string table matters. With first 500 and last 503, entries 500, 501
    // and 502 are checked; if first is not below last, nothing is checked and polling is allowed.
    for (unsigned index = first; index < last; ++index)
    {
        const std::wstring idName = GTextUtils::GetStringByIndex(index);
        // An empty name would select every sensor.
        if (idName.empty())
            continue;
        std::vector<ZIVASensor*> sensors;
        controller->GetSensorPtrVector(sensors, idName, GetID());
        if (!sensors.empty())
            return false;
    }
    return true;
}
