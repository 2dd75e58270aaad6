// A calculator link whose calculator's bytes are held in memory: reads hand
// them out, every write is kept as it came.
#pragma once

#include "GPortRef.h"
#include "LocalMutexTransport.h"

#include <algorithm>
#include <vector>

// Feed supplies the bytes that later reads take in order, and writes are collected in mWrites, one
// entry per call.
class HeldLink : public LocalMutexTransport
{
public:
    explicit HeldLink(const GPortRef& port = GPortRef(GPortRef::kSerial, L"held", L"held"))
        : LocalMutexTransport(47, nullptr, &port)
    {
    }
    ~HeldLink() override
    {
        // Closed here because once this destructor ends, virtual calls no longer reach this
        // class's OSClose.
        if (mOpen)
            Close();
    }
    void Feed(const std::vector<unsigned char>& bytes)
    {
        mIncoming.insert(mIncoming.end(), bytes.begin(), bytes.end());
    }
    // Bytes already read stay in mIncoming; mRead never passes its end, so the difference cannot
    // wrap.
    std::size_t Left() const { return mIncoming.size() - mRead; }

    std::vector<std::vector<unsigned char>> mWrites;
    int mClears = 0;

protected:
    int OSOpen(const GPortRef*) override { return 0; }
    int OSClose() override { return 0; }
    int OSBytesAvailable() override { return static_cast<int>(Left()); }
    int OSRead(unsigned char* buffer, int* length, int maximum) override
    {
        const std::size_t wanted =
            static_cast<std::size_t>(maximum > 0 ? std::min(*length, maximum) : *length);
        // With 10 asked for, a maximum of 4 and 3 left, 3 are read. A maximum of 0 sets no limit,
        // and an empty link returns success with length 0.
        const std::size_t count = std::min(wanted, Left());
        std::copy(mIncoming.begin() + static_cast<std::ptrdiff_t>(mRead),
                  mIncoming.begin() + static_cast<std::ptrdiff_t>(mRead + count), buffer);
        mRead += count;
        *length = static_cast<int>(count);
        return 0;
    }
    int OSWrite(const unsigned char* bytes, int* length) override
    {
        mWrites.emplace_back(bytes, bytes + *length);
        return 0;
    }
    int OSClearIO() override
    {
        // Only counted: bytes fed but not yet read survive a clear.
        ++mClears;
        return 0;
    }

private:
    std::vector<unsigned char> mIncoming;
    std::size_t mRead = 0;
};
