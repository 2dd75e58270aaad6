#include "GDeviceIO.h"

#include "GUtils.h"

GDeviceIO::GDeviceIO(int type, GStdObject* owner, const GPortRef* portRef) : GStdObject(type, owner)
{
    if (GUtils::Assert(portRef != nullptr, __FILE__, "GDeviceIO::GDeviceIO", __LINE__))
        mPortRef = *portRef;
}

GDeviceIO::~GDeviceIO() = default;

// The per-device lock that keeps a device to one thread comes with the
// transports themselves.
int GDeviceIO::Open(const GPortRef* portRef)
{
    if (mOpen)
        return 0;
    const int result = OSOpen(portRef);
    if (result == 0)
        mOpen = true;
    else
        GUtils::Trace(L"Error opening device", __FILE__, "GDeviceIO::Open", __LINE__);
    return result;
}

int GDeviceIO::Close()
{
    const int result = OSClose();
    if (result == 0)
        mOpen = false;
    if (mOpen)
        GUtils::Trace(L"Error closing device", __FILE__, "GDeviceIO::Close", __LINE__);
    return result;
}

int GDeviceIO::OSOpen(const GPortRef*)
{
    return 0;
}

int GDeviceIO::OSClose()
{
    return 0;
}
