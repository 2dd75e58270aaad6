// The Jot!-family device's platform hooks: the JotIO library opens and
// closes the device and does all the packet work, so the byte-stream and
// packet hooks are programming errors.
#include "GWrenBaseDevice.h"

#include "GPortKind.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "PlatformDeviceLibraries.h"

namespace
{
// mDevice holds the address of a heap cell as an integer, and the cell holds the library's handle;
// 0 means no cell. This turns it back into a pointer.
std::uintptr_t* Cell(intptr_t device)
{
    return reinterpret_cast<std::uintptr_t*>(device);
}
} // namespace

// Frees only the cell and makes no library call; closing the device is the work of OSClose. After
// OSClose the pointer is null and the delete does nothing.
void GWrenBaseDevice::OSTerminate()
{
    delete Cell(mDevice);
    mDevice = 0;
}

int GWrenBaseDevice::OSOpen(const GPortRef* portRef)
{
    // A device already open, a null port or a port that is not USB is turned away before the lock
    // is taken, so these returns have nothing to unlock.
    if (!GUtils::Assert(mDevice == 0, __FILE__, "GWrenBaseDevice::OSOpen", __LINE__) || !portRef ||
        !GPortKind::IsOneOf(*portRef, {GPortRef::kUSB}, GetClassName()))
        return -1;
    if (!LockFor("GWrenBaseDevice::OSOpen", __LINE__))
        return -1;
    PlatformJotIO& library = PlatformJotIO::Get();
    const std::string name = GTextUtils::ConvertWideToNarrow(portRef->GetLocation());
    const PlatformJotIO::Handle handle =
        library.JotOpenDevice(name.c_str(), portRef->GetVendorID(), portRef->GetProductID(), 0);
    int result = -1;
    // A zero handle means the library opened nothing: mDevice stays 0, the result stays -1, and
    // control still reaches Unlock.
    if (handle != 0)
    {
        library.JotAfterOpen(handle);
        mDevice = reinterpret_cast<intptr_t>(new std::uintptr_t(handle));
        result = 0;
    }
    Unlock();
    return result;
}

int GWrenBaseDevice::OSClose()
{
    if (mDevice == 0)
        return -1;
    if (!LockFor("GWrenBaseDevice::OSClose", __LINE__))
        return -1;
    // The device is closed while its cell still exists. Zeroing mDevice afterwards lets OSOpen
    // pass its first check again and makes a second OSClose return -1.
    PlatformJotIO::Get().JotCloseDevice(Handle());
    delete Cell(mDevice);
    mDevice = 0;
    Unlock();
    return 0;
}

int GWrenBaseDevice::OSBytesAvailable()
{
    GUtils::Assert(false, __FILE__, "GWrenBaseDevice::OSBytesAvailable", __LINE__);
    // Should Assert return, the counting hooks report nothing waiting, while the reading and
    // writing hooks report failure with -1.
    return 0;
}

int GWrenBaseDevice::OSRead(unsigned char*, int*, int)
{
    GUtils::Assert(false, __FILE__, "GWrenBaseDevice::OSRead", __LINE__);
    return -1;
}

int GWrenBaseDevice::OSWrite(const unsigned char*, int*)
{
    GUtils::Assert(false, __FILE__, "GWrenBaseDevice::OSWrite", __LINE__);
    return -1;
}

// Unlike the hooks around it, this one is a valid call and passes on the result of ClearDeviceIO.
int GWrenBaseDevice::OSClearIO()
{
    return ClearDeviceIO();
}

int GWrenBaseDevice::OSReadMeasurementPackets()
{
    GUtils::Assert(false, __FILE__, "GWrenBaseDevice::OSReadMeasurementPackets", __LINE__);
    return -1;
}

int GWrenBaseDevice::OSReadCmdRespPackets()
{
    GUtils::Assert(false, __FILE__, "GWrenBaseDevice::OSReadCmdRespPackets", __LINE__);
    return -1;
}

int GWrenBaseDevice::OSWriteCmdPackets()
{
    GUtils::Assert(false, __FILE__, "GWrenBaseDevice::OSWriteCmdPackets", __LINE__);
    return -1;
}

int GWrenBaseDevice::OSMeasurementPacketsAvailable()
{
    GUtils::Assert(false, __FILE__, "GWrenBaseDevice::OSMeasurementPacketsAvailable", __LINE__);
    return 0;
}

int GWrenBaseDevice::OSCmdRespPacketsAvailable()
{
    GUtils::Assert(false, __FILE__, "GWrenBaseDevice::OSCmdRespPacketsAvailable", __LINE__);
    return 0;
}

int GWrenBaseDevice::OSClearCmdRespPacketQueue()
{
    GUtils::Assert(false, __FILE__, "GWrenBaseDevice::OSClearCmdRespPacketQueue", __LINE__);
    return -1;
}
