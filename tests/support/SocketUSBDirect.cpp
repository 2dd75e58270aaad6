/*
 * Plug makes a socket pair, keeps one end in the device table and returns the other for the peer.
 * Open adds a record pointing at the table's device, and the record's address is the handle that
 * the other calls look up through Find. BulkTransfer moves bytes between the caller's buffer and
 * the socket, and leaves its result in the record for LastResult. One mutex guards the table, the
 * records and the wait function, but is not held while a transfer waits, sends or receives.
 */
#include "SocketUSBDirect.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
const std::size_t kPacketSize = 64;
const std::size_t kLargestMessage = 65536;
} // namespace

SocketUSBDirect::~SocketUSBDirect()
{
    // Only the devices' own ends are closed here; the ends that Plug returned belong to its
    // callers.
    for (const auto& device : mDevices)
        if (device.second->socket >= 0)
            ::close(device.second->socket);
}

int SocketUSBDirect::Plug(const std::string& path, std::uint16_t vendorID, std::uint16_t productID)
{
    int pair[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        return -1;
    auto device = std::make_unique<Device>();
    device->path = path;
    device->vendorID = vendorID;
    device->productID = productID;
    device->endpoints = {{0x81, 2, static_cast<std::uint16_t>(kPacketSize)},
                         {0x02, 2, static_cast<std::uint16_t>(kPacketSize)}};
    device->socket = pair[0];
    std::lock_guard<std::mutex> lock(mLock);
    mDevices[path] = std::move(device);
    return pair[1];
}

SocketUSBDirect::Device& SocketUSBDirect::At(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mLock);
    // An unknown path throws std::out_of_range. The lock covers the lookup only, not what the
    // caller then does with the reference.
    return *mDevices.at(path);
}

int SocketUSBDirect::OpenHandles() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return static_cast<int>(std::count_if(mHandles.begin(), mHandles.end(),
                                          [](const std::unique_ptr<OpenDevice>& open)
                                          { return open->open; }));
}

void SocketUSBDirect::SetWait(std::function<void(unsigned)> wait)
{
    std::lock_guard<std::mutex> lock(mLock);
    mWait = std::move(wait);
}

SocketUSBDirect::OpenDevice* SocketUSBDirect::Find(Handle handle)
{
    // The caller must hold mLock. Closed records stay in mHandles, so an old handle is refused
    // here and its address cannot come back as that of a later Open.
    for (const std::unique_ptr<OpenDevice>& open : mHandles)
        if (open.get() == handle && open->open)
            return open.get();
    return nullptr;
}

std::vector<std::string> SocketUSBDirect::List(std::uint16_t vendorID, std::uint16_t productID,
                                               std::size_t capacity)
{
    std::lock_guard<std::mutex> lock(mLock);
    std::vector<std::string> nodes;
    // A product ID of 0 matches every product of the vendor. The map is ordered, so nodes come in
    // path order, and capacity cuts off the last ones.
    for (const auto& device : mDevices)
        if (nodes.size() < capacity && device.second->vendorID == vendorID &&
            (productID == 0 || device.second->productID == productID))
            nodes.push_back(device.first);
    return nodes;
}

PlatformUSBDirect::Handle SocketUSBDirect::Open(const std::string& path, int* result)
{
    std::lock_guard<std::mutex> lock(mLock);
    const auto found = mDevices.find(path);
    if (found == mDevices.end())
    {
        if (result)
            *result = kErrorNotFound;
        return nullptr;
    }
    // Each Open makes its own record, so one device can have several handles at once, each with
    // its own last result.
    auto open = std::make_unique<OpenDevice>();
    open->device = found->second.get();
    ++open->device->opens;
    mHandles.push_back(std::move(open));
    if (result)
        *result = kSuccess;
    return mHandles.back().get();
}

void SocketUSBDirect::Close(Handle handle)
{
    std::lock_guard<std::mutex> lock(mLock);
    if (OpenDevice* open = Find(handle))
    {
        open->open = false;
        ++open->device->closes;
    }
}

int SocketUSBDirect::GetEndpoints(Handle handle, std::vector<Endpoint>& endpoints)
{
    std::lock_guard<std::mutex> lock(mLock);
    endpoints.clear();
    OpenDevice* open = Find(handle);
    if (!open)
        return kErrorNotFound;
    endpoints = open->device->endpoints;
    return kSuccess;
}

