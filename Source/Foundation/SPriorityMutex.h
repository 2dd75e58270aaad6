// The lock of a buffer shared between threads of different priorities: a
// mutex and the priority level at which the buffer is used. The caller is
// raised to that level while it holds the mutex, so that a high-priority
// reader is not held up by a lower-priority holder.
#pragma once

struct SPriorityMutex
{
    int priorityLevel = 1;
    void* mutex = nullptr;

    // Waits for the mutex; savedLevel receives the caller's level to restore
    // on Unlock. False (level restored) when there is no mutex or it timed out.
    bool Lock(int timeoutMs, int& savedLevel);
    void Unlock(int savedLevel);
};
