/*
 * Raises the caller to the buffer's level before it waits for the mutex, and restores the saved
 * level on timeout or in Unlock.
 */
#include "SPriorityMutex.h"

#include "GQZTThread.h"

bool SPriorityMutex::Lock(int timeoutMs, int& savedLevel)
{
    savedLevel = GQZTThread::kPriorityNormal;
    if (!mutex)
        return false;
    savedLevel = GQZTThread::OSGetCurrentThreadPriority();
    const bool raised = savedLevel < priorityLevel;
    if (raised)
        GQZTThread::OSSetCurrentThreadPriority(priorityLevel);
    if (GQZTThread::OSTryLockMutex(mutex, timeoutMs))
        return true;
    if (raised)
        GQZTThread::OSSetCurrentThreadPriority(savedLevel);
    return false;
}

void SPriorityMutex::Unlock(int savedLevel)
{
    // Released first, so that the level does not drop while the mutex is still held.
    GQZTThread::OSReleaseMutex(mutex);
    if (GQZTThread::OSGetCurrentThreadPriority() != savedLevel)
        GQZTThread::OSSetCurrentThreadPriority(savedLevel);
}
