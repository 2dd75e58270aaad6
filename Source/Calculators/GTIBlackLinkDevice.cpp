/*
 * Moves bytes to and from a calculator by pulling and sensing two wires in software. OSRead and
 * OSWrite loop over bytes, the byte methods over eight bits, and the bit methods run the
 * handshake; a failed bit ends the transfer, and the count then tells the complete bytes. Both
 * directions share the end times of the last read and write, from which WaitOutGap spaces a change
 * of direction. Waiting is polling, so a transfer occupies its calling thread.
 */
#include "GTIBlackLinkDevice.h"

#include "GTimeUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <string>
#include <thread>

namespace
{
std::uint32_t Now()
{
    return GTimeUtils::GetMilliseconds();
}

// Unsigned difference: the tick's wrap neither ends nor prolongs a wait.
bool Passed(std::uint32_t since, std::uint32_t limit)
{
    // The comparison is strict: a limit of 10 ends at a difference of 11. A start of 0xFFFFFFF0
    // and a present tick of 0x10 give 0x20, so 32 ms have passed.
    return Now() - since > limit;
}

void Trace(const wchar_t* text, const char* method, int line)
{
    std::wstring traced(text);
    if (traced.empty() || traced.back() != L'\n')
        traced += L'\n';
    GUtils::Trace(traced, __FILE__, method, line);
}
} // namespace

GTIBlackLinkDevice::GTIBlackLinkDevice(int type, GStdObject* owner, const GPortRef* portRef)
    : GDeviceIO(type, owner, portRef)
{
    OSInitialize();
}

GTIBlackLinkDevice::~GTIBlackLinkDevice()
{
    if (mOpen)
        Close();
    // Runs even when no port was opened, so OSClose has to cope with mDevice being -1.
    OSClose();
}

bool GTIBlackLinkDevice::OSInitialize()
{
    mDevice = -1;
    return true;
}

int GTIBlackLinkDevice::OSBytesAvailable()
{
    if (mDevice == -1)
        return 0;
    return (OSLineStatus() & kBothReleased) != kBothReleased ? 1 : 0;
}

int GTIBlackLinkDevice::OSClearIO()
{
    OSReleaseWires(kWireA | kWireB);
    return 0;
}

void GTIBlackLinkDevice::WaitOutGap(std::uint32_t since)
{
    // A second read in a row measures from the same write end as the first, so it passes without a
    // new wait; the same holds for writes.
    while (!Passed(since, mDirectionGap))
        std::this_thread::yield();
    mDirectionGap = kDirectionGapMs;
}

bool GTIBlackLinkDevice::OSReceiveBit(int* bit)
{
    // One clock covers both waits below, so the whole bit, not each step, has 2250 ms.
    const std::uint32_t start = Now();
    unsigned status = OSLineStatus();
    while ((status & kBothReleased) == kBothReleased)
    {
        if (Passed(start, kReceiveBitMs))
        {
            Trace(L"ReceiveBit:  Timeout waiting for Data From CALC", "GTIBlackLinkDevice::OSReceiveBit",
                  __LINE__);
            return false;
        }
        status = OSLineStatus();
    }
    const unsigned pulled = status & kBothReleased;
    if (pulled == 0)
    {
        Trace(L"ReceiveBit:  Received 0x00 when expecting 0x10 or 0x20 from CALC\n",
              "GTIBlackLinkDevice::OSReceiveBit", __LINE__);
        OSReleaseWires(kWireA | kWireB);
        return false;
    }
    // Wire B low (only A reads high) is a 1: answered on A, done once the
    // calculator has let B go. Wire A low is a 0, answered on B.
    const bool one = pulled == kWireA;
    const unsigned answer = one ? kWireA : kWireB;
    const unsigned released = one ? kWireB : kWireA;
    OSPullWires(answer);
    // For a 1 our answer holds A low, so the sender's release of B shows as 0x20; for a 0 the
    // release of A shows as 0x10. Without this wait the next call could take the same pull for a
    // new bit.
    while (OSLineStatus() != released)
    {
        if (Passed(start, kReceiveBitMs))
        {
            Trace(one ? L"ReceiveBit:  Timeout when expecting 0x20 from CALC"
                      : L"ReceiveBit:  Timeout when expecting 0x10 from CALC ",
                  "GTIBlackLinkDevice::OSReceiveBit", __LINE__);
            OSReleaseWires(kWireA | kWireB);
            return false;
        }
    }
    OSReleaseWires(answer);
    if (bit)
        *bit = one ? 1 : 0;
    OSReleaseWires(kWireA | kWireB);
    return true;
}

