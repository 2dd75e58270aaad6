#include "GDeviceIO.h"

#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <cstring>

namespace
{
// The most a device takes in one write.
const int kLargestWrite = 1024;
// The owning thread takes its own recursive mutex at once; any other thread
// gives up after this.
const int kOwnerLockMs = 1;
} // namespace

GDeviceIO::GDeviceIO(int type, GStdObject* owner, const GPortRef* portRef) : GStdObject(type, owner)
{
    if (GUtils::Assert(portRef != nullptr, __FILE__, "GDeviceIO::GDeviceIO", __LINE__))
        mPortRef = *portRef;
}

GDeviceIO::~GDeviceIO()
{
    // Only the holding thread's releases count; the handle goes either way.
    while (mHolds > 0 && Unlock())
    {
    }
    if (mMutex)
        GQZTThread::OSDestroyMutex(mMutex);
}

std::wstring GDeviceIO::GetMutexName(const std::wstring& location)
{
    std::wstring name = L"DeviceMutex" + location;
    name.erase(std::remove(name.begin(), name.end(), L'\\'), name.end());
    return name;
}

bool GDeviceIO::CreateAndLockMutex()
{
    // A handle left from an open that could not take the mutex goes first.
    if (mMutex)
        GQZTThread::OSDestroyMutex(mMutex);
    mMutex = GQZTThread::OSCreateMutex(GetMutexName(mPortRef.GetLocation()));
    return Lock(kOwnerLockMs);
}

void GDeviceIO::UnlockAndDestroyMutex()
{
    GUtils::Assert(Unlock(), __FILE__, "GDeviceIO::UnlockAndDestroyMutex", __LINE__);
    // The hold kept since the opening, when this thread still has it: the
    // mutex outlives its handle, and a hold left on it would keep the port
    // from every other thread and instance.
    while (mHolds > 0 && Unlock())
    {
    }
    if (mMutex)
        GQZTThread::OSDestroyMutex(mMutex);
    mHaveMutex = false;
}

bool GDeviceIO::Lock(int milliseconds)
{
    if (!mMutex || !GQZTThread::OSTryLockMutex(mMutex, milliseconds))
        return false;
    ++mHolds;
    return true;
}

bool GDeviceIO::Unlock()
{
    if (!mMutex || !GQZTThread::OSReleaseMutex(mMutex))
        return false;
    --mHolds;
    return true;
}

int GDeviceIO::Open(const GPortRef* portRef)
{
    if (mOpen)
        return 0;
    int result = -1;
    mHaveMutex = CreateAndLockMutex();
    if (mHaveMutex)
    {
        if (GUtils::Assert(Lock(kOwnerLockMs), __FILE__, "GDeviceIO::Open", __LINE__))
        {
            result = OSOpen(portRef);
            // A line opened again is there again (a device plugged back in).
            if (result == 0)
            {
                mOpen = true;
                mLineGone = false;
            }
            GUtils::Assert(Unlock(), __FILE__, "GDeviceIO::Open", __LINE__);
        }
        // A device that did not open must not keep its port from others.
        if (result != 0)
            UnlockAndDestroyMutex();
    }
    else if (mMutex)
        GQZTThread::OSDestroyMutex(mMutex);
    if (result != 0)
        GUtils::Trace(L"Error opening device", __FILE__, "GDeviceIO::Open", __LINE__);
    return result;
}

int GDeviceIO::Close()
{
    int result = 0;
    if (Lock(kOwnerLockMs))
    {
        if (mHaveMutex)
        {
            result = OSClose();
            if (result == 0)
                mOpen = false;
            UnlockAndDestroyMutex();
        }
        else
            GUtils::Assert(Unlock(), __FILE__, "GDeviceIO::Close", __LINE__);
    }
    if (mOpen)
        GUtils::Trace(L"Error closing device", __FILE__, "GDeviceIO::Close", __LINE__);
    return result;
}

