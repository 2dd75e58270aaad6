/*
 * Plays USB receivers that speak in packets of a 12-byte header plus payload, on top of the
 * general USB double. A bulk write is recorded, parsed and put to the receiver's model, and the
 * answers are queued for later interrupt or bulk reads, so a read sees only what a write or
 * QueueInterrupt put there before. Receivers, handles and queues share one lock. Most calls with a
 * handle or vendor not known here go on to FakeUSBDirect, after the lock is released where it was
 * taken.
 */
#include "FakeGarminUSB.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace
{
// Type sits in byte 0, the id in bytes 4 and 5 and the payload size in bytes 8 to 11, low byte
// first. Header(0, 6, 4) gives 00 00 00 00 06 00 00 00 04 00 00 00. An id above 65535 loses its
// high bits.
std::vector<unsigned char> Header(unsigned char type, int id, std::uint32_t size)
{
    return {type,
            0,
            0,
            0,
            static_cast<unsigned char>(id),
            static_cast<unsigned char>(id >> 8),
            0,
            0,
            static_cast<unsigned char>(size),
            static_cast<unsigned char>(size >> 8),
            static_cast<unsigned char>(size >> 16),
            static_cast<unsigned char>(size >> 24)};
}

std::vector<PlatformUSBDirect::Endpoint> ReceiverEndpoints()
{
    // Bit 7 of the address marks the direction towards the host; BulkTransfer tells reads from
    // writes by the same bit.
    PlatformUSBDirect::Endpoint interrupt{0x81, 3, 64};
    PlatformUSBDirect::Endpoint bulkIn{0x82, 2, 64};
    PlatformUSBDirect::Endpoint bulkOut{0x02, 2, 64};
    return {interrupt, bulkIn, bulkOut};
}
} // namespace

// The reference stays good while other paths are plugged, since the map holds pointers. Plugging
// the same path again destroys the receiver that was there, and with it the target of earlier
// references and open handles.
FakeGarminUSB::Receiver& FakeGarminUSB::PlugReceiver(const std::string& path,
                                                     const std::vector<std::string>& options)
{
    std::lock_guard<std::mutex> lock(mLock);
    auto receiver = std::make_unique<Receiver>();
    receiver->path = path;
    receiver->model = GarminModel(options);
    receiver->endpoints = ReceiverEndpoints();
    Receiver& plugged = *receiver;
    mReceivers[path] = std::move(receiver);
    return plugged;
}

void FakeGarminUSB::PlugOtherGarminDevice(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mLock);
    mOthers.push_back(path);
}

// Throws std::out_of_range for a path with no receiver. The lock covers only the lookup, not what
// the caller then does with the reference.
FakeGarminUSB::Receiver& FakeGarminUSB::ReceiverAt(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mLock);
    return *mReceivers.at(path);
}

void FakeGarminUSB::QueueInterrupt(const std::string& path, const std::vector<unsigned char>& piece)
{
    std::lock_guard<std::mutex> lock(mLock);
    mReceivers.at(path)->interrupt.push_back(piece);
    mArrived.notify_all();
}

std::vector<std::vector<unsigned char>> FakeGarminUSB::Written(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mLock);
    return mReceivers.at(path)->written;
}

std::vector<std::string> FakeGarminUSB::List(std::uint16_t vendorID, std::uint16_t productID,
                                             std::size_t capacity)
{
    // For this vendor the product ID plays no part.
    if (vendorID != 0x091E)
        return FakeUSBDirect::List(vendorID, productID, capacity);
    std::lock_guard<std::mutex> lock(mLock);
    std::vector<std::string> nodes = mOthers;
    for (const auto& [path, receiver] : mReceivers)
        nodes.push_back(path);
    // Sorted before the cut, so that the same nodes survive whatever the order of plugging: with
    // "b" and "a" plugged and a capacity of 1, "a" is listed.
    std::sort(nodes.begin(), nodes.end());
    if (nodes.size() > capacity)
        nodes.resize(capacity);
    return nodes;
}

PlatformUSBDirect::Handle FakeGarminUSB::Open(const std::string& path, int* result)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        const auto found = mReceivers.find(path);
        if (found != mReceivers.end())
        {
            ++found->second->opens;
            ++found->second->openHandles;
            // The handle is the address of this entry, so two opens of one path give two distinct
            // handles on one receiver, and the address holds when the vector grows.
            mHandles.push_back(std::make_unique<OpenReceiver>());
            mHandles.back()->receiver = found->second.get();
            if (result)
                *result = kSuccess;
            return mHandles.back().get();
        }
    }
    return FakeUSBDirect::Open(path, result);
}

// The caller must hold mLock. The handle is only compared, not dereferenced, so a closed or
// foreign one simply gives null.
FakeGarminUSB::Receiver* FakeGarminUSB::ReceiverOf(Handle handle)
{
    for (const auto& open : mHandles)
        if (open.get() == handle)
            return open->receiver;
    return nullptr;
}

void FakeGarminUSB::Close(Handle device)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        for (auto it = mHandles.begin(); it != mHandles.end(); ++it)
            if (it->get() == device)
            {
                if ((*it)->receiver)
                    --(*it)->receiver->openHandles;
                mHandles.erase(it);
                return;
            }
    }
    FakeUSBDirect::Close(device);
}

int FakeGarminUSB::GetEndpoints(Handle device, std::vector<Endpoint>& endpoints)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (Receiver* receiver = ReceiverOf(device))
        {
            endpoints = receiver->endpoints;
            return kSuccess;
        }
    }
    return FakeUSBDirect::GetEndpoints(device, endpoints);
}

