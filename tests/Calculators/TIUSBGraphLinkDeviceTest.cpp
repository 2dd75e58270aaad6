// The USB link to a calculator (the link cable and the calculator's own
// port) over a stand-in for libusb whose bulk endpoints are a socket pair: a
// peer program plays the calculator at the far end, so the real link code
// opens, reads, writes and clears. Transfers that wait out their time-out
// move a fake clock instead of waiting.
#include "GTIUSBGraphLinkDevice.h"
#include "GTIUSBSilver.h"
#include "GTextUtils.h"
#include "ScopedFakeClock.h"
#include "SocketUSBDirect.h"
#include "TraceCapture.h"
#include "USBCalculatorPeer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
typedef std::vector<unsigned char> Bytes;

const char kCableNode[] = "/dev/bus/usb/001/002";
const char kCalculatorNode[] = "/dev/bus/usb/001/005";
const char kOtherCalculatorNode[] = "/dev/bus/usb/001/003";
const std::uint16_t kTI84Plus = 0xE003;
const std::uint16_t kTI84PlusSilver = 0xE008;

unsigned ErrorOf(const wchar_t* key)
{
    return GTextUtils::GetStringIndexByKey(key);
}

class Link : public GTIUSBGraphLinkDevice
{
public:
    explicit Link(const GPortRef& port) : GTIUSBGraphLinkDevice(kDeviceType, nullptr, &port) {}
    using GTIUSBGraphLinkDevice::OSOpen;
};

GPortRef DirectPort()
{
    return GPortRef(GTIUSBGraphLinkDevice::kDirectPort, L"TI USB direct", L"TI USB direct");
}

GPortRef CablePort()
{
    return GPortRef(GTIUSBGraphLinkDevice::kCablePort, L"TI USB cable", L"TI USB cable");
}

typedef USBCalculatorPeer CalculatorPeer;

class USBLink : public testing::Test
{
protected:
    USBLink()
    {
        mReplaced = PlatformUSBDirect::Install(&mUSB);
        mUSB.SetWait([this](unsigned ms) { mClock.Advance(ms); });
    }
    ~USBLink() override { PlatformUSBDirect::Install(mReplaced); }

    Bytes Read(GDeviceIO& link, int wanted, int* result)
    {
        Bytes buffer(static_cast<size_t>(wanted));
        int length = wanted;
        *result = link.Read(buffer.data(), &length, wanted);
        buffer.resize(static_cast<size_t>(std::max(length, 0)));
        return buffer;
    }
    int Write(GDeviceIO& link, Bytes bytes)
    {
        int length = static_cast<int>(bytes.size());
        return link.Write(bytes.data(), &length);
    }

    ScopedFakeClock mClock;
    SocketUSBDirect mUSB;
    PlatformUSBDirect* mReplaced = nullptr;
};
} // namespace

TEST_F(USBLink, OpensTheFirstDeviceOfItsKind)
{
    // Nothing attached: nothing is opened.
    for (const GPortRef& port : {DirectPort(), CablePort()})
    {
        Link link(port);
        EXPECT_EQ(-1, link.Open(&port));
        EXPECT_EQ(0, mUSB.OpenHandles());
    }

    CalculatorPeer cable(mUSB, kCableNode, GTIUSBSilver::kSilverLinkProductID, {"silent"});
    CalculatorPeer calculator(mUSB, kCalculatorNode, kTI84Plus, {"silent"});
    CalculatorPeer other(mUSB, kOtherCalculatorNode, kTI84PlusSilver, {"silent"});
    mUSB.Plug("/dev/bus/usb/001/009", GTIUSBSilver::kVendorID, 0x1234);
    EXPECT_EQ((std::vector<std::wstring>{L"/dev/bus/usb/001/005", L"/dev/bus/usb/001/003"}),
              GetTIUSBDeviceNames(true));
    EXPECT_EQ((std::vector<std::wstring>{L"/dev/bus/usb/001/002"}), GetTIUSBDeviceNames(false));

    const GPortRef port = DirectPort();
    Link link(port);
    ASSERT_EQ(0, link.Open(&port));
    ASSERT_NE(nullptr, link.GetLink());
    EXPECT_TRUE(link.GetLink()->IsDirect());
    EXPECT_EQ(1, mUSB.At(kCalculatorNode).opens);
    EXPECT_EQ(4, link.BytesAvailable()) << "nothing waits, and yet";

    // Opening again lets the device go and opens it anew, on a new link.
    EXPECT_EQ(0, link.OSOpen(&port));
    EXPECT_EQ(1, mUSB.At(kCalculatorNode).closes);
    EXPECT_EQ(2, mUSB.At(kCalculatorNode).opens);
    EXPECT_EQ(1, mUSB.OpenHandles());
    EXPECT_EQ(0, link.Close());
    EXPECT_EQ(nullptr, link.GetLink());
    EXPECT_EQ(0, mUSB.OpenHandles());

    const GPortRef cablePort = CablePort();
    Link cableLink(cablePort);
    ASSERT_EQ(0, cableLink.Open(&cablePort));
    EXPECT_FALSE(cableLink.GetLink()->IsDirect());
    EXPECT_EQ(1, mUSB.At(kCableNode).opens);
}