bool GTIBlackLinkDevice::OSWriteBit(int bit)
{
    const std::uint32_t start = Now();
    // OSWriteBit returns without waiting for the calculator to let its answering wire go. This
    // wait completes that step of the previous bit before a new wire is pulled.
    while (OSLineStatus() != kBothReleased)
    {
        if (Passed(start, kWriteBitMs))
        {
            Trace(L"WriteBit:  Timeout0 at w/0x30", "GTIBlackLinkDevice::OSWriteBit", __LINE__);
            OSReleaseWires(kWireA | kWireB);
            return false;
        }
    }
    OSReleaseWires(kWireA | kWireB);
    // A 1 pulls B, a 0 pulls A; the calculator answers by pulling the other.
    const unsigned wire = bit ? kWireB : kWireA;
    OSPullWires(wire);
    while (OSLineStatus() != 0)
    {
        if (Passed(start, kWriteBitMs))
        {
            Trace(bit ? L"WriteBit:  Timeout1 when sending to CALC"
                      : L"WriteBit:  Timeout2 when sending to CALC",
                  "GTIBlackLinkDevice::OSWriteBit", __LINE__);
            OSReleaseWires(kWireA | kWireB);
            return false;
        }
    }
    OSReleaseWires(wire);
    return true;
}

bool GTIBlackLinkDevice::OSReceiveByte(unsigned char* byte)
{
    unsigned char value = 0;
    // The mask is wider than a byte so that 0x80 shifts to 0x100 and ends the loop; an unsigned
    // char would become 0 and loop forever. Bits 1, 0, 1 and five 0s build 0x05.
    for (unsigned mask = 0x01; mask <= 0x80; mask <<= 1)
    {
        int bit = 0;
        if (!OSReceiveBit(&bit))
        {
            Trace(L"ReceiveByte:  Error returned from ReceiveBit", "GTIBlackLinkDevice::OSReceiveByte",
                  __LINE__);
            return false;
        }
        if (bit)
            value = static_cast<unsigned char>(value | mask);
    }
    if (byte)
        *byte = value;
    return true;
}

bool GTIBlackLinkDevice::OSWriteByte(unsigned char byte)
{
    for (unsigned mask = 0x01; mask <= 0x80; mask <<= 1)
        if (!OSWriteBit((byte & mask) != 0 ? 1 : 0))
        {
            // The text carries the mask, not the bit's index: a failure on the fourth bit reads 8.
            const std::wstring text = L"WriteByte:  Failure in WriteByte at bit " + std::to_wstring(mask);
            Trace(text.c_str(), "GTIBlackLinkDevice::OSWriteByte", __LINE__);
            return false;
        }
    return true;
}

int GTIBlackLinkDevice::OSRead(unsigned char* buffer, int* length, int maximum)
{
    if (!buffer || !length)
        return 0;
    const int wanted = maximum > 0 ? std::min(*length, maximum) : *length;
    WaitOutGap(mLastWriteEnd);
    // The calling thread keeps its priority: raising it needs privileges a
    // user's program does not have here, so the cable's timing is best effort.
    const std::uint32_t start = Now();
    const std::uint32_t timeout = static_cast<std::uint32_t>(std::max(mReadTimeout.load(), 0));
    int got = 0;
    int result = 0;
    while (got < wanted)
    {
        // Tested between bytes, so a byte already begun may overrun the read time-out, bounded by
        // the limits of its bits.
        if (Passed(start, timeout))
            break;
        // Nothing comes until the calculator pulls a wire.
        if ((OSLineStatus() & kBothReleased) == kBothReleased)
            continue;
        if (!OSReceiveByte(buffer + got))
        {
            Trace(L"OSRead:  Detected ReadByte error", "GTIBlackLinkDevice::OSRead", __LINE__);
            result = -1;
            break;
        }
        ++got;
    }
    *length = got;
    mLastReadEnd = Now();
    return result;
}

int GTIBlackLinkDevice::OSWrite(const unsigned char* bytes, int* length)
{
    if (!bytes || !length || *length <= 0)
        return 0;
    WaitOutGap(mLastReadEnd);
    int sent = 0;
    int result = 0;
    while (sent < *length)
    {
        // A failed byte is not counted, though some of its bits may have gone out: failing on the
        // fifth byte leaves a count of 4.
        if (!OSWriteByte(bytes[sent]))
        {
            Trace(L"OSWrite:  Failure on WriteByte Command", "GTIBlackLinkDevice::OSWrite", __LINE__);
            result = -1;
            break;
        }
        ++sent;
    }
    *length = sent;
    mLastWriteEnd = Now();
    return result;
}
