/*
 * Keeps a table of devices by handle, one registration slot and a socket pair per device. PlugIn()
 * files the host end under a new handle and announces it through the callback that WDU_Init()
 * stored; transfers look the handle up and move packets through that end until Unplug() takes it
 * out of the table. mLock guards the tables and settings but is let go before a callback runs or a
 * transfer waits, so a callback can itself call the kit.
 */
#include "SimulatedUSBKit.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
// A read "until data" looks at its halt mark this often.
const int kReadSliceMs = 100;
} // namespace

// One plugged-in device: the host end of its pipes, closed when the last
// user (the table or a running transfer) lets it go.
struct SimulatedUSBKit::Device
{
    int pipes = -1;
    // Both marks are atomic because a transfer reads them without mLock while another thread may
    // set them.
    std::atomic<bool> gone{false};
    std::atomic<bool> halted{false};
    ~Device()
    {
        if (pipes >= 0)
            ::close(pipes);
    }
};

// Devices still plugged in go with the table, without a detach callback.
SimulatedUSBKit::~SimulatedUSBKit() = default;

// Takes effect at the next WDU_Init(); a registration already made stays as it is.
void SimulatedUSBKit::SetInitStatus(std::uint32_t status)
{
    std::lock_guard<std::mutex> lock(mLock);
    mInitStatus = status;
}

void SimulatedUSBKit::SetInterfaceStatus(std::uint32_t status)
{
    std::lock_guard<std::mutex> lock(mLock);
    mInterfaceStatus = status;
}

// Joins before it returns, so the callers' lambdas can capture locals by reference, and PlugIn(),
// Attach() and Unplug() come back only when the callback has finished. Call it without mLock, or a
// callback that enters the kit would deadlock.
template <class Call> void SimulatedUSBKit::OnKitThread(Call call)
{
    std::thread kitThread(call);
    kitThread.join();
}

bool SimulatedUSBKit::PlugIn(std::uint32_t interfaceNumber, DeviceHandle* handle, int* peerEnd)
{
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    auto device = std::make_shared<Device>();
    device->pipes = ends[0];
    DeviceHandle number = 0;
    {
        std::lock_guard<std::mutex> lock(mLock);
        number = mNextHandle++;
        // The device is in the table before the callback runs, so the program can start transfers
        // from inside it. It stays there even if the callback refuses it or nothing is registered.
        mDevices[number] = device;
    }
    if (handle)
        *handle = number;
    // Without a taker the far end closes here, and a read on the device then answers
    // kStatusNoDevice.
    if (peerEnd)
        *peerEnd = ends[1];
    else
        ::close(ends[1]);
    return Attach(number, interfaceNumber);
}

bool SimulatedUSBKit::Attach(DeviceHandle handle, std::uint32_t interfaceNumber)
{
    AttachCallback attach = nullptr;
    void* context = nullptr;
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (mRegistration == 0)
            return false;
        attach = mAttach;
        context = mContext;
        // Keeps later handles above one the test chose: after Attach(7, 0) on a fresh kit with a
        // registration, the next PlugIn() gets 8. For a handle from PlugIn() this changes nothing.
        mNextHandle = std::max(mNextHandle, handle + 1);
    }
    DeviceInfo info;
    info.interfaceNumber = interfaceNumber;
    bool accepted = false;
    if (attach)
        OnKitThread([&] { accepted = attach(handle, &info, context); });
    return accepted;
}

void SimulatedUSBKit::Unplug(DeviceHandle handle)
{
    DetachCallback detach = nullptr;
    void* context = nullptr;
    // This reference keeps the pipes open until the detach callback has returned, even though the
    // table entry goes first.
    std::shared_ptr<Device> device;
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (mRegistration != 0)
        {
            detach = mDetach;
            context = mContext;
        }
        auto found = mDevices.find(handle);
        if (found != mDevices.end())
        {
            device = found->second;
            mDevices.erase(found);
        }
    }
    // Ends a running read that has no time limit at its next slice, within about 100 ms; new
    // transfers already fail because the handle is out of the table.
    if (device)
        device->gone = true;
    if (detach)
        OnKitThread([&] { detach(handle, context); });
}

std::vector<std::string> SimulatedUSBKit::Registrations() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mRegistrations;
}

std::vector<SimulatedUSBKit::SetInterfaceCall> SimulatedUSBKit::SetInterfaceCalls() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mSetInterfaceCalls;
}

int SimulatedUSBKit::EventSignals() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mEventSignals;
}

int SimulatedUSBKit::OpenEvents() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return static_cast<int>(mEvents.size());
}

std::uint32_t SimulatedUSBKit::WDU_Init(Registration* registration, const MatchEntry& match,
                                        AttachCallback attach, DetachCallback detach, void* context)
{
    std::lock_guard<std::mutex> lock(mLock);
    // Cleared first, so that a refused call leaves 0, the value that stands for no registration.
    if (registration)
        *registration = 0;
    if (mInitStatus != kStatusSuccess)
        return mInitStatus;
    mRegistrations.push_back("init " + std::to_string(match.vendorID) + " " +
                             std::to_string(match.productID));
    // There is one slot: a second call replaces the callbacks of the first. Since numbers are not
    // reused, WDU_Uninit() with the older number then does nothing.
    mRegistration = mNextRegistration++;
    mAttach = attach;
    mDetach = detach;
    mContext = context;
    if (registration)
        *registration = mRegistration;
    return kStatusSuccess;
}

