// The Garmin receivers' USB transport over libusb (PlatformUSBDirect): there
// is no Garmin driver here, so the program speaks the receiver's own USB
// protocol on its three endpoints. Receivers are the devices of Garmin's
// vendor id whose interface has an interrupt-IN, a bulk-IN and a bulk-OUT
// endpoint, in bus order; the kernel's serial driver lets go of a receiver
// while it is open.
#include "GUSBGarminDevice.h"

#include "CWinGarminMgr.h"
#include "GPortKind.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUSBGarminPacketUtility.h"
#include "GUtils.h"
#include "PlatformUSBDirect.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{
// In milliseconds, for a single transfer. OSWrite may make two of them, the data and the empty
// packet that ends it, so one call can block for about twice this long.
const unsigned kWriteTimeoutMs = 1000;
const std::uint32_t kSessionWaitMs = 1000;
// The most receivers listed.
const std::size_t kMostReceivers = 32;

// A zero address means "not found". That is unambiguous because endpoint 0 is the USB control
// endpoint, which an interface does not list among its own.
struct SGarminEndpoints
{
    std::uint8_t interruptIn = 0;
    std::uint8_t bulkIn = 0;
    std::uint8_t bulkOut = 0;
    std::uint16_t bulkOutPacketSize = 0;
    bool Complete() const { return interruptIn && bulkIn && bulkOut; }
};

// Picks the first endpoint of each wanted kind and ignores later ones. Address 0x81 with
// attributes 3 becomes interruptIn, and 0x02 with attributes 2 becomes bulkOut. The caller must
// test Complete(), since a partial set is returned as it is.
SGarminEndpoints EndpointsOf(const std::vector<PlatformUSBDirect::Endpoint>& endpoints)
{
    SGarminEndpoints found;
    for (const PlatformUSBDirect::Endpoint& endpoint : endpoints)
    {
        // In a USB endpoint descriptor the low two attribute bits are the transfer type, 2 for
        // bulk and 3 for interrupt, and the top address bit marks the direction towards the host.
        const int kind = endpoint.attributes & 3;
        const bool in = (endpoint.address & 0x80) != 0;
        if (kind == 3 && in && !found.interruptIn)
            found.interruptIn = endpoint.address;
        else if (kind == 2 && in && !found.bulkIn)
            found.bulkIn = endpoint.address;
        else if (kind == 2 && !in && !found.bulkOut)
        {
            found.bulkOut = endpoint.address;
            found.bulkOutPacketSize = endpoint.maxPacketSize;
        }
    }
    return found;
}

// The device nodes of the receivers, in bus order.
std::vector<std::string> ReceiverNodes()
{
    PlatformUSBDirect& usb = PlatformUSBDirect::Get();
    std::vector<std::string> receivers;
    // The order of this list is what ties the names to the devices: OSGetAvailableDevices numbers
    // it and OSOpen indexes a fresh copy. Plugging or unplugging a receiver in between can shift
    // the numbers.
    for (const std::string& node : usb.List(GUSBGarminDevice::kVendorID, 0, kMostReceivers))
    {
        std::vector<PlatformUSBDirect::Endpoint> endpoints;
        if (usb.GetEndpointsOf(node, endpoints) == PlatformUSBDirect::kSuccess &&
            EndpointsOf(endpoints).Complete())
            receivers.push_back(node);
    }
    return receivers;
}

PlatformUSBDirect::Handle HandleOf(intptr_t device)
{
    return reinterpret_cast<PlatformUSBDirect::Handle>(device);
}
} // namespace

GUSBGarminDevice::GUSBGarminDevice(int type, GStdObject* owner, const GPortRef* portRef)
    : GDeviceIO(type, owner, portRef)
{
    if (!OSInitialize())
        GUtils::Trace(L"Error - GUSBGarminDevice constructor, OSInitialize() returned false.", __FILE__,
                      "GUSBGarminDevice::GUSBGarminDevice", __LINE__);
}

GUSBGarminDevice::~GUSBGarminDevice()
{
    // Close comes first while the manager and the handle still exist. The OSUninitialize below is
    // harmless after it, because a zero mDevice is not closed again.
    if (mOpen)
        Close();
    OSUninitialize();
}

