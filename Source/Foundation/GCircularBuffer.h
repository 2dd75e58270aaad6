// A fixed-size ring of bytes that keeps the newest bytes when it overflows,
// shared between a device reader thread and the main thread under an
// optional priority mutex.
#pragma once

#include "CObject.h"

#include <cstdint>

struct SPriorityMutex;

class GCircularBuffer : public CObject
{
public:
    explicit GCircularBuffer(int capacity);
    ~GCircularBuffer() override;
    GCircularBuffer(const GCircularBuffer&) = delete;
    GCircularBuffer& operator=(const GCircularBuffer&) = delete;

    // The lock stays owned by the caller; null runs every operation unlocked.
    void SetLock(SPriorityMutex* lock) { mLock = lock; }
    SPriorityMutex* GetLock() const { return mLock; }

    // False when the lock could not be taken (nothing written).
    bool Write(const void* bytes, int count);
    // Bytes read and removed.
    int Read(void* destination, int count);
    // Copies up to count bytes starting offset bytes after the oldest, without removing them.
    int Peek(void* destination, int offset, int count);
    int GetNumBytesAvailable();
    // Empties the ring; the total written is kept.
    bool Clear();
    int GetTotalBytesWritten();
    // Bytes that newer ones overwrote before they were read, since the ring
    // was made (emptying it keeps the count), so readers can tell data lost.
    std::uint32_t GetOverwrittenBytes();

private:
    class Locker;
    int Used() const { return ((mWrite - mRead) % mSize + mSize) % mSize; }

    SPriorityMutex* mLock = nullptr;
    unsigned char* mStorage;
    int mRead = 0;
    int mWrite = 0;
    int mSize;
    uint32_t mTotalWritten = 0;
    uint32_t mOverwritten = 0;
};
