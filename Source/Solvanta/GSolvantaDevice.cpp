#include "GSolvantaDevice.h"

#include "GApplicationBrain.h"
#include "GPortKind.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "PlatformDeviceLibraries.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace
{
// How long the unit may take to tell whether it collects on its own, and to
// hand control over.
const int kCollectingStateMs = 2000;
const int kTakeControlMs = 12000;
// The opening thread takes the unit's lock at once.
const int kOwnerLockMs = 1;

// The names of the Mini units of the last listing of kind 1: written by the
// device poll and the port listings, read when a source is made for a port.
std::mutex& MiniNamesLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

std::set<std::wstring>& MiniNames()
{
    static auto* names = new std::set<std::wstring>;
    return *names;
}

PlatformRKIO& Library()
{
    return PlatformRKIO::Get();
}

std::uint32_t LibraryHandle()
{
    return GApplicationBrain::GetRKIOHandle();
}

void Trace(const wchar_t* text, const char* function, int line)
{
    GUtils::Trace(text, __FILE__, function, line);
}
} // namespace

GSolvantaDevice::GSolvantaDevice(GStdObject* owner, const GPortRef* portRef) : GDeviceIO(kTypeCode, owner, portRef)
{
}

GSolvantaDevice::~GSolvantaDevice()
{
    if (mOpen)
        Close();
    // A unit whose lock could not be had for the close still lets its
    // handles go: nothing else will.
    if (mMainHandle != 0 || mFTLHandle != 0 || mAudioHandle != 0 || mFuncGenHandle != 0)
        CloseHandles();
}

// --- Locks ---

bool GSolvantaDevice::Lock(int milliseconds)
{
    return Library().LockDevice(mMainHandle, milliseconds) == 0;
}

bool GSolvantaDevice::Unlock()
{
    return Library().UnlockDevice(mMainHandle) == 0;
}

bool GSolvantaDevice::LockFTLDevice(int milliseconds)
{
    return Library().LockDevice(mFTLHandle, milliseconds) == 0;
}

bool GSolvantaDevice::UnlockFTLDevice()
{
    return Library().UnlockDevice(mFTLHandle) == 0;
}

bool GSolvantaDevice::LockAudioDevice(int milliseconds)
{
    return Library().LockDevice(GetRKIOAudioDeviceHandle(false), milliseconds) == 0;
}

bool GSolvantaDevice::UnlockAudioDevice()
{
    return Library().UnlockDevice(GetRKIOAudioDeviceHandle(false)) == 0;
}

bool GSolvantaDevice::LockFuncGenDevice(int milliseconds)
{
    return Library().LockDevice(GetRKIOFuncGenDeviceHandle(false), milliseconds) == 0;
}

bool GSolvantaDevice::UnlockFuncGenDevice()
{
    return Library().UnlockDevice(GetRKIOFuncGenDeviceHandle(false)) == 0;
}

// --- Opening and closing ---

int GSolvantaDevice::OSOpen(const GPortRef*)
{
    return 0;
}

int GSolvantaDevice::OSClose()
{
    return 0;
}

