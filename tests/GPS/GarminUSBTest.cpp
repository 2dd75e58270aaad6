// The Garmin USB transport over simulated receivers (FakeGarminUSB): the
// listing, opening by port name with its session, the reader that puts
// packets together, writes that end a transfer, the ring, and the protocol
// core over USB.
#include "GPSFixture.h"

#include "CWinGarminMgr.h"
#include "CWinGarminPacketCircularBuffer.h"
#include "FakeGarminUSB.h"
#include "GDUDGPSCoreGarmin.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
// The paths differ in bus number, so this one sorts ahead of the second although its device
// number, 4, is higher than 3.
const char* kFirst = "/dev/bus/usb/001/004";
const char* kSecond = "/dev/bus/usb/002/003";

class GarminUSB : public ::testing::Test
{
protected:
    // Install hands back the platform that was in place, and the destructor needs it to put things
    // back for the tests that follow.
    GarminUSB() { mPrevious = PlatformUSBDirect::Install(&mUSB); }
    ~GarminUSB() override
    {
        // The source goes while the fake is still installed, so that whatever its device does on
        // closing reaches the fake and not the platform put back on the next line.
        mSource.reset();
        PlatformUSBDirect::Install(mPrevious);
        GMessenger::ClearPendingMessages();
    }

    static GPortRef Port(const std::wstring& name) { return GPortRef(GPortRef::kUSB, name, name); }
    std::wstring Suffix() const { return GTextUtils::GetStringByKey(L"ZUZI_USB_PORT_SUFFIX"); }
    // Goes through the port the way a source does, but calls Open itself so that a test can see
    // the result of a failure too. Each call replaces mSource, so a device reference from an
    // earlier call must not be used afterwards. The cast relies on Port() naming a USB port.
    GUSBGarminDevice& Open(const std::wstring& name, int* result = nullptr)
    {
        mSource = std::make_unique<TestGPSSource>();
        const GPortRef port = Port(name);
        mSource->SetPortRef(port);
        mSource->InitDevice(&port);
        auto& device = static_cast<GUSBGarminDevice&>(*mSource->GetDeviceIO());
        const int opened = device.Open(&port);
        if (result)
            *result = opened;
        return device;
    }
    // The 12 bytes ahead of a packet's data: the type at offset 0, the id at 4, the size at 8 and
    // 9 with the low byte first. A size of 300 becomes 0x2c, 0x01. The id is cut to one byte and
    // the size to two, which is enough for the values used here.
    static std::vector<unsigned char> Header(unsigned char type, int id, std::uint32_t size)
    {
        return {type,
                0,
                0,
                0,
                static_cast<unsigned char>(id),
                0,
                0,
                0,
                static_cast<unsigned char>(size),
                static_cast<unsigned char>(size >> 8),
                0,
                0};
    }
    // Packets arrive from the reader while the test runs, so the queue is polled every 5 ms. After
    // five seconds without one the result is null, which callers must check before they use it.
    static std::unique_ptr<GUSBGarminDevice::SQueuedPacket> WaitForPacket(GUSBGarminDevice& device)
    {
        const std::uint32_t start = GTimeUtils::GetMilliseconds();
        while (GTimeUtils::GetMilliseconds() - start < 5000)
        {
            if (device.GetQueuedPacketCount() > 0)
                return device.PopQueuedPacket();
            GUtils::Sleep(5);
        }
        return nullptr;
    }

    FakeGarminUSB mUSB;
    PlatformUSBDirect* mPrevious = nullptr;
    std::unique_ptr<TestGPSSource> mSource;
};
} // namespace

