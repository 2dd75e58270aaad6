// A USB driver kit for tests: devices are plugged in and out when the test
// asks, their attach and detach notices reach the program on a thread of the
// kit's own (as the real kit's do), the interface selection answers the
// status the test sets, and each device's bulk pipes are one end of a
// SOCK_SEQPACKET socket pair (one 64-byte packet stays one packet), whose
// other end a peer program (tests/peers/usbpipe.cpp) can hold. It records
// the registrations, interface selections and event signals it receives.
//
// Install it with PlatformUSBKit::Install for the time it is used.
#pragma once

#include "PlatformUSBKit.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SimulatedUSBKit : public PlatformUSBKit
{
public:
    struct SetInterfaceCall
    {
        DeviceHandle device = 0;
        std::uint32_t interfaceNumber = 0;
        std::uint32_t alternateSetting = 0;
    };

    SimulatedUSBKit() = default;
    ~SimulatedUSBKit() override;
    SimulatedUSBKit(const SimulatedUSBKit&) = delete;
    SimulatedUSBKit& operator=(const SimulatedUSBKit&) = delete;

    // What WDU_Init answers; 0 by default.
    void SetInitStatus(std::uint32_t status);
    // What WDU_SetInterface answers from now on; 0 by default.
    void SetInterfaceStatus(std::uint32_t status);

    // Plugs a device in whose active interface is the number given: it gets
    // the next handle (from 1, never reused) and its pipes; the program's
    // attach callback runs on the kit's thread. The callback's answer (false
    // without a registration). With peerEnd, *peerEnd is the other end of
    // the pipes, which the caller closes once it has handed it on.
    bool PlugIn(std::uint32_t interfaceNumber, DeviceHandle* handle, int* peerEnd = nullptr);
    // Announces the attach of a handle of the test's choosing, without pipes.
    bool Attach(DeviceHandle handle, std::uint32_t interfaceNumber);
    // The detach callback for the handle on the kit's thread (also for a
    // handle already gone); the device's pipes close after it, once no
    // transfer uses them.
    void Unplug(DeviceHandle handle);

    // "init <vendor> <product>" and "uninit" for each registration and its
    // end, in order.
    std::vector<std::string> Registrations() const;
    std::vector<SetInterfaceCall> SetInterfaceCalls() const;
    // How often the program signalled an event this kit made.
    int EventSignals() const;
    // Events made and not yet closed.
    int OpenEvents() const;

    std::uint32_t WDU_Init(Registration* registration, const MatchEntry& match, AttachCallback attach,
                           DetachCallback detach, void* context) override;
    void WDU_Uninit(Registration registration) override;
    std::uint32_t WDU_SetInterface(DeviceHandle device, std::uint32_t interfaceNumber,
                                   std::uint32_t alternateSetting) override;
    std::uint32_t WDU_Transfer(DeviceHandle device, std::uint32_t pipe, bool read, std::uint32_t options,
                               void* buffer, std::uint32_t size, std::uint32_t* transferred,
                               const unsigned char* setupPacket, std::uint32_t timeoutMs) override;
    std::uint32_t WDU_HaltTransfer(DeviceHandle device, std::uint32_t pipe) override;
    void ClearHalt(DeviceHandle device, std::uint32_t pipe) override;
    Event OsEventCreate() override;
    void OsEventSignal(Event event) override;
    void OsEventClose(Event event) override;

private:
    struct Device;
    std::shared_ptr<Device> Find(DeviceHandle handle) const;
    // Runs the program's callback on a thread of the kit's own.
    template <class Call> void OnKitThread(Call call);

    mutable std::mutex mLock;
    std::map<DeviceHandle, std::shared_ptr<Device>> mDevices;
    DeviceHandle mNextHandle = 1;
    std::uint32_t mInitStatus = 0;
    std::uint32_t mInterfaceStatus = 0;
    Registration mRegistration = 0;
    Registration mNextRegistration = 1;
    AttachCallback mAttach = nullptr;
    DetachCallback mDetach = nullptr;
    void* mContext = nullptr;
    std::vector<std::string> mRegistrations;
    std::vector<SetInterfaceCall> mSetInterfaceCalls;
    std::vector<std::unique_ptr<int>> mEvents;
    int mEventSignals = 0;
};

// Installs a kit for its lifetime and puts back the one in use before (the
// test program's silent simulated kit, unless a test installed another).
class ScopedUSBKit
{
public:
    explicit ScopedUSBKit(PlatformUSBKit& kit) : mPrevious(PlatformUSBKit::Get())
    {
        PlatformUSBKit::Install(&kit);
    }
    ~ScopedUSBKit() { PlatformUSBKit::Install(&mPrevious); }
    ScopedUSBKit(const ScopedUSBKit&) = delete;
    ScopedUSBKit& operator=(const ScopedUSBKit&) = delete;

private:
    PlatformUSBKit& mPrevious;
};