// Only the callbacks go; plugged-in devices stay in the table and can still be used for transfers.
void SimulatedUSBKit::WDU_Uninit(Registration registration)
{
    std::lock_guard<std::mutex> lock(mLock);
    if (registration == 0 || registration != mRegistration)
        return;
    mRegistrations.push_back("uninit");
    mRegistration = 0;
    mAttach = nullptr;
    mDetach = nullptr;
    mContext = nullptr;
}

std::uint32_t SimulatedUSBKit::WDU_SetInterface(DeviceHandle device, std::uint32_t interfaceNumber,
                                                std::uint32_t alternateSetting)
{
    std::lock_guard<std::mutex> lock(mLock);
    // Recorded whatever the answer, and also for a handle the table does not hold.
    mSetInterfaceCalls.push_back({device, interfaceNumber, alternateSetting});
    return mInterfaceStatus;
}

// Returns a shared reference, so a transfer that has begun keeps its device and descriptor alive
// through an Unplug(). It takes mLock, so the caller must not hold it.
std::shared_ptr<SimulatedUSBKit::Device> SimulatedUSBKit::Find(DeviceHandle handle) const
{
    std::lock_guard<std::mutex> lock(mLock);
    auto found = mDevices.find(handle);
    return found == mDevices.end() ? nullptr : found->second;
}

// The pipe number, options and setup packet are ignored: a device's pipes all share one socket,
// and read alone sets the direction.
std::uint32_t SimulatedUSBKit::WDU_Transfer(DeviceHandle handle, std::uint32_t, bool read, std::uint32_t,
                                            void* buffer, std::uint32_t size, std::uint32_t* transferred,
                                            const unsigned char*, std::uint32_t timeoutMs)
{
    if (transferred)
        *transferred = 0;
    std::shared_ptr<Device> device = Find(handle);
    if (!device)
        return kStatusNoDevice;
    if (!read)
    {
        pollfd ready{device->pipes, POLLOUT, 0};
        const int waited = ::poll(&ready, 1, static_cast<int>(timeoutMs));
        if (waited == 0)
            return kStatusTimeout;
        // MSG_NOSIGNAL turns a closed far end into EPIPE, reported as kStatusNoDevice, where
        // SIGPIPE would by default end the test program.
        const ssize_t sent = ::send(device->pipes, buffer, size, MSG_NOSIGNAL);
        if (sent < 0)
            return errno == EPIPE || errno == ECONNRESET ? kStatusNoDevice : kStatusIOError;
        if (transferred)
            *transferred = static_cast<std::uint32_t>(sent);
        return kStatusSuccess;
    }
    for (;;)
    {
        // Tested before any packet is taken, so what is queued stays for reads after ClearHalt().
        // A device both halted and gone answers kStatusHalted.
        if (device->halted)
            return kStatusHalted;
        if (device->gone)
            return kStatusNoDevice;
        pollfd ready{device->pipes, POLLIN, 0};
        const int waited = ::poll(
            &ready, 1,
            timeoutMs == 0 ? kReadSliceMs : static_cast<int>(std::min<std::uint32_t>(timeoutMs, 100000)));
        if (waited < 0 && errno != EINTR)
            return kStatusIOError;
        if (waited <= 0)
        {
            // With a timeout of 0 the read has no limit: each empty slice of kReadSliceMs leads
            // back to the marks above. Other timeouts are spent in a single poll, capped at 100000
            // ms.
            if (timeoutMs != 0)
                return kStatusTimeout;
            continue;
        }
        // One call takes one packet. If the buffer is smaller, the rest of that packet is lost: a
        // 64-byte packet read with size 16 yields 16 bytes.
        const ssize_t received = ::recv(device->pipes, buffer, size, MSG_DONTWAIT);
        // Another reader can take the packet between poll and recv; MSG_DONTWAIT then gives EAGAIN
        // instead of blocking, and the loop waits again.
        if (received < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // The peer's end closed: the device is unplugged.
        if (received == 0)
            return kStatusNoDevice;
        if (received < 0)
            return kStatusIOError;
        if (transferred)
            *transferred = static_cast<std::uint32_t>(received);
        return kStatusSuccess;
    }
}

std::uint32_t SimulatedUSBKit::WDU_HaltTransfer(DeviceHandle handle, std::uint32_t)
{
    std::shared_ptr<Device> device = Find(handle);
    if (!device)
        return kStatusNoDevice;
    // Only sets the mark, for the whole device whatever the pipe, and does not wake a poll; a read
    // without a limit sees it at its next slice.
    device->halted = true;
    return kStatusSuccess;
}

void SimulatedUSBKit::ClearHalt(DeviceHandle handle, std::uint32_t)
{
    if (std::shared_ptr<Device> device = Find(handle))
        device->halted = false;
}

PlatformUSBKit::Event SimulatedUSBKit::OsEventCreate()
{
    std::lock_guard<std::mutex> lock(mLock);
    // The integer's value is not used; its address is the event. Holding it by unique_ptr keeps
    // that address fixed when the vector grows.
    mEvents.push_back(std::make_unique<int>(0));
    return mEvents.back().get();
}

void SimulatedUSBKit::OsEventSignal(Event event)
{
    std::lock_guard<std::mutex> lock(mLock);
    // An event that is closed or was not made here matches nothing and is not counted.
    for (const auto& made : mEvents)
        if (made.get() == event)
            ++mEventSignals;
}

// The signal count stays as it is; an unknown event removes nothing.
void SimulatedUSBKit::OsEventClose(Event event)
{
    std::lock_guard<std::mutex> lock(mLock);
    mEvents.erase(std::remove_if(mEvents.begin(), mEvents.end(),
                                 [event](const std::unique_ptr<int>& made) { return made.get() == event; }),
                  mEvents.end());
}
