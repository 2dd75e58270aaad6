// The USB link's stream over libusb (PlatformUSBDirect): the device of the
// node is opened with its interface 0 claimed, and the stream is its bulk
// endpoints. A bulk transfer that times out having moved nothing is the
// stream's "pending". Reads ask for whole packets, so that a packet longer
// than the bytes wanted is not cut off: what the caller did not ask for is
// kept for the next read.
#include "GTIUSBSilver.h"

#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "PlatformUSBDirect.h"
#include "WinEnumDevices.h"

#include <algorithm>
#include <cstring>

namespace
{
// The most devices of one kind listed.
const std::size_t kMostDevices = 32;
// A packet size to read by when the device gives none.
const std::uint16_t kDefaultPacketSize = 64;
// Clearing reads until the device has nothing for this long, and gives up
// after the second bound on a device that never stops sending.
const unsigned kClearWaitMs = 1;
const std::uint32_t kClearMostMs = 1000;

PlatformUSBDirect::Handle HandleOf(void* stream)
{
    return static_cast<PlatformUSBDirect::Handle>(stream);
}

unsigned Wait(std::uint32_t waitMs)
{
    // libusb takes a time-out of 0 as no time-out at all.
    return std::max<std::uint32_t>(waitMs, 1);
}
} // namespace

std::vector<std::wstring> GetTIUSBDeviceNames(bool direct)
{
    std::vector<std::wstring> names;
    PlatformUSBDirect& usb = PlatformUSBDirect::Get();
    for (const std::pair<unsigned, unsigned>& entry : LinkCableUSBIDs())
    {
        const bool cable =
            entry.first == GTIUSBSilver::kVendorID && entry.second == GTIUSBSilver::kSilverLinkProductID;
        if (cable == direct)
            continue;
        for (const std::string& node : usb.List(static_cast<std::uint16_t>(entry.first),
                                                static_cast<std::uint16_t>(entry.second), kMostDevices))
            names.push_back(GTextUtils::ConvertNarrowToWide(node));
    }
    // The cable is one device: the first attached.
    if (!direct && names.size() > 1)
        names.resize(1);
    return names;
}

bool GTIUSBSilver::OSStreamOpen(const std::wstring& name)
{
    PlatformUSBDirect& usb = PlatformUSBDirect::Get();
    PlatformUSBDirect::Handle device = usb.Open(GTextUtils::ConvertWideToNarrow(name));
    if (!device)
        return false;
    std::vector<PlatformUSBDirect::Endpoint> endpoints;
    std::uint8_t in = 0, out = 0;
    std::uint16_t inPacketSize = 0;
    if (usb.GetEndpoints(device, endpoints) == PlatformUSBDirect::kSuccess)
        for (const PlatformUSBDirect::Endpoint& endpoint : endpoints)
        {
            if ((endpoint.attributes & 3) != 2)
                continue;
            if ((endpoint.address & 0x80) && !in)
            {
                in = endpoint.address;
                inPacketSize = endpoint.maxPacketSize;
            }
            else if (!(endpoint.address & 0x80) && !out)
                out = endpoint.address;
        }
    if (!in || !out)
    {
        usb.Close(device);
        return false;
    }
    mStream = device;
    mIn = in;
    mOut = out;
    mInPacketSize = inPacketSize ? inPacketSize : kDefaultPacketSize;
    mHeld.clear();
    return true;
}

GTIUSBSilver::EStreamResult GTIUSBSilver::OSStreamRead(unsigned char* buffer, int count, int* delivered,
                                                       std::uint32_t waitMs)
{
    *delivered = 0;
    if (!mStream)
        return kStreamFailed;
    if (mHeld.empty())
    {
        // Whole packets: a device packet never overflows the transfer.
        const std::size_t packets = (static_cast<std::size_t>(count) + mInPacketSize - 1) / mInPacketSize;
        std::vector<unsigned char> packet(std::max<std::size_t>(packets, 1) * mInPacketSize);
        int transferred = 0;
        const int result = PlatformUSBDirect::Get().BulkTransfer(HandleOf(mStream), mIn, packet.data(),
                                                                 packet.size(), &transferred, Wait(waitMs));
        if (transferred > 0)
            mHeld.assign(packet.begin(), packet.begin() + transferred);
        if (result != PlatformUSBDirect::kSuccess && result != PlatformUSBDirect::kErrorTimeout)
            return kStreamFailed;
        if (mHeld.empty())
            return kStreamPending;
    }
    const std::size_t taken = std::min(mHeld.size(), static_cast<std::size_t>(count));
    std::memcpy(buffer, mHeld.data(), taken);
    mHeld.erase(mHeld.begin(), mHeld.begin() + static_cast<long>(taken));
    *delivered = static_cast<int>(taken);
    return kStreamDone;
}

GTIUSBSilver::EStreamResult GTIUSBSilver::OSStreamWrite(const unsigned char* buffer, int count, int* accepted,
                                                        std::uint32_t waitMs)
{
    *accepted = 0;
    if (!mStream)
        return kStreamFailed;
    std::vector<unsigned char> bytes(buffer, buffer + count);
    int transferred = 0;
    const int result = PlatformUSBDirect::Get().BulkTransfer(HandleOf(mStream), mOut, bytes.data(),
                                                             bytes.size(), &transferred, Wait(waitMs));
    *accepted = std::max(transferred, 0);
    if (result == PlatformUSBDirect::kSuccess)
        return kStreamDone;
    return result == PlatformUSBDirect::kErrorTimeout ? kStreamPending : kStreamFailed;
}

void GTIUSBSilver::OSStreamClose()
{
    PlatformUSBDirect::Get().Close(HandleOf(mStream));
    mStream = nullptr;
}

bool GTIUSBSilver::OSStreamClear()
{
    if (!mStream)
        return false;
    PlatformUSBDirect& usb = PlatformUSBDirect::Get();
    std::vector<unsigned char> packet(mInPacketSize);
    const std::uint32_t start = GTimeUtils::GetMilliseconds();
    for (;;)
    {
        int transferred = 0;
        const int result = usb.BulkTransfer(HandleOf(mStream), mIn, packet.data(), packet.size(),
                                            &transferred, kClearWaitMs);
        if (result == PlatformUSBDirect::kErrorTimeout)
            return true;
        if (result != PlatformUSBDirect::kSuccess)
            return false;
        if (GTimeUtils::GetMilliseconds() - start > kClearMostMs)
            return true;
    }
}
