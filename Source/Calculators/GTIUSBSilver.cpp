/*
 * Turns the stream's partial, possibly pending transfers into reads and writes with time limits.
 * Read, Write and ClearIO need a successful Open before them, and fail with the sequence error
 * otherwise. Write stamps mLastWrite when it ends, and the next Read or Write waits until the
 * clock has left that value. Failures are kept in mError, which a later success does not clear.
 */
#include "GTIUSBSilver.h"

#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"

#include <thread>

namespace
{
// Elapsed times are unsigned differences of this clock, so they stay right when it wraps: from
// 0xFFFFFFF0 to 0x10 is 32 ms.
std::uint32_t Now()
{
    return GTimeUtils::GetMilliseconds();
}
} // namespace

GTIUSBSilver::GTIUSBSilver(bool direct) : mDirect(direct) {}

GTIUSBSilver::~GTIUSBSilver()
{
    Close();
}

void GTIUSBSilver::Fail(const wchar_t* key)
{
    mError = GTextUtils::GetStringIndexByKey(key);
}

void GTIUSBSilver::WaitPastLastWrite() const
{
    // The device wants the clock to have moved on since the last write: one
    // tick is the least that does it.
    if (Now() == mLastWrite)
        GUtils::Sleep(1);
}

bool GTIUSBSilver::Open(const std::wstring& name)
{
    if (mOpen)
        Close();
    if (!OSStreamOpen(name))
    {
        Fail(L"ZUZI_SILVERLINK_ERROR_SETUPFAIL");
        return false;
    }
    mOpen = true;
    return true;
}

bool GTIUSBSilver::Read(unsigned char* buffer, int* count, std::uint32_t timeoutMs)
{
    if (!count)
        return false;
    const int wanted = *count;
    *count = 0;
    if (!mOpen)
    {
        Fail(L"ZUZI_SILVERLINK_ERROR_SEQUENCE");
        return false;
    }
    // Asking for nothing succeeds without touching the device.
    if (wanted <= 0 || !buffer)
        return true;
    WaitPastLastWrite();
    int got = 0;
    bool failed = false;
    std::uint32_t start = Now();
    // The time-out limits the silence, not the whole read: with 1000 ms, a byte arriving after 900
    // ms allows another 1000. A time-out of 0 skips the loop and ends as a timed-out read.
    for (std::uint32_t waited = 0; got < wanted && waited < timeoutMs && !failed; waited = Now() - start)
    {
        int delivered = 0;
        switch (OSStreamRead(buffer + got, wanted - got, &delivered, timeoutMs - waited))
        {
        case kStreamFailed:
            Fail(L"ZUZI_SILVERLINK_ERROR_READ");
            failed = true;
            break;
        case kStreamDone:
            if (delivered > 0)
            {
                got += delivered;
                // Every byte gives the rest of the message a whole time-out.
                start = Now();
            }
            break;
        case kStreamPending:
            break;
        }
        std::this_thread::yield();
    }
    *count = got;
    // A stream failure fails the read even if bytes came before it; the count still reports them.
    if (failed)
        return false;
    if (got == 0)
    {
        Fail(L"ZUZI_SILVERLINK_ERROR_READTIMEOUT");
        return false;
    }
    if (got < wanted)
        GUtils::Trace(L"tried to read too much\n", __FILE__, "GTIUSBSilver::Read", __LINE__);
    return true;
}

bool GTIUSBSilver::Write(const unsigned char* buffer, int count)
{
    if (!mOpen)
    {
        Fail(L"ZUZI_SILVERLINK_ERROR_SEQUENCE");
        return false;
    }
    if (count <= 0 || !buffer)
        return true;
    WaitPastLastWrite();
    int sent = 0;
    bool failed = false;
    // A device that keeps refusing (pending) would hold the import for ever:
    // it has a bound, renewed whenever it takes something.
    std::uint32_t start = Now();
    while (sent < count && !failed)
    {
        // The limit runs from the last accepted bytes, so a slow device may take far longer than
        // kWriteStallMs in total.
        const std::uint32_t waited = Now() - start;
        if (waited >= kWriteStallMs)
        {
            failed = true;
            break;
        }
        int accepted = 0;
        const EStreamResult result =
            OSStreamWrite(buffer + sent, count - sent, &accepted, kWriteStallMs - waited);
        // Counted before the result is examined, because the bytes taken matter whatever the call
        // returned.
        if (accepted > 0)
        {
            sent += accepted;
            start = Now();
        }
        if (result == kStreamFailed)
            failed = true;
        else
            std::this_thread::yield();
    }
    if (failed)
        Fail(L"ZUZI_SILVERLINK_ERROR_WRITE");
    // Stamped after a failed write as well, since part of it may have reached the device.
    mLastWrite = Now();
    return !failed;
}

bool GTIUSBSilver::Close()
{
    // Tests the stream rather than mOpen, so a stream that exists is closed even if the link never
    // counted as open. Calling it again does nothing more.
    if (mStream)
        OSStreamClose();
    mOpen = false;
    mHeld.clear();
    return true;
}

bool GTIUSBSilver::ClearIO()
{
    if (!mOpen)
    {
        Fail(L"ZUZI_SILVERLINK_ERROR_SEQUENCE");
        return false;
    }
    // Bytes held over from an earlier packet are old input too; kept, they could turn up in the
    // next read.
    mHeld.clear();
    if (!OSStreamClear())
    {
        Fail(L"ZUZI_SILVERLINK_ERROR_READ");
        return false;
    }
    return true;
}
