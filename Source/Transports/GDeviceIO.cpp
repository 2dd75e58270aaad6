#include "GDeviceIO.h"

#include "GUtils.h"

#include <algorithm>

namespace
{
// The most a device takes in one write.
const int kLargestWrite = 1024;
const int kWriteLockTimeoutMs = 2000;
} // namespace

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

int GDeviceIO::Write(const unsigned char* bytes, int* count)
{
    if (!count)
        return -1;
    const int total = *count;
    *count = 0;
    if (!bytes || total <= 0)
        return 0;
    if (!LockDevice(kWriteLockTimeoutMs))
        return -1;
    int result = 0;
    while (*count < total)
    {
        const int piece = std::min(total - *count, kLargestWrite);
        const int written = OSWrite(bytes + *count, piece);
        if (written <= 0)
        {
            result = -1;
            break;
        }
        *count += written;
    }
    UnlockDevice();
    return result;
}

int GDeviceIO::SetReadCallback(ReadCallback callback, void* context)
{
    mReadCallback = callback;
    mReadContext = context;
    return 0;
}

int GDeviceIO::SetReaderThreadPriority(int level)
{
    mReaderPriority = std::clamp(level, 0, 4);
    return mReaderPriority;
}

int GDeviceIO::OSWrite(const unsigned char*, int)
{
    return -1;
}

// Nothing arrives through the base.
int GDeviceIO::Read(unsigned char*, int* count, int)
{
    if (!count)
        return -1;
    *count = 0;
    return 0;
}