bool GSolvantaDevice::CreateAndLockMutex()
{
    // Taking the unit opens it: a port of another kind is refused first.
    if (!GPortKind::IsOneOf(mPortRef, {GPortRef::kUSB}, GetClassName()))
        return false;
    const std::wstring location = mPortRef.GetLocation();
    const bool mini = IsMiniDeviceName(location);
    const std::string name = GTextUtils::ConvertWideToNarrow(location);
    mMainHandle = Library().OpenDevice(LibraryHandle(), name.c_str(), 0);
    if (mMainHandle == 0)
        return false;
    mCreatorThread = std::this_thread::get_id();

    if (!mini)
    {
        bool giveUp = false;
        // A call that fails leaves the byte as it was: it must not read as
        // "collecting" by chance.
        unsigned char collecting = 0;
        Library().GetCollectingState(mMainHandle, &collecting, kCollectingStateMs);
        if (collecting != 0 && !GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_SOLVANTA_COLLECTING")))
            giveUp = true;
        if (!giveUp && Library().TakeControl(mMainHandle, kTakeControlMs) != 0)
            giveUp = true;
        if (giveUp)
        {
            Library().CloseDevice(mMainHandle);
            mMainHandle = 0;
            mFTLHandle = 0;
            mAudioHandle = 0;
            mRetryAllowed = false;
            return false;
        }
        mFTLHandle = OpenChild(kFileServiceType);
    }
    // The opening thread holds the unit, as it holds every transport it
    // opens: the collect handlers hand the unit to their worker with Unlock
    // and take it back with Lock. Closing the handle releases it.
    Lock(kOwnerLockMs);
    return true;
}

void GSolvantaDevice::UnlockAndDestroyMutex()
{
    Unlock();
    CloseHandles();
    mHaveMutex = false;
}

void GSolvantaDevice::CloseHandles()
{
    static const struct
    {
        std::atomic<std::uint32_t> GSolvantaDevice::*handle;
        const wchar_t* trouble;
    } kOrder[] = {
        {&GSolvantaDevice::mFTLHandle, L"Trouble closing RKIO FTL device"},
        {&GSolvantaDevice::mAudioHandle, L"Trouble closing RKIO Audio device"},
        {&GSolvantaDevice::mFuncGenHandle, L"Trouble closing RKIO Function Generator device"},
        {&GSolvantaDevice::mMainHandle, L"Trouble closing RKIO device"},
    };
    for (const auto& entry : kOrder)
    {
        const std::uint32_t handle = (this->*entry.handle).exchange(0);
        if (handle != 0 && Library().CloseDevice(handle) != 0)
            Trace(entry.trouble, "GSolvantaDevice::UnlockAndDestroyMutex", __LINE__);
    }
}

// --- Child services ---

std::uint32_t GSolvantaDevice::OpenChild(int deviceType)
{
    const std::uint32_t main = mMainHandle;
    for (const std::string& name : ListDevices(deviceType))
    {
        PlatformRKIO::Handle parent = 0;
        if (Library().GetParentDevice(name.c_str(), &parent) == 0 && parent == main)
            return Library().OpenDevice(LibraryHandle(), name.c_str(), 1);
    }
    return 0;
}

std::uint32_t GSolvantaDevice::OpenChildOnDemand(std::atomic<std::uint32_t>& handle, int deviceType, bool open)
{
    if (open && handle == 0 && mMainHandle != 0)
    {
        if (std::this_thread::get_id() != mCreatorThread)
            Trace(L"### RKIO requires that child devices be created on same thread as parent device!!",
                  "GSolvantaDevice::OpenChildOnDemand", __LINE__);
        handle = OpenChild(deviceType);
        if (handle == 0 && deviceType == kFunctionGeneratorType)
            Trace(L"### No Function Generator service found on this device. Down-rev device perhaps?",
                  "GSolvantaDevice::GetRKIOFuncGenDeviceHandle", __LINE__);
    }
    return handle;
}

std::uint32_t GSolvantaDevice::GetRKIOAudioDeviceHandle(bool open)
{
    return OpenChildOnDemand(mAudioHandle, kAudioServiceType, open);
}

std::uint32_t GSolvantaDevice::GetRKIOFuncGenDeviceHandle(bool open)
{
    return OpenChildOnDemand(mFuncGenHandle, kFunctionGeneratorType, open);
}

// --- Listing ---

std::vector<std::string> GSolvantaDevice::ListDevices(int deviceType)
{
    std::vector<std::string> names;
    const std::uint32_t library = LibraryHandle();
    std::uint32_t signature = 0;
    Library().GetListSignature(library, deviceType, 1, nullptr, &signature);
    int count = 0;
    const PlatformRKIO::Handle list = Library().OpenDeviceList(library, deviceType, &count, signature);
    if (list != 0)
        for (int index = 0; index < count; ++index)
        {
            char name[PlatformRKIO::kNameBufferSize] = {};
            std::uint32_t status = 0;
            if (Library().GetDeviceListEntry(list, index, name, PlatformRKIO::kNameBufferSize, &status) != 0)
                continue;
            // A name that fills the buffer has no terminator: it ends there.
            names.emplace_back(name, std::find(name, name + sizeof name, '\0'));
        }
    Library().CloseDeviceList(list);
    return names;
}

std::vector<std::wstring> GSolvantaDevice::GetDeviceNames(int kind)
{
    std::vector<std::wstring> names;
    for (const std::string& name : ListDevices(kind == 0 ? kSolvantaType : kMiniType))
        names.push_back(GTextUtils::ConvertNarrowToWide(name));
    if (kind == 1)
    {
        std::lock_guard<std::mutex> lock(MiniNamesLock());
        MiniNames().clear();
        MiniNames().insert(names.begin(), names.end());
    }
    return names;
}

bool GSolvantaDevice::IsMiniDeviceName(const std::wstring& name)
{
    std::lock_guard<std::mutex> lock(MiniNamesLock());
    return MiniNames().count(name) != 0;
}
