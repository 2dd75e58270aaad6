/*
 * Keeps bytes in a ring addressed by a read and a write index, where equal indices mean empty.
 * Each public operation defined here first builds a Locker, so the indices and counters are used
 * under the mutex when one is set. Write advances the write index and, when room runs out, pushes
 * the read index ahead of it; Read advances the read index, while Peek moves neither.
 */
#include "GCircularBuffer.h"

#include "SPriorityMutex.h"

#include <cstring>

// Holds the buffer's lock, if it has one, for one operation.
class GCircularBuffer::Locker
{
public:
    explicit Locker(SPriorityMutex* lock) : mLock(lock)
    {
        // With no mutex the operation counts as locked and goes ahead; a failed Lock leaves
        // mLocked false, and the destructor then unlocks nothing.
        mLocked = !mLock || mLock->Lock(2000, mSavedLevel);
    }
    ~Locker()
    {
        if (mLock && mLocked)
            mLock->Unlock(mSavedLevel);
    }
    Locker(const Locker&) = delete;
    Locker& operator=(const Locker&) = delete;
    bool Locked() const { return mLocked; }

private:
    SPriorityMutex* mLock;
    int mSavedLevel = 1;
    bool mLocked = false;
};

// One slot more than the capacity is allocated and stays unused, so that a full ring differs from
// an empty one. The size is worked out twice because mStorage is declared, and so initialised,
// before mSize.
GCircularBuffer::GCircularBuffer(int capacity)
    : mStorage(new unsigned char[capacity > 0 ? capacity + 1 : 1]), mSize(capacity > 0 ? capacity + 1 : 1)
{
}

GCircularBuffer::~GCircularBuffer()
{
    delete[] mStorage;
}

bool GCircularBuffer::Write(const void* bytes, int count)
{
    Locker locker(mLock);
    if (!locker.Locked())
        return false;
    if (!bytes || count <= 0)
        return true;
    const unsigned char* source = static_cast<const unsigned char*>(bytes);
    int used = Used();
    if (used + count < mSize - 1)
    {
        // Ending exactly at the end of the storage still counts as one piece; the modulo then
        // takes mWrite back to 0.
        if (mWrite + count <= mSize)
        {
            std::memcpy(mStorage + mWrite, source, static_cast<size_t>(count));
            mWrite = (mWrite + count) % mSize;
        }
        else
        {
            for (int i = 0; i < count; ++i)
            {
                mStorage[mWrite] = source[i];
                mWrite = (mWrite + 1) % mSize;
            }
        }
    }
    else
    {
        // Fills or overflows: the oldest bytes make room for the newest.
        for (int i = 0; i < count; ++i)
        {
            // With capacity 4 (mSize 5) and 3 bytes held, writing 3 more stores the first, then
            // drops an old byte before each of the other two: 4 bytes remain and mOverwritten
            // grows by 2.
            if (used >= mSize - 1)
            {
                mRead = (mRead + 1) % mSize;
                --used;
                ++mOverwritten;
            }
            mStorage[mWrite] = source[i];
            mWrite = (mWrite + 1) % mSize;
            ++used;
        }
    }
    mTotalWritten += static_cast<uint32_t>(count);
    return true;
}

int GCircularBuffer::Read(void* destination, int count)
{
    Locker locker(mLock);
    if (!locker.Locked() || !destination || count <= 0)
        return 0;
    unsigned char* target = static_cast<unsigned char*>(destination);
    const int n = count < Used() ? count : Used();
    for (int i = 0; i < n; ++i)
    {
        target[i] = mStorage[mRead];
        mRead = (mRead + 1) % mSize;
    }
    return n;
}

int GCircularBuffer::Peek(void* destination, int offset, int count)
{
    Locker locker(mLock);
    if (!locker.Locked() || !destination || offset < 0)
        return 0;
    unsigned char* target = static_cast<unsigned char*>(destination);
    // An offset at or past the bytes held leaves nothing remaining, so the loop does not run and 0
    // is returned.
    int remaining = Used() - offset;
    int copied = 0;
    for (int i = 0; i < count && remaining > 0; ++i, --remaining, ++copied)
    {
        int index = mRead + offset + i;
        // mRead and offset + i are both below mSize, so one subtraction is enough to wrap.
        if (index >= mSize)
            index -= mSize;
        target[i] = mStorage[index];
    }
    return copied;
}

int GCircularBuffer::GetNumBytesAvailable()
{
    Locker locker(mLock);
    return locker.Locked() ? Used() : 0;
}

bool GCircularBuffer::Clear()
{
    Locker locker(mLock);
    if (!locker.Locked())
        return false;
    mRead = 0;
    mWrite = 0;
    return true;
}

int GCircularBuffer::GetTotalBytesWritten()
{
    Locker locker(mLock);
    return locker.Locked() ? static_cast<int>(mTotalWritten) : 0;
}

std::uint32_t GCircularBuffer::GetOverwrittenBytes()
{
    Locker locker(mLock);
    return locker.Locked() ? mOverwritten : 0;
}
