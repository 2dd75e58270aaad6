// The byte operations of a device source over a socket-pair transport whose
// other end the test holds, the trouble reaction, and the firmware hooks.
#include "DeviceSourceFixture.h"
#include "FakeTransport.h"
#include "LoopbackBrightwing.h"
#include "TraceCapture.h"

#include "GFirmwareUpdater.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace
{
// A source of the test family over the socket pair, whose firmware files
// are found in the support folder and whose updater is the test's.
class RawSource : public TestDeviceSource
{
public:
    RawSource(int type, GStdObject* parent, int socket) : TestDeviceSource(type, parent), mSocket(socket) {}
    int InitDevice(const GPortRef* portRef) override
    {
        if (!mDeviceIO)
            mDeviceIO = mTransport = new SocketTransport(this, portRef, mSocket);
        // Connected as the controller leaves a source: with its device.
        SetDeviceNumber(1);
        return 0;
    }
    std::wstring LocateFirmwareFile(const std::wstring& pattern) override { return FindFirmwareFile(pattern); }
    GFirmwareUpdater* CreateFirmwareUpdater() override;

    SocketTransport* mTransport = nullptr;
    std::atomic<int> mUpdates{0};

private:
    int mSocket;
};

class UpdaterDouble : public GFirmwareUpdater
{
public:
    using GFirmwareUpdater::GFirmwareUpdater;
    int DoFirmwareUpdate() override
    {
        ++static_cast<RawSource*>(GetSource())->mUpdates;
        return 0;
    }
};

GFirmwareUpdater* RawSource::CreateFirmwareUpdater()
{
    return new UpdaterDouble(this);
}

class RawIO : public DeviceSourceFixture
{
protected:
    RawIO()
    {
        mSource = new RawSource(32, &Server(), mDevice.TakeHostEnd());
        Server().AddSource(mSource);
        Controller().AddSource(mSource);
        const GPortRef port(GPortRef::kSerial, L"/dev/ttyS9", L"ttyS9");
        mSource->SetPortRef(port);
        mSource->OpenDevice(&port);
        GMessenger::ClearPendingMessages();
    }
    ~RawIO() override
    {
        DeleteBrain();
        GMessenger::ClearPendingMessages();
    }
    // The IDs carried by the pending trouble messages to the controller.
    static std::vector<int> TroubleMessages()
    {
        std::vector<int> ids;
        for (const SPendingMessage& record : GMessenger::sPendingMessages)
            if (record.message == 267 && record.target == 4 && record.data && record.ownsData)
                ids.push_back(*static_cast<const int*>(record.data));
        return ids;
    }

    DeviceEnd mDevice;
    RawSource* mSource = nullptr;
};

TEST_F(RawIO, BytesGoOutAndComeBack)
{
    int count = 5;
    EXPECT_EQ(0, mSource->DUDRawBytesToInterface(reinterpret_cast<const unsigned char*>("hello"), &count));
    EXPECT_EQ(5, count);
    EXPECT_EQ(0, mSource->DUDCommandToInterface("s{7}\r", 1));
    EXPECT_EQ(Bytes({'h', 'e', 'l', 'l', 'o', 's', '{', '7', '}', '\r'}), mSource->mTransport->Written());

    mDevice.Send({'x', 'y', 'z'});
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (mSource->DUDBytesAvailableFromInterface() < 3 && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    EXPECT_EQ(3, mSource->DUDBytesAvailableFromInterface());
    unsigned char buffer[8] = {};
    count = 8;
    EXPECT_EQ(0, mSource->DUDRawBytesFromInterface(buffer, &count, 0, 500));
    EXPECT_EQ(3, count);
    EXPECT_EQ(2000, mSource->GetDeviceIO()->GetReadTimeoutMs()) << "the read's own time-out is put back";
    EXPECT_TRUE(TroubleMessages().empty());
}

TEST_F(RawIO, ADelimiterReadStoresUpToAndWithTheDelimiter)
{
    mDevice.Send({'A', 'B', '\n', 'C'});
    unsigned char buffer[256] = {};
    int count = 0;
    mSource->DUDRawBytesToDelimeterFromInterface(buffer, '\n', &count, 256, 500);
    EXPECT_EQ(3, count);
    EXPECT_EQ(Bytes({'A', 'B', '\n'}), Bytes(buffer, buffer + 3));
    // The maximum ends it too.
    mDevice.Send({'D', 'E', 'F'});
    mSource->DUDRawBytesToDelimeterFromInterface(buffer, '\n', &count, 2, 500);
    EXPECT_EQ(2, count);
    EXPECT_EQ(Bytes({'C', 'D'}), Bytes(buffer, buffer + 2));
    EXPECT_TRUE(TroubleMessages().empty());
}

TEST_F(RawIO, ReadsThatGetNothingStartTheTroubleReactionOnce)
{
    unsigned char buffer[16] = {};
    int count = 0;
    EXPECT_EQ(0, mSource->DUDRawBytesFromInterface(buffer, &count, 0, 20));
    EXPECT_TRUE(TroubleMessages().empty()) << "nothing asked, nothing missed";

    // Each read that asks for bytes and gets none starts it, on a source of
    // its own: a source reports once.
    DeviceEnd otherDevice;
    auto* other = new RawSource(32, &Server(), otherDevice.TakeHostEnd());
    Server().AddSource(other);
    Controller().AddSource(other);
    const GPortRef port(GPortRef::kSerial, L"/dev/ttyS8", L"ttyS8");
    other->SetPortRef(port);
    other->OpenDevice(&port);
    const struct
    {
        const char* what;
        RawSource* source;
        std::function<void()> read;
    } reads[] = {
        {"raw bytes", mSource,
         [&]
         {
             count = 4;
             mSource->DUDRawBytesFromInterface(buffer, &count, 0, 20);
         }},
        {"to a delimiter", other,
         [&]
         {
             count = 0;
             other->DUDRawBytesToDelimeterFromInterface(buffer, '\n', &count, 16, 20);
         }},
    };
    for (const auto& r : reads)
    {
        SCOPED_TRACE(r.what);
        GMessenger::ClearPendingMessages();
        TraceCapture traces;
        r.read();
        EXPECT_EQ(0, count);
        EXPECT_EQ(std::vector<int>{r.source->GetID()}, TroubleMessages());
        EXPECT_TRUE(r.source->GetTroubleReported());
        EXPECT_NE(std::wstring::npos,
                  traces.Text().find(L"HandleTroubleCommunicating is posting message to delete "));

        // A failing worker fails on every pass: the controller hears it once.
        r.read();
        EXPECT_EQ(0, count);
        EXPECT_EQ(1u, TroubleMessages().size());
    }
}

TEST_F(RawIO, AWriteTimeOutPostsTheSourceIDAndAnswersMinusOne)
{
    // The device takes nothing: the socket fills and the write times out.
    mSource->mTransport->mWriteTimeoutMs = 50;
    std::vector<unsigned char> lots(4 * 1024 * 1024, 'x');
    int count = static_cast<int>(lots.size());
    TraceCapture traces;
    EXPECT_EQ(-1, mSource->DUDRawBytesToInterface(lots.data(), &count));
    EXPECT_EQ(static_cast<int>(lots.size()), count) << "the caller's count is left as it was";
    EXPECT_LT(mSource->mTransport->Written().size(), lots.size());
    EXPECT_EQ(std::vector<int>{mSource->GetID()}, TroubleMessages());
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Write timeout?"));

    // The line is gone: a second write fails at once and reaches nothing,
    // neither the device nor the log.
    const std::size_t written = mSource->mTransport->Written().size();
    TraceCapture again;
    count = 3;
    EXPECT_EQ(-1, mSource->DUDRawBytesToInterface(reinterpret_cast<const unsigned char*>("abc"), &count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(written, mSource->mTransport->Written().size());
    EXPECT_EQ(std::wstring::npos, again.Text().find(L"Write timeout?")) << again.Text();
    EXPECT_EQ(1u, TroubleMessages().size());
}

TEST_F(RawIO, WithoutAnOpenTransportNothingPasses)
{
    mSource->GetDeviceIO()->Close();
    int count = 3;
    EXPECT_EQ(0, mSource->DUDRawBytesToInterface(reinterpret_cast<const unsigned char*>("abc"), &count));
    unsigned char buffer[4];
    count = 4;
    EXPECT_EQ(-1, mSource->DUDRawBytesFromInterface(buffer, &count, 0, 10));
    EXPECT_EQ(0, count);
    count = 4;
    EXPECT_EQ(-1, mSource->DUDRawBytesToDelimeterFromInterface(buffer, '\n', &count, 4, 10));
    EXPECT_EQ(0, count);
    EXPECT_EQ(0, mSource->DUDBytesAvailableFromInterface());
    EXPECT_TRUE(TroubleMessages().empty());
}

TEST_F(RawIO, TroubleWhileASourceUpdatesItsFirmwareIsIgnored)
{
    auto* updating = AddDeviceSource(33);
    updating->SetUpdatingFirmware(true);
    Controller().AddSource(updating);
    mSource->HandleTroubleCommunicating();
    EXPECT_TRUE(TroubleMessages().empty());
    EXPECT_FALSE(mSource->GetTroubleReported());
    updating->SetUpdatingFirmware(false);
}

TEST_F(RawIO, TheNewestFirmwareFileIsFoundByTheNumberInPlaceOfTheStar)
{
    const std::wstring folder = SupportFolder();
    for (const wchar_t* name : {L"BwFirm00231.hex", L"BwFirm00240.hex", L"BwFirm00x99.hex", L"Other00999.hex"})
        std::ofstream(std::filesystem::path(folder + name)) << "x";
    EXPECT_EQ(L"BwFirm00240.hex", mSource->FindFirmwareFile(L"BwFirm*.hex"));
    EXPECT_DOUBLE_EQ(0.0024, mSource->GetAvailableFirmwareVersion(L"BwFirm*.hex"));
    EXPECT_EQ(L"", mSource->FindFirmwareFile(L"Missing*.hex"));
    EXPECT_EQ(0.0, mSource->GetAvailableFirmwareVersion(L"Missing*.hex"));

    mSource->SetFirmwareVersion(1.23456789);
    EXPECT_DOUBLE_EQ(1.23457, mSource->GetFirmwareVersion());
}

TEST_F(RawIO, AFirmwareUpdateRunsOnItsThreadAndEndsWithMessage312)
{
    ASSERT_TRUE(mSource->StartFirmwareUpdate());
    EXPECT_TRUE(mSource->IsUpdatingFirmware());
    EXPECT_TRUE(mSource->NeedsFirmwareUpdate());
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!GMessenger::IsMessagePending(312) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(GMessenger::IsMessagePending(312));
    EXPECT_EQ(1, mSource->mUpdates.load());
    EXPECT_EQ(mSource->GetID(), GMessenger::sPendingMessages.front().target) << "at the front of the queue";
    EXPECT_EQ(0, mSource->Message(312, nullptr));
    EXPECT_FALSE(mSource->IsUpdatingFirmware());
}
} // namespace
