// The device work of one connection: opening the source's port, then the
// first exchange with the device. A device that never answers holds the
// exchange for the reads' time-outs, seconds, so for a family whose work
// there is its own device's alone the exchange runs on a worker thread
// while the window's thread waits, keeping the window painted; past a
// moment the wait shows what it waits for with Cancel, which ends the
// exchange's reads at once.
#pragma once

#include "GPortRef.h"

#include <atomic>
#include <functional>
#include <string>

class ZIVASource;

class ZIVAConnectionAttempt
{
public:
    enum EResult
    {
        kAnswered = 0,
        kNotOpened = -1,
        kNoAnswer = -2
    };

    // Both are borrowed for the attempt's life.
    ZIVAConnectionAttempt(ZIVASource& source, const GPortRef& port);
    ZIVAConnectionAttempt(const ZIVAConnectionAttempt&) = delete;
    ZIVAConnectionAttempt& operator=(const ZIVAConnectionAttempt&) = delete;

    // Does the work and waits for its end: whether the port opened and the
    // device answered. A cancelled attempt ends without an answer.
    EResult Run();
    bool WasCancelled() const { return mCancelled.load(std::memory_order_acquire); }

    // The window's thread waits until finished answers true, the window
    // painted meanwhile and taking no input but the wait's own; cancel is
    // called (on that thread) when the user cancels. The device's name is
    // the one the wait shows.
    static void OSWait(const std::wstring& deviceName, const std::function<bool()>& finished,
                       const std::function<void()>& cancel);

private:
    // The exchange, on whichever thread runs it; always -1 (the thread ends).
    static int Work(void* attempt);
    // A cancelled attempt's reads time out at once: the exchange may set
    // its own time-out afresh, so this is done again until the work ends.
    void EndReads();

    ZIVASource& mSource;
    const GPortRef mPort;
    std::atomic<bool> mOpened{false};
    std::atomic<bool> mFinished{false};
    std::atomic<bool> mCancelled{false};
    // Written by the work before it marks itself finished.
    EResult mResult = kNotOpened;
    // The device was let go of for a worker to take.
    bool mHandedOver = false;
};