TEST_F(GarminUSB, ReceiversAreListedByNumberInBusOrder)
{
    // The list goes in with an entry, so an empty result shows that old content does not survive a
    // new listing.
    std::vector<std::wstring> list = {L"stale"};
    EXPECT_TRUE(GUSBGarminDevice::OSGetAvailableDevices(list).empty());
    mUSB.PlugReceiver(kSecond);
    // Its path lies between those of the two receivers; the listing must still give two entries.
    mUSB.PlugOtherGarminDevice("/dev/bus/usb/001/009");
    mUSB.PlugReceiver(kFirst);
    EXPECT_EQ((std::vector<std::wstring>{L"1" + Suffix(), L"2" + Suffix()}),
              GUSBGarminDevice::OSGetAvailableDevices(list));
    struct Case
    {
        const wchar_t* name;
        int index;
    };
    // The index is the leading number less one: "12" gives 11. A name without a number, or with 0,
    // gives 0 and never a negative index.
    for (const Case& c :
         {Case{L"2 USB", 1}, Case{L"USB", 0}, Case{L"", 0}, Case{L"0 USB", 0}, Case{L"12", 11}})
        EXPECT_EQ(c.index, GUSBGarminDevice::PortIndexOfName(c.name)) << c.name;
}

TEST_F(GarminUSB, APortNameOpensItsReceiverAndStartsASession)
{
    mUSB.PlugReceiver(kFirst);
    mUSB.PlugReceiver(kSecond);
    // A start value that is neither success nor failure, so a 0 can come from Open alone.
    int result = -5;
    GUSBGarminDevice& device = Open(L"2" + Suffix(), &result);
    ASSERT_EQ(0, result);
    EXPECT_TRUE(device.OSReceivedSessionStarted());
    EXPECT_EQ(1, mUSB.ReceiverAt(kSecond).opens);
    EXPECT_EQ(0, mUSB.ReceiverAt(kFirst).opens);
    EXPECT_EQ(64u, device.GetUSBPacketSize());
    // The start-session packet went out.
    ASSERT_FALSE(mUSB.Written(kSecond).empty());
    // Type 0, id 5 and no data: a bare header is the whole packet.
    EXPECT_EQ(Header(0, 5, 0), mUSB.Written(kSecond)[0]);
    device.Close();
    EXPECT_EQ(0, mUSB.ReceiverAt(kSecond).openHandles);

    // A name without a number means index 0, the first receiver. This call also destroys the
    // source that owned the device above.
    GUSBGarminDevice& first = Open(L"USB", &result);
    EXPECT_EQ(0, result);
    EXPECT_EQ(1, mUSB.ReceiverAt(kFirst).opens);
    first.Close();
}

TEST_F(GarminUSB, AReceiverThatStartsNoSessionFailsTheOpenAfterASecond)
{
    mUSB.PlugReceiver(kFirst).answersSession = false;
    int result = 0;
    const std::uint32_t start = GTimeUtils::GetMilliseconds();
    GUSBGarminDevice& device = Open(L"1" + Suffix(), &result);
    EXPECT_EQ(-1, result);
    EXPECT_GE(GTimeUtils::GetMilliseconds() - start, 1000u);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(0, mUSB.ReceiverAt(kFirst).openHandles) << "the handle is let go";

    TraceCapture traces;
    // One receiver is plugged in, so number 3 finds no device: the open fails at once with a
    // trace, not by waiting for a session.
    Open(L"3" + Suffix(), &result);
    EXPECT_EQ(-1, result);
    EXPECT_NE(std::wstring::npos,
              traces.Text().find(L"In GUSBGarminDevice::OSOpen -- m_pTarvikHandle was NULL"));
}