std::vector<std::wstring>& GUSBGarminDevice::OSGetAvailableDevices(std::vector<std::wstring>& list)
{
    list.clear();
    const std::wstring suffix = GTextUtils::GetStringByKey(L"ZUZI_USB_PORT_SUFFIX");
    const std::size_t count = ReceiverNodes().size();
    // Names count from 1, so two receivers give "1" and "2", each with the suffix appended.
    for (std::size_t n = 1; n <= count; ++n)
        list.push_back(std::to_wstring(n) + suffix);
    return list;
}

bool GUSBGarminDevice::OSInitialize()
{
    mDevice = 0;
    // Zero means the packet size is unknown, and OSWrite then sends no closing empty packet.
    mUSBPacketSize = 0;
    mManager = std::make_unique<CWinGarminMgr>();
    ClearPacketQueue();
    return true;
}

void GUSBGarminDevice::OSUninitialize()
{
    // The reader stops before the handle it reads goes.
    mManager.reset();
    if (mDevice)
        PlatformUSBDirect::Get().Close(HandleOf(mDevice));
    // With zero here OSRead and OSWrite refuse to work, and a repeated call has nothing left to
    // close.
    mDevice = 0;
    ClearPacketQueue();
}

// Opens in a fixed order: drop the old session, find and open the receiver, start the reader, then
// ask for a session and wait for it. Returns 0 only once the session has started; the failures
// after the old session is dropped leave no handle open.
int GUSBGarminDevice::OSOpen(const GPortRef* portRef)
{
    const GPortRef port = portRef ? *portRef : mPortRef;
    if (!GPortKind::IsOneOf(port, {GPortRef::kUSB}, GetClassName()))
        return -1;
    OSUninitialize();
    // A negative index turns into a huge unsigned value here, so the range check below rejects it
    // along with numbers past the end of the list.
    const std::size_t index = static_cast<std::size_t>(PortIndexOfName(port.GetDisplayName()));
    const std::vector<std::string> receivers = ReceiverNodes();
    PlatformUSBDirect& usb = PlatformUSBDirect::Get();
    PlatformUSBDirect::Handle handle = nullptr;
    SGarminEndpoints endpoints;
    if (index < receivers.size())
        handle = usb.Open(receivers[index]);
    if (handle)
    {
        // The endpoints are read again from the opened handle, so the addresses used for transfers
        // belong to the device actually held and not to the earlier listing.
        std::vector<PlatformUSBDirect::Endpoint> list;
        if (usb.GetEndpoints(handle, list) == PlatformUSBDirect::kSuccess)
            endpoints = EndpointsOf(list);
        if (!endpoints.Complete())
        {
            usb.Close(handle);
            handle = nullptr;
        }
    }
    if (!handle)
    {
        GUtils::Trace(L"In GUSBGarminDevice::OSOpen -- m_pTarvikHandle was NULL\n", __FILE__,
                      "GUSBGarminDevice::OSOpen", __LINE__);
        return -1;
    }
    // From here on the handle belongs to this object, and failures release it through
    // OSUninitialize instead of closing it directly.
    mDevice = reinterpret_cast<intptr_t>(handle);
    mInterruptIn = endpoints.interruptIn;
    mBulkIn = endpoints.bulkIn;
    mBulkOut = endpoints.bulkOut;
    // The driver's API version has no counterpart here.
    if (endpoints.bulkOutPacketSize != 0)
        mUSBPacketSize = endpoints.bulkOutPacketSize;
    ClearPacketQueue();
    // OSUninitialize above dropped the previous manager, so this one is new and carries no session
    // state over from an earlier opening.
    if (!mManager)
        mManager = std::make_unique<CWinGarminMgr>();
    // The reader must be running before the start packet goes out, so that it is already listening
    // when the receiver answers.
    if (!mManager->StartReader(handle, mInterruptIn, mBulkIn))
    {
        OSUninitialize();
        return -1;
    }
    std::vector<unsigned char> start =
        GUSBGarminPacketUtility(GUSBGarminPacketUtility::kProtocolLayer,
                                GUSBGarminPacketUtility::kStartSession, nullptr, 0)
            .Serialize();
    int length = static_cast<int>(start.size());
    // The result is not looked at: if the packet does not get out, no session starts and the wait
    // below runs into its limit.
    OSWrite(start.data(), &length);
    const std::uint32_t since = GTimeUtils::GetMilliseconds();
    // Looks about every 5 ms, so a quick receiver is noticed almost at once and a silent one holds
    // the caller for roughly a second.
    while (!mManager->IsSessionStarted() && GTimeUtils::GetMilliseconds() - since < kSessionWaitMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!mManager->IsSessionStarted())
    {
        GUtils::Trace(L"Garmin USB receiver did not start a session", __FILE__, "GUSBGarminDevice::OSOpen",
                      __LINE__);
        OSUninitialize();
        return -1;
    }
    return 0;
}

