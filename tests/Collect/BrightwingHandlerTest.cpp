// The wireless sensor's collect handler: arming the device, whole rows from
// the channel buffers, the status check when readings stop, and whole runs
// through the real controller with the source that the source server makes,
// on a socket pair whose other end the peer program (or the test) plays.
#include "BrainFixture.h"
#include "BrightwingPeer.h"
#include "LoopbackBrightwing.h"
#include "TestFolder.h"
#include "TraceCapture.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerBrightwing.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// One linear analog sensor: reading = 2 x raw + 1.
const char* const kCatalogue =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SensorMap Version=\"1.0\">\n"
    "<Sensor ID_Name=\"LIN\" Type=\"Analog5V\" CHType=\"analog-in\" LongName=\"Linear\" ColumnName=\"Level\""
    " ShortColumnName=\"L\" Units=\"V\">"
    "<CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"\">"
    "<Calibration IDName=\"lin\" Units=\"V\"><Equation Type=\"1\" K0=\"1\" K1=\"2\"/></Calibration>"
    "</CalibrationList>"
    "<CollectDefaults><Delta>0.05</Delta><NumSamples>40</NumSamples></CollectDefaults>"
    "</Sensor>\n</SensorMap>\n";

// The real controller without the automatic set-up.
class RunController : public ZIVABrain
{
public:
    void AutoSetupAllLiveInterfaces(bool) override {}

protected:
    // Waits that the controller asks for here return at once, so a run takes no longer than the
    // real socket traffic and the ticks of RunToTheEnd.
    void WaitMilliseconds(unsigned) override {}
};

// The source server makes the wireless sensor's source on the socket the
// test hands it.
class PeerServer : public GSourceServer
{
public:
    using GSourceServer::GSourceServer;
    // Reads mSocket at the moment the source is made, so the socket has to be set before
    // NewDUDSource(41, ...) is called. Other types take the base class's path unchanged.
    GDataSource* NewSource(int type, GStdObject* parent) override
    {
        if (type == 41)
            return new LoopbackBrightwing(parent, mSocket);
        return GSourceServer::NewSource(type, parent);
    }
    int mSocket = -1;
};

