// The Wren source over the simulated JotIO library: the input its sensor's
// range selects, the sensor's auto-ID from the device, the averaged live
// reading and its failures, zeroing at a live reading, the period a
// collection really gets, and a whole run through the real controller from
// the source the source server makes to the values in the latest data set,
// with the document element it is saved in.
#include "JotSourceFixture.h"
#include "TraceCapture.h"

#include "GColumn.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GWrenDevice.h"
#include "SCalibrationRecord.h"
#include "SSensorRecord.h"
#include "ZIVACollectHandlerWren.h"
#include "ZIVASensor.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <sstream>
#include <thread>

using namespace jot_test;

namespace
{
using Bytes = std::vector<unsigned char>;

// Adds to the shared fixture a Wren that is ready to measure, and access to its device object for
// the raw conversion that expected values are built from.
class WrenSource : public JotSources
{
protected:
    // A Wren with the catalogue's analog sensor on its channel.
    Wren* WrenWithSensor(const std::string& base = "wren")
    {
        Wren* wren = MakeWren(base);
        EXPECT_TRUE(C().ConnectSensorToChannel(wren->GetID(), 1, L"ANA", 20, false));
        // Opening the Wren has already sent its reset and LED commands. Emptying the log and the
        // message queue here lets a test compare the whole command list and count only the trouble
        // it causes itself.
        mLibrary.ClearLog();
        GMessenger::ClearPendingMessages();
        return wren;
    }
    // The cast gives null for a device of another class and for a source without a device. The
    // tests use the result at once, so call it only for a Wren that is open.
    static GWrenBaseDevice* Device(ZIVASource* source) { return dynamic_cast<GWrenBaseDevice*>(source->GetDeviceIO()); }
};
} // namespace

TEST_F(WrenSource, TheSourceServerMakesTheWrenAndTheProbe)
{
    // The qualified name calls GSourceServer's own NewSource and bypasses any override. The new
    // source is held by the unique_ptr here and is not registered with the controller, so no ID or
    // port is involved.
    std::unique_ptr<GDataSource> wren(Server().GSourceServer::NewSource(33, nullptr));
    std::unique_ptr<GDataSource> probe(Server().GSourceServer::NewSource(35, nullptr));
    EXPECT_NE(nullptr, dynamic_cast<ZIVAWrenSource*>(wren.get()));
    EXPECT_NE(nullptr, dynamic_cast<GDUDUSBDirectTempSource*>(probe.get()));
}

TEST_F(WrenSource, TheSensorsRangeSelectsTheInput)
{
    Wren* wren = MakeWren();
    // Type code 3 selects input 1. Codes 2 and 7 both select input 2, which shows that the second
    // input also serves codes that are not singled out.
    const struct
    {
        int probeType;
        Bytes input;
    } cases[] = {{3, {1}}, {2, {2}}, {7, {2}}};
    for (const auto& c : cases)
    {
        SSensorRecord record;
        record.idName = L"ANY";
        record.typeCode = c.probeType;
        // The sensor is built by hand and not connected through the controller, so the one input
        // command in the log comes from the SetupSensor call below.
        ZIVASensor sensor(record, wren->GetID(), 1, SCalibrationRecord());
        mLibrary.ClearLog();
        wren->SetupSensor(&sensor);
        EXPECT_EQ(std::vector<Bytes>{c.input}, Sent(41)) << c.probeType;
    }
    EXPECT_EQ(0, TroublePosted(wren->GetID()));

    SSensorRecord record;
    record.typeCode = 3;
    ZIVASensor sensor(record, wren->GetID(), 1, SCalibrationRecord());
    mLibrary.FailCommand(41, -1);
    wren->SetupSensor(&sensor);
    EXPECT_EQ(1, TroublePosted(wren->GetID()));

    // The offline Wren is given the same sensor. It has no device to send to and returns without a
    // command.
    Wren* offline = MakeOffline<Wren>();
    mLibrary.ClearLog();
    offline->SetupSensor(&sensor);
    EXPECT_TRUE(mLibrary.Commands().empty());
}

