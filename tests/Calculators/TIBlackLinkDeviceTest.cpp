// The serial link cable against a simulated calculator on the modem lines:
// the real transport opens a pseudo-terminal as its port and plays the bit
// handshake with the calculator, which runs on a thread of its own. The
// clock is a fake one: it moves only where the test (or a silent
// calculator's idle lines) moves it.
#include "GTIBlackLinkDevice.h"
#include "PlatformModemLines.h"
#include "ScopedFakeClock.h"
#include "SimulatedLinkCable.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
typedef std::vector<unsigned char> Bytes;

class Cable : public GTIBlackLinkDevice
{
public:
    explicit Cable(const GPortRef& port) : GTIBlackLinkDevice(kDeviceType, nullptr, &port) {}
    using GTIBlackLinkDevice::OSOpen;
    intptr_t Handle() const { return mDevice; }
};

class BlackLink : public testing::Test
{
protected:
    BlackLink()
    {
        mMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (mMaster >= 0 && ::grantpt(mMaster) == 0 && ::unlockpt(mMaster) == 0)
            mSlave = ::ptsname(mMaster);
        mReplaced = PlatformModemLines::Install(&mCable);
        // Time passes at each status read while the calculator plays no
        // part, so that a calculator that gave up fails the transfer
        // instead of holding it.
        mCable.SetIdleTime([this] { mClock.Advance(1); });
    }
    ~BlackLink() override
    {
        PlatformModemLines::Install(mReplaced);
        if (mMaster >= 0)
            ::close(mMaster);
    }