int GUSBGarminDevice::OSClose()
{
    ClearPacketQueue();
    OSUninitialize();
    return 0;
}

int GUSBGarminDevice::OSBytesAvailable()
{
    // Asking for a byte count is treated as a programming error on this transport, which works in
    // packets.
    GUtils::Assert(false, __FILE__, "GUSBGarminDevice::OSBytesAvailable", __LINE__);
    return 0;
}

// On entry *length is the room in the buffer, on return the bytes received. The result is 0 even
// when nothing came, so callers must look at *length.
int GUSBGarminDevice::OSRead(unsigned char* buffer, int* length, int maximum)
{
    if (!buffer || !length || *length <= 0 || !mDevice)
    {
        if (length)
            *length = 0;
        return 0;
    }
    // A positive maximum can only lower the request: with room for 64, a maximum of 16 asks for
    // 16, and a maximum of 0 asks for 64.
    const int wanted = maximum > 0 ? std::min(*length, maximum) : *length;
    int got = 0;
    // The time-out is raised to at least 1 ms because libusb takes 0 as waiting without limit.
    PlatformUSBDirect::Get().BulkTransfer(HandleOf(mDevice), mBulkIn, buffer,
                                          static_cast<std::size_t>(wanted), &got,
                                          static_cast<unsigned>(std::max(mReadTimeout.load(), 1)));
    *length = got;
    return 0;
}

// A result of 0 means that some bytes went out, not necessarily all of them; *length then holds
// how many. On a missing device or a failed transfer *length becomes 0 and the result is -1.
int GUSBGarminDevice::OSWrite(const unsigned char* bytes, int* length)
{
    if (!GUtils::Assert(bytes != nullptr && length != nullptr, __FILE__, "GUSBGarminDevice::OSWrite",
                        __LINE__))
        return -1;
    if (!mDevice)
    {
        *length = 0;
        return -1;
    }
    PlatformUSBDirect& usb = PlatformUSBDirect::Get();
    int written = 0;
    usb.BulkTransfer(HandleOf(mDevice), mBulkOut, const_cast<unsigned char*>(bytes),
                     static_cast<std::size_t>(std::max(*length, 0)), &written, kWriteTimeoutMs);
    // A request for zero or fewer bytes also ends up here, as nothing was written.
    if (written <= 0)
    {
        *length = 0;
        return -1;
    }
    *length = written;
    // A transfer that fills its last packet exactly is ended by an empty one.
    if (mUSBPacketSize != 0 && static_cast<std::uint32_t>(written) % mUSBPacketSize == 0)
    {
        // With 64-byte packets, 128 bytes need this empty packet, while 100 bytes end by
        // themselves with a short packet of 36. Its outcome does not change the result, since the
        // data has already gone.
        int none = 0;
        usb.BulkTransfer(HandleOf(mDevice), mBulkOut, nullptr, 0, &none, kWriteTimeoutMs);
    }
    return 0;
}

int GUSBGarminDevice::OSClearIO()
{
    ClearPacketQueue();
    return 0;
}

// Not a plain getter: it first moves the packets waiting in the reader's ring to the end of
// mPacketQueue, in arrival order, and then counts the whole queue.
int GUSBGarminDevice::GetQueuedPacketCount()
{
    std::lock_guard<std::recursive_mutex> lock(mQueueLock);
    if (mManager)
    {
        SQueuedPacket packet;
        while (mManager->Ring().TakePacket(packet))
            mPacketQueue.push_back(std::make_unique<SQueuedPacket>(packet));
    }
    return static_cast<int>(mPacketQueue.size());
}

void GUSBGarminDevice::OSSetSessionStarted(bool started)
{
    if (GUtils::Assert(mManager != nullptr, __FILE__, "GUSBGarminDevice::OSSetSessionStarted", __LINE__))
        mManager->SetSessionStarted(started);
}

bool GUSBGarminDevice::OSReceivedSessionStarted()
{
    return GUtils::Assert(mManager != nullptr, __FILE__, "GUSBGarminDevice::OSReceivedSessionStarted",
                          __LINE__) &&
           mManager->IsSessionStarted();
}