// A port reference of another kind (a serial port's) is no USB link: the
// open fails as for a link that is not there, with a trace and no internal
// error, whatever is plugged in.
TEST_F(USBLink, APortOfAnotherKindIsRefused)
{
    CalculatorPeer cable(mUSB, kCableNode, GTIUSBSilver::kSilverLinkProductID, {"silent"});
    CalculatorPeer calculator(mUSB, kCalculatorNode, kTI84Plus, {"silent"});
    for (const int type : {int{GPortRef::kNoPort}, int{GPortRef::kSerial}, 3, 8})
    {
        const GPortRef port(type, L"TI USB cable", L"TI USB cable");
        Link link(port);
        const TraceCapture traces;
        EXPECT_EQ(-1, link.Open(&port)) << type;
        EXPECT_EQ(nullptr, link.GetLink()) << type;
        EXPECT_EQ(0, mUSB.OpenHandles()) << type;
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"is not one it opens")) << type;
    }
}

TEST_F(USBLink, ReadsWhatArrivesWithinTheTimeOut)
{
    CalculatorPeer calculator(mUSB, kCalculatorNode, kTI84Plus, {"send", "010203"});
    const GPortRef port = DirectPort();
    Link link(port);
    ASSERT_EQ(0, link.Open(&port));

    // 3 of 7 bytes come: a success with the smaller count, once a second
    // has passed without more.
    const TraceCapture traces;
    const std::uint32_t start = mClock.Now();
    int result = -1;
    EXPECT_EQ((Bytes{1, 2, 3}), Read(link, 7, &result));
    EXPECT_EQ(0, result);
    EXPECT_EQ(GTIUSBGraphLinkDevice::kReadTimeoutMs, mClock.Now() - start);
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"tried to read too much"));
}

TEST_F(USBLink, NothingWithinASecondIsAReadTimeOut)
{
    CalculatorPeer calculator(mUSB, kCalculatorNode, kTI84Plus, {"silent"});
    const GPortRef port = DirectPort();
    Link link(port);
    ASSERT_EQ(0, link.Open(&port));
    const TraceCapture traces;
    const std::uint32_t start = mClock.Now();
    int result = 0;
    EXPECT_TRUE(Read(link, 4, &result).empty());
    EXPECT_EQ(-1, result);
    EXPECT_EQ(GTIUSBGraphLinkDevice::kReadTimeoutMs, mClock.Now() - start);
    EXPECT_EQ(ErrorOf(L"ZUZI_SILVERLINK_ERROR_READTIMEOUT"), link.GetLink()->GetError());
    EXPECT_NE(std::wstring::npos,
              traces.Text().find(GTextUtils::GetStringByKey(L"ZUZI_SILVERLINK_ERROR_READTIMEOUT")));
}

TEST_F(USBLink, WritesAndReadsBackThroughWholePackets)
{
    CalculatorPeer calculator(mUSB, kCalculatorNode, kTI84Plus, {"echo"});
    const GPortRef port = DirectPort();
    Link link(port);
    ASSERT_EQ(0, link.Open(&port));

    // 100 bytes go as a packet of 64 and one of 36, and come back so.
    Bytes message(100);
    for (size_t i = 0; i < message.size(); ++i)
        message[i] = static_cast<unsigned char>(i * 7);
    EXPECT_EQ(0, Write(link, message));
    ASSERT_TRUE(calculator.WaitForLog("got 0007"));
    ASSERT_TRUE(calculator.WaitForLog("got c0"));
    int result = -1;
    // A read shorter than a packet keeps the rest for the next.
    EXPECT_EQ(Bytes(message.begin(), message.begin() + 10), Read(link, 10, &result));
    EXPECT_EQ(0, result);
    EXPECT_EQ(Bytes(message.begin() + 10, message.end()), Read(link, 90, &result));
    EXPECT_EQ(0, result);

    // Clearing discards what the calculator sent and nobody read.
    EXPECT_EQ(0, Write(link, {9, 8, 7}));
    ASSERT_TRUE(calculator.WaitForLog("got 090807"));
    EXPECT_EQ(0, link.ClearIO());
    EXPECT_TRUE(Read(link, 3, &result).empty());
    EXPECT_EQ(-1, result);
}