TEST_F(GarminUSB, APacketInSeveralInterruptPiecesIsQueuedOnce)
{
    mUSB.PlugReceiver(kFirst);
    int result = 0;
    GUSBGarminDevice& device = Open(L"1", &result);
    ASSERT_EQ(0, result);
    // The values run from 1 to 100, so a lost, repeated or swapped piece would show in the
    // comparison.
    std::vector<unsigned char> data(100);
    for (int i = 0; i < 100; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i + 1);
    std::vector<unsigned char> first = Header(20, 35, 100);
    // 12 bytes of header and 52 of data fill one 64-byte piece; the other 48 bytes follow in a
    // second.
    first.insert(first.end(), data.begin(), data.begin() + 52);
    mUSB.QueueInterrupt(kFirst, first);
    mUSB.QueueInterrupt(kFirst, std::vector<unsigned char>(data.begin() + 52, data.end()));
    // A piece that announces more than it carries, then one too long for a
    // slot: both dropped.
    std::vector<unsigned char> short_ = Header(20, 36, 40);
    // 30 bytes hold the header and 18 of the 40 data bytes announced.
    short_.resize(30);
    mUSB.QueueInterrupt(kFirst, short_);
    std::vector<unsigned char> huge = Header(20, 37, 300);
    huge.resize(64, 0xAA);
    mUSB.QueueInterrupt(kFirst, huge);
    // Its rest, 248 bytes, is read to its end and not taken for packets.
    for (int i = 0; i < 3; ++i)
        mUSB.QueueInterrupt(kFirst, std::vector<unsigned char>(64, 0xBB));
    // With this piece the announced size is reached: 52 + 3 * 64 + 56 = 300. The next piece must
    // then be read as a new header.
    mUSB.QueueInterrupt(kFirst, std::vector<unsigned char>(56, 0xBB));
    std::vector<unsigned char> last = Header(20, 12, 2);
    last.insert(last.end(), {7, 0});
    mUSB.QueueInterrupt(kFirst, last);

    const auto packet = WaitForPacket(device);
    ASSERT_TRUE(packet);
    EXPECT_EQ(35u, packet->id);
    ASSERT_EQ(100u, packet->size);
    EXPECT_EQ(data, std::vector<unsigned char>(packet->data, packet->data + 100));
    // The very next packet is id 12, so neither 36 nor 37 left anything in the queue, and the
    // reader found its place again after both.
    const auto next = WaitForPacket(device);
    ASSERT_TRUE(next);
    EXPECT_EQ(12u, next->id);
    EXPECT_EQ(0, device.GetQueuedPacketCount());
}

TEST_F(GarminUSB, AWriteThatFillsItsLastPacketIsEndedByAnEmptyOne)
{
    mUSB.PlugReceiver(kFirst);
    int result = 0;
    GUSBGarminDevice& device = Open(L"1", &result);
    ASSERT_EQ(0, result);
    // Opening has already written the session start, so writes are counted from here.
    const std::size_t before = mUSB.Written(kFirst).size();
    std::vector<unsigned char> bytes(128, 0);
    // 128 is twice the packet size of 64, so no short packet marks the end of the transfer and an
    // empty write has to. The 20 bytes below end in a short packet and need none: three writes in
    // all.
    int length = 128;
    EXPECT_EQ(0, device.Write(bytes.data(), &length));
    length = 20;
    EXPECT_EQ(0, device.Write(bytes.data(), &length));
    const auto written = mUSB.Written(kFirst);
    ASSERT_EQ(before + 3, written.size());
    EXPECT_EQ(128u, written[before].size());
    EXPECT_TRUE(written[before + 1].empty());
    EXPECT_EQ(20u, written[before + 2].size());
    device.Close();

    // A receiver whose packet size is unknown gets no empty write.
    mUSB.ReceiverAt(kFirst).endpoints[2].maxPacketSize = 0;
    // The size was set to 0 while the device was closed, so this new open finds it. Without a size
    // there is no telling whether 128 bytes fill the last packet, and one write goes out.
    GUSBGarminDevice& unknown = Open(L"1", &result);
    ASSERT_EQ(0, result);
    EXPECT_EQ(0u, unknown.GetUSBPacketSize());
    const std::size_t count = mUSB.Written(kFirst).size();
    length = 128;
    EXPECT_EQ(0, unknown.Write(bytes.data(), &length));
    EXPECT_EQ(count + 1, mUSB.Written(kFirst).size());
}

