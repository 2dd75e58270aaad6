// The transport of a Garmin receiver attached by USB. The receiver speaks its
// own USB protocol: an interrupt-IN endpoint announces packets (application
// packets of up to 64 bytes at a time, "data available", "session started"),
// a bulk-IN endpoint delivers the packets announced, and packets go out on
// the bulk-OUT endpoint. Opening starts a session and a reader thread that
// collects every packet the receiver sends into a ring; the protocol core
// takes whole packets from the device's queue instead of reading bytes, and
// writes through the ordinary transport write.
#pragma once

#include "GDeviceIO.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CWinGarminMgr;

class GUSBGarminDevice : public GDeviceIO
{
public:
    static constexpr int kDeviceType = 61;
    static constexpr int kVendorID = 0x091E;
    // The most data a queued packet holds.
    static constexpr std::uint32_t kPacketDataSize = 256;

    // One received packet: a ring slot of 264 bytes.
    struct SQueuedPacket
    {
        std::uint32_t id = 0;
        std::uint32_t size = 0;
        unsigned char data[kPacketDataSize] = {};
    };

    GUSBGarminDevice(int type, GStdObject* owner, const GPortRef* portRef);
    ~GUSBGarminDevice() override;

    const char* GetClassName() const override { return "GUSBGarminDevice"; }

    // Moves the packets waiting in the ring into the queue; the queue's
    // length.
    int GetQueuedPacketCount();
    // The oldest queued packet, now the caller's; null when none waits.
    std::unique_ptr<SQueuedPacket> PopQueuedPacket();
    void ClearPacketQueue();
    void OSSetSessionStarted(bool started);
    bool OSReceivedSessionStarted();
    // The bulk-OUT endpoint's largest packet (0 unknown).
    std::uint32_t GetUSBPacketSize() const { return mUSBPacketSize; }

    // The receivers attached: "1" + the USB port suffix, "2" + ..., in bus
    // order. Written to the list and returned.
    static std::vector<std::wstring>& OSGetAvailableDevices(std::vector<std::wstring>& list);
    // The receiver a port name stands for, from 0: the number the name starts
    // with, less one; 0 without a number.
    static int PortIndexOfName(const std::wstring& name);

protected:
    bool OSInitialize() override;
    void OSUninitialize();
    int OSOpen(const GPortRef* portRef) override;
    int OSClose() override;
    // Not supported: the core takes whole packets.
    int OSBytesAvailable() override;
    int OSRead(unsigned char* buffer, int* length, int maximum) override;
    int OSWrite(const unsigned char* bytes, int* length) override;
    int OSClearIO() override;

    std::deque<std::unique_ptr<SQueuedPacket>> mPacketQueue;
    std::recursive_mutex mQueueLock;
    std::uint32_t mUSBPacketSize = 0;
    std::uint32_t mAPIVersion = 0;
    std::unique_ptr<CWinGarminMgr> mManager;
    // The endpoints of the open receiver.
    std::uint8_t mInterruptIn = 0;
    std::uint8_t mBulkIn = 0;
    std::uint8_t mBulkOut = 0;
};
