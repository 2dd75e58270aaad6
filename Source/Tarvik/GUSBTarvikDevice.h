// The transport of a Tarvik interface attached by USB. The driver kit's
// listener thread hands every 64-byte packet of the bulk IN pipe (0x82) to
// XReadCallback, which keeps it in a 64 KiB ring that Read empties; commands
// go to the bulk OUT pipe (2). In text mode packets that are not printable
// text are dropped; in binary packet mode the measurement groups of each
// packet are unpacked.
#pragma once

#include "GQZTThread.h"
#include "GUSBBulkPipeDevice.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SPipeListener;

class GUSBTarvikDevice : public GUSBBulkPipeDevice
{
public:
    static constexpr int kRingCapacity = 65536;
    static constexpr int kPacketSize = 64;
    static constexpr int kGroupSize = 16;

    GUSBTarvikDevice(int type, GStdObject* owner, const GPortRef* portRef);
    // Closes an open device, then lets the listener and the ring go.
    ~GUSBTarvikDevice() override;

    const char* GetClassName() const override { return "GUSBTarvikDevice"; }
    int Message(int message, void* data) override;

    // The attached kit devices as port names: the handle followed by the
    // text of ZUZI_USB_PORT_SUFFIX. The application brain must exist.
    static std::vector<std::wstring> OSGetAvailableDevices();

    // Moves up to min(*length, maximum) waiting bytes into the buffer,
    // waiting up to the read time-out for them to come; *length: the bytes
    // moved.
    void XRead(unsigned char* buffer, int* length, int maximum);
    void XClearIO();
    // One packet from the listener thread; the context is the transport.
    static int XReadCallback(const unsigned char* data, int count, void* context);

    // The kit's handle of the open device (0 when closed).
    std::uint32_t GetJungoHandle() const { return m_pJungoHandle; }
    int GetRingCount() const { return mRingCount; }

protected:
    bool OSInitialize();
    void OSTerminate() override;
    int OSOpen(const GPortRef* portRef) override;
    int OSClose() override;
    int OSBytesAvailable() override;
    int OSRead(unsigned char* buffer, int* length, int maximum) override;
    int OSWrite(const unsigned char* bytes, int* length) override;
    int OSClearIO() override;
    int OSSetTransferSize(uint16_t) override { return 0; }
    int OSGetStatus() override { return 0; }
    int OSSetTextMode(unsigned char) override { return 0; }

private:
    // Stores one packet in the ring; the ring mutex is held.
    void StorePacket(const unsigned char* data, int count);
    void AppendToRing(const unsigned char* data, int count);
    void FreeRing();

    // The kit's device handle, from the leading number of the port's
    // DisplayName.
    std::uint32_t m_pJungoHandle = 0;
    std::unique_ptr<SPipeListener> mListener;
    GQZTThread::OSMutex mRingMutex = nullptr;
    std::unique_ptr<unsigned char[]> mRing;
    int mRingCapacity = 0;
    int mRingCount = 0;
    // Signalled after each packet, so that a waiting read need not spin.
    std::mutex mArrivalLock;
    std::condition_variable mArrival;
    std::uint64_t mArrivals = 0;
};