// The reader looks at its stop flag at least every 100 ms: it never waits on
// the receiver longer than that.
TEST_F(GarminUSB, StoppingTheReaderIsQuick)
{
    mUSB.PlugReceiver(kFirst);
    int result = 0;
    GUSBGarminDevice& device = Open(L"1", &result);
    ASSERT_EQ(0, result);
    // Long enough for the reader to go through two full waits of 100 ms, so that Close meets it in
    // the middle of its work.
    GUtils::Sleep(250);
    const auto start = std::chrono::steady_clock::now();
    device.Close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(100u, mUSB.ReceiverAt(kFirst).longestInterruptWaitMs);
}

TEST(GarminRing, AFullRingDropsItsOldestPacket)
{
    CWinGarminPacketCircularBuffer ring;
    GUSBGarminDevice::SQueuedPacket packet;
    ring.AddPacket(packet);
    EXPECT_EQ(0, ring.GetCount()) << "a ring without its mutex is closed";
    GQZTThread::OSMutex mutex = GQZTThread::OSCreateMutex(L"");
    ring.SetMutex(mutex);
    // 9999 packets fill the ring without a loss.
    for (std::uint32_t id = 1; id <= 9999; ++id)
    {
        packet.id = id;
        ring.AddPacket(packet);
    }
    EXPECT_EQ(9999, ring.GetCount());
    TraceCapture traces;
    packet.id = 10000;
    ring.AddPacket(packet);
    EXPECT_EQ(9999, ring.GetCount());
    EXPECT_NE(std::wstring::npos,
              traces.Text().find(L"CWinGarminacketCircularBuffer measurement buffer overflowed."));
    // Packet 1 made room for 10000, so the oldest one left is 2.
    ASSERT_TRUE(ring.TakePacket(packet));
    EXPECT_EQ(2u, packet.id);
    // The ring must let go of the mutex before it is destroyed, as the ring itself lives until the
    // end of the test.
    ring.SetMutex(nullptr);
    GQZTThread::OSDestroyMutex(mutex);
}

TEST_F(GarminUSB, TheProtocolCoreSpeaksToAUSBReceiver)
{
    // The same conversation must work whichever pipe the receiver answers on.
    for (bool bulk : {false, true})
    {
        SCOPED_TRACE(bulk ? "bulk answers" : "interrupt answers");
        FakeGarminUSB::Receiver& receiver = mUSB.PlugReceiver(kFirst);
        receiver.bulkAnswers = bulk;
        mSource = std::make_unique<TestGPSSource>();
        GDUDGPSCoreGarmin& core = mSource->Connect<GDUDGPSCoreGarmin>(Port(L"1" + Suffix()));
        ASSERT_TRUE(mSource->GetDeviceIO()->IsOpen());
        EXPECT_TRUE(core.IsUSBLink());
        std::wstring description;
        double version = 0;
        ASSERT_EQ(0, core.TestConnection(description, version));
        EXPECT_EQ(L"Simulated eTrex", description);
        EXPECT_EQ(108, core.GetWaypointFormat());
        EXPECT_NEAR(45.5, core.GetPosition().latitude, 1e-9);
        // Application packets: type 20, the id, the size, the data.
        const auto written = mUSB.Written(kFirst);
        ASSERT_GE(written.size(), 2u);
        // Entry 0 is the session start, so the core's first own packet is entry 1: the product
        // request, id 254, without data.
        EXPECT_EQ(Header(20, 254, 0), written[1]);

        EXPECT_TRUE(core.CheckRemoteDataAvailable());
        core.BeginRemoteRetrieval();
        std::wstring status;
        int received = 0, total = 0;
        // All three waypoints arrive within one call, hence 0 at once and not 1 for more to come.
        EXPECT_EQ(0, core.GetWaypointData(status, received, total));
        EXPECT_EQ(3u, core.GetWaypoints().size());
        EXPECT_EQ(3, received);
        // The source closes its device before the next pass plugs a receiver in at the same path;
        // core is not valid after this.
        mSource.reset();
    }
}
