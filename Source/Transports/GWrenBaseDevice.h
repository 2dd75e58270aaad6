// The device of the small single-channel USB interfaces of the Jot! family
// (the Wren interface, the Tyndrel motion detector, the mini gas
// chromatograph, the USB temperature probe), reached through the closed
// JotIO library. The device measures at a period the host sets and queues
// its raw readings; the library's calls are the OS… hooks below, which the
// library's absence on this platform leaves failing. The device remembers
// its newest reading and when it was read, for the handlers' silence checks.
#pragma once

#include "GDeviceIO.h"

#include <atomic>
#include <cstdint>
#include <vector>

class GWrenBaseDevice : public GDeviceIO
{
public:
    // Command ids.
    static constexpr int kStartMeasurements = 24;
    static constexpr int kStopMeasurements = 25;
    // Its 6-byte reply: byte 0 the status flags, bytes 2 and 3 the low and
    // high byte of the measurement count.
    static constexpr int kGetMeasurementStatus = 48;

    GWrenBaseDevice(GStdObject* owner, const GPortRef* portRef);

    const char* GetClassName() const override { return "GWrenBaseDevice"; }

    // Sends a command without waiting for its reply; 0 on success.
    virtual int SendCmd(int command, const unsigned char* parameters, int length);
    // Sends a command and waits for its reply (reply and its length may be
    // null); 0 on success, else the library's code.
    virtual int SendCmdAndGetResponse(int command, const unsigned char* parameters, int length,
                                      unsigned char* reply, int* replyLength, int timeoutMs);
    // 0 when the reply of the last command sent arrived within the time-out.
    virtual int GetNextResponse(unsigned char* reply, int* replyLength, int timeoutMs);
    // The device's measurement period under the device lock; 0 on success.
    virtual int SetMeasurementPeriod(double period, int flag, int timeoutMs);
    // Discards every queued reading, and with them the memory of the newest
    // one; 0 on success.
    int ClearDeviceIO();
    // Raw readings queued in the device.
    virtual int MeasurementsAvailable();
    // The queued readings in arrival order, at most maximum (-1: all); the
    // count read. When it got any it remembers the newest and the tick at
    // which it was read.
    int ReadRawMeasurements(std::vector<std::int32_t>& readings, int maximum);
    // Reads every queued reading and answers the newest one remembered.
    std::int32_t GetLatestRawMeasurement();
    // Whether a reading was ever read, and the tick of the newest one.
    bool HasLatestReading() const { return mHasLatest.load(std::memory_order_acquire); }
    std::uint32_t GetLatestArrivalTime() const { return mLatestArrival.load(std::memory_order_acquire); }
    // The reading in volts; each device class has its own conversion.
    virtual double ConvertToVolts(std::int32_t raw, int sensorTypeCode, bool flag);

protected:
    // The library's read of the queued readings, oldest first. Absent
    // library: nothing.
    virtual int OSReadRawMeasurements(std::vector<std::int32_t>& readings, int maximum);
    // The library's discard of the queued input.
    virtual int OSClearDeviceIO();

private:
    std::atomic<bool> mHasLatest{false};
    std::atomic<std::int32_t> mLatestRaw{0};
    std::atomic<std::uint32_t> mLatestArrival{0};
};
