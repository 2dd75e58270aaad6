#include "GQZTThread.h"

#include "GUtils.h"
#include "PlatformMutex.h"

#include <sys/resource.h>
#include <system_error>
#include <unistd.h>

namespace
{
// The OS priority of a thread that is not a GQZTThread worker.
thread_local int tOSPriority = GQZTThread::kOSPriorityNormal;
// The GQZTThread whose body runs on this thread, if any.
thread_local std::atomic<int>* tWorkerPriority = nullptr;

int NiceValueOf(int osPriority)
{
    if (osPriority <= GQZTThread::kOSPriorityIdle)
        return 19;
    if (osPriority <= GQZTThread::kOSPriorityLowest)
        return 10;
    if (osPriority < GQZTThread::kOSPriorityNormal)
        return 5;
    if (osPriority == GQZTThread::kOSPriorityNormal)
        return 0;
    if (osPriority == GQZTThread::kOSPriorityAboveNormal)
        return -5;
    if (osPriority < GQZTThread::kOSPriorityTimeCritical)
        return -10;
    return -15;
}

// Best effort: without the right to raise priorities the thread keeps its
// scheduling, while the level that was set is still the one read back.
void ApplyOSPriority(int threadID, int osPriority)
{
    if (threadID != 0)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(threadID), NiceValueOf(osPriority));
}
} // namespace

bool GQZTThread::OSStart(int priorityLevel)
{
    if (mStarted.exchange(true))
        return false;
    mState->osPriority = OSConvertPriorityLevel(priorityLevel);
    mState->running = true;
    // A Stop from another thread waits until the worker is known; one from the
    // worker's own callbacks does not need it.
    std::lock_guard<std::mutex> guard(mThreadLock);
    try
    {
        mThread = std::thread(&GQZTThread::OSThreadEntry, mState, this);
        mHasWorker = true;
    }
    catch (const std::system_error&)
    {
        // No thread will ever clear the running flag: clear it here so that
        // nobody waits for a thread that does not exist.
        mState->running = false;
        return false;
    }
    return true;
}

void GQZTThread::OSThreadEntry(std::shared_ptr<SState> state, const GQZTThread* body)
{
    tWorkerPriority = &state->osPriority;
    const int threadID = static_cast<int>(::gettid());
    state->osThreadID = threadID;
    ApplyOSPriority(threadID, state->osPriority);
    RunBody(*state, body);
    tWorkerPriority = nullptr;
}

void GQZTThread::OSSetPriority(int level)
{
    mState->osPriority = OSConvertPriorityLevel(level);
    if (mState->running && mState->osThreadID != 0)
        ApplyOSPriority(mState->osThreadID, mState->osPriority);
}

int GQZTThread::OSGetPriority() const
{
    if (!mHasWorker)
        return OSConvertOSPriority(kOSPriorityError);
    return OSConvertOSPriority(mState->osPriority);
}

void GQZTThread::OSSetCurrentThreadPriority(int level)
{
    const int osPriority = OSConvertPriorityLevel(level);
    if (tWorkerPriority)
        *tWorkerPriority = osPriority;
    else
        tOSPriority = osPriority;
    ApplyOSPriority(static_cast<int>(::gettid()), osPriority);
}

int GQZTThread::OSGetCurrentThreadPriority()
{
    return OSConvertOSPriority(tWorkerPriority ? tWorkerPriority->load() : tOSPriority);
}

int GQZTThread::OSConvertPriorityLevel(int level)
{
    switch (level)
    {
    case kPriorityBelowNormal:
        return kOSPriorityBelowNormal;
    case kPriorityAboveNormal:
        return kOSPriorityAboveNormal;
    case kPriorityHighest:
        return kOSPriorityHighest;
    case kPriorityTimeCritical:
        return kOSPriorityTimeCritical;
    default:
        return kOSPriorityNormal;
    }
}

int GQZTThread::OSConvertOSPriority(int osPriority)
{
    if (osPriority == kOSPriorityError || osPriority < kOSPriorityNormal)
        return kPriorityBelowNormal;
    if (osPriority == kOSPriorityNormal)
        return kPriorityNormal;
    if (osPriority == kOSPriorityAboveNormal)
        return kPriorityAboveNormal;
    if (osPriority < kOSPriorityTimeCritical)
        return kPriorityHighest;
    return kPriorityTimeCritical;
}

void GQZTThread::OSYield()
{
    GUtils::Sleep(10);
}

GQZTThread::OSMutex GQZTThread::OSCreateMutex(const std::wstring& name)
{
    return PlatformMutex::Create(name);
}

bool GQZTThread::OSTryLockMutex(OSMutex mutex, int timeoutMs)
{
    if (!GUtils::Assert(mutex != nullptr, __FILE__, "GQZTThread::OSTryLockMutex", __LINE__))
        return false;
    return PlatformMutex::TryLock(mutex, timeoutMs);
}

bool GQZTThread::OSReleaseMutex(OSMutex mutex)
{
    return PlatformMutex::Release(mutex);
}

bool GQZTThread::OSDestroyMutex(OSMutex& mutex)
{
    const bool closed = PlatformMutex::Destroy(mutex);
    mutex = nullptr;
    return closed;
}
