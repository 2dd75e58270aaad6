// The Tarvik collect handler base against the simulated Tarvik: its input
// streams, the transport and interface set-up for each kind of input, the
// motion-detector thinning and the live readout pass.
#include "AssertionTesting.h"
#include "GPreferences.h"
#include "TarvikHandlerFixture.h"
#include "ZIVACollectHandlerTarvik.h"
#include "ZIVATarvikNRTBinaryInputStream.h"
#include "ZIVATarvikRTBinaryInputStream.h"
#include "ZIVATarvikTextInputStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
using TarvikHandler = RecordedHandler<ZIVACollectHandlerTarvik>;

class TarvikHandlerBase : public TarvikHandlerFixture
{
protected:
    std::vector<ZIVASensor*> InputsOf(const ZIVASource* source)
    {
        std::vector<ZIVASensor*> sensors;
        static_cast<ZIVABrain&>(Controller()).GetSensorPtrVector(sensors, 1, source->GetID());
        return sensors;
    }
    // Whole commands are compared, so counting "s" does not pick up "s{80,0}".
    static size_t CountOf(const std::vector<std::string>& commands, const std::string& command)
    {
        return static_cast<size_t>(std::count(commands.begin(), commands.end(), command));
    }
};

TEST_F(TarvikHandlerBase, ResetInputStreamMakesTheStreamOfTheKindAsked)
{
    struct Case
    {
        bool binary;
        bool nrt;
        // A reference, because std::type_info cannot be copied. The objects behind typeid live
        // until the program ends.
        const std::type_info& kind;
    };
    const Case cases[] = {
        {false, false, typeid(ZIVATarvikTextInputStream)},
        {true, false, typeid(ZIVATarvikRTBinaryInputStream)},
        {true, true, typeid(ZIVATarvikNRTBinaryInputStream)},
    };
    // Choosing a stream needs no source. One handler serves all the cases, so each reset also has
    // to replace a stream of another kind.
    ZIVACollectHandlerTarvik handler(nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind.name());
        handler.ResetInputStream(c.binary, c.nrt);
        ASSERT_NE(nullptr, handler.GetInputStream());
        // Applied to the object rather than the pointer, typeid gives the stream's dynamic type.
        EXPECT_EQ(c.kind, typeid(*handler.GetInputStream()));
        EXPECT_EQ(c.binary, handler.IsBinaryInput());
        EXPECT_EQ(c.nrt, handler.IsNRTBinaryInput());
        if (c.nrt)
        {
            EXPECT_EQ(handler.GetInputStream(), handler.GetNRTBinaryInputStream());
        }
    }
    // Stored input exists only in binary form, so asking for it as text is an assertion.
    EXPECT_ASSERTION(handler.ResetInputStream(false, true), "ZIVACollectHandlerTarvik::ResetInputStream");
    // With a text stream in place, asking for the binary one must assert instead of returning a
    // stream of the wrong kind.
    handler.ResetInputStream(false, false);
    EXPECT_ASSERTION(handler.GetBinaryInputStream(), "ZIVACollectHandlerTarvik::GetBinaryInputStream");
}

