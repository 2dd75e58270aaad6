/*
 * Reads position records and an information text from a USB device through the PlatformHGPS
 * library. The shared state is mHandle, which is non-zero only after the library has opened the
 * device and is cleared on closing. Each reading checks that the device is open, takes the lock,
 * makes one library call and unlocks again.
 */
#include "GHGPSDeviceIO.h"

#include "GPortKind.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <string>

namespace
{
const int kReadingTimeoutMs = 2000;
const int kInfoTextSize = 320;
} // namespace

GHGPSDeviceIO::GHGPSDeviceIO(int type, GStdObject* owner, const GPortRef* portRef) : GDeviceIO(type, owner, portRef) {}

GHGPSDeviceIO::~GHGPSDeviceIO()
{
    // Done here because virtual calls made from a base class destructor no longer reach this
    // class.
    if (IsOpen())
        Close();
}

int GHGPSDeviceIO::OSOpen(const GPortRef* portRef)
{
    if (!GPortKind::IsOneOf(portRef ? *portRef : mPortRef, {GPortRef::kUSB}, GetClassName()))
        return -1;
    const std::wstring name = portRef ? portRef->GetDisplayName() : std::wstring();
    PlatformHGPS& sdk = PlatformHGPS::Get();
    const PlatformHGPS::Handle device = sdk.FindDevice(GTextUtils::ConvertWideToNarrow(name).c_str());
    if (!device)
    {
        GUtils::Trace(L"Could not find HGPS device w/ name: " + name, __FILE__, "GHGPSDeviceIO::OSOpen", __LINE__);
        return -1;
    }
    // Set only once the open has succeeded, so after a failure OSClose has nothing to close and
    // returns 0.
    mHandle = 0;
    if (sdk.OpenDevice(device) != 0)
    {
        GUtils::Trace(L"Could not open HGPS device w/ name: " + name, __FILE__, "GHGPSDeviceIO::OSOpen", __LINE__);
        return -1;
    }
    mHandle = device;
    return 0;
}

int GHGPSDeviceIO::OSClose()
{
    if (!mHandle)
        return 0;
    const int result = PlatformHGPS::Get().CloseDevice(mHandle);
    // Cleared even if the library reports an error, so a second close does not use the old handle.
    mHandle = 0;
    return result;
}

int GHGPSDeviceIO::OSClearIO()
{
    return mHandle ? PlatformHGPS::Get().ClearDevice(mHandle) : -1;
}

// On true the caller holds the lock and must call Unlock on every path; on false nothing is held.
bool GHGPSDeviceIO::LockOpenDevice(const char* function)
{
    // A sensor unplugged between two live ticks has been closed by then:
    // that is a failed reading, not a reason to end the program.
    if (!IsOpen())
    {
        GUtils::Trace(L"HGPS device is not open", __FILE__, function, __LINE__);
        return false;
    }
    if (!Lock(1))
    {
        GUtils::Trace(L"HGPS device is in use by another thread", __FILE__, function, __LINE__);
        return false;
    }
    return true;
}

int GHGPSDeviceIO::GetReading(unsigned char* record)
{
    if (!GUtils::Assert(record != nullptr, __FILE__, "GHGPSDeviceIO::GetReading", __LINE__))
        return -1;
    if (!LockOpenDevice("GHGPSDeviceIO::GetReading"))
        return -1;
    int result = 0;
    if (mHandle)
    {
        result = PlatformHGPS::Get().GetPosition(mHandle, record, kReadingTimeoutMs);
        if (result != 0)
            GUtils::Trace(L"HGPS_Get_Position returned error: " + std::to_wstring(result), __FILE__,
                          "GHGPSDeviceIO::GetReading", __LINE__);
    }
    Unlock();
    // Callers see only 0 or -1; the library's own code appears just in the trace.
    return result != 0 ? -1 : 0;
}

int GHGPSDeviceIO::GetInfoString(std::wstring* text)
{
    if (!GUtils::Assert(text != nullptr, __FILE__, "GHGPSDeviceIO::GetInfoString", __LINE__))
        return -1;
    if (!LockOpenDevice("GHGPSDeviceIO::GetInfoString"))
        return -1;
    // Starts as a failure, so a missing handle gives -1 and leaves the text unchanged.
    int result = -1;
    if (mHandle)
    {
        char buffer[kInfoTextSize] = {};
        result = PlatformHGPS::Get().GetInfoText(mHandle, buffer, kInfoTextSize);
        if (result == 0)
        {
            // Ends the text inside the buffer even if the library filled all 320 bytes; at most
            // 319 characters remain.
            buffer[kInfoTextSize - 1] = '\0';
            *text = GTextUtils::ConvertNarrowToWide(buffer);
        }
    }
    Unlock();
    return result != 0 ? -1 : 0;
}