    GPortRef Port(const std::string& name = "") const
    {
        const std::string path = name.empty() ? mSlave : name;
        const std::wstring wide(path.begin(), path.end());
        return GPortRef(GPortRef::kSerial, std::wstring(mSlave.begin(), mSlave.end()), wide);
    }
    // Opens the port and lets the opening gap pass.
    void Open(Cable& cable)
    {
        const GPortRef port = Port();
        ASSERT_EQ(0, cable.Open(&port));
        mClock.Advance(GTIBlackLinkDevice::kOpeningGapMs + 1);
    }
    // The transfer of the other direction may follow now.
    void Turn() { mClock.Advance(GTIBlackLinkDevice::kDirectionGapMs + 1); }
    Bytes Read(Cable& cable, int wanted, int* result)
    {
        Bytes buffer(static_cast<size_t>(wanted));
        int length = wanted;
        *result = cable.Read(buffer.data(), &length, wanted);
        buffer.resize(static_cast<size_t>(std::max(length, 0)));
        return buffer;
    }
    int Write(Cable& cable, Bytes bytes)
    {
        int count = static_cast<int>(bytes.size());
        return cable.Write(bytes.data(), &count);
    }
    // Moves the clock on, a millisecond at a time, to the target, then waits
    // for the program's first status read since Mark; the time it came at.
    std::uint32_t TickUntilPolled(std::uint32_t target)
    {
        while (mClock.Now() < target)
        {
            mClock.Advance(1);
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        for (int i = 0; i < 1000 && !mCable.Polled(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const bool polled = mCable.Polled();
        // A gap that does not end would hold the transfer for ever.
        if (!polled)
            mClock.Advance(10000);
        EXPECT_TRUE(polled) << "the transfer did not start once the gap had passed";
        return polled ? mCable.FirstPollTime() : 0;
    }

    ScopedFakeClock mClock;
    SimulatedLinkCable mCable;
    PlatformModemLines* mReplaced = nullptr;
    int mMaster = -1;
    std::string mSlave;
};
} // namespace

TEST_F(BlackLink, MovesBytesBitByBitLeastSignificantFirst)
{
    ASSERT_FALSE(mSlave.empty());
    Cable cable(Port());
    Open(cable);

    int result = -1;
    // The bits 1,0,1,0,0,0,0,0 in the order they come.
    mCable.Send({0x05});
    EXPECT_EQ(Bytes{0x05}, Read(cable, 1, &result));
    EXPECT_EQ(0, result);
    EXPECT_TRUE(mCable.Finish());

    Turn();
    mCable.Receive(1);
    EXPECT_EQ(0, Write(cable, {0x05}));
    EXPECT_TRUE(mCable.Finish());
    EXPECT_EQ(Bytes{0x05}, mCable.Received());
    EXPECT_EQ("BABAAAAA", mCable.ProgramPulls());

    const Bytes mixed = {0x00, 0xFF, 0xA5, 0x81, 0x3C};
    Turn();
    mCable.Send(mixed);
    EXPECT_EQ(mixed, Read(cable, 5, &result));
    EXPECT_TRUE(mCable.Finish());
    Turn();
    mCable.Receive(5);
    EXPECT_EQ(0, Write(cable, mixed));
    EXPECT_TRUE(mCable.Finish());
    EXPECT_EQ((Bytes{0x05, 0x00, 0xFF, 0xA5, 0x81, 0x3C}), mCable.Received());
    EXPECT_TRUE(mCable.ProgramReleasesBoth());
    EXPECT_EQ(0, cable.Close());
    EXPECT_TRUE(mCable.ProgramReleasesBoth());
}

TEST_F(BlackLink, KeepsTheGapsAfterOpeningAndBetweenDirections)
{
    ASSERT_FALSE(mSlave.empty());
    Cable cable(Port());
    const GPortRef port = Port();
    ASSERT_EQ(0, cable.Open(&port));
    const std::uint32_t opened = mClock.Now();

    // The first transfer after opening waits two seconds. The clock moves
    // on a thread of its own while the transfer waits on this one (the
    // device belongs to the thread that opened it).
    mCable.Mark();
    mCable.Send({0x42});
    std::uint32_t polledAt = 0;
    std::thread ticker([&] { polledAt = TickUntilPolled(opened + 2001); });
    int result = -1;
    EXPECT_EQ(Bytes{0x42}, Read(cable, 1, &result));
    ticker.join();
    EXPECT_EQ(opened + 2001, polledAt);
    EXPECT_TRUE(mCable.Finish());

    // A write after a read waits 10 ms after the read ended.
    const std::uint32_t readEnded = mClock.Now();
    mCable.Mark();
    mCable.Receive(1);
    ticker = std::thread([&] { polledAt = TickUntilPolled(readEnded + 11); });
    EXPECT_EQ(0, Write(cable, {0x17}));
    ticker.join();
    EXPECT_EQ(readEnded + 11, polledAt);
    EXPECT_TRUE(mCable.Finish());

    // And a read after a write the same.
    const std::uint32_t writeEnded = mClock.Now();
    mCable.Mark();
    mCable.Send({0x99});
    ticker = std::thread([&] { polledAt = TickUntilPolled(writeEnded + 11); });
    EXPECT_EQ(Bytes{0x99}, Read(cable, 1, &result));
    ticker.join();
    EXPECT_EQ(writeEnded + 11, polledAt);
    EXPECT_TRUE(mCable.Finish());
}

TEST_F(BlackLink, ReportsBytesWhileTheCalculatorHoldsAWire)
{
    ASSERT_FALSE(mSlave.empty());
    Cable cable(Port());
    Open(cable);
    const struct
    {
        bool a, b;
        int available;
    } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}, {true, true, 1}};
    for (const auto& c : cases)
    {
        mCable.Hold(c.a, c.b);
        EXPECT_EQ(c.available, cable.BytesAvailable()) << c.a << c.b;
    }
}

TEST_F(BlackLink, ASilentCalculatorEndsTheReadAtItsTimeOut)
{
    ASSERT_FALSE(mSlave.empty());
    Cable cable(Port());
    Open(cable);
    cable.SetReadTimeoutMs(500);
    const std::uint32_t start = mClock.Now();
    int result = -1;
    EXPECT_TRUE(Read(cable, 4, &result).empty());
    EXPECT_EQ(0, result);
    EXPECT_GE(mClock.Now() - start, 500u);
    EXPECT_LT(mClock.Now() - start, 520u);
}