TEST_F(USBLink, ADeviceThatTakesNothingEndsTheWriteAfterFiveSeconds)
{
    CalculatorPeer calculator(mUSB, kCalculatorNode, kTI84Plus, {"silent"});
    const GPortRef port = DirectPort();
    Link link(port);
    ASSERT_EQ(0, link.Open(&port));
    mUSB.At(kCalculatorNode).refusesOut = true;
    const TraceCapture traces;
    const std::uint32_t start = mClock.Now();
    EXPECT_EQ(-1, Write(link, {1, 2, 3}));
    EXPECT_GE(mClock.Now() - start, GTIUSBSilver::kWriteStallMs);
    EXPECT_LT(mClock.Now() - start, GTIUSBSilver::kWriteStallMs + 100);
    EXPECT_EQ(ErrorOf(L"ZUZI_SILVERLINK_ERROR_WRITE"), link.GetLink()->GetError());
    EXPECT_NE(std::wstring::npos,
              traces.Text().find(GTextUtils::GetStringByKey(L"ZUZI_SILVERLINK_ERROR_WRITE")));

    // Once it takes bytes again, writing goes on.
    mUSB.At(kCalculatorNode).refusesOut = false;
    EXPECT_EQ(0, Write(link, {4, 5}));
    EXPECT_TRUE(calculator.WaitForLog("got 0405"));
}

TEST_F(USBLink, ALinkThatIsNotOpenFailsWithoutTouchingADevice)
{
    GTIUSBSilver link(true);
    Bytes buffer(4);
    int count = 4;
    const struct
    {
        const char* name;
        std::function<bool()> call;
    } calls[] = {
        {"read",
         [&]
         {
             count = 4;
             return link.Read(buffer.data(), &count, 1000);
         }},
        {"write", [&] { return link.Write(buffer.data(), 4); }},
        {"clear", [&] { return link.ClearIO(); }},
    };
    for (const auto& call : calls)
    {
        EXPECT_FALSE(call.call()) << call.name;
        EXPECT_EQ(ErrorOf(L"ZUZI_SILVERLINK_ERROR_SEQUENCE"), link.GetError()) << call.name;
    }
    EXPECT_EQ(0, count);

    // A device that is not there, or has no bulk pipes, cannot be set up;
    // the link stays unopened.
    CalculatorPeer calculator(mUSB, kCalculatorNode, kTI84Plus, {"silent"});
    mUSB.At(kCalculatorNode).endpoints = {{0x83, 3, 64}};
    for (const std::wstring name : {L"/dev/bus/usb/009/009", L"/dev/bus/usb/001/005"})
    {
        EXPECT_FALSE(link.Open(name));
        EXPECT_EQ(ErrorOf(L"ZUZI_SILVERLINK_ERROR_SETUPFAIL"), link.GetError());
        EXPECT_FALSE(link.IsOpen());
        EXPECT_EQ(0, mUSB.OpenHandles());
        EXPECT_FALSE(link.Write(buffer.data(), 4));
        EXPECT_EQ(ErrorOf(L"ZUZI_SILVERLINK_ERROR_SEQUENCE"), link.GetError());
    }
    EXPECT_EQ(1, mUSB.At(kCalculatorNode).closes);
}

TEST_F(USBLink, AnUnpluggedCalculatorFailsTheTransfersAtOnce)
{
    CalculatorPeer calculator(mUSB, kCalculatorNode, kTI84Plus, {"silent"});
    const GPortRef port = DirectPort();
    Link link(port);
    ASSERT_EQ(0, link.Open(&port));
    calculator.Unplug();
    const std::uint32_t start = mClock.Now();
    int result = 0;
    EXPECT_TRUE(Read(link, 4, &result).empty());
    EXPECT_EQ(-1, result);
    EXPECT_EQ(ErrorOf(L"ZUZI_SILVERLINK_ERROR_READ"), link.GetLink()->GetError());
    EXPECT_EQ(-1, Write(link, {1, 2}));
    EXPECT_EQ(ErrorOf(L"ZUZI_SILVERLINK_ERROR_WRITE"), link.GetLink()->GetError());
    EXPECT_LT(mClock.Now() - start, 10u) << "no time-out was waited out";
    EXPECT_EQ(0, link.Close());
}