// Each test gets a fresh controller with the one-sensor catalogue loaded. The usual order is
// WithPeer or WithDeviceEnd, then Connect, then the settings in Record(), and after that
// PrepareForStart on the handler or StartCollection on the controller. The handler exists once the
// source is made, so H() must not be used before that.
class BrightwingRun : public BrainFixture
{
protected:
    // Keeps a pointer to what it makes, so that the tests reach the controller and the server as
    // their own test types. The create methods are const, hence the mutable members.
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new RunController; }
        GSourceServer* CreateSourceServer(GApplicationBrain& brain) const override
        {
            return server = new PeerServer(&brain);
        }
        mutable RunController* controller = nullptr;
        mutable PeerServer* server = nullptr;
    };

    // MakeBrain has to come first: C() dereferences the pointer that the factory stores while the
    // brain is being built. The catalogue must be loaded before Connect can look up "LIN".
    BrightwingRun()
    {
        MakeBrain(mFactory);
        TestFolder::WriteBytes(mCatalogue.Path() / "sensormap.xml", kCatalogue);
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(mCatalogue.Wide("")));
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        GDataWorld* world = Brain().GetDataWorld();
        mLatest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        mLatest->SetLatest(true);
        // StopsPosted counts what is in the static message queue, so the queue must be empty when
        // the test begins.
        GMessenger::ClearPendingMessages();
    }
    // The brain goes while the peer at the other end of the socket still exists; left to member
    // destruction, the peer would not outlive it in a defined way by this body's choice. The queue
    // is emptied last, because it is static and messages posted during the teardown would
    // otherwise reach the next test.
    ~BrightwingRun() override
    {
        DeleteBrain();
        mPeer.reset();
        GMessenger::ClearPendingMessages();
    }

    RunController& C() { return *mFactory.controller; }
    GCollectionRecord& Record() { return *C().GetCollectionRecord(true); }

    // The source server makes the source on the socket and opens it; the
    // stream is then aligned (the test sends command 26).
    LoopbackBrightwing* MakeSource(int socket)
    {
        // Must precede NewDUDSource, which ends in PeerServer::NewSource and takes the socket from
        // there.
        mFactory.server->mSocket = socket;
        const GPortRef port(GPortRef::kStackAddress, L"00:11:22:33:44:55", L"Brightwing");
        const int id = mFactory.server->NewDUDSource(41, &port);
        auto* source = dynamic_cast<LoopbackBrightwing*>(GStdObject::GetObjectPtrFromID(id));
        if (!source)
            return nullptr;
        source->SetPortRef(port);
        source->OpenDevice(&port);
        // The family's connection sequence numbers the device.
        source->SetDeviceNumber(1);
        source->SetFirmwareVersion(1.0);
        source->DUDCreateCollectHandler();
        return source;
    }
    LoopbackBrightwing* WithPeer(const std::vector<std::string>& options = {})
    {
        // The options script the peer: "samples=12" limits what it sends, "silent=25" leaves
        // command 25 unanswered, and "status=64:96" sets its status answer.
        mPeer = std::make_unique<BrightwingPeer>(options);
        LoopbackBrightwing* source = MakeSource(mPeer->TakeHostEnd());
        EXPECT_EQ(0, source->SendCmdAndGetResponse(26, nullptr, 0, nullptr, nullptr, 2000, nullptr));
        return source;
    }
    // The test plays the device; the opening aligns the stream.
    LoopbackBrightwing* WithDeviceEnd()
    {
        // MakeSource opens the device on this thread and needs the answers meanwhile, so the
        // device's side runs on a second thread. After the join the test has mDevice to itself and
        // can send blobs without locking.
        std::thread device([this] { mDevice.AnswerOpening(); });
        LoopbackBrightwing* source = MakeSource(mDevice.TakeHostEnd());
        device.join();
        EXPECT_TRUE(source && source->IsSynchronized());
        return source;
    }
    void Connect(ZIVASource* source, std::initializer_list<int> channels)
    {
        for (int channel : channels)
            EXPECT_TRUE(C().ConnectSensorToChannel(source->GetID(), channel, L"LIN", 0, false)) << channel;
    }
    static ZIVACollectHandlerBrightwing& H(ZIVASource* source)
    {
        // The cast is unchecked: the source must be one whose handler was made by
        // DUDCreateCollectHandler in MakeSource.
        return *static_cast<ZIVACollectHandlerBrightwing*>(source->GetCollectHandler(0));
    }
    // The commands of a type the peer received.
    std::vector<PeerCommand> Received(int type) const
    {
        // Returns copies in the order of arrival. It needs the peer, so it works after WithPeer
        // but not after WithDeviceEnd, where mPeer is null.
        std::vector<PeerCommand> found;
        for (const PeerCommand& command : mPeer->Commands())
            if (command.type == type)
                found.push_back(command);
        return found;
    }
    // The new values of each shared-data record.
    static std::vector<std::vector<double>> Shared(ZIVACollectHandler& handler)
    {
        // Copies the values under the handler's lock, so the result stays as it was when later
        // retrievals append more. Index 0 is the time record and the sensors follow from index 1.
        std::vector<std::vector<double>> lists;
        const StLockSharedData lock(&handler, 100);
        for (const SCollectSharedData& record : handler.GetSharedData())
            lists.push_back(record.values);
        return lists;
    }
    static bool WaitForSamples(ZIVABlobSource* source, int channel, int count)
    {
        // Samples arrive over a real socket, so the bound uses the steady clock and not mClock,
        // which moves just when a test advances it.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (source->GetNumMeasurementsAvailable(channel) < count && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Asks once more after the loop, so samples that came in during the last pause still
        // count.
        return source->GetNumMeasurementsAvailable(channel) >= count;
    }
    // Counts the stop requests (message 270 to target 4) still waiting in the queue and leaves
    // them there, so a later call includes the earlier ones.
    static int StopsPosted()
    {
        int stops = 0;
        for (const SPendingMessage& record : GMessenger::sPendingMessages)
            if (record.message == 270 && record.target == 4)
                ++stops;
        return stops;
    }
    // Ticks the controller until the run ends by itself.
    bool RunToTheEnd()
    {
        // The bound keeps a run that does not end from hanging the test; the result is then false.
        // Message 295 is the tick, which the test has to send itself.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (C().IsCollecting() && std::chrono::steady_clock::now() < limit)
        {
            C().Message(295, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return !C().IsCollecting();
    }
    // The calibrated value of a sample (a 12-bit count) on the channel.
    static double Calibrated(ZIVABrightwingSource* source, ZIVASensor* sensor, int sample, int channel)
    {
        // Multiplying by 16 moves the 12-bit count to the top of a 16-bit value: 4095 becomes
        // 65520. The expected value goes through the source's and the sensor's own conversion, so
        // the comparisons tell which sample landed in which row; they do not test the formula
        // itself.
        return sensor->CalibrateValue(source->ConvertToVoltage(sample * 16, channel, sensor->GetSensorTypeCode(), 0));
    }
    // The run's column of the channel, and what it should hold: the peer's
    // samples of the channel through the sensor's conversion and calibration
    // (the force, without its calibration, is the first gauge's).
    void ExpectPeerSamples(ZIVABrightwingSource* source, int channel, size_t rows)
    {
        // The ASSERT macros here leave this function but not the calling test, which goes on to
        // its next check.
        const GColumn* column = mLatest->GetColumn(C().GetColumnIDForChannel(source->GetID(), channel));
        ASSERT_NE(nullptr, column);
        ASSERT_EQ(rows, column->GetNumCells()) << "channel " << channel;
        ZIVASensor* sensor = C().GetSensorForChannelIndex(source->GetID(), channel);
        // Just the choice of the peer's samples changes for channel 7; the conversion below still
        // uses channel 7 and its own sensor.
        const int measured = channel == 7 ? 1 : channel;
        for (size_t k = 0; k < rows; ++k)
        {
            // Row k must hold the peer's sample k, so one lost or doubled sample shows up as a
            // shift of the rows after it.
            const int sample = BrightwingPeerSample(measured, static_cast<long>(k));
            ASSERT_DOUBLE_EQ(Calibrated(source, sensor, sample, channel),
                             column->GetValueAt(static_cast<std::uint32_t>(k)))
                << "channel " << channel << " row " << k;
        }
    }

    Factory mFactory;
    TestFolder mCatalogue;
    // Found by its ID in the data world and not owned here; it is not to be used after
    // DeleteBrain.
    GDataSet* mLatest = nullptr;
    std::unique_ptr<BrightwingPeer> mPeer;
    DeviceEnd mDevice;
};

// The period is written as whole milliseconds, lowest byte first, from byte 22: 0.05 s gives 50
// (0x32), 65.535 s gives 65535 (FF FF 00 00), 0.0104 s gives 10, and half a millisecond gives 1
// and not 0. Mask 0x06 has bits 1 and 2 set, for channels 1 and 2.
TEST(BrightwingHandler, TheSetupBlockCarriesMaskAndPeriodInMilliseconds)
{
    const struct
    {
        double period;
        Bytes ticks;
    } cases[] = {{0.05, {0x32, 0, 0, 0}}, {0.0005, {1, 0, 0, 0}}, {65.535, {0xFF, 0xFF, 0, 0}}, {0.0104, {10, 0, 0, 0}}};
    for (const auto& c : cases)
    {
        const Bytes block = ZIVACollectHandlerBrightwing::MakeSetupBlock(0x06, c.period);
        ASSERT_EQ(30u, block.size());
        // Starting from zeros and comparing the whole block also pins down the bytes that carry
        // nothing: a stray value anywhere fails the test.
        Bytes expected(30, 0);
        std::fill(expected.begin() + 10, expected.begin() + 14, 0xFF);
        expected[18] = 0x06;
        std::copy(c.ticks.begin(), c.ticks.end(), expected.begin() + 22);
        EXPECT_EQ(expected, block) << c.period;
    }
}

// In byte 5, bit 0x20 names the first buffer and 0x40 the second; 0x60 names both, joined without
// a separator. With neither bit, or without a status at all, just the prefix with its trailing
// space remains.
TEST(BrightwingHandler, TheOverflowTextNamesTheBuffers)
{
    const struct
    {
        unsigned char byte5;
        const wchar_t* text;
    } cases[] = {{0x60, L"OverFlow Error X1 overflow1X1 overflow2"},
                 {0x20, L"OverFlow Error X1 overflow1"},
                 {0x40, L"OverFlow Error X1 overflow2"},
                 {0x00, L"OverFlow Error "}};
    for (const auto& c : cases)
    {
        unsigned char status[39] = {0x40};
        status[5] = c.byte5;
        EXPECT_EQ(c.text, ZIVACollectHandlerBrightwing::MakeOverflowText(status));
    }
    EXPECT_EQ(L"OverFlow Error ", ZIVACollectHandlerBrightwing::MakeOverflowText(nullptr));
}

// The requested 10.4 ms is not a whole number of milliseconds. The device is told 10, and the
// handler's own period must follow: at 10.4 ms the time of row 100 would be 1.04 s instead of the
// 1.00 s at which it was sampled.
TEST_F(BrightwingRun, PreparingStopsTheDeviceSetsTheLegalPeriodAndArmsTheRun)
{
    ZIVABrightwingSource* source = WithPeer();
    Connect(source, {1, 2});
    Record().SetCollectMode(0);
    Record().SetDeltaT(0.0104);
    ASSERT_EQ(0, H(source).PrepareForStart());
    ASSERT_EQ(1u, Received(25).size());
    ASSERT_EQ(1u, Received(27).size());
    EXPECT_EQ((Bytes{10, 0, 0, 0}), Received(27)[0].data);
    ASSERT_EQ(1u, Received(46).size());
    EXPECT_EQ(ZIVACollectHandlerBrightwing::MakeSetupBlock(0x06, 0.010), Received(46)[0].data);
    EXPECT_DOUBLE_EQ(0.010, H(source).GetSamplePeriod()) << "rows are numbered at the period the device samples at";
    EXPECT_EQ(1000u, H(source).GetLastDataTick());
}

TEST_F(BrightwingRun, ADeviceThatIsNotReadyRefusesTheRun)
{
    // Command 25 is the ready check. Without its answer the preparation fails before the set-up
    // block (46) is sent, so the device is left unarmed.
    ZIVABrightwingSource* source = WithPeer({"silent=25"});
    Connect(source, {1});
    EXPECT_EQ(-1, H(source).PrepareForStart());
    EXPECT_TRUE(Received(46).empty());
}

TEST_F(BrightwingRun, ReadingsOfAllSensorsBecomeWholeRows)
{
    ZIVABrightwingSource* source = WithPeer({"samples=12"});
    Connect(source, {3, 4, 5});
    Record().SetDeltaT(0.01);
    Record().SetSampleAtZero(true);
    ASSERT_EQ(0, H(source).PrepareForStart());
    H(source).StartCollection();
    H(source).SynchronizedStart();
    // Waiting until all three channels hold their 12 samples lets a single retrieval take 12 whole
    // rows; a shorter channel would limit the count.
    for (int channel : {3, 4, 5})
        ASSERT_TRUE(WaitForSamples(source, channel, 12));
    EXPECT_EQ(0, H(source).DoRetrieveData());
    const std::vector<std::vector<double>> shared = Shared(H(source));
    ASSERT_EQ(4u, shared.size()) << "time and three sensors";
    for (size_t column = 0; column < 4; ++column)
        EXPECT_EQ(12u, shared[column].size()) << column;
    // The sensors' order puts x acceleration (5) before y acceleration (4).
    ZIVASensor* middle = C().GetSensorForChannelIndex(source->GetID(), 5);
    // The records are time, channel 3, channel 5, channel 4, so index 2 is channel 5, and its row
    // 11 is the last of the 12.
    EXPECT_DOUBLE_EQ(Calibrated(source, middle, BrightwingPeerSample(5, 11), 5), shared[2][11]);
    // One start command, although both StartCollection and SynchronizedStart were called.
    EXPECT_EQ(1u, Received(24).size());
}

TEST_F(BrightwingRun, RowsTakeWhatEveryChannelHoldsAndLeaveTheRest)
{
    ZIVABrightwingSource* source = WithDeviceEnd();
    Connect(source, {1, 2});
    Record().SetDeltaT(0.01);
    Record().SetSampleAtZero(true);
    // The qualified call runs the base preparation alone. The wireless handler's own one exchanges
    // commands with the device, and here nobody answers them: the test just sends blobs.
    ASSERT_EQ(0, H(source).ZIVACollectHandler::PrepareForStart());
    H(source).StartCollection();

    // Nothing on the first sensor's channel: nothing is taken.
    mDevice.Send(MeasurementBlob(0x04, 5, [](int, int k) { return 100 + k; }));
    // Mask 0x04 is bit 2, so these five readings, 100 to 104, belong to channel 2.
    ASSERT_TRUE(WaitForSamples(source, 2, 5));
    H(source).DoRetrieveData();
    EXPECT_EQ(5, source->GetNumMeasurementsAvailable(2));
    EXPECT_TRUE(Shared(H(source))[1].empty());

    // Eight on the first, five on the second: five rows, three wait.
    mDevice.Send(MeasurementBlob(0x02, 8, [](int, int k) { return k; }));
    // Channel 1 now holds 0 to 7 and channel 2 still holds 100 to 104. The shorter one sets the
    // number of rows, five, and 5, 6 and 7 stay in channel 1's buffer.
    ASSERT_TRUE(WaitForSamples(source, 1, 8));
    H(source).DoRetrieveData();
    std::vector<std::vector<double>> shared = Shared(H(source));
    ASSERT_EQ(5u, shared[1].size());
    ASSERT_EQ(5u, shared[2].size());
    EXPECT_EQ(3, source->GetNumMeasurementsAvailable(1));
    ZIVASensor* second = C().GetSensorForChannelIndex(source->GetID(), 2);
    EXPECT_DOUBLE_EQ(Calibrated(source, second, 104, 2), shared[2][4]);

    // The rest pairs with the next readings of the other channel.
    mDevice.Send(MeasurementBlob(0x04, 3, [](int, int k) { return 200 + k; }));
    // The five rows emptied channel 2, so a count of three means that the new readings 200 to 202
    // are there.
    ASSERT_TRUE(WaitForSamples(source, 2, 3));
    H(source).DoRetrieveData();
    shared = Shared(H(source));
    // Retrievals append to the shared data: five rows from before plus three. Row 7 pairs sample 7
    // of channel 1 with 202 of channel 2.
    ASSERT_EQ(8u, shared[1].size());
    ZIVASensor* first = C().GetSensorForChannelIndex(source->GetID(), 1);
    EXPECT_DOUBLE_EQ(Calibrated(source, first, 7, 1), shared[1][7]);
    EXPECT_DOUBLE_EQ(Calibrated(source, second, 202, 2), shared[2][7]);
}

// The ring keeps 2000 samples per channel. The 21 blobs of 100 make 2100, so the oldest 100 are
// overwritten before a retrieval can take them. Such a gap would shift the later rows in time, and
// the handler asks for a stop.
TEST_F(BrightwingRun, SamplesOverwrittenInTheRingEndTheRun)
{
    ZIVABrightwingSource* source = WithDeviceEnd();
    Connect(source, {1});
    Record().SetDeltaT(0.01);
    ASSERT_EQ(0, H(source).ZIVACollectHandler::PrepareForStart());
    H(source).StartCollection();
    H(source).DoRetrieveData();
    EXPECT_EQ(0, StopsPosted());
    // A channel without a sensor loses nothing of the run.
    for (int blob = 0; blob < 21; ++blob)
        mDevice.Send(MeasurementBlob(0x08, 100, [](int, int k) { return k; }));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits for the loss itself, since the blobs are read in the background; retrieving earlier
    // would free room in the ring and nothing would be overwritten.
    while (source->GetOverwrittenSamples(3) < 100 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    H(source).DoRetrieveData();
    EXPECT_EQ(0, StopsPosted());
    for (int blob = 0; blob < 21; ++blob)
        mDevice.Send(MeasurementBlob(0x02, 100, [](int, int k) { return k; }));
    while (source->GetOverwrittenSamples(1) < 100 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Starts here so that the captured text comes from the retrieval that reports the loss.
    TraceCapture traces;
    H(source).DoRetrieveData();
    EXPECT_EQ(1, StopsPosted());
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"100 samples of channel 1 were overwritten"));
    EXPECT_EQ(2000u, Shared(H(source))[1].size()) << "what the ring kept is still taken";
}

// Readings stop: after the wait plus one period the device is asked why,
// and the run ends whatever it answers.
struct SStatusCase
{
    std::vector<std::string> options;
    // Text that must occur in the trace of the retrieval that finds the silence.
    const wchar_t* trace;
    // Whether the overflow is to be cleared on the device with command 52.
    bool clears;
};

class StatusCheck : public BrightwingRun, public ::testing::WithParamInterface<SStatusCase>
{
};

// The wait is 5 s and the period 1 s, so the check is due once more than 6 s have passed without
// readings: 6000 ms is not enough, 6001 ms is. The preparation has already sent one command 25, so
// the check's own makes two.
TEST_P(StatusCheck, NamesAnOverflowClearsItAndEndsTheRun)
{
    ZIVABrightwingSource* source = WithPeer(GetParam().options);
    Connect(source, {1});
    Record().SetDeltaT(1.0);
    ASSERT_EQ(0, H(source).PrepareForStart());
    H(source).StartCollection();
    EXPECT_DOUBLE_EQ(5.0, H(source).GetWaitBeforeOverflowCheck());
    mClock.Advance(6000);
    H(source).DoRetrieveData();
    EXPECT_EQ(1u, Received(25).size()) << "not yet: six seconds are not more than the wait plus a period";
    EXPECT_EQ(0, StopsPosted());
    mClock.Advance(1);
    TraceCapture traces;
    H(source).DoRetrieveData();
    EXPECT_EQ(2u, Received(25).size()) << "the ready check";
    EXPECT_EQ(1u, Received(16).size());
    EXPECT_EQ(GetParam().clears ? 1u : 0u, Received(52).size());
    EXPECT_EQ(1, StopsPosted());
    EXPECT_NE(std::wstring::npos, traces.Text().find(GetParam().trace))
        << GTextUtils::ConvertWideToNarrow(traces.Text());
}

// The status values are decimal: 64 is 0x40 and 96 is 0x60, the two overflow bits. A silent status
// command gives the overflow text without a buffer, which the line break right after the prefix
// verifies, and nothing is cleared. A status of zeros reports no overflow, so the trace just says
// that the readings stopped.
INSTANTIATE_TEST_SUITE_P(Answers, StatusCheck,
                         ::testing::Values(SStatusCase{{"status=64:96"}, L"OverFlow Error X1 overflow1X1 overflow2", true},
                                           SStatusCase{{"silent=16"}, L"OverFlow Error \n", false},
                                           SStatusCase{{"status=0:0"}, L"The device stopped sending readings", false}));

// --- Whole runs ---

TEST_F(BrightwingRun, ATimedRunCollectsEverySampleThePeerSent)
{
    ZIVABrightwingSource* source = WithPeer();
    Connect(source, {1, 2});
    Record().SetCollectMode(0);
    Record().SetDeltaT(0.05);
    Record().SetDuration(2.0);
    Record().SetSampleAtZero(true);
    TraceCapture traces;
    ASSERT_EQ(0, C().StartCollection(true)) << GTextUtils::ConvertWideToNarrow(traces.Text());
    ASSERT_TRUE(RunToTheEnd());

    const GColumn* time = mLatest->GetColumn(mLatest->GetTimeColumnID());
    ASSERT_NE(nullptr, time);
    // 2.0 s at 0.05 s is 40 intervals, and the sample at time zero makes 41 rows.
    ASSERT_EQ(41u, time->GetNumCells());
    for (std::uint32_t k = 0; k < 41; ++k)
        ASSERT_NEAR(k * 0.05, time->GetValueAt(k), 1e-9) << k;
    ExpectPeerSamples(source, 1, 41);
    ExpectPeerSamples(source, 2, 41);
    const std::vector<int> types = mPeer->CommandTypes();
    ASSERT_EQ(1u, Received(46).size());
    EXPECT_EQ(0x06, Received(46)[0].data[18]);
    // Gives the position of a command type's first occurrence. The order checked is ready check
    // (25), period (27), set-up block (46), start (24): the device must know period and channels
    // before it starts.
    const auto at = [&](int type) { return std::find(types.begin(), types.end(), type) - types.begin(); };
    EXPECT_LT(at(25), at(27));
    EXPECT_LT(at(27), at(46));
    EXPECT_LT(at(46), at(24));
}

// Five sensors measure every 2 ms at the fastest; the force, without its
// calibration, reads the first gauge.
TEST_F(BrightwingRun, AtTheTopRateEverySampleOfAllFiveSensorsArrives)
{
    // The run asks for 1 ms but is given 2 ms, so 2.0 s makes 1000 intervals and, with the one at
    // zero, 1001 samples. The peer is told to send just that many per channel.
    ZIVABrightwingSource* source = WithPeer({"samples=1001"});
    Connect(source, {3, 4, 5, 6, 7});
    Record().SetCollectMode(0);
    Record().SetDeltaT(0.001);
    Record().SetDuration(2.0);
    Record().SetSampleAtZero(true);
    ASSERT_EQ(0, C().StartCollection(true));
    ASSERT_TRUE(RunToTheEnd());
    ASSERT_EQ(1u, Received(27).size());
    // The device was told 2 ms, not the 1 ms requested.
    EXPECT_EQ((Bytes{2, 0, 0, 0}), Received(27)[0].data);
    for (int channel = 3; channel <= 7; ++channel)
        ExpectPeerSamples(source, channel, 1001);
    // No stop was asked for because of lost samples; 1001 per channel also stay below the 2000
    // that the ring holds.
    EXPECT_EQ(0, StopsPosted());
}
} // namespace
