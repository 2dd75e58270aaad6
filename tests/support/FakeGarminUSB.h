// Garmin receivers on USB for tests, in place of libusb: each is the
// simulated receiver of tests/peers/GarminModel.h behind the receiver's
// three endpoints (interrupt-IN 0x81, bulk-IN 0x82, bulk-OUT 0x02, 64-byte
// packets unless the test says). The start-session packet is answered with
// "session started" on the interrupt endpoint (unless the receiver is told
// not to); the model's answers go out as application packets in 64-byte
// interrupt pieces, or announced by "data available" and then read as bulk
// packets. Tests can queue interrupt pieces of their own and see every
// OUT transfer. Interrupt reads wait out their time-out when nothing is
// there, as a device would. Other devices are FakeUSBDirect's.
//
// Install it with PlatformUSBDirect::Install for the time it is used.
#pragma once

#include "../peers/GarminModel.h"
#include "FakeUSBDirect.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FakeGarminUSB : public FakeUSBDirect
{
public:
    struct Receiver
    {
        std::string path;
        GarminModel model;
        std::vector<Endpoint> endpoints;
        bool answersSession = true;
        // The model's answers go as bulk packets after "data available".
        bool bulkAnswers = false;
        std::deque<std::vector<unsigned char>> interrupt;
        std::deque<std::vector<unsigned char>> bulk;
        // Every OUT transfer, empty ones too.
        std::vector<std::vector<unsigned char>> written;
        // The longest time-out an interrupt read was given.
        unsigned longestInterruptWaitMs = 0;
        int opens = 0;
        int openHandles = 0;
    };

    FakeGarminUSB() = default;
    ~FakeGarminUSB() override = default;

    // A receiver at the node ("/dev/bus/usb/001/002") with the model's
    // options.
    Receiver& PlugReceiver(const std::string& path, const std::vector<std::string>& options = {});
    // A device of Garmin's vendor id that is not a receiver of this kind
    // (no interrupt endpoint).
    void PlugOtherGarminDevice(const std::string& path);
    Receiver& ReceiverAt(const std::string& path);
    // Queues an interrupt piece of the receiver as it stands.
    void QueueInterrupt(const std::string& path, const std::vector<unsigned char>& piece);
    // The OUT transfers of the receiver so far.
    std::vector<std::vector<unsigned char>> Written(const std::string& path);

    std::vector<std::string> List(std::uint16_t vendorID, std::uint16_t productID,
                                  std::size_t capacity) override;
    Handle Open(const std::string& path, int* result = nullptr) override;
    void Close(Handle device) override;
    int GetEndpoints(Handle device, std::vector<Endpoint>& endpoints) override;
    int GetEndpointsOf(const std::string& path, std::vector<Endpoint>& endpoints) override;
    int BulkTransfer(Handle device, std::uint8_t endpoint, unsigned char* buffer, std::size_t size,
                     int* transferred, unsigned timeoutMs) override;
    int InterruptTransfer(Handle device, std::uint8_t endpoint, unsigned char* buffer, std::size_t size,
                          int* transferred, unsigned timeoutMs) override;
    bool LastResult(Handle device, int& result) override;

private:
    struct OpenReceiver
    {
        Receiver* receiver = nullptr;
    };
    Receiver* ReceiverOf(Handle handle);
    void Deliver(Receiver& receiver, const GarminPacket& packet);

    std::mutex mLock;
    std::condition_variable mArrived;
    std::map<std::string, std::unique_ptr<Receiver>> mReceivers;
    std::vector<std::string> mOthers;
    std::vector<std::unique_ptr<OpenReceiver>> mHandles;
};