int SocketUSBDirect::GetEndpointsOf(const std::string& path, std::vector<Endpoint>& endpoints)
{
    std::lock_guard<std::mutex> lock(mLock);
    endpoints.clear();
    const auto found = mDevices.find(path);
    if (found == mDevices.end())
        return kErrorNotFound;
    endpoints = found->second->endpoints;
    return kSuccess;
}

bool SocketUSBDirect::WaitFor(int socket, short events, unsigned timeoutMs)
{
    // The function is copied out and called without the lock, so it may itself call methods here
    // that take mLock.
    std::function<void(unsigned)> wait;
    {
        std::lock_guard<std::mutex> lock(mLock);
        wait = mWait;
    }
    pollfd ready{socket, events, 0};
    // With a wait function the poll only looks, and the whole time-out goes to the function. The
    // socket is not polled again afterwards, so bytes that arrive during the wait are left for the
    // next transfer.
    if (::poll(&ready, 1, wait ? 0 : static_cast<int>(timeoutMs)) > 0)
        return true;
    if (wait)
        wait(timeoutMs);
    return false;
}

int SocketUSBDirect::BulkTransfer(Handle handle, std::uint8_t endpoint, unsigned char* buffer,
                                  std::size_t size, int* transferred, unsigned timeoutMs)
{
    if (transferred)
        *transferred = 0;
    // What the transfer needs is copied under the lock, so a long wait does not hold up calls on
    // other handles. The record outlives a Close made meanwhile, which keeps the later write to
    // lastResult valid.
    int socket = -1;
    bool refuses = false;
    OpenDevice* open = nullptr;
    {
        std::lock_guard<std::mutex> lock(mLock);
        open = Find(handle);
        if (!open)
            return kErrorNotFound;
        socket = open->device->socket;
        refuses = open->device->refusesOut;
    }
    auto answer = [&](int result)
    {
        std::lock_guard<std::mutex> lock(mLock);
        open->lastResult = result;
        return result;
    };
    if (endpoint == 0x81)
    {
        if (!WaitFor(socket, POLLIN, timeoutMs))
            return answer(kErrorTimeout);
        // A SOCK_SEQPACKET receive drops whatever does not fit, so the message is read into a
        // large buffer first to learn its real length. A 64-byte packet read with size 10 copies
        // 10 bytes, reports 10 and answers kErrorOverflow.
        std::vector<unsigned char> message(kLargestMessage);
        const ssize_t n = ::recv(socket, message.data(), message.size(), MSG_DONTWAIT);
        if (n == 0)
            return answer(kErrorNoDevice);
        if (n < 0)
            return answer(errno == EAGAIN ? kErrorTimeout : kErrorIO);
        // A packet longer than the transfer is an overflow, as on the bus.
        const std::size_t got = std::min(static_cast<std::size_t>(n), size);
        std::memcpy(buffer, message.data(), got);
        if (transferred)
            *transferred = static_cast<int>(got);
        return answer(static_cast<std::size_t>(n) > size ? kErrorOverflow : kSuccess);
    }
    if (endpoint != 0x02)
        return answer(kErrorNotFound);
    if (refuses)
    {
        // poll ignores a negative descriptor, so this never finds anything ready and simply spends
        // the time-out.
        WaitFor(-1, 0, timeoutMs);
        return answer(kErrorTimeout);
    }
    std::size_t sent = 0;
    // A transfer of 150 bytes goes out as messages of 64, 64 and 22, with the time-out starting
    // afresh for each. If the third finds no room, 128 is reported with kErrorTimeout. Size 0
    // enters the loop once to send a single empty message.
    while (sent < size || size == 0)
    {
        const std::size_t piece = std::min(kPacketSize, size - sent);
        if (!WaitFor(socket, POLLOUT, timeoutMs))
            break;
        const ssize_t n = ::send(socket, buffer + sent, piece, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0)
            return answer(errno == EPIPE ? kErrorNoDevice : kErrorIO);
        sent += static_cast<std::size_t>(n);
        if (size == 0)
            break;
    }
    if (transferred)
        *transferred = static_cast<int>(sent);
    return answer(sent < size ? kErrorTimeout : kSuccess);
}

bool SocketUSBDirect::LastResult(Handle handle, int& result)
{
    std::lock_guard<std::mutex> lock(mLock);
    OpenDevice* open = Find(handle);
    if (!open)
        return false;
    result = open->lastResult;
    return true;
}
