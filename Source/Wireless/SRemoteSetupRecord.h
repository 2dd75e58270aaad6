// The 30-byte record of a logged run on the wireless sensor: what the
// program sends to set up a run by itself, and what the sensor returns as the
// descriptor of each run it logged (with the run handle filled in). Every
// multi-byte field is little-endian.
#pragma once

#include <array>
#include <cstdint>

struct SRemoteSetupRecord
{
    static constexpr int kLength = 30;
    // The run handle that stands for the current set-up instead of a run.
    static constexpr std::uint32_t kCurrentSetup = 0xFFFFFFFF;

    std::uint32_t runHandle = 0;
    // Bit 0 always set by the program; bit 1 = a triggered start.
    unsigned char triggerFlags = 0;
    // 2 = start when the raw reading rises through the threshold, 3 = when it
    // falls through it.
    unsigned char triggerDirection = 0;
    // The channel, or the force's range code 1 or 2.
    unsigned char triggerChannel = 0;
    // Bit 0 = the sensor's stop button is off during the run; bit 1 = the
    // threshold is a difference of raw counts (the altimeter).
    unsigned char optionFlags = 0;
    std::uint16_t triggerThreshold = 0;
    std::uint32_t sampleCount = 0;
    std::int32_t preTriggerSamples = 0;
    // Bit n = channel n logged for 3 to 6; bits 1 and 2 together = the force.
    unsigned char channelMask = 0;
    std::uint32_t periodMs = 0;
    std::int32_t headerID = 0;

    std::array<unsigned char, kLength> ToBytes() const
    {
        std::array<unsigned char, kLength> bytes{};
        Put(bytes, 0, runHandle, 4);
        bytes[4] = triggerFlags;
        bytes[5] = triggerDirection;
        bytes[6] = triggerChannel;
        bytes[7] = optionFlags;
        Put(bytes, 8, triggerThreshold, 2);
        Put(bytes, 10, sampleCount, 4);
        Put(bytes, 14, static_cast<std::uint32_t>(preTriggerSamples), 4);
        bytes[18] = channelMask;
        Put(bytes, 22, periodMs, 4);
        Put(bytes, 26, static_cast<std::uint32_t>(headerID), 4);
        return bytes;
    }

    // Reads kLength bytes.
    static SRemoteSetupRecord FromBytes(const unsigned char* bytes)
    {
        SRemoteSetupRecord record;
        record.runHandle = Get(bytes, 0, 4);
        record.triggerFlags = bytes[4];
        record.triggerDirection = bytes[5];
        record.triggerChannel = bytes[6];
        record.optionFlags = bytes[7];
        record.triggerThreshold = static_cast<std::uint16_t>(Get(bytes, 8, 2));
        record.sampleCount = Get(bytes, 10, 4);
        record.preTriggerSamples = static_cast<std::int32_t>(Get(bytes, 14, 4));
        record.channelMask = bytes[18];
        record.periodMs = Get(bytes, 22, 4);
        record.headerID = static_cast<std::int32_t>(Get(bytes, 26, 4));
        return record;
    }

private:
    static void Put(std::array<unsigned char, kLength>& bytes, int at, std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes[static_cast<std::size_t>(at + i)] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
    }
    static std::uint32_t Get(const unsigned char* bytes, int at, int size)
    {
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | bytes[at + i];
        return value;
    }
};
