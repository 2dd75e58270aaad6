// A transport whose platform hooks log their calls and the thread that made
// them, over the real named device mutex: the tests of the transport base
// run the base's own open, lock and write steps. It can be told to fail its
// open, to fail a given write piece, or to report a piece taken with nothing
// written.
#pragma once

#include "GDeviceIO.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RecordingTransport : public GDeviceIO
{
public:
    struct Call
    {
        std::string hook;
        int count = 0;
        std::thread::id thread;
    };

    RecordingTransport(const GPortRef& port) : GDeviceIO(47, nullptr, &port) {}
    ~RecordingTransport() override
    {
        if (mOpen)
            Close();
        OSTerminate();
    }

    std::vector<Call> Calls() const
    {
        const std::lock_guard<std::mutex> guard(mGuard);
        return mCalls;
    }
    std::vector<int> WrittenPieces() const
    {
        std::vector<int> pieces;
        for (const Call& call : Calls())
            if (call.hook == "OSWrite")
                pieces.push_back(call.count);
        return pieces;
    }

    int mOpenResult = 0;
    // The write piece (1 = the first) that fails, or that takes nothing.
    int mFailingPiece = 0;
    int mEmptyPiece = 0;
    int mStatus = 0;
    unsigned char mTextModeSeen = 0xFF;
    int mTransferSizeSeen = -1;

protected:
    int OSOpen(const GPortRef*) override { return Record("OSOpen", 0, mOpenResult); }
    int OSClose() override { return Record("OSClose", 0, 0); }
    int OSBytesAvailable() override { return Record("OSBytesAvailable", 0, 7); }
    int OSRead(unsigned char* buffer, int* length, int) override
    {
        for (int i = 0; i < *length; ++i)
            buffer[i] = static_cast<unsigned char>(i);
        return Record("OSRead", *length, 0);
    }
    int OSWrite(const unsigned char*, int* length) override
    {
        const int piece = ++mPieces;
        Record("OSWrite", *length, 0);
        if (piece == mFailingPiece)
            return -1;
        if (piece == mEmptyPiece)
            *length = 0;
        return 0;
    }
    int OSClearIO() override { return Record("OSClearIO", 0, 0); }
    int OSSetTransferSize(uint16_t size) override
    {
        mTransferSizeSeen = size;
        return 0;
    }
    int OSGetStatus() override { return mStatus; }
    int OSSetTextMode(unsigned char textMode) override
    {
        mTextModeSeen = textMode;
        return 0;
    }

private:
    int Record(const char* hook, int count, int result)
    {
        const std::lock_guard<std::mutex> guard(mGuard);
        mCalls.push_back({hook, count, std::this_thread::get_id()});
        return result;
    }

    mutable std::mutex mGuard;
    std::vector<Call> mCalls;
    int mPieces = 0;
};