TEST_F(BlackLink, ACalculatorThatStopsFailsTheBitAndTheWiresAreReleased)
{
    ASSERT_FALSE(mSlave.empty());
    Cable cable(Port());
    Open(cable);

    struct Case
    {
        const char* name;
        bool receiving;
        std::function<void()> calculator;
        std::uint32_t limit;
        std::vector<std::wstring> traces;
    };
    const Case cases[] = {
        // Two bits of 0x05 come, then the calculator pulls B for the third
        // and is gone.
        {"stops while sending",
         true,
         [this] { mCable.Send({0x05}, 2); },
         GTIBlackLinkDevice::kReceiveBitMs,
         {L"ReceiveBit:  Timeout when expecting 0x20 from CALC",
          L"ReceiveByte:  Error returned from ReceiveBit", L"OSRead:  Detected ReadByte error"}},
        {"stops while sending a 0",
         true,
         [this] { mCable.Send({0x05}, 1); },
         GTIBlackLinkDevice::kReceiveBitMs,
         {L"ReceiveBit:  Timeout when expecting 0x10 from CALC "}},
        {"pulls both wires",
         true,
         [this] { mCable.Hold(true, true); },
         0,
         {L"ReceiveBit:  Received 0x00 when expecting 0x10 or 0x20 from CALC"}},
        // Three bits of 0x05 are answered; the fourth (a 0) is not.
        {"stops answering a 0",
         false,
         [this] { mCable.Receive(1, 3); },
         GTIBlackLinkDevice::kWriteBitMs,
         {L"WriteBit:  Timeout2 when sending to CALC", L"WriteByte:  Failure in WriteByte at bit 8",
          L"OSWrite:  Failure on WriteByte Command"}},
        {"stops answering a 1",
         false,
         [this] { mCable.Receive(1, 2); },
         GTIBlackLinkDevice::kWriteBitMs,
         {L"WriteBit:  Timeout1 when sending to CALC", L"WriteByte:  Failure in WriteByte at bit 4"}},
        {"holds a wire",
         false,
         [this] { mCable.Hold(true, false); },
         GTIBlackLinkDevice::kWriteBitMs,
         {L"WriteBit:  Timeout0 at w/0x30", L"WriteByte:  Failure in WriteByte at bit 1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mCable.Hold(false, false);
        Turn();
        c.calculator();
        const TraceCapture traces;
        const std::uint32_t start = mClock.Now();
        int result = 0;
        if (c.receiving)
            EXPECT_TRUE(Read(cable, 1, &result).empty());
        else
            result = Write(cable, {0x05});
        EXPECT_EQ(-1, result);
        const std::uint32_t elapsed = mClock.Now() - start;
        EXPECT_GE(elapsed, c.limit);
        EXPECT_LT(elapsed, c.limit + 20);
        for (const std::wstring& trace : c.traces)
            EXPECT_NE(std::wstring::npos, traces.Text().find(trace + L"\n")) << traces.Text();
        EXPECT_TRUE(mCable.ProgramReleasesBoth());
        EXPECT_TRUE(mCable.Finish());
    }
}

TEST_F(BlackLink, OpensThePortOnceAndExclusively)
{
    ASSERT_FALSE(mSlave.empty());
    Cable cable(Port());
    {
        const TraceCapture traces;
        Cable missing(Port("/dev/no-such-port"));
        const GPortRef port = Port("/dev/no-such-port");
        EXPECT_EQ(-1, missing.OSOpen(&port));
        EXPECT_EQ(-1, missing.Handle());
        EXPECT_NE(std::wstring::npos,
                  traces.Text().find(L"OpenComPort:  OS failed to open the port when commanded\n"));
    }
    // A name without the device folder is looked for in it.
    const GPortRef port = Port(mSlave.substr(5));
    ASSERT_EQ(0, cable.Open(&port));
    const intptr_t handle = cable.Handle();
    EXPECT_NE(-1, handle);
    EXPECT_TRUE(mCable.ProgramReleasesBoth());
    {
        const TraceCapture traces;
        EXPECT_EQ(-1, cable.OSOpen(&port));
        EXPECT_EQ(handle, cable.Handle());
        EXPECT_NE(std::wstring::npos,
                  traces.Text().find(L"OSOpen:  Port already in use -> No need to reopen\n"));
    }
    // Another program (or transport) cannot have the port meanwhile.
    const std::wstring slave(mSlave.begin(), mSlave.end());
    const GPortRef same(GPortRef::kSerial, L"another transport", slave);
    Cable other(same);
    EXPECT_EQ(-1, other.Open(&same));

    // Clearing releases both wires.
    PlatformModemLines::Get().Lower(static_cast<int>(handle),
                                    PlatformModemLines::kRTS | PlatformModemLines::kDTR);
    EXPECT_FALSE(mCable.ProgramReleasesBoth());
    EXPECT_EQ(0, cable.ClearIO());
    EXPECT_TRUE(mCable.ProgramReleasesBoth());
}
