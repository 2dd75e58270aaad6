// A byte transport that hands out bytes held in memory, as a device would
// have sent them, and takes every command written to it. Header only: the
// benchmarks use it too. One thread at a time, as every transport.
#pragma once

#include "GDeviceIO.h"
#include "GPortRef.h"

#include <algorithm>
#include <cstring>
#include <string>

class MemoryTransport : public GDeviceIO
{
public:
    // The serial type: its blocks carry the trailing byte.
    explicit MemoryTransport(GStdObject* owner, const GPortRef* port) : GDeviceIO(47, owner, port) {}
    ~MemoryTransport() override
    {
        if (mOpen)
            Close();
    }

    // The bytes the next reads hand out, from the first.
    void Feed(const std::string& bytes)
    {
        mIncoming = bytes;
        mRead = 0;
    }
    std::size_t GetBytesLeft() const { return mIncoming.size() - mRead; }
    std::size_t GetWriteCount() const { return mWrites; }

protected:
    int OSOpen(const GPortRef*) override { return 0; }
    int OSClose() override { return 0; }
    int OSBytesAvailable() override { return static_cast<int>(GetBytesLeft()); }
    int OSRead(unsigned char* buffer, int* length, int maximum) override
    {
        const std::size_t wanted = static_cast<std::size_t>(std::max(0, maximum > 0 ? std::min(*length, maximum) : *length));
        const std::size_t count = std::min(wanted, GetBytesLeft());
        std::memcpy(buffer, mIncoming.data() + mRead, count);
        mRead += count;
        *length = static_cast<int>(count);
        return 0;
    }
    int OSWrite(const unsigned char*, int*) override
    {
        ++mWrites;
        return 0;
    }
    int OSClearIO() override
    {
        mRead = mIncoming.size();
        return 0;
    }

private:
    std::string mIncoming;
    std::size_t mRead = 0;
    std::size_t mWrites = 0;
};