template <class Hook> int GDeviceIO::RunLocked(const char* operation, int line, Hook hook, bool* refused)
{
    // Without its lock (never opened) the call is a programming error. A lock
    // that another thread holds is a device still busy with a worker that
    // has not let it go: the call fails, it does not end the program. A
    // device whose lock is its library's own has no mutex of ours.
    if (!mHaveMutex)
    {
        GUtils::Assert(false, __FILE__, operation, line);
        return 0;
    }
    if (!Lock(kOwnerLockMs))
    {
        GUtils::Trace(L"The device is held by another thread: " + GTextUtils::ConvertNarrowToWide(operation) +
                          L" refused",
                      __FILE__, operation, line);
        if (refused)
            *refused = true;
        return -1;
    }
    int result = 0;
    if (GUtils::Assert(mHaveMutex, __FILE__, operation, line))
        result = hook();
    GUtils::Assert(Unlock(), __FILE__, operation, line);
    return result;
}

int GDeviceIO::BytesAvailable()
{
    return RunLocked("GDeviceIO::BytesAvailable", __LINE__, [this] { return OSBytesAvailable(); });
}

int GDeviceIO::Read(unsigned char* buffer, int* length, int maximum)
{
    bool refused = false;
    const int result =
        RunLocked("GDeviceIO::Read", __LINE__, [&] { return OSRead(buffer, length, maximum); }, &refused);
    // A refused read brought nothing: the count asked for must not pass for
    // bytes read.
    if (refused && length)
        *length = 0;
    return result;
}

int GDeviceIO::Write(const char* text)
{
    int length = text ? static_cast<int>(std::strlen(text)) : 0;
    return Write(reinterpret_cast<const unsigned char*>(text), &length);
}

int GDeviceIO::Write(const unsigned char* bytes, int* length)
{
    return RunLocked("GDeviceIO::Write", __LINE__, [&] {
        if (!GUtils::Assert(bytes != nullptr && length != nullptr, __FILE__, "GDeviceIO::Write", __LINE__))
            return 0;
        unsigned char piece[kLargestWrite];
        int result = 0;
        int position = 0;
        while (result != -1 && position < *length)
        {
            int count = std::min(*length - position, kLargestWrite);
            std::memcpy(piece, bytes + position, static_cast<size_t>(count));
            result = OSWrite(piece, &count);
            // A hook that took nothing and reported no failure would have the
            // same piece written for ever.
            if (result == 0 && count <= 0)
            {
                GUtils::Trace(L"Error writing device", __FILE__, "GDeviceIO::Write", __LINE__);
                result = -1;
            }
            position += count;
        }
        return result;
    });
}

int GDeviceIO::ClearIO()
{
    return RunLocked("GDeviceIO::ClearIO", __LINE__, [this] { return OSClearIO(); });
}

int GDeviceIO::SetCallback(ReadCallback callback, void* context)
{
    mReadCallback = callback;
    mReadContext = context;
    return 0;
}

int GDeviceIO::SetAuxValue(int value)
{
    mAuxValue = value;
    return mAuxValue;
}

int GDeviceIO::OSOpen(const GPortRef*)
{
    return 0;
}

int GDeviceIO::OSClose()
{
    return 0;
}

int GDeviceIO::OSRead(unsigned char*, int*, int)
{
    GUtils::Assert(false, __FILE__, "GDeviceIO::OSRead", __LINE__);
    return 0;
}

int GDeviceIO::OSWrite(const unsigned char*, int*)
{
    GUtils::Assert(false, __FILE__, "GDeviceIO::OSWrite", __LINE__);
    return 0;
}

int GDeviceIO::OSSetTransferSize(uint16_t)
{
    return 0;
}

int GDeviceIO::OSSetTextMode(unsigned char)
{
    return 0;
}

int GDeviceIO::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kTransportTextMode:
    {
        const unsigned char flag = data ? *static_cast<const unsigned char*>(data) : 1;
        mTextMode = flag != 0;
        OSSetTextMode(flag);
        return 0;
    }
    case Msg::kTransportSubPackets:
        mBinaryPackets = data ? *static_cast<const unsigned char*>(data) != 0 : true;
        return 0;
    case Msg::kTransportValuesPerGroup:
        if (data)
            mValuesPerGroup = *static_cast<const int32_t*>(data);
        return GStdObject::Message(message, data);
    case Msg::kTransportExpectSubPackets:
        if (!data)
            return -1;
        OSSetTransferSize(*static_cast<const uint16_t*>(data));
        return 0;
    case Msg::kTransportStatus:
        return OSGetStatus();
    default:
        return GStdObject::Message(message, data);
    }
}