TEST_F(WrenSource, TheSensorIDComesFromTheDevice)
{
    // The ID is four bytes, lowest first: 0x2C, 0x01 is 0x012C, or 300. A negative ID is a valid
    // answer that names no sensor, so it gives false and 0 without trouble. A failed or short
    // reply gives false, posts trouble and leaves the caller's variable alone.
    const struct
    {
        const char* what;
        bool fails;
        Bytes reply;
        bool answer;
        int autoID;
        bool trouble;
    } cases[] = {
        {"ID 20", false, {0x14, 0, 0, 0}, true, 20, false},
        {"ID 300", false, {0x2C, 0x01, 0, 0}, true, 300, false},
        {"negative", false, {0xFF, 0xFF, 0xFF, 0xFF}, false, 0, false},
        {"failed", true, {0x14, 0, 0, 0}, false, 77, true},
        // Two bytes of an ID are no ID: the rest would be the buffer's.
        {"short", false, {0x14, 0}, false, 77, true},
        {"empty", false, {}, false, 77, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Wren* wren = MakeWren(c.what);
        mLibrary.Named(Name(c.what)).replies[40] = c.reply;
        if (c.fails)
            mLibrary.FailCommand(40, -1);
        // 77 is a value that no reply holds, so finding it afterwards proves that the variable was
        // not written.
        int autoID = 77;
        EXPECT_EQ(c.answer, wren->QueryChannelForID(1, &autoID));
        EXPECT_EQ(c.autoID, autoID);
        EXPECT_EQ(c.trouble ? 1 : 0, TroublePosted(wren->GetID()));
        if (c.autoID == 20)
        {
            EXPECT_EQ(ZIVASensorMap::GetSensorLongName(L"ANA"), wren->GetSensorNameForChannel(1));
        }
    }
}

TEST_F(WrenSource, ALiveReadingIsTheTruncatedMeanOfABurstAtTheLivePeriod)
{
    Wren* wren = WrenWithSensor();
    // Three 1001s and two 1000s in every five: the mean is 1000.6.
    mLibrary.Named(Name("wren")).generator = [](int k) { return k % 5 < 3 ? 1001 : 1000; };
    double value = 0.0;
    EXPECT_TRUE(wren->QueryForLiveData(1, &value));
    // Thirty readings hold eighteen 1001s and twelve 1000s, a sum of 30018 and a mean of 1000.6.
    // The fraction is cut off before the conversion, so the value is that of raw 1000 and not of
    // 1001.
    EXPECT_DOUBLE_EQ(Device(wren)->ConvertRawToValue(1000, 2, true), value);
    // The device is stopped before the period is set, then started, then stopped again, so a live
    // reading does not leave it measuring.
    EXPECT_EQ((std::vector<int>{25, 24, 25}), mLibrary.Commands());
    ASSERT_EQ(1, mLibrary.Count("JotSetMeasurementPeriod"));
    EXPECT_DOUBLE_EQ(0.006, mLibrary.Calls("JotSetMeasurementPeriod")[0].arguments.at(0));
    // Readings every 6 ms, passes every 10 ms: 30 readings after 18 passes.
    EXPECT_EQ(190u, wren->mPausedMs.load());
    EXPECT_EQ(0, TroublePosted(wren->GetID()));

    // The live readouts calibrate what the source read.
    ZIVASensor* sensor = C().GetSensorForChannelIndex(wren->GetID(), 1);
    ASSERT_NE(nullptr, sensor);
    // The catalogue's sensor calibrates as 1 + 2x. The zeroing test relies on the same line when
    // it expects 7 for an input of 3.
    EXPECT_DOUBLE_EQ(1.0 + 2.0 * value, sensor->CalibrateValue(value));
}

TEST_F(WrenSource, TooFewReadingsInAHundredPassesGiveNaNWithoutAReport)
{
    // No generator is set, so only the readings queued here arrive. They come 90 ms apart, the
    // tenth at 900 ms, which leaves the burst 20 short of its 30 when the hundred passes are over.
    Wren* wren = WrenWithSensor();
    // Ten readings in the second the burst may take.
    for (std::uint32_t k = 1; k <= 10; ++k)
        mLibrary.Arrive(Name("wren"), mClock.Now() + 90 * k, 5);
    double value = 0.0;
    // True does not promise a usable number: the call answers true and hands back NaN. Callers
    // have to test the value itself.
    EXPECT_TRUE(wren->QueryForLiveData(1, &value));
    EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(1000u, wren->mPausedMs.load());
    EXPECT_EQ(0, TroublePosted(wren->GetID()));
}

TEST_F(WrenSource, AFailingStopPeriodOrFinalStopIsTroubleAndNaN)
{
    // The stops are the answers to successive stop commands, so {0, -1} lets the first succeed and
    // the last fail. The period is set by a library call of its own and not by a command, so its
    // failure leaves a lone 25 in the log. A failed final stop discards a burst that was already
    // complete.
    const struct
    {
        const char* what;
        std::vector<int> stops;
        bool periodFails;
        std::vector<int> commands;
    } cases[] = {
        {"stop", {-1}, false, {25}},
        {"period", {}, true, {25}},
        {"final stop", {0, -1}, false, {25, 24, 25}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Wren* wren = WrenWithSensor(c.what);
        mLibrary.Named(Name(c.what)).generator = [](int) { return 1000; };
        for (int stop : c.stops)
            mLibrary.FailCommand(25, stop);
        if (c.periodFails)
            mLibrary.Fail("JotSetMeasurementPeriod", -1);
        double value = 0.0;
        EXPECT_TRUE(wren->QueryForLiveData(1, &value));
        EXPECT_TRUE(std::isnan(value));
        EXPECT_EQ(c.commands, mLibrary.Commands());
        EXPECT_EQ(1, TroublePosted(wren->GetID()));
    }
}

TEST_F(WrenSource, ZeroingTakesOneLiveReadingOfChannelOne)
{
    Wren* wren = WrenWithSensor();
    mLibrary.Named(Name("wren")).generator = [](int) { return 4000; };
    // Channel 7 is passed on purpose: the sensor on channel 1 is zeroed whatever number is given.
    wren->DUDZeroSensor(7);
    ZIVASensor* sensor = C().GetSensorForChannelIndex(wren->GetID(), 1);
    ASSERT_NE(nullptr, sensor);
    EXPECT_NEAR(0.0, sensor->CalibrateValue(Device(wren)->ConvertRawToValue(4000, 2, true)), 1e-9);
    EXPECT_EQ(1, Count(24));

    // A reading that fails zeroes nothing.
    Wren* other = WrenWithSensor("other");
    // The first stop fails, so the live reading is NaN. Using it as a zero point would spoil the
    // calibration; the sensor must still give 1 + 2 * 3 = 7.
    mLibrary.FailCommand(25, -1);
    ZIVASensor* untouched = C().GetSensorForChannelIndex(other->GetID(), 1);
    other->DUDZeroSensor(1);
    EXPECT_DOUBLE_EQ(1.0 + 2.0 * 3.0, untouched->CalibrateValue(3.0));

    // An offline Wren has no reading to zero at.
    Wren* offline = MakeOffline<Wren>();
    ASSERT_TRUE(C().ConnectSensorToChannel(offline->GetID(), 1, L"ANA", 20, false));
    offline->DUDZeroSensor(1);
    EXPECT_DOUBLE_EQ(7.0, C().GetSensorForChannelIndex(offline->GetID(), 1)->CalibrateValue(3.0));
}

TEST_F(WrenSource, TheCollectionPeriodIsTheDevicesLegalOneBelowTheSlowPeriod)
{
    Wren* wren = MakeWren();
    Wren* offline = MakeOffline<Wren>();
    // Modes 1 and 2 give 0.1 whatever period the record holds. In mode 0 the device turns 0.0126
    // into 0.013, while an offline source has no device to ask and keeps 0.0126. The lower limit
    // of 0.005 holds for both.
    const struct
    {
        ZIVAWrenSource* source;
        int mode;
        double period;
        double expected;
    } cases[] = {
        {wren, 1, 2.0, 0.1},     {wren, 2, 0.01, 0.1},      {wren, 0, 0.5, 0.5},    {wren, 0, 3.0, 3.0},
        {wren, 0, 0.0126, 0.013}, {wren, 0, 0.001, 0.005}, {wren, 0, 0.49, 0.49}, {offline, 0, 0.0126, 0.0126},
        {offline, 0, 0.001, 0.005},
    };
    for (const auto& c : cases)
    {
        Record().SetCollectMode(c.mode);
        Record().SetDeltaT(c.period);
        EXPECT_NEAR(c.expected, c.source->GetCollectionPeriod(&Record()), 1e-12)
            << c.mode << " " << c.period << (c.source == offline ? " offline" : "");
        EXPECT_NEAR(c.expected, c.source->CalculateLegalSamplePeriod(&Record()), 1e-12);
    }
    EXPECT_DOUBLE_EQ(0.005, wren->GetMinimumSamplePeriod(1.0, nullptr, false));
    EXPECT_DOUBLE_EQ(0.005, offline->GetMinimumSamplePeriod(1.0, nullptr, false));
    EXPECT_EQ(0, wren->GetSynchronizationClass());
}

// --- A whole run ---

TEST_F(WrenSource, TheControllerConnectsAWrenAndATimedRunFillsTheLatestDataSet)
{
    // The device's ID, firmware and readings are set before the source exists, because creating
    // the source opens the device and reads the version and serial number checked below.
    SimulatedJotIO::Device& device = Attach(kWrenProduct, "run");
    device.sensorID = 20;
    device.firmware = {0x00, 0x25, 0x01, 0x00, 0x00};
    device.deviceID = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
    // Readings climb by 100 counts, one per device period.
    device.generator = [](int k) { return 100 * k; };
    const int id = C().CreateDUDSource(33, Port(kWrenProduct, "run"));
    auto* wren = dynamic_cast<Wren*>(C().GetSourceByID(id, false));
    ASSERT_NE(nullptr, wren);
    EXPECT_TRUE(wren->IsDeviceOpen());
    EXPECT_DOUBLE_EQ(1.25, wren->GetFirmwareVersion());
    EXPECT_EQ(L"0A0B0C0D0E0F", wren->GetSerialNumber());
    ASSERT_NE(nullptr, dynamic_cast<ZIVACollectHandlerWren*>(wren->GetCollectHandler(0)));

    std::vector<SAutoIDValue> found;
    wren->AutoIDAllChannels(found, true);
    ASSERT_EQ(1u, found.size());
    ASSERT_EQ(L"ANA", found[0].sensorIDName);
    ASSERT_TRUE(C().ConnectSensorToChannel(id, 1, found[0].sensorIDName, 20, false));
    GMessenger::ClearPendingMessages();

    Record().SetCollectMode(0);
    Record().SetDeltaT(0.1);
    Record().SetDuration(2.0);
    // The sample at time zero adds a row: 2.0 s at 0.1 s gives 20 intervals and 21 values.
    Record().SetSampleAtZero(true);
    TraceCapture traces;
    ASSERT_EQ(0, C().StartCollection(true)) << GTextUtils::ConvertWideToNarrow(traces.Text());
    EXPECT_TRUE(wren->IsCollecting());
    mLibrary.ClearLog();
    wren->Identify();
    EXPECT_TRUE(mLibrary.Commands().empty()) << "no flashing while collecting";

    // The limit runs on the real clock, while the collection runs on the simulated one. A run that
    // never ends therefore fails after 30 s and does not hang the test.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (C().IsCollecting() && std::chrono::steady_clock::now() < limit)
    {
        // Each pass moves simulated time by 10 ms, so a run of 2 s takes about 200 passes. The
        // short real sleep gives other threads a turn.
        mClock.Advance(10);
        C().Message(295, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(C().IsCollecting()) << GTextUtils::ConvertWideToNarrow(traces.Text());
    EXPECT_EQ(0, TroublePosted(id));

    const GColumn* column = mLatest->GetColumn(C().GetColumnIDForChannel(id, 1));
    ASSERT_NE(nullptr, column);
    ZIVASensor* sensor = C().GetSensorForChannelIndex(id, 1);
    const std::uint32_t rows = column->GetNumCells();
    ASSERT_EQ(21u, rows);
    // Row k must hold exactly reading k, raw 100 * k, so row 0 is 0 and row 20 is 2000. A reading
    // lost, repeated or shifted by one would put every later row off by 100 counts.
    for (std::uint32_t k = 0; k < rows; ++k)
        ASSERT_DOUBLE_EQ(sensor->CalibrateValue(Device(wren)->ConvertRawToValue(static_cast<int>(100 * k), 2, true)),
                         column->GetValueAt(k))
            << "row " << k;

    // The document keeps the Wren's element; read back, it starts offline.
    std::wostringstream saved;
    saved.imbue(GFileNumberFacet::GetFileLocale());
    // The nesting depth is static and would carry over from anything written earlier. It is reset
    // because the element's start tag is expected at the very beginning of the text.
    GFileIO::sNestingDepth = 0;
    wren->WriteToXDUDStream(saved);
    const std::wstring text = saved.str();
    EXPECT_EQ(0u, text.find(GFileIO::FormatStartTag(GFileIO::kTagDUDWrenSource))) << GTextUtils::ConvertWideToNarrow(text);
    EXPECT_NE(std::wstring::npos, text.find(GFileIO::FormatEndTag(GFileIO::kTagDUDWrenSource)));

    // The original is destroyed before reading, so the only Wren found afterwards is the one from
    // the text. From here on the wren and sensor pointers must not be used.
    C().DestroyDUDSource(id, true);
    GMessenger::ClearPendingMessages();
    // The Wren's element is wrapped in the server's own tags, since it is the server that reads
    // it. The outer start tag is consumed by GetNextTag before ReadFromFile takes over.
    std::wistringstream stream(GFileIO::FormatStartTag(GFileIO::kTagDataSourceServer) + text +
                               GFileIO::FormatEndTag(GFileIO::kTagDataSourceServer));
    GFileIO reader(stream, 0, L"test");
    ASSERT_EQ(GFileIO::kTagDataSourceServer, reader.GetNextTag());
    // IDs are remapped while the element is read, so the source may come back under another
    // number. It is looked up by its type, 33, and not by the old ID.
    GStdObject::BeginIDRemapping();
    Server().ReadFromFile(reader);
    GStdObject::EndIDRemapping();
    EXPECT_FALSE(reader.HasReadError());
    const std::vector<int> ids = Server().GetDUDSourceIDs(33);
    ASSERT_EQ(1u, ids.size());
    ZIVASource* read = C().GetSourceByID(ids[0], false);
    ASSERT_NE(nullptr, dynamic_cast<ZIVAWrenSource*>(read));
    // The port type is dropped but its name is kept, and no device is opened, although the
    // simulated one is still attached. The serial number can then only have come from the saved
    // text.
    EXPECT_EQ(GPortRef::kNoPort, read->GetPortRef().GetPortType());
    EXPECT_EQ(GTextUtils::ConvertNarrowToWide(Name("run")), read->GetPortRef().GetDisplayName());
    EXPECT_EQ(nullptr, read->GetDeviceIO());
    EXPECT_EQ(L"0A0B0C0D0E0F", read->GetSerialNumber());
}
