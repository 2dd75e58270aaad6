// The USB Tarvik's pipes through the driver kit binding (Jungo): the
// listener thread that fills the ring and the bulk OUT writes.
#include "GUSBTarvikDevice.h"

#include "GApplicationBrain.h"
#include "GPortKind.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "Jungo.h"

bool GUSBTarvikDevice::OSInitialize()
{
    // Zero stands for "no device" throughout: OSTerminate then stops no listener and OSWrite
    // refuses.
    m_pJungoHandle = 0;
    return GUSBBulkPipeDevice::OSInitialize();
}

void GUSBTarvikDevice::OSTerminate()
{
    if (m_pJungoHandle != 0)
    {
        // The listener has this object as its callback context and fills the ring, so it must stop
        // before FreeRing takes the ring away.
        Jungo::StopPipeListener(mListener.get());
        m_pJungoHandle = 0;
    }
    FreeRing();
}

int GUSBTarvikDevice::OSOpen(const GPortRef* portRef)
{
    if (!GPortKind::IsOneOf(portRef ? *portRef : mPortRef, {GPortRef::kUSB}, GetClassName()))
        return -1;
    // The mutex, ring and counters are ready before the listener starts, because data may arrive
    // at once. A failure after this point therefore has to call FreeRing.
    mRingMutex = GQZTThread::OSCreateMutex(std::wstring());
    mRingCapacity = kRingCapacity;
    mRing = std::make_unique<unsigned char[]>(static_cast<size_t>(kRingCapacity));
    mRingCount = 0;
    mBinaryPackets = false;
    mValuesPerGroup = 1;

    const GPortRef& port = portRef ? *portRef : mPortRef;
    // The DisplayName is the handle followed by the port suffix: only its
    // leading number counts.
    const std::wstring name = port.GetDisplayName();
    // At most nine digits are taken, so the largest value, 999999999, still fits an int. A name of
    // "12" plus the suffix gives handle 12.
    size_t digits = 0;
    while (digits < name.size() && digits < 9 && name[digits] >= L'0' && name[digits] <= L'9')
        ++digits;
    const int handle = GTextUtils::ConvertStringToInteger(name.substr(0, digits));
    m_pJungoHandle = handle > 0 ? static_cast<std::uint32_t>(handle) : 0;
    if (m_pJungoHandle == 0)
    {
        GUtils::Trace(L"In GUSBTarvikDevice::OSOpen -- m_pJungoHandle was NULL\n", "GUSBTarvikDevice_Win",
                      "GUSBTarvikDevice::OSOpen", __LINE__);
        FreeRing();
        return -1;
    }
    // Every field is filled in before the start, since the listener thread works from this
    // structure.
    mListener->read = Jungo::PipeRead;
    mListener->halt = Jungo::PipeHalt;
    mListener->device = m_pJungoHandle;
    mListener->bufferSize = kPacketSize;
    mListener->callback = XReadCallback;
    mListener->context = this;
    mListener->readPipe = mReadPipe;
    mListener->writePipe = mWritePipe;
    Jungo::StartPipeListener(mListener.get());
    return 0;
}

int GUSBTarvikDevice::OSClose()
{
    OSTerminate();
    return 0;
}

int GUSBTarvikDevice::OSWrite(const unsigned char* bytes, int* length)
{
    if (!GUtils::Assert(bytes != nullptr && length != nullptr && m_pJungoHandle != 0, __FILE__,
                        "GUSBTarvikDevice::OSWrite", __LINE__))
        return -1;
    // A short write counts as success with *length lowered to what was sent, so callers must
    // compare it with what they asked for.
    const int written = Jungo::PipeWrite(m_pJungoHandle, bytes, *length, mWritePipe);
    if (written > 0)
    {
        *length = written;
        return 0;
    }
    *length = 0;
    return -1;
}

std::vector<std::wstring> GUSBTarvikDevice::OSGetAvailableDevices()
{
    std::vector<std::wstring> names;
    if (!GUtils::Assert(GetAppBrain() != nullptr, __FILE__, "GUSBTarvikDevice::OSGetAvailableDevices",
                        __LINE__))
        return names;
    // The number in front is the device handle itself, not a position in the list; OSOpen reads it
    // back from the name.
    for (PlatformUSBKit::DeviceHandle handle : Jungo::GetAttachedHandles())
        names.push_back(std::to_wstring(handle) + GTextUtils::GetStringByKey(L"ZUZI_USB_PORT_SUFFIX"));
    return names;
}