int FakeGarminUSB::GetEndpointsOf(const std::string& path, std::vector<Endpoint>& endpoints)
{
    std::lock_guard<std::mutex> lock(mLock);
    endpoints.clear();
    const auto found = mReceivers.find(path);
    if (found != mReceivers.end())
    {
        endpoints = found->second->endpoints;
        return kSuccess;
    }
    if (std::find(mOthers.begin(), mOthers.end(), path) != mOthers.end())
    {
        // No interrupt endpoint here, unlike a receiver's set.
        endpoints = {Endpoint{0x81, 2, 512}, Endpoint{0x01, 2, 512}};
        return kSuccess;
    }
    return kErrorNotFound;
}

// Called with mLock held; the caller wakes the readers.
void FakeGarminUSB::Deliver(Receiver& receiver, const GarminPacket& packet)
{
    const std::uint32_t size = static_cast<std::uint32_t>(packet.data.size());
    std::vector<unsigned char> whole = Header(20, packet.id, size);
    whole.insert(whole.end(), packet.data.begin(), packet.data.end());
    if (receiver.bulkAnswers)
    {
        // The interrupt pipe carries just an empty packet of id 2 as the notice, and the packet
        // itself waits whole in the bulk queue.
        receiver.interrupt.push_back(Header(0, 2, 0));
        receiver.bulk.push_back(whole);
        return;
    }
    // Cut to the endpoint's packet size: 100 bytes of payload make 112 with the header, sent as
    // pieces of 64 and 48.
    for (std::size_t at = 0; at < whole.size(); at += 64)
        receiver.interrupt.emplace_back(whole.begin() + static_cast<std::ptrdiff_t>(at),
                                        whole.begin() +
                                            static_cast<std::ptrdiff_t>(std::min(at + 64, whole.size())));
}

int FakeGarminUSB::BulkTransfer(Handle device, std::uint8_t endpoint, unsigned char* buffer, std::size_t size,
                                int* transferred, unsigned timeoutMs)
{
    std::unique_lock<std::mutex> lock(mLock);
    Receiver* receiver = ReceiverOf(device);
    if (!receiver)
    {
        // FakeUSBDirect is entered without this lock, as in the other methods.
        lock.unlock();
        return FakeUSBDirect::BulkTransfer(device, endpoint, buffer, size, transferred, timeoutMs);
    }
    if (transferred)
        *transferred = 0;
    if (endpoint & 0x80)
    {
        // After the last packet announced, an empty one.
        if (receiver->bulk.empty())
            return kSuccess;
        std::vector<unsigned char> packet = std::move(receiver->bulk.front());
        receiver->bulk.pop_front();
        // The packet has already left the queue, so what does not fit the buffer is dropped.
        const std::size_t n = std::min(size, packet.size());
        std::memcpy(buffer, packet.data(), n);
        if (transferred)
            *transferred = static_cast<int>(n);
        return kSuccess;
    }
    // Recorded before parsing, so writes too short for a header show up in Written too.
    receiver->written.emplace_back(buffer, buffer + size);
    if (transferred)
        *transferred = static_cast<int>(size);
    if (size >= 12)
    {
        const int type = buffer[0];
        // Low byte first: 0x0A and 0x01 give 10 + 256 = 266.
        const int id = buffer[4] | buffer[5] << 8;
        if (type == 0 && id == 5 && receiver->answersSession)
        {
            std::vector<unsigned char> started = Header(0, 6, 4);
            started.insert(started.end(), {0x78, 0x56, 0x34, 0x12});
            receiver->interrupt.push_back(started);
        }
        else if (type == 20)
        {
            GarminPacket in;
            in.id = id;
            // The payload runs to the end of the transfer; the header's size field is not
            // consulted.
            in.data.assign(buffer + 12, buffer + size);
            for (const GarminPacket& answer : receiver->model.Answer(in))
                Deliver(*receiver, answer);
            // Tested after Answer, so a packet that switches the reports on would get the first
            // ones straight after its own answers.
            if (receiver->model.pvtOn)
                for (const GarminPacket& report : receiver->model.Report())
                    Deliver(*receiver, report);
        }
        mArrived.notify_all();
    }
    return kSuccess;
}

int FakeGarminUSB::InterruptTransfer(Handle device, std::uint8_t endpoint, unsigned char* buffer,
                                     std::size_t size, int* transferred, unsigned timeoutMs)
{
    (void)endpoint;
    if (transferred)
        *transferred = 0;
    std::unique_lock<std::mutex> lock(mLock);
    Receiver* receiver = ReceiverOf(device);
    if (!receiver)
        return kErrorNotFound;
    // Keeps the longest timeout asked for, not the time really spent waiting.
    receiver->longestInterruptWaitMs = std::max(receiver->longestInterruptWaitMs, timeoutMs);
    // The handle is looked up again at each wake and at the timeout, before the queue is touched,
    // so one closed meanwhile ends in kErrorNoDevice instead of kErrorTimeout.
    if (!mArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return ReceiverOf(device) == nullptr || !receiver->interrupt.empty(); }))
        return kErrorTimeout;
    if (ReceiverOf(device) == nullptr)
        return kErrorNoDevice;
    std::vector<unsigned char> piece = std::move(receiver->interrupt.front());
    receiver->interrupt.pop_front();
    // The piece is already popped: a 64-byte piece read into 12 bytes is lost, with transferred
    // left at 0.
    if (piece.size() > size)
        return kErrorOverflow;
    std::memcpy(buffer, piece.data(), piece.size());
    if (transferred)
        *transferred = static_cast<int>(piece.size());
    return kSuccess;
}

bool FakeGarminUSB::LastResult(Handle device, int& result)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (ReceiverOf(device))
        {
            // Transfers on a receiver store no result, so this holds even after a timeout.
            result = kSuccess;
            return true;
        }
    }
    return FakeUSBDirect::LastResult(device, result);
}
