// The USB Tarvik transport over the simulated USB driver kit: packets handed
// straight to its callback, then the peer's packets over the device's
// socket pair, and the whole status exchange of the source.
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "GApplicationBrain.h"
#include "GSourceServer.h"
#include "GTimeUtils.h"
#include "GUSBTarvikDevice.h"
#include "Jungo.h"
#include "SimulatedUSBKit.h"
#include "TarvikPeer.h"
#include "TraceCapture.h"
#include "ZIVATarvikSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
const int kUSBType = 50;

typedef std::vector<unsigned char> Bytes;

// The transport with its pipe write in reach of the test.
class USBTarvik : public GUSBTarvikDevice
{
public:
    explicit USBTarvik(const GPortRef& port) : GUSBTarvikDevice(kUSBType, nullptr, &port) {}
    using GUSBTarvikDevice::OSWrite;
    void Store(const Bytes& packet) { XReadCallback(packet.data(), static_cast<int>(packet.size()), this); }
    void SetBinary(int valuesPerGroup)
    {
        unsigned char off = 0;
        unsigned char on = 1;
        Message(339, &off);
        Message(340, &on);
        std::int32_t values = valuesPerGroup;
        Message(341, &values);
    }
    Bytes ReadAll(int wanted = 65536)
    {
        Bytes bytes(static_cast<size_t>(wanted));
        int length = wanted;
        Read(bytes.data(), &length, wanted);
        bytes.resize(static_cast<size_t>(length));
        return bytes;
    }
};

// A binary packet whose four 16-byte groups hold 1..16, 17..32, ... except
// the groups listed, which are zero.
Bytes BinaryPacket(const std::vector<int>& zeroGroups)
{
    Bytes packet(64);
    for (int i = 0; i < 64; ++i)
        packet[static_cast<size_t>(i)] = static_cast<unsigned char>(i + 1);
    for (int group : zeroGroups)
        std::fill(packet.begin() + 16 * (group - 1), packet.begin() + 16 * group, 0);
    return packet;
}

Bytes Range(int from, int to)
{
    Bytes bytes;
    for (int i = from; i <= to; ++i)
        bytes.push_back(static_cast<unsigned char>(i));
    return bytes;
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

class USBTarvikDevice : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return new TestDUDBrain; }
    };

    USBTarvikDevice()
    {
        MakeBrain(Factory());
        GTimeUtils::SetMillisecondClock(nullptr);
        Jungo::ResetThroughputCount();
        mSetUp = Jungo::SetUpKit();
    }
    ~USBTarvikDevice() override
    {
        DeleteBrain();
        for (PlatformUSBKit::DeviceHandle handle : Jungo::GetAttachedHandles())
            mKit.Unplug(handle);
        Jungo::ShutDownKit();
    }

    SimulatedUSBKit mKit;
    ScopedUSBKit mInstalled{mKit};
    bool mSetUp = false;
};
} // namespace

TEST_F(USBTarvikDevice, UnpacksTheGroupsOfBinaryPackets)
{
    ASSERT_TRUE(mSetUp);
    TarvikPeer peer(mKit, {"silent"});
    USBTarvik device(peer.Port());
    ASSERT_EQ(0, device.Open(&peer.Port()));
    EXPECT_TRUE(device.IsTextMode());
    EXPECT_FALSE(device.IsBinaryPackets());
    EXPECT_EQ(1, device.GetValuesPerGroup());
    device.SetReadTimeoutMs(0);
    device.SetBinary(2);

    device.Store(BinaryPacket({3}));
    Bytes expected = Range(1, 8);
    const Bytes second = Range(17, 24);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(expected, device.ReadAll());

    device.Store(BinaryPacket({2, 3, 4}));
    EXPECT_EQ(Range(1, 8), device.ReadAll());

    device.Store(BinaryPacket({}));
    EXPECT_EQ(32u, device.ReadAll().size()) << "four groups of 8";

    // A count from the interface's set-up that a 16-byte group cannot hold.
    for (int values : {7, 100, -2})
    {
        device.SetBinary(values);
        const TraceCapture traces;
        device.Store(BinaryPacket({}));
        EXPECT_EQ(0, device.BytesAvailable()) << values;
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"Values per group")) << values;
    }
    device.SetBinary(6);
    device.Store(BinaryPacket({}));
    EXPECT_EQ(64, device.BytesAvailable()) << "six values fill the group";
    device.Close();
}

