// The device of every member of the Jot! family of small USB devices (the
// Wren interface, the Tyndrel motion detector, the USB temperature probe and
// the mini gas chromatograph), reached through the closed JotIO library
// (PlatformJotIO). These devices are not byte streams: the library gives each
// a handle, a command channel with or without replies, a queue of raw 32-bit
// measurements, a measurement period and a 128-byte sensor record. Opening,
// closing and the device lock are the transport's; the byte-stream hooks are
// programming errors.
#pragma once

#include "GDeviceIDs.h"
#include "GDeviceIO.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class GWrenBaseDevice : public GDeviceIO
{
public:
    // Command ids.
    static constexpr int kStartMeasurements = 24;
    static constexpr int kStopMeasurements = 25;
    static constexpr int kInitCommand = 26;
    // Its 6-byte reply: byte 0 the status flags, bytes 2 and 3 the low and
    // high byte of the measurement count.
    static constexpr int kGetMeasurementStatus = 48;
    // The sensor record the library moves, in bytes.
    static constexpr int kSensorRecordSize = 128;

    GWrenBaseDevice(int type, GStdObject* owner, const GPortRef* portRef);
    ~GWrenBaseDevice() override;

    const char* GetClassName() const override { return "GWrenBaseDevice"; }

    virtual int GetVendorID() = 0;
    virtual int GetProductID() = 0;
    // Sends a command and waits for its reply (reply and its length may be
    // null); 0 on success, -1 otherwise. A failed command of 17..23 or 33..39
    // resets the device (26) and restarts measurements that were running.
    virtual int SendCmdAndGetResponse(int command, const unsigned char* parameters, int count,
                                      unsigned char* reply, int* replyLength, int timeoutMs);
    // The library's 128-byte sensor record of the device; 0, or -1 when it
    // cannot be had or length is not 128 (the buffer is then untouched).
    virtual int ReadNonVolatileMemory(int page, unsigned char* buffer, int address, int length, int timeoutMs,
                                      int flags);
    virtual int GetDeviceConstant1() = 0;
    virtual int GetDeviceConstant2() = 0;
    virtual int ReadSensorMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags) = 0;
    virtual int WriteSensorMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags) = 0;
    // Seconds.
    virtual double GetPeriodGranularity() = 0;
    // The nearest whole number of granules within the device's limits.
    virtual double CalculateNearestLegalMeasurementPeriod(double seconds, int channel);
    // 0 on success, -1 otherwise.
    virtual int SetMeasurementPeriod(double seconds, int channel, int timeoutMs);
    // Seconds; the library's default when it cannot be asked.
    virtual double GetMeasurementPeriod(int channel, int timeoutMs);
    virtual double GetMinimumPeriod(int channel) = 0;
    virtual double GetMaximumPeriod(int channel) = 0;
    // The queued readings in arrival order, at most maximum (-1: all). When
    // any came it remembers the newest and when it was read.
    virtual std::vector<std::int32_t> ReadRawMeasurements(int maximum);
    // The reading in the device's unit (volts, or seconds of echo time).
    virtual double ConvertRawToValue(std::int32_t raw, int probeType, bool applyCalibration) = 0;

    // Raw measurements queued in the library for this device.
    int MeasurementsAvailable();
    // Sends a command without waiting for its reply; 0 on success, else -1
    // and a trace.
    int SendCmd(int command, const unsigned char* parameters, int count);
    // The reply of the command last sent with SendCmd; 0 (the length handed
    // back and the flag set when the library says so), else -1. No device
    // lock is taken: only the owning thread calls it.
    int GetNextCmdResponse(unsigned char* reply, int* replyLength, int* value, bool* lastReply, int timeoutMs);
    // The library gives no separate reply to the reset command: traces and
    // answers 0.
    int GetInitCmdResponse(unsigned char* reply, int* replyLength, int timeoutMs);
    // Discards queued measurements and replies, and with them the memory of
    // a reading since; 0 on success. No device lock is taken.
    int ClearDeviceIO();
    // Reads and discards every queued reading (the newest is remembered).
    void DrainMeasurements();
    // Drains, then answers the newest reading remembered.
    std::int32_t GetLatestRawMeasurement();
    // Hands the 128 bytes to the library as the device's sensor record and
    // has it write them (time-out at least 3000 ms); 0, or -1. No device
    // lock is taken.
    int WriteSensorMemoryImage(int page, const unsigned char* buffer, int address, int length, int timeoutMs,
                               int flags);

    // The names of the attached devices of the pair (names that cannot be
    // read are passed over).
    static std::vector<std::wstring> GetAvailableDevices(int vendorID, int productID);

    // Whether a reading was read since the device was last cleared, and when
    // measurements were last read (or last started).
    bool HasLatestReading() const { return mHasLatest.load(std::memory_order_acquire); }
    std::uint32_t GetLatestArrivalTime() const { return mLastMeasurementTime.load(std::memory_order_acquire); }
    std::int32_t GetLastRawMeasurement() const { return mLastRawMeasurement.load(std::memory_order_acquire); }
    bool AreMeasurementsStarted() const { return mMeasurementsStarted.load(std::memory_order_acquire); }

protected:
    bool OSInitialize() override { return true; }
    void OSTerminate() override;
    int OSOpen(const GPortRef* portRef) override;
    int OSClose() override;
    int OSBytesAvailable() override;
    int OSRead(unsigned char* buffer, int* length, int maximum) override;
    int OSWrite(const unsigned char* bytes, int* length) override;
    int OSClearIO() override;
    // The library does the packet work: these are programming errors.
    int OSReadMeasurementPackets();
    int OSReadCmdRespPackets();
    int OSWriteCmdPackets();
    int OSMeasurementPacketsAvailable();
    int OSCmdRespPacketsAvailable();
    int OSClearCmdRespPacketQueue();

    // The library's handle, 0 when closed.
    std::uintptr_t Handle() const;
    // Takes the device lock for the operation; a failed lock is a
    // programming error (false).
    bool LockFor(const char* operation, int line);
    // Reads up to maximum values; the trace names the caller's method, and
    // the time is set when setTime.
    std::vector<std::int32_t> ReadRaw(int maximum, const char* method, bool setTime);

    std::atomic<std::int32_t> mLastRawMeasurement{0};
    std::atomic<std::uint32_t> mLastMeasurementTime{0};
    std::atomic<bool> mMeasurementsStarted{false};

private:
    std::atomic<bool> mHasLatest{false};
};
