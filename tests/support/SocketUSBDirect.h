// USB devices for tests whose bulk endpoints are one end of a SOCK_SEQPACKET
// socket pair, one message per USB packet (as the kit's pipes of
// SimulatedUSBKit are): a peer program (tests/peers/ticalc.cpp) holds the
// other end and plays the device. Each device has a bulk-IN endpoint 0x81
// and a bulk-OUT endpoint 0x02 of 64-byte packets on its interface 0; an OUT
// transfer goes out in 64-byte messages, an IN transfer takes one message.
// A transfer that finds nothing waits out its time-out: in real time, or,
// with a time function given, by handing the time-out to it (a test's fake
// clock) and answering at once.
//
// Install it with PlatformUSBDirect::Install for the time it is used.
#pragma once

#include "PlatformUSBDirect.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SocketUSBDirect : public PlatformUSBDirect
{
public:
    struct Device
    {
        std::string path;
        std::uint16_t vendorID = 0;
        std::uint16_t productID = 0;
        std::vector<Endpoint> endpoints;
        // The program's end of the pair.
        int socket = -1;
        // OUT transfers are refused (the device takes nothing) until cleared.
        bool refusesOut = false;
        int opens = 0;
        int closes = 0;
    };

    SocketUSBDirect() = default;
    ~SocketUSBDirect() override;
    SocketUSBDirect(const SocketUSBDirect&) = delete;
    SocketUSBDirect& operator=(const SocketUSBDirect&) = delete;

    // Attaches a device at the node ("/dev/bus/usb/001/004"); the peer's end
    // of its pipes, which the caller closes once it has handed it on.
    int Plug(const std::string& path, std::uint16_t vendorID, std::uint16_t productID);
    Device& At(const std::string& path);
    // The handles open now, of every device.
    int OpenHandles() const;
    // Where transfers that wait out their time-out hand it (null: real time).
    void SetWait(std::function<void(unsigned)> wait);

    std::vector<std::string> List(std::uint16_t vendorID, std::uint16_t productID,
                                  std::size_t capacity) override;
    Handle Open(const std::string& path, int* result = nullptr) override;
    void Close(Handle device) override;
    int GetEndpoints(Handle device, std::vector<Endpoint>& endpoints) override;
    int GetEndpointsOf(const std::string& path, std::vector<Endpoint>& endpoints) override;
    int BulkTransfer(Handle device, std::uint8_t endpoint, unsigned char* buffer, std::size_t size,
                     int* transferred, unsigned timeoutMs) override;
    bool LastResult(Handle device, int& result) override;

private:
    struct OpenDevice
    {
        Device* device = nullptr;
        bool open = true;
        int lastResult = 0;
    };
    OpenDevice* Find(Handle handle);
    // Waits for the socket to be ready, or hands the time-out on; true when
    // it is ready.
    bool WaitFor(int socket, short events, unsigned timeoutMs);

    mutable std::mutex mLock;
    std::map<std::string, std::unique_ptr<Device>> mDevices;
    std::vector<std::unique_ptr<OpenDevice>> mHandles;
    std::function<void(unsigned)> mWait;
};