TEST_F(USBTarvikDevice, KeepsOnlyTextInTextMode)
{
    ASSERT_TRUE(mSetUp);
    TarvikPeer peer(mKit, {"silent"});
    USBTarvik device(peer.Port());
    ASSERT_EQ(0, device.Open(&peer.Port()));
    device.SetReadTimeoutMs(0);

    device.Store(Text(std::string("{1,2}\0\0", 7)));
    EXPECT_EQ(Text("{1,2}"), device.ReadAll());
    device.Store(Text(std::string("{1\0,2}", 6)));
    EXPECT_EQ(0, device.BytesAvailable()) << "a zero inside drops the packet";
    device.Store(Text("{3}\r\n"));
    EXPECT_EQ(Text("{3}\r\n"), device.ReadAll());
    device.Store(Text(std::string("\0", 1)));
    EXPECT_EQ(0, device.BytesAvailable()) << "the first byte stays and is not text";

    // The ring 10 bytes short of full takes 10 bytes of a packet.
    const Bytes full(64, 'a');
    for (int i = 0; i < 1023; ++i)
        device.Store(full);
    device.Store(Bytes(54, 'b'));
    EXPECT_EQ(65526, device.BytesAvailable());
    device.Store(Bytes(64, 'c'));
    EXPECT_EQ(65536, device.BytesAvailable());
    const Bytes all = device.ReadAll();
    ASSERT_EQ(65536u, all.size());
    EXPECT_EQ(Bytes(10, 'c'), Bytes(all.end() - 10, all.end()));
    EXPECT_EQ(0, device.ClearIO());
    device.Close();
}

TEST_F(USBTarvikDevice, AReadWaitsItsTimeOutForWhatDoesNotCome)
{
    ASSERT_TRUE(mSetUp);
    TarvikPeer peer(mKit, {"silent"});
    USBTarvik device(peer.Port());
    ASSERT_EQ(0, device.Open(&peer.Port()));
    device.Store(Bytes(40, 'x'));
    device.SetReadTimeoutMs(300);
    const auto start = std::chrono::steady_clock::now();
    Bytes buffer(100);
    int length = 100;
    EXPECT_EQ(0, device.Read(buffer.data(), &length, 100));
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_EQ(40, length);
    EXPECT_GE(elapsed, 300);
    EXPECT_LT(elapsed, 3000);
    device.Close();
}

TEST_F(USBTarvikDevice, OpensOnlyAPortNamedByItsHandle)
{
    ASSERT_TRUE(mSetUp);
    const GPortRef unnamed(GPortRef::kUSB, L"USB", L"USB");
    USBTarvik device(unnamed);
    const TraceCapture traces;
    EXPECT_EQ(-1, device.Open(&unnamed));
    EXPECT_FALSE(device.IsOpen());
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"m_pJungoHandle was NULL")) << traces.Text();
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"GUSBTarvikDevice_Win")) << traces.Text();
}

TEST_F(USBTarvikDevice, AWriteToAGoneDeviceFails)
{
    ASSERT_TRUE(mSetUp);
    TarvikPeer peer(mKit, {"silent"});
    USBTarvik device(peer.Port());
    ASSERT_EQ(0, device.Open(&peer.Port()));
    const unsigned char command[] = "s{7}\r";
    ASSERT_TRUE(device.Lock(100));
    int length = 5;
    EXPECT_EQ(0, device.OSWrite(command, &length));
    EXPECT_EQ(5, length);
    peer.End();
    length = 5;
    EXPECT_EQ(-1, device.OSWrite(command, &length));
    EXPECT_EQ(0, length);
    device.Unlock();
    device.Close();
}

TEST_F(USBTarvikDevice, ListsTheAttachedDevices)
{
    ASSERT_TRUE(mSetUp);
    ASSERT_TRUE(mKit.Attach(3, 0));
    ASSERT_TRUE(mKit.Attach(7, 0));
    const std::wstring suffix = GTextUtils::GetStringByKey(L"ZUZI_USB_PORT_SUFFIX");
    EXPECT_EQ((std::vector<std::wstring>{L"3" + suffix, L"7" + suffix}),
              GUSBTarvikDevice::OSGetAvailableDevices());
}

TEST_F(USBTarvikDevice, CarriesTheStatusExchangeAndBinaryPackets)
{
    ASSERT_TRUE(mSetUp);
    {
        TarvikPeer peer(mKit, {"good"});
        auto* source = new ZIVATarvikSource(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        source->InitDevice(&peer.Port());
        source->OpenDevice(&peer.Port());
        ASSERT_TRUE(source->IsDeviceOpen());
        EXPECT_EQ(0, source->DUDTestConnection());
        EXPECT_DOUBLE_EQ(6.05, source->GetFirmwareVersion());
        EXPECT_EQ(L"31415", source->GetDeviceID());
        EXPECT_EQ(5, source->GetCommandDelay());
        source->DeleteDevice();
        ASSERT_TRUE(peer.WaitForCommands(3));
        EXPECT_EQ("s{102,0}", peer.Commands().back());
    }
    TarvikPeer peer(mKit, {"binary"});
    USBTarvik device(peer.Port());
    ASSERT_EQ(0, device.Open(&peer.Port()));
    device.SetBinary(2);
    device.SetReadTimeoutMs(3000);
    ASSERT_EQ(0, device.Write("s{3}\r"));
    Bytes expected = Range(1, 8);
    const Bytes second = Range(17, 24);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(expected, device.ReadAll(16));
    device.Close();
}