// Each kind of input hands the USB transport its settings in order, then
// tells the interface; the serial transport takes the same values with its
// trailing byte in the record.
TEST_F(TarvikHandlerBase, EachInputKindSetsUpTheTransportThenTheInterface)
{
    TarvikPeer peer(Kit(), {"good"});
    RecordingTarvikSource* source = ConnectRecording(peer);
    ASSERT_NE(nullptr, source->Recorder());
    // Two analog inputs fix the sizes expected below: two values of 2 bytes and a 4-byte time make
    // the 8 of "343 8".
    AddInput(source, 1, kAnalog5V);
    AddInput(source, 2, kAnalog5V);
    TarvikHandler handler(source);
    struct Case
    {
        const char* name;
        // Run inside the loop, not when the table is built, so the recorded messages and commands
        // belong to one case. The lambdas refer to the handler and source above, which outlive the
        // table.
        std::function<void()> setUp;
        std::vector<std::string> messages;
        std::vector<std::string> commands;
    };
    // A stored run carries one value of 2 bytes per point, so 100 points ask for 200 bytes. A run
    // of no points has no size to give and sends "344" instead. The binary kinds switch text mode
    // off first with "339 0"; the text kind only switches it on.
    const Case cases[] = {
        {"real-time binary (two 2-byte values and the 4-byte time a record)",
         [&]
         {
             // The order matters: the reset makes the stream, the converters give it its record
             // layout, and the set-up then takes the sizes from it.
             handler.ResetInputStream(true, false);
             handler.GetBinaryInputStream()->SetupConverters(InputsOf(source));
             handler.SetupBinaryInput();
         },
         {"339 0", "341 2", "343 8", "340 1"},
         {"s{4,0,-1}"}},
        {"stored run of 100 points", [&] { handler.SetupNRTBinaryInput(100); }, {"339 0", "341 1", "343 200", "340 0"},
         {"s{4,0,-1}"}},
        {"stored run of no points", [&] { handler.SetupNRTBinaryInput(0); }, {"339 0", "341 1", "344", "340 0"},
         {"s{4,0,-1}"}},
        {"text", [&] { handler.SetupTextInput(); }, {"339 1"}, {"s{4,0,0}"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Counting the commands already logged lets From return only those of this case.
        const size_t before = peer.Commands().size();
        // Drops the messages left from connecting or from the case before.
        source->Recorder()->TakeMessages();
        c.setUp();
        EXPECT_EQ(c.messages, source->Recorder()->TakeMessages());
        // The peer logs commands in its own time, so the test waits for the expected number before
        // it compares.
        ASSERT_TRUE(peer.WaitForCommands(before + c.commands.size()));
        EXPECT_EQ(c.commands, From(peer, before));
    }
    // The last case left the transport in text mode, so the binary set-up is repeated before the
    // transport's state is checked.
    handler.ResetInputStream(true, false);
    handler.GetBinaryInputStream()->SetupConverters(InputsOf(source));
    handler.SetupBinaryInput();
    const GDeviceIO* transport = source->GetDeviceIO();
    EXPECT_FALSE(transport->IsTextMode());
    EXPECT_TRUE(transport->IsBinaryPackets());
    EXPECT_EQ(2, transport->GetValuesPerGroup());

    TarvikPeer serialPeer({"good"});
    TestTarvikSource* serial = Connect(serialPeer);
    AddInput(serial, 1, kAnalog5V);
    AddInput(serial, 2, kAnalog5V);
    TarvikHandler serialHandler(serial);
    serialHandler.ResetInputStream(true, false);
    serialHandler.GetBinaryInputStream()->SetupConverters(InputsOf(serial));
    // The 8 bytes of the USB record plus one. The values per group stay at 2, since the extra byte
    // is not a value.
    ASSERT_EQ(9, serialHandler.GetBinaryInputStream()->GetBytesPerRecord()) << "with the trailing byte";
    serialHandler.SetupBinaryInput();
    EXPECT_EQ(2, serial->GetDeviceIO()->GetValuesPerGroup());
    EXPECT_TRUE(serial->GetDeviceIO()->IsBinaryPackets());
}

// Motion detectors are thinned only beside analog sensors in a run faster
// than their 31 Hz, and never beyond the interface's largest factor.
TEST_F(TarvikHandlerBase, MotionDetectorsAreThinnedOnlyBesideAnalogSensorsInFastRuns)
{
    // A factor no case produces, so finding it afterwards proves that the method did not write its
    // output.
    const unsigned kUntouched = 777;
    struct Case
    {
        const char* name;
        std::vector<SensorKind> sensors;
        double period;
        bool live;
        bool thinned;
        unsigned factor;
    };
    // The factor follows from the run's rate over 31 Hz: 50 Hz is 1.61 times as fast and gives 2,
    // 1000 Hz is 32.3 times and gives 33. At 50 kHz the quotient of about 1613 is cut to 1024. A
    // period of 0.032 s is only 1.008 times as fast and gives 1, which is written but thins
    // nothing.
    const Case cases[] = {
        {"50 Hz", {kMotion, kAnalog5V}, 0.02, false, true, 2},
        {"33 Hz", {kMotion, kAnalog5V}, 0.03, false, true, 2},
        {"10 V sensors are analog too", {kMotion, kAnalog10V}, 0.02, false, true, 2},
        {"1 kHz", {kMotion, kAnalog5V}, 0.001, false, true, 33},
        {"exactly 31 Hz", {kMotion, kAnalog5V}, 1.0 / 31.0, false, false, kUntouched},
        {"just above 31 Hz: factor 1 written", {kMotion, kAnalog5V}, 0.032, false, false, 1},
        {"no analog sensor", {kMotion, kPhotogate}, 0.02, false, false, kUntouched},
        {"no motion detector", {kAnalog5V}, 0.02, false, false, kUntouched},
        {"live readouts running", {kMotion, kAnalog5V}, 0.02, true, false, kUntouched},
        {"50 kHz: the interface's largest factor", {kMotion, kAnalog5V}, 0.00002, false, true, 1024},
    };
    TarvikPeer peer({"good"});
    TestTarvikSource* source = Connect(peer);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The source is shared by the cases, so the sensors of the last one must go before new
        // ones are added.
        Controller().mSensors.clear();
        int channel = 1;
        // Kinds with channelKind 0 take channels 1, 2, ... in turn; the others go to channel 5,
        // the one named in the factor command below.
        for (const SensorKind& kind : c.sensors)
            AddInput(source, kind.channelKind == 0 ? channel++ : 5, kind);
        TarvikHandler handler(source);
        if (c.live)
        {
            // The shared data is made before the live readouts start, and the assertion makes sure
            // that the case really runs with them on.
            handler.MakeSharedData();
            handler.StartLiveReadouts();
            ASSERT_TRUE(handler.AreLiveReadoutsOn());
        }
        unsigned factor = kUntouched;
        EXPECT_EQ(c.thinned, handler.CalcMotionDetectorUndersample(c.period, &factor));
        EXPECT_EQ(c.factor, factor);
        if (c.thinned)
        {
            // The interface is told the factor (channel 5 is ID 11), once. A
            // loaded machine's peer may log a command of the case before
            // (the live readouts') only now, so the factor commands are
            // looked for among what it logs from here on.
            const size_t before = peer.Commands().size();
            handler.SetMotionDetectorUndersample(factor);
            const std::string told = "s{106,11," + std::to_string(factor) + "}";
            const auto factorCommands = [&]
            {
                std::vector<std::string> commands;
                // A match of rfind at position 0 is a test for the prefix, so commands of other
                // kinds are passed over.
                for (const std::string& command : From(peer, before))
                    if (command.rfind("s{106,", 0) == 0)
                        commands.push_back(command);
                return commands;
            };
            // Each round waits for one more logged command than the round before, until a factor
            // command turns up. If the peer logs nothing more, the wait fails, the loop ends and
            // the comparison below reports the empty list.
            for (size_t count = before + 1; factorCommands().empty() && peer.WaitForCommands(count); ++count)
            {
            }
            EXPECT_EQ(std::vector<std::string>{told}, factorCommands());
        }
        // Ends the readouts of the live case before the next handler works with the same source.
        handler.StopLiveReadouts();
    }
}

TEST_F(TarvikHandlerBase, CountsTheSourcesSensorsByTypeCode)
{
    TarvikPeer peer({"good"});
    TestTarvikSource* source = Connect(peer);
    AddInput(source, 1, kAnalog5V);
    AddInput(source, 2, kAnalog5V);
    AddInput(source, 3, kAnalog10V);
    AddInput(source, 5, kMotion);
    // This sensor belongs to the source but appears in no expected slot, so its type must be
    // passed over without disturbing the other counts.
    AddInput(source, 6, {L"ODD", 14, 1});
    // Another interface's sensor is not counted.
    Controller().AddSensor(source->GetID() + 100, 1, L"TMP")->SetSensorTypeCode(2);
    TarvikHandler handler(source);
    ZIVACollectHandlerTarvik::ProbeTypeCounts counts{};
    // Starting from nines shows that the method clears the counts itself instead of adding to what
    // it is given.
    counts.fill(9);
    handler.CountProbeTypes(counts);
    ZIVACollectHandlerTarvik::ProbeTypeCounts expected{};
    expected[2] = 2;
    expected[3] = 1;
    expected[6] = 1;
    EXPECT_EQ(expected, counts);
}

// Live readouts switch the interface to text; a pass without live sensors
// neither halts the interface nor pauses for the readings, but still checks
// the sensors plugged in and pauses 100 ms.
TEST_F(TarvikHandlerBase, ALivePassWithoutLiveSensorsOnlyChecksTheSensorsPluggedIn)
{
    TarvikPeer peer(Kit(), {"good", "firmware=6.1"});
    RecordingTarvikSource* source = ConnectRecording(peer);
    ASSERT_EQ(0, source->DUDTestConnection());
    TarvikHandler handler(source);
    // Taken after the connection test, so the commands of that test are not counted among those of
    // the live readouts.
    const size_t before = peer.Commands().size();
    source->Recorder()->TakeMessages();
    handler.StartLiveReadouts();
    ASSERT_TRUE(handler.IsLiveReading());
    EXPECT_EQ((std::vector<std::string>{"340", "339 1"}), source->Recorder()->TakeMessages());
    ASSERT_TRUE(peer.WaitForCommands(before + 2));
    const std::vector<std::string> started = From(peer, before);
    // Only the first two commands are compared, since the running worker may already have sent
    // more. The wait above guarantees that there are two.
    EXPECT_EQ((std::vector<std::string>{"s", "s{4,0,0}"}), std::vector<std::string>(started.begin(), started.begin() + 2));
    // The worker is ended so that the pass below runs alone on the test thread; otherwise its
    // commands and pauses would mix with the worker's.
    handler.EndWorker();
    handler.TakePauses();
    const size_t start = peer.Commands().size();
    handler.DoLiveReadout();
    // Only the closing pause of 100 ms is left; the 50 ms for the readings is not taken.
    EXPECT_EQ(std::vector<unsigned>{100}, handler.TakePauses());
    ASSERT_TRUE(peer.WaitForCommands(start + 1));
    const std::vector<std::string> pass = From(peer, start);
    EXPECT_EQ(0u, CountOf(pass, "s")) << "no halt without live sensors";
    EXPECT_EQ(1u, CountOf(pass, "s{80,0}")) << "the sensors plugged in are checked";
}

// A pass reads each live sensor: a motion detector's distance goes back to
// its raw reading before it is calibrated again; a rotary motion sensor's
// count is dropped beside analog sensors; a value that is not a number is
// never stored.
TEST_F(TarvikHandlerBase, ALivePassStoresEachLiveSensorsCalibratedValue)
{
    // Stands for "nothing stored" in the table. NaN equals nothing, itself included, so the loop
    // below asks std::isnan instead of comparing.
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Plugged
    {
        int channel;
        SensorKind kind;
        double k1;
    };
    struct Case
    {
        const char* name;
        const char* reading;
        std::vector<Plugged> sensors;
        // Per sensor: the raw value stored and the calibrated value; NaN:
        // nothing stored.
        std::vector<double> raw;
    };
    // The calibrated value is the raw one times k1, with an offset of 0: 1.5 * 2.0 = 3.0. The
    // photogate case shows that a second sensor alone does not cost the rotary sensor its value;
    // an analog one does.
    const Case cases[] = {
        {"rotary alone", "reading=1.5", {{5, kRotary, 2.0}}, {1.5}},
        {"rotary beside a photogate", "reading=1.5", {{5, kRotary, 2.0}, {6, kPhotogate, 2.0}}, {1.5, 1.5}},
        {"rotary beside an analog sensor", "reading=1.5", {{1, kAnalog5V, 2.0}, {5, kRotary, 2.0}}, {1.5, kNaN}},
        {"no number", "reading=nan", {{1, kAnalog5V, 2.0}}, {kNaN}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Controller().mSensors.clear();
        // The reading is part of the peer's script, so each case needs its own peer and
        // connection.
        TarvikPeer peer({"good", "firmware=6.1", c.reading});
        TestTarvikSource* source = Connect(peer);
        for (const Plugged& p : c.sensors)
            AddInput(source, p.channel, p.kind, 0.0, p.k1);
        TarvikHandler handler(source);
        ASSERT_TRUE(handler.MakeSharedData());
        handler.StartLiveReadouts();
        handler.EndWorker();
        // Comes after the worker has ended, because until then it could store values of its own.
        // What is found below then stems from the one pass on this thread.
        handler.ClearSharedData();
        handler.TakePauses();
        const size_t start = peer.Commands().size();
        handler.DoLiveReadout();
        // With live sensors the pass pauses 50 ms for the readings and then 100 ms at its end.
        EXPECT_EQ((std::vector<unsigned>{50, 100}), handler.TakePauses());
        ASSERT_TRUE(peer.WaitForCommands(start + 1));
        // The halt must be the first command of the pass, ahead of the requests for readings.
        EXPECT_EQ("s", From(peer, start).front());
        for (size_t i = 0; i < c.sensors.size(); ++i)
        {
            const int channel = c.sensors[i].channel;
            if (std::isnan(c.raw[i]))
                EXPECT_TRUE(Values(handler, channel).empty()) << channel;
            else
            {
                // The calibrated value and the raw one are checked separately, so a value stored
                // without its calibration, or calibrated twice, is noticed.
                EXPECT_TRUE(SameValues({c.raw[i] * c.sensors[i].k1}, Values(handler, channel))) << channel;
                EXPECT_DOUBLE_EQ(c.raw[i], RawLiveValue(handler, channel)) << channel;
            }
        }
    }
}

TEST_F(TarvikHandlerBase, AMotionDetectorsLiveDistanceIsItsRawReadingCalibratedAgain)
{
    TarvikPeer peer({"good", "firmware=6.1", "reading=1.5"});
    TestTarvikSource* source = Connect(peer);
    // Motion detectors take part in live readouts here through this preference, so it is set
    // before the readouts start.
    GetAppPrefs()->mEnableMDLiveReadouts = true;
    AddInput(source, 5, kMotion, 0.0, 2.0);
    TarvikHandler handler(source);
    ASSERT_TRUE(handler.MakeSharedData());
    handler.StartLiveReadouts();
    handler.EndWorker();
    handler.ClearSharedData();
    handler.DoLiveReadout();
    // The distance the interface reports, corrected for the air.
    double distance = 0.0;
    // Reading the channel directly gives the distance to compare with, so the test needs no figure
    // of its own for the air correction.
    source->ReadChannelInputValue(5, &distance, 1);
    ASSERT_TRUE(std::isfinite(distance));
    EXPECT_TRUE(SameValues({distance}, Values(handler, 5)));
    // With k1 = 2.0 and no offset, the raw reading is half the distance, and calibrating it gives
    // the distance again. Calibrating the distance itself would store twice its value.
    EXPECT_DOUBLE_EQ(distance / 2.0, RawLiveValue(handler, 5));
}

// Each handler lacks one thing more than the next: the source, then the stream, then the open
// device. In each case the step returns 0 and not the -1 of an error.
TEST_F(TarvikHandlerBase, AWorkerStepWithoutAStreamOrAnOpenDeviceDoesNothing)
{
    TarvikPeer peer({"good"});
    TestTarvikSource* source = Connect(peer);
    ZIVACollectHandlerTarvik noSource(nullptr);
    EXPECT_EQ(0, noSource.DoRetrieveData());
    ZIVACollectHandlerTarvik noStream(source);
    EXPECT_EQ(0, noStream.DoRetrieveData());
    ZIVACollectHandlerTarvik closed(source);
    // The stream is set so that the closed device is the only reason left for the step to do
    // nothing.
    closed.ResetInputStream(true, false);
    source->CloseDeviceIO();
    EXPECT_EQ(0, closed.DoRetrieveData());
}
} // namespace
