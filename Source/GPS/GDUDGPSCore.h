// The protocol core of a GPS receiver: what it reads from the receiver and
// when it last did. Its protocols (Garmin binary, NMEA) come with the GPS
// receivers; so far it keeps the time of the last data.
#pragma once

#include <atomic>
#include <cstdint>

class GDUDGPSCore
{
public:
    virtual ~GDUDGPSCore() = default;

    // Marks now as the time of the last data from the receiver.
    virtual void RestartDataTimer();
    std::uint32_t GetLastDataTick() const { return mLastDataTick.load(std::memory_order_acquire); }

private:
    std::atomic<std::uint32_t> mLastDataTick{0};
};
