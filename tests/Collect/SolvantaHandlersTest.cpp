// The collect handlers of the Solvanta family: the handler choice, the base
// (time column for analog data beside event sensors, event reading by time
// stamps, stop), the real-time handler's blocks and averaging groups, the
// slow handler's host-timed bursts, the digital-events rows and the audio
// handler's microphones and lock pair. Passes run on the test thread over
// the in-memory unit; the tick is the fixture's.
#include "SolvantaUnitDouble.h"
#include "TraceCapture.h"

#include "GColumn.h"
#include "GTextUtils.h"
#include "ZIVACollectHandlerSolvanta.h"
#include "ZIVACollectHandlerSolvantaAudio.h"
#include "ZIVACollectHandlerSolvantaDigitalEvents.h"
#include "ZIVACollectHandlerSolvantaRT.h"
#include "ZIVACollectHandlerSolvantaSlow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

namespace
{
// NaN is unequal to itself, so an EXPECT_EQ on a list that holds it would fail even for the right
// result. Expectations with empty cells therefore go through SameValues.
const double kNaN = std::nan("");

std::vector<double> NaNs(size_t n)
{
    return std::vector<double>(n, kNaN);
}

// The casts are tried in turn and the first that fits gives the name, so a handler class derived
// from one tested earlier would be reported under the earlier name. A null pointer fails each cast
// and falls through to "none"; "other" stands for a handler of a type not tested here.
std::string Kind(ZIVACollectHandler* handler)
{
    if (dynamic_cast<ZIVACollectHandlerSolvantaAudio*>(handler))
        return "audio";
    if (dynamic_cast<ZIVACollectHandlerSolvantaDigitalEvents*>(handler))
        return "digital events";
    if (dynamic_cast<ZIVACollectHandlerSolvantaSlow*>(handler))
        return "slow";
    if (dynamic_cast<ZIVACollectHandlerSolvantaRT*>(handler))
        return "real time";
    return handler ? "other" : "none";
}

class SolvantaHandlers : public HandlerFamilies
{
protected:
    // Writes the period and the mode into the record before the source and the handler are built,
    // so both are made under the settings of the case. The record is shared: a second call with
    // another period or mode also changes it for a pair made earlier. Add takes both raw pointers;
    // the tests use them but do not delete them.
    template <class Handler, class Source = FakeMini>
    std::pair<Source*, PacedHandler<Handler>*> Make(double period, int mode = 0)
    {
        Record().SetDeltaT(period);
        Record().SetCollectMode(mode);
        auto* source = new Source(&Server());
        auto* handler = new PacedHandler<Handler>(source, &mClock);
        Add(source, handler);
        return {source, handler};
    }
    // A sensor on a digital connector.
    ZIVASensor* AddDigital(ZIVASource* source, int channel, const std::wstring& idName, int typeCode = 7,
                           double k0 = 0.0, double k1 = 1.0)
    {
        ZIVASensor* sensor = AddSensor(source, channel, k0, k1, idName, typeCode);
        // The record is a local copy, so the changed channel kind has to be written back before it
        // counts. This must happen before a handler is chosen or prepared.
        SSensorRecord record = sensor->GetSensorMapRecord();
        record.channelKind = 1;
        sensor->SetSensorMapRecord(record);
        return sensor;
    }
    static void SetFamily(ZIVASensor* sensor, const std::wstring& family)
    {
        SSensorRecord record = sensor->GetSensorMapRecord();
        record.sensorFamily = family;
        sensor->SetSensorMapRecord(record);
    }
    // Entry and counting runs record no time: the latest run then has no
    // time column, and the shared data no time record.
    void WithoutTimeColumn()
    {
        // A lookup that gives null leaves the run as it is, so a loop over cases can call this
        // more than once.
        if (GColumn* time = mLatest->GetColumn(mLatest->GetTimeColumnID()))
        {
            time->SetMatchTag(L"");
            time->SetName(L"Clock", false);
        }
    }
    // The family name is fetched by its key rather than written out, so the tests follow the text
    // in the string table.
    static std::wstring CarbonDioxide() { return GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_FAMILY_CO2"); }
    // Sums the counts of one channel over the logged (channel, count) pairs, so a test need not
    // care whether the handler read in one piece or several: {1, 4}, {2, 6}, {1, 2} gives 6 for
    // channel 1.
    static int ReadsOf(const std::vector<std::pair<int, int>>& reads, int channel)
    {
        int total = 0;
        for (const auto& [c, count] : reads)
            if (c == channel)
                total += count;
        return total;
    }
};
} // namespace

// --- The handler choice ---

TEST_F(SolvantaHandlers, TheSourceChoosesTheHandlerByTheFirstMatchingRow)
{
    struct Sensor
    {
        const wchar_t* idName;
        int channel;
        bool digital;
        int type;
        bool carbonDioxide;
    };
    struct Case
    {
        const char* what;
        bool handheld;
        int mode;
        double period;
        std::vector<Sensor> sensors;
        std::string expected;
        bool oversampling;
    };
    const Sensor temperature{L"TMP", 1, false, 2, false};
    const Sensor microphone{L"ZJQMIC", 8, false, 13, false};
    const Sensor photogate{L"QPG", 5, true, 7, false};
    const Sensor motion{L"MD", 5, true, 6, false};
    const Sensor heatPulser{L"HP", 6, true, 12, false};
    const Sensor carbonDioxide{L"CO2", 2, false, 2, true};
    // Several rows stand in pairs on either side of a limit: 0.5 s gives the slow handler and 0.49
    // s the real-time one, and with carbon dioxide the limit lies between 3.9 s and 4.0 s. The
    // first row also has mode 3, which alone would give digital events, so it shows that the
    // microphone is looked at first.
    const Case cases[] = {
        {"microphone on the handheld", true, 3, 0.1, {temperature, microphone}, "audio", false},
        {"microphone on a Mini", false, 0, 0.1, {microphone}, "real time", false},
        {"digital events", false, 3, 1.0, {photogate}, "digital events", false},
        {"time based at the threshold", false, 0, 0.5, {temperature}, "slow", false},
        {"time based below the threshold", false, 0, 0.49, {temperature}, "real time", false},
        {"a motion detector stays slow", false, 0, 1.0, {temperature, motion}, "slow", false},
        {"a photogate needs real time", false, 0, 1.0, {temperature, photogate}, "real time", false},
        {"a heat pulser oversamples in real time",
         false,
         0,
         1.0,
         {temperature, heatPulser},
         "real time",
         true},
        {"carbon dioxide below its threshold", false, 0, 3.9, {carbonDioxide}, "real time", false},
        {"carbon dioxide at its threshold", false, 0, 4.0, {carbonDioxide}, "slow", false},
        {"events with entry", false, 1, 10.0, {temperature}, "real time", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Record().SetCollectMode(c.mode);
        Record().SetDeltaT(c.period);
        // Choosing the handler for the heat pulser switches oversampling on in the shared record.
        // Without this reset the rows after it would inherit the flag and fail their expectation
        // of false.
        Record().SetOversampling(false);
        // The two doubles are unrelated pointer types to the conditional operator, so each is cast
        // to the common base first.
        ZIVASolvantaBaseSource* source =
            c.handheld ? static_cast<ZIVASolvantaBaseSource*>(new FakeHandheld(&Server()))
                       : static_cast<ZIVASolvantaBaseSource*>(new FakeMini(&Server()));
        Server().AddSource(source);
        for (const Sensor& s : c.sensors)
        {
            ZIVASensor* sensor = s.digital ? AddDigital(source, s.channel, s.idName, s.type)
                                           : AddSensor(source, s.channel, 0.0, 1.0, s.idName, s.type);
            if (s.carbonDioxide)
                SetFamily(sensor, CarbonDioxide());
            // Of the sensors above, only the heat pulser has type code 12. Its record gets the
            // channel type here, before the handler is chosen.
            if (s.type == 12)
            {
                SSensorRecord record = sensor->GetSensorMapRecord();
                record.channelType = 2;
                sensor->SetSensorMapRecord(record);
            }
        }
        // The choice looks at the sensors and the record as they stand now, so all sensors must be
        // attached before this call. The handler lands at index 0, and index 1 stays null because
        // a source holds one handler.
        source->DUDCreateCollectHandler();
        EXPECT_EQ(c.expected, Kind(source->GetCollectHandler(0)));
        EXPECT_EQ(nullptr, source->GetCollectHandler(1));
        EXPECT_EQ(c.oversampling, Record().GetOversampling());
        // Made again, the previous handler goes.
        source->DUDCreateCollectHandler();
        EXPECT_EQ(nullptr, source->GetCollectHandler(1));
    }
}

// --- The base ---

TEST_F(SolvantaHandlers, AnalogMatrixGetsTimesAndEventColumnsOnlyBesideEventSensors)
{
    {
        auto [source, handler] = Make<ZIVACollectHandlerSolvantaRT>(0.1);
        AddSensor(source, 1);
        AddSensor(source, 2);
        ASSERT_EQ(0, PrepareAndStart(*handler));
        // The outer vector holds one column for each analog channel, the inner ones the points.
        // With analog sensors alone the call answers false and leaves this matrix as it was,
        // without a time column; an empty matrix gets the same answer.
        std::vector<std::vector<double>> matrix{{1, 2, 3}, {4, 5, 6}};
        const auto before = matrix;
        EXPECT_FALSE(handler->AddTimeIfNeededToAnalogMatrix(&matrix));
        EXPECT_EQ(before, matrix);
        std::vector<std::vector<double>> empty;
        EXPECT_FALSE(handler->AddTimeIfNeededToAnalogMatrix(&empty));
    }
    // Each column stands at its sensor's place among the input sensors,
    // also when the controller lists an event sensor between two analog ones.
    struct Case
    {
        const char* what;
        int eventChannel;
        int secondAnalogChannel;
        int eventColumn;
    };
    // The event column is counted after the time column at 0. Channels 1, 2, 5 put the event
    // sensor in column 3; channels 1, 5, 7 put it in column 2 and move the second analog sensor to
    // 3.
    for (const Case& c : {Case{"event sensor last", 5, 2, 3}, Case{"event sensor between", 5, 7, 2}})
    {
        SCOPED_TRACE(c.what);
        auto [source, handler] = Make<ZIVACollectHandlerSolvantaRT>(0.1);
        AddSensor(source, 1);
        AddSensor(source, c.secondAnalogChannel);
        // The event sensor is added last in both cases, so its place between channels 1 and 7 can
        // come only from the channel order, not from the order of adding.
        AddDigital(source, c.eventChannel, L"QPG");
        ASSERT_EQ(0, PrepareAndStart(*handler));
        std::vector<std::vector<double>> matrix{{1, 2, 3}, {4, 5, 6}};
        ASSERT_TRUE(handler->AddTimeIfNeededToAnalogMatrix(&matrix));
        ASSERT_EQ(4u, matrix.size());
        EXPECT_TRUE(SameValues({0.0, 0.1, 0.2}, matrix[0]));
        EXPECT_TRUE(SameValues(NaNs(3), matrix[static_cast<size_t>(c.eventColumn)]));
        EXPECT_TRUE(SameValues({1, 2, 3}, matrix[1]));
        EXPECT_TRUE(SameValues({4, 5, 6}, matrix[c.eventColumn == 3 ? 2 : 3]));
        // Three rows at 0.1 s were numbered 0.0, 0.1 and 0.2, which leaves the running time at
        // 0.3, the time of the next row.
        EXPECT_NEAR(0.3, handler->GetRunningTime(), 1e-12);
        // The times run on from pass to pass; only a preparation resets them.
        std::vector<std::vector<double>> next{{7}, {8}};
        ASSERT_TRUE(handler->AddTimeIfNeededToAnalogMatrix(&next));
        EXPECT_NEAR(0.3, next[0][0], 1e-12);
        ASSERT_EQ(0, PrepareAndStart(*handler));
        EXPECT_EQ(0.0, handler->GetRunningTime());
    }
}

TEST_F(SolvantaHandlers, EventSensorsAreReadByTheirTimeStampsIntoTheirOwnColumns)
{
    auto [source, handler] = Make<ZIVACollectHandlerSolvantaRT>(0.1);
    AddSensor(source, 1);
    AddDigital(source, 5, L"QPG");
    AddSensor(source, 7);
    // One time stamp unit on this channel is 0.01 s, so the stamps 12 and 30 below become 0.12 s
    // and 0.30 s. Tests that set no tick see 0.001 s for each unit: a stamp of 100 reads as 0.1 s.
    source->mTicks[5] = 0.01;
    ASSERT_EQ(0, PrepareAndStart(*handler));

    // Time stamps of 0 or below are dropped; when all are, nothing is handed on.
    source->Queue(5, {1, 0, 1}, {0, -5, 0});
    EXPECT_EQ(0, handler->DoRetrieveDigitalData());
    // Dropped events are still taken from the unit. If they were left waiting, the next pass would
    // meet them again.
    EXPECT_EQ(0, source->Waiting(5));
    EXPECT_TRUE(Values(*handler, 5).empty());
    EXPECT_TRUE(Values(*handler, 0).empty());

    // The middle event has stamp 0 and goes, together with its value 0, so two rows remain and
    // values and times stay paired.
    source->Queue(5, {1, 0, 1}, {12, 0, 30});
    EXPECT_EQ(0, handler->DoRetrieveDigitalData());
    EXPECT_TRUE(SameValues({0.12, 0.30}, Values(*handler, 0)));
    EXPECT_TRUE(SameValues({1, 1}, Values(*handler, 5)));
    // The analog sensors on both sides of the event sensor get an empty cell for each event row,
    // which keeps all columns the same length.
    EXPECT_TRUE(SameValues(NaNs(2), Values(*handler, 1)));
    EXPECT_TRUE(SameValues(NaNs(2), Values(*handler, 7)));
}

TEST_F(SolvantaHandlers, AFailedEventReadStillHandsOnTheEventsReadBeforeIt)
{
    for (const bool failing : {false, true})
    {
        SCOPED_TRACE(failing ? "failed read" : "short read");
        auto [source, handler] = Make<ZIVACollectHandlerSolvantaRT>(0.1);
        AddSensor(source, 1);
        AddDigital(source, 5, L"QPG");
        AddDigital(source, 6, L"QPG");
        ASSERT_EQ(0, PrepareAndStart(*handler));
        // Channel 5 is read first and succeeds, so its stamps 100 and 200 become rows at 0.1 s and
        // 0.2 s. The stamps 150 and 250 of channel 6 must not appear, since its read fails or
        // comes back one short.
        source->Queue(5, {1, 0}, {100, 200});
        source->Queue(6, {1, 0}, {150, 250});
        if (failing)
            source->mFailingReads.insert(6);
        else
            source->mShortBy[6] = 1;
        TraceCapture trace;
        // The result is -1 although rows are handed on: the caller learns of the failure, and the
        // events already taken from the unit are not lost.
        EXPECT_EQ(-1, handler->DoRetrieveDigitalData());
        EXPECT_NE(std::wstring::npos,
                  trace.Text().find(L"Can't get measurements: " + source->GetSourceDescription(false)));
        EXPECT_TRUE(SameValues({0.1, 0.2}, Values(*handler, 0)));
        EXPECT_TRUE(SameValues({1, 0}, Values(*handler, 5)));
        EXPECT_TRUE(SameValues(NaNs(2), Values(*handler, 6)));
    }
}

TEST_F(SolvantaHandlers, PreparationStartsTheCarryOverAfreshAndTheSourceStopsThroughTheHandler)
{
    auto [source, handler] = Make<ZIVACollectHandlerSolvantaRT>(0.1);
    AddSensor(source, 1);
    EXPECT_EQ(50000u, handler->GetMinimumPendingSize());
    ASSERT_EQ(0, handler->PrepareForStart());
    EXPECT_EQ(1, source->mCarryOverClears);
    // Preparation has already stopped the interface once, so the stop through the source is
    // measured against the count taken here.
    const int stops = source->mStops;
    source->Stop();
    EXPECT_EQ(stops + 1, source->mStops);
    // A refusal by the unit must come back as the handler's own result instead of being swallowed.
    source->mStopOK = false;
    EXPECT_FALSE(handler->StopAndClear());
}

// --- Real time ---

TEST_F(SolvantaHandlers, RealTimeReadsTheCommonCountInWholeGroupsFromEveryChannel)
{
    struct Case
    {
        const char* what;
        std::vector<int> waiting;
        int averaging;
        unsigned factor;
        int readEach;
        size_t points;
    };
    // The channel with the fewest waiting sets the count for all. The smallest of 10, 7 and 12 is
    // 7, cut to 6 for groups of 2, giving 3 points. With factor 4 the smallest, 10, is cut to 8.
    // In the third row 13 is cut to 12, which divides by both 4 and 3, and groups of 3 give 4
    // points. A count below one group reads nothing and leaves the measurements for a later pass.
    const Case cases[] = {
        {"10, 7, 12 in groups of 2", {10, 7, 12}, 2, 1, 6, 3},
        {"whole motion-detector factors", {10, 11, 12}, 1, 4, 8, 8},
        {"factor 4, then groups of 3", {13, 13, 13}, 3, 4, 12, 4},
        {"fewer than a group", {1, 5, 5}, 2, 1, 0, 0},
        {"a channel with nothing waiting", {5, 0, 5}, 1, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The group size comes from the source only with oversampling on, so the flag is set
        // before the handler is made and prepared.
        Record().SetOversampling(true);
        auto [source, handler] = Make<ZIVACollectHandlerSolvantaRT>(0.1);
        source->mOversample = c.averaging;
        source->mFactor = c.factor;
        for (int channel = 1; channel <= 3; ++channel)
            AddSensor(source, channel);
        ASSERT_EQ(0, PrepareAndStart(*handler));
        EXPECT_EQ(static_cast<std::uint32_t>(c.averaging), handler->GetAveragingCount());
        for (int channel = 1; channel <= 3; ++channel)
            source->QueueCount(channel, c.waiting[static_cast<size_t>(channel - 1)]);
        EXPECT_EQ(0, handler->DoRetrieveData());
        for (int channel = 1; channel <= 3; ++channel)
        {
            // The count read is checked apart from the points handed on, because averaging makes
            // them differ: 6 readings in groups of 2 give 3 points. Equal counts on each channel
            // keep the columns aligned row by row.
            EXPECT_EQ(c.readEach, ReadsOf(source->mReads, channel)) << channel;
            EXPECT_EQ(c.points, Values(*handler, channel).size()) << channel;
        }
    }
    Record().SetOversampling(false);
}

TEST_F(SolvantaHandlers, RealTimeGroupMeansAreTruncatedIntegerMeansSummedWithoutOverflow)
{
    Record().SetOversampling(true);
    auto [source, handler] = Make<ZIVACollectHandlerSolvantaRT>(0.1);
    source->mOversample = 4;
    source->mVoltsPerCount = 0.5;
    // With 0.5 volts for each count, 1 + 2v comes to 1 + mean, so the expected values show the
    // integer mean directly.
    AddSensor(source, 1, 1.0, 2.0);
    ASSERT_EQ(0, PrepareAndStart(*handler));
    // Four of the largest int add up to 8589934588, more than 32 bits hold, so this group comes
    // out right only if the sum is kept in a wider type. The other groups add up to 7, 33 and -27,
    // and their means 1.75, 8.25 and -6.75 are cut to 1, 8 and -6.
    const int big = std::numeric_limits<int>::max();
    source->Queue(1, {1, 2, 2, 2, 8, 8, 8, 9, big, big, big, big, -7, -7, -7, -6});
    EXPECT_EQ(0, handler->DoRetrieveData());
    // Means 1, 8, the largest reading and -6 (toward zero), each to volts
    // (x 0.5), then through the sensor's 1 + 2v.
    EXPECT_TRUE(SameValues({2.0, 9.0, 1.0 + static_cast<double>(big), -5.0}, Values(*handler, 1)));
    ASSERT_FALSE(source->mConversions.empty());
    EXPECT_EQ((std::pair<int, int>(1, 2)), source->mConversions.front());
    Record().SetOversampling(false);
}

TEST_F(SolvantaHandlers, RealTimeWithNothingWaitingStillReadsTheEventSensors)
{
    auto [source, handler] = Make<ZIVACollectHandlerSolvantaRT>(0.1);
    AddSensor(source, 1);
    AddDigital(source, 5, L"QPG");
    ASSERT_EQ(0, PrepareAndStart(*handler));
    source->Queue(5, {1, 0}, {100, 300});
    EXPECT_EQ(0, handler->DoRetrieveData());
    // Nothing waits on the analog channel, so no read is made there at all, yet the pass goes on
    // to the event sensor instead of returning early.
    EXPECT_EQ(0, ReadsOf(source->mReads, 1));
    EXPECT_TRUE(SameValues({1, 0}, Values(*handler, 5)));
    EXPECT_TRUE(SameValues(NaNs(2), Values(*handler, 1)));
}

TEST_F(SolvantaHandlers, RealTimeDropsEachChannelsFirstMeasurementOnceInCountingEventRuns)
{
    struct Case
    {
        const char* what;
        int mode;
        bool dropped;
    };
    for (const Case& c :
         {Case{"selected events", 2, true}, Case{"events with entry", 1, true}, Case{"time based", 0, false}})
    {
        SCOPED_TRACE(c.what);
        // The time column is taken away before the handler is made, and only for the two event
        // modes; the time-based case comes last and uses a run of its own kind.
        if (c.mode != 0)
            WithoutTimeColumn();
        auto [source, handler] = Make<ZIVACollectHandlerSolvantaRT>(0.1, c.mode);
        AddSensor(source, 1);
        // This digital sensor is queued by count like the analog one, not by time stamps, so it
        // shares the common count and loses its first measurement with it. Dropping it on one
        // channel alone would shift the rows against each other.
        AddDigital(source, 5, L"DC", 10);
        ASSERT_EQ(0, PrepareAndStart(*handler));
        EXPECT_EQ(c.dropped, handler->IsFirstMeasurementPending());
        // A pass that finds nothing keeps the drop for later.
        EXPECT_EQ(0, handler->DoRetrieveData());
        EXPECT_EQ(c.dropped, handler->IsFirstMeasurementPending());
        // QueueCount queues the numbers from 1 upwards, here 1 to 5, so the missing 1 in the
        // expectation shows that it was the first measurement that went, not the last.
        source->QueueCount(1, 5);
        source->QueueCount(5, 5);
        EXPECT_EQ(0, handler->DoRetrieveData());
        EXPECT_FALSE(handler->IsFirstMeasurementPending());
        const std::vector<double> first =
            c.dropped ? std::vector<double>{2, 3, 4, 5} : std::vector<double>{1, 2, 3, 4, 5};
        EXPECT_TRUE(SameValues(first, Values(*handler, 1)));
        EXPECT_TRUE(SameValues(first, Values(*handler, 5)));
        // Clears the values already handed on, so the check below sees only the second batch. That
        // batch keeps its 1, which shows that the drop happens once in a run and not once in a
        // pass.
        Drain(*handler);
        source->QueueCount(1, 3);
        source->QueueCount(5, 3);
        EXPECT_EQ(0, handler->DoRetrieveData());
        EXPECT_TRUE(SameValues({1, 2, 3}, Values(*handler, 1)));
    }
}

TEST_F(SolvantaHandlers, RealTimeHandsOnTheChannelsReadBeforeAFailedOneAndReportsTheLostStep)
{
    struct Case
    {
        const char* what;
        bool failing;
        int shortBy;
    };
    for (const Case& c : {Case{"short read", false, 1}, Case{"failed read", true, 0}})
    {
        SCOPED_TRACE(c.what);
        auto [source, handler] = Make<ZIVACollectHandlerSolvantaRT>(0.1);
        for (int channel = 1; channel <= 3; ++channel)
            AddSensor(source, channel);
        AddDigital(source, 5, L"QPG");
        ASSERT_EQ(0, PrepareAndStart(*handler));
        for (int channel = 1; channel <= 3; ++channel)
            source->QueueCount(channel, 4);
        // This event shows how far the pass gets. The failed read on channel 2 ends the pass
        // before the event sensors, so the event is still waiting afterwards and can be read next
        // time.
        source->Queue(5, {1}, {100});
        if (c.failing)
            source->mFailingReads.insert(2);
        source->mShortBy[2] = c.shortBy;
        // A queued output command must go out even in a pass whose reading fails; the list of sent
        // commands is checked at the end.
        handler->PostDeferredCommand(SDeferredCommand{});
        TraceCapture trace;
        EXPECT_EQ(-1, handler->DoRetrieveData());
        EXPECT_NE(std::wstring::npos,
                  trace.Text().find(L"Can't get measurements: " + source->GetSourceDescription(false)));
        // Channel 1 was read before the failure and keeps its 4 values. Channel 2 failed and
        // channel 3 was not reached, so both are filled with 4 empty cells to keep the rows whole.
        EXPECT_TRUE(SameValues({1, 2, 3, 4}, Values(*handler, 1)));
        EXPECT_TRUE(SameValues(NaNs(4), Values(*handler, 2)));
        EXPECT_TRUE(SameValues(NaNs(4), Values(*handler, 3)));
        // The rows carry their times; the event sensor waits for the next pass.
        EXPECT_TRUE(SameValues({0.0, 0.1, 0.2, 0.3}, Values(*handler, 0)));
        EXPECT_EQ(1, source->Waiting(5));
        EXPECT_TRUE(source->GetTroubleReported());
        EXPECT_EQ(std::vector<int>{0}, source->mDeferred);
    }
}

TEST_F(SolvantaHandlers, RealTimePreparationAnswersTheFailingStep)
{
    struct Case
    {
        const char* what;
        bool stopOK;
        int periodCode;
        bool maskOK;
        int expected;
        size_t periods;
        size_t masks;
    };
    // The counts show where preparation ends: stop, sensor setup, period, then channel mask. A
    // refused stop leaves both counts at 0; a refused period was asked for once, but no mask
    // follows. The period's own code, -7, comes back unchanged, while a refused stop or mask gives
    // -1.
    const Case cases[] = {
        {"prepared", true, 0, true, 0, 1, 1},
        {"the interface does not stop", false, 0, true, -1, 0, 0},
        {"the period is refused", true, -7, true, -7, 1, 0},
        {"the channel mask is refused", true, 0, false, -1, 1, 1},
    };
    Record().SetOversampling(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto [source, handler] = Make<ZIVACollectHandlerSolvantaRT>(0.25);
        source->mOversample = 3;
        AddSensor(source, 1);
        source->mStopOK = c.stopOK;
        source->mPeriodCode = c.periodCode;
        source->mMaskOK = c.maskOK;
        EXPECT_EQ(c.expected, handler->PrepareForStart());
        ASSERT_EQ(c.periods, source->mPeriods.size());
        EXPECT_EQ(c.masks, source->mMasks.size());
        // Sensor setup depends only on the stop: it has run once even where the period or the mask
        // is refused later.
        EXPECT_EQ(c.stopOK ? 1 : 0, source->mSensorSetups);
        if (!source->mPeriods.empty())
        {
            // The period goes to the unit as the run's own 0.25 s, not divided by the group size,
            // which is passed beside it as 3.
            EXPECT_EQ(std::make_tuple(0.25, 3u, 0.02, 0.04, false), source->mPeriods.front());
        }
        if (!source->mMasks.empty())
        {
            EXPECT_TRUE(source->mMasks.front());
        }
    }
    Record().SetOversampling(false);
}

TEST_F(SolvantaHandlers, RealTimeStartCommandsLeaveTogetherAndEveryWorkerStarts)
{
    auto [first, firstHandler] = Make<ZIVACollectHandlerSolvantaRT>(0.1);
    AddSensor(first, 1);
    auto [second, secondHandler] = Make<ZIVACollectHandlerSolvantaRT>(0.1);
    AddSensor(second, 1);
    ASSERT_EQ(0, firstHandler->PrepareForStart());
    ASSERT_EQ(0, secondHandler->PrepareForStart());
    // The two sources fail in different ways: the first cannot send its command, and the second
    // answers after 1001 ms, one more than the 1000 ms that the handler waits.
    first->mSendCode = -1;
    second->mReplyDelayMs = 1001;
    TraceCapture trace;
    first->DUDSynchronizedStart();
    second->DUDSynchronizedStart();
    EXPECT_EQ(std::vector<int>{24}, first->mCommands);
    EXPECT_EQ(std::vector<int>{24}, second->mCommands);
    // No reply has been waited for yet. Waiting inside the first start would delay the command of
    // the second source by up to a second, and the runs would not begin together.
    EXPECT_TRUE(first->mReplyTimeouts.empty());
    // The second half of the start waits for the reply and then starts the worker. It must come
    // after DUDSynchronizedStart has been called on each source. Neither the failed send nor the
    // late reply keeps a worker from starting.
    first->DUDSynchronizedStartCleanup();
    second->DUDSynchronizedStartCleanup();
    EXPECT_EQ(std::vector<int>{1000}, first->mReplyTimeouts);
    EXPECT_EQ(std::vector<int>{1000}, second->mReplyTimeouts);
    EXPECT_TRUE(firstHandler->HasThread());
    EXPECT_TRUE(secondHandler->HasThread());
    // Both workers are ended before the trace text is read, so they cannot add to it during the
    // count.
    firstHandler->EndWorker();
    secondHandler->EndWorker();
    // Each failure is traced once, with the source's description.
    const std::wstring text = trace.Text();
    auto count = [&text](const std::wstring& what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(1, count(L"Can't send start command on " + first->GetSourceDescription(false)));
    EXPECT_EQ(1, count(L"Can't Get Response on " + second->GetSourceDescription(false)));
}

// --- Slow ---

TEST_F(SolvantaHandlers, SlowBurstsAreCentredOnTheirDueTimes)
{
    auto [source, handler] = Make<ZIVACollectHandlerSolvantaSlow>(10.0);
    AddSensor(source, 1, 1.0, 2.0);
    ASSERT_EQ(0, PrepareAndStart(*handler));
    EXPECT_TRUE(handler->IsPolledCollection());
    EXPECT_EQ(50, handler->GetBurstSize());
    // The three bursts are constant at 10, 20 and 30, so their means are exact and 1 + 2v gives
    // 21, 41 and 61.
    for (int burst = 0; burst < 3; ++burst)
        source->mBursts[1].push_back(std::vector<int>(50, 10 * (burst + 1)));

    // Due at once, then 25 samples of 0.001 s ahead of 10 s and 20 s.
    struct Step
    {
        std::uint32_t at;
        int starts;
    };
    const std::uint32_t t0 = mClock.Now();
    // Half of a 50-sample burst at 0.001 s is 25 ms, so the burst due at 10000 ms must start at
    // 9975 ms. Each later burst is tried 1 ms early, when nothing may start, and then exactly on
    // time.
    for (const Step& step : {Step{0, 1}, Step{9974, 1}, Step{9975, 2}, Step{19974, 2}, Step{19975, 3}})
    {
        // The step is reckoned from the present clock, so whatever a pass has added to it is made
        // up for. The difference is unsigned: a target already behind the clock would wrap to a
        // huge advance, so the steps must rise.
        mClock.Advance(t0 + step.at - mClock.Now());
        EXPECT_EQ(0, handler->DoRetrieveData()) << step.at;
        EXPECT_EQ(step.starts, source->mStarts) << step.at;
    }
    EXPECT_EQ(3u, handler->GetPointsTaken());
    // The bursts were queued beforehand, so no pass had to wait for data and the clock moved only
    // by the steps above.
    EXPECT_EQ(0u, handler->mPausedMs.load());
    EXPECT_TRUE(SameValues({21.0, 41.0, 61.0}, Values(*handler, 1)));
    EXPECT_TRUE(SameValues({0.0, 10.0, 20.0}, Values(*handler, 0)));
    // The interface runs only during a burst.
    EXPECT_EQ(1 + 3, source->mStops);
}

TEST_F(SolvantaHandlers, SlowBurstSettingsFollowTheSensors)
{
    struct Case
    {
        const char* what;
        bool carbonDioxide;
        bool motion;
        int size;
        double period;
        std::uint32_t timeout;
    };
    const Case cases[] = {
        {"fast burst", false, false, 50, 0.001, 500},
        {"motion detector", false, true, 10, 0.02, 500},
        {"carbon dioxide", true, false, 200, 0.01, 4000},
        {"carbon dioxide wins over the motion detector", true, true, 200, 0.01, 4000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto [source, handler] = Make<ZIVACollectHandlerSolvantaSlow>(10.0);
        ZIVASensor* sensor = AddSensor(source, 1);
        if (c.carbonDioxide)
            SetFamily(sensor, CarbonDioxide());
        if (c.motion)
            AddSensor(source, 2, 0.0, 1.0, L"MD");
        ASSERT_EQ(0, PrepareAndStart(*handler));
        EXPECT_EQ(c.size, handler->GetBurstSize());
        EXPECT_DOUBLE_EQ(c.period, handler->GetBurstPeriod());
        EXPECT_EQ(c.timeout, handler->GetBurstTimeoutMs());
        ASSERT_EQ(1u, source->mPeriods.size());
        EXPECT_EQ(std::make_tuple(c.period, 1u, 0.02, 0.04, false), source->mPeriods.front());
        // Nothing arrives: each channel is waited for as long, then is NaN.
        TraceCapture trace;
        EXPECT_EQ(0, handler->DoRetrieveData());
        // The wait is spent on each channel in turn, so it adds up: two channels at 500 ms pause
        // for 1000 ms, and two at 4000 ms for 8000 ms. Running out of time is not a failed read,
        // so the pass still answers 0 and hands on a row of empty cells.
        const std::uint32_t channels = c.motion ? 2 : 1;
        EXPECT_EQ(c.timeout * channels, handler->mPausedMs.load());
        EXPECT_NE(std::wstring::npos,
                  trace.Text().find(L"Couldn't get the requested number of points and we timed out."));
        EXPECT_TRUE(SameValues({kNaN}, Values(*handler, 1)));
    }
}

TEST_F(SolvantaHandlers, SlowMotionDetectorMeansLeaveOutZeros)
{
    struct Case
    {
        const char* what;
        std::vector<int> burst;
        double mean;
    };
    // Only the readings other than 0 count: (512 + 514) / 2 is 513, where dividing by all ten
    // would give 102. The mean 513.5 of 512 and 515 is cut to 513. A burst of zeros leaves nothing
    // to divide by and must give 0, not NaN.
    const Case cases[] = {
        {"echoes among misses", {0, 0, 0, 0, 0, 0, 0, 0, 512, 514}, 513.0},
        {"no echo at all", std::vector<int>(10, 0), 0.0},
        {"truncated toward zero", {0, 0, 0, 0, 0, 0, 0, 0, 512, 515}, 513.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto [source, handler] = Make<ZIVACollectHandlerSolvantaSlow>(1.0);
        AddSensor(source, 1, 0.0, 1.0, L"MD");
        ASSERT_EQ(0, PrepareAndStart(*handler));
        source->mBursts[1].push_back(c.burst);
        EXPECT_EQ(0, handler->DoRetrieveData());
        EXPECT_TRUE(SameValues({c.mean}, Values(*handler, 1)));
    }
}

TEST_F(SolvantaHandlers, SlowBurstFailuresKeepTheLaterPointsAtTheirTimes)
{
    auto [source, handler] = Make<ZIVACollectHandlerSolvantaSlow>(1.0);
    AddSensor(source, 1);
    AddSensor(source, 2);
    ASSERT_EQ(0, PrepareAndStart(*handler));
    const std::uint32_t t0 = mClock.Now();
    // Sets the clock to a moment counted from the start and makes one pass. The moments must rise
    // and leave room for the pauses of the pass before, since the unsigned difference would wrap
    // otherwise. The missing burst at 0 ms costs a 500 ms wait, well short of the next call at
    // 1000 ms.
    auto passAt = [&](std::uint32_t ms)
    {
        mClock.Advance(t0 + ms - mClock.Now());
        return handler->DoRetrieveData();
    };
    // One channel's burst does not come: NaN for it alone.
    source->mBursts[1].push_back(std::vector<int>(50, 4));
    EXPECT_EQ(0, passAt(0));
    // A failed read: the burst's row is empty, the result -1.
    source->mBursts[1].push_back(std::vector<int>(50, 5));
    source->mBursts[2].push_back(std::vector<int>(50, 6));
    source->mFailingReads.insert(2);
    {
        TraceCapture trace;
        EXPECT_EQ(-1, passAt(1000));
        EXPECT_NE(std::wstring::npos,
                  trace.Text().find(L"Can't get measurements: " + source->GetSourceDescription(false)));
    }
    source->mFailingReads.clear();
    // The interface does not start: no burst, nothing counted, tried again.
    source->mStartOK = false;
    EXPECT_EQ(0, passAt(2000));
    // The burst with the failed read counts as a point although its row is empty, because its
    // place in time is used up. The burst that did not start leaves the count at 2 and stays due.
    EXPECT_EQ(2u, handler->GetPointsTaken());
    source->mStartOK = true;
    source->mBursts[1].push_back(std::vector<int>(50, 7));
    source->mBursts[2].push_back(std::vector<int>(50, 8));
    EXPECT_EQ(0, passAt(2100));
    // The 5 that channel 1 delivered in the second burst is missing: when one channel's read
    // fails, the whole row is left empty.
    EXPECT_TRUE(SameValues({4, kNaN, 7}, Values(*handler, 1)));
    EXPECT_TRUE(SameValues({kNaN, kNaN, 8}, Values(*handler, 2)));
    // Times follow from the number of points and the period, not from the clock, so the burst
    // repeated at 2100 ms still stands at 2.0 s.
    EXPECT_TRUE(SameValues({0.0, 1.0, 2.0}, Values(*handler, 0)));
}

// --- Digital events ---

TEST_F(SolvantaHandlers, PhotogateEventsBecomeRowsTimedFromTheRunsStart)
{
    struct Case
    {
        const char* what;
        double startTime;
        std::vector<double> times;
    };
    // In a new run the first kept event is time 0: stamps 5000, 5120 and 5300 at 0.001 s give 0,
    // 0.12 and 0.3. In a continued run the start time is added to the full stamp instead, so 12 +
    // 5 gives 17 and not 12.
    for (const Case& c :
         {Case{"a new run", 0.0, {0.0, 0.12, 0.3}}, Case{"continued at 12 s", 12.0, {17.0, 17.12, 17.3}}})
    {
        SCOPED_TRACE(c.what);
        auto [source, handler] = Make<ZIVACollectHandlerSolvantaDigitalEvents>(0.1, 3);
        AddSensor(source, 1, 1.0, 2.0);
        AddDigital(source, 5, L"QPG");
        handler->SetStartTime(c.startTime);
        ASSERT_EQ(0, PrepareAndStart(*handler));
        EXPECT_EQ(0.0, handler->GetSamplePeriod());
        ASSERT_EQ(1u, source->mPeriods.size());
        // The unit is set to a fixed 0.02 s rather than the record's 0.1 s. The handler's own
        // sample period is 0, because the rows come from events and not from a rate.
        EXPECT_EQ(std::make_tuple(0.02, 1u, 0.02, 0.04, false), source->mPeriods.front());
        source->Queue(1, {3, 9});
        // The event at time stamp 0 is dropped.
        source->Queue(5, {1, 0, 1, 1}, {5000, 5120, 0, 5300});
        EXPECT_EQ(0, handler->DoRetrieveData());
        EXPECT_TRUE(SameValues(c.times, Values(*handler, 0)));
        // The newest analog reading, 9, gives 1 + 2 * 9 = 19 and is repeated on each event row.
        // The older reading, 3, is passed over.
        EXPECT_TRUE(SameValues({19, 19, 19}, Values(*handler, 1)));
        EXPECT_TRUE(SameValues({1, 0, 1}, Values(*handler, 5)));
        EXPECT_FALSE(handler->IsFirstEventPending());
    }
}

// A document can hold triggering for a digital-events run, which has no
// sample period to place rows before a trigger by: it is not armed, and the
// events become rows as in any such run.
TEST_F(SolvantaHandlers, TriggeringIsNotArmedForEventsWithoutASamplePeriod)
{
    auto [source, handler] = Make<ZIVACollectHandlerSolvantaDigitalEvents>(0.1, 3);
    AddSensor(source, 1, 1.0, 2.0);
    ZIVASensor* gate = AddDigital(source, 5, L"QPG");
    // Both the sensor and the record ask for a trigger, so the missing sample period is what is
    // left to keep it from being armed.
    gate->SetTrigger(true);
    Record().SetTriggerEnabled(true);
    ASSERT_EQ(0, PrepareAndStart(*handler));
    EXPECT_EQ(0.0, handler->GetSamplePeriod());
    EXPECT_FALSE(C().IsTriggerArmed());
    source->Queue(1, {3, 9});
    source->Queue(5, {1, 0, 1, 1}, {5000, 5120, 0, 5300});
    EXPECT_EQ(0, handler->DoRetrieveData());
    EXPECT_TRUE(SameValues({0.0, 0.12, 0.3}, Values(*handler, 0)));
    EXPECT_TRUE(SameValues({1, 0, 1}, Values(*handler, 5)));
    Record().SetTriggerEnabled(false);
}

TEST_F(SolvantaHandlers, DropCounterRowsCountEveryDropFromTheColumnsCount)
{
    WithoutTimeColumn();
    auto [source, handler] = Make<ZIVACollectHandlerSolvantaDigitalEvents>(0.1, 3);
    AddSensor(source, 1);
    ZIVASensor* counter = AddDigital(source, 6, L"QDC", 7, 0.0, 10.0);
    auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(counter->GetPrimaryColumnID()));
    ASSERT_NE(nullptr, column);
    // The three values must be in the column before preparation, since the count starts from its
    // length. The next two drops are then numbers 4 and 5, which the factor 10 turns into 40 and
    // 50.
    for (double value : {1.0, 2.0, 3.0})
        column->AppendValue(value);
    ASSERT_EQ(0, PrepareAndStart(*handler));
    // The 0 is no drop; the channel not yet read counts 0.
    source->Queue(6, {1, 0, 1}, {10, 20, 30});
    EXPECT_EQ(0, handler->DoRetrieveData());
    EXPECT_TRUE(SameValues({40, 50}, Values(*handler, 6)));
    EXPECT_TRUE(SameValues({0, 0}, Values(*handler, 1)));
    // The column has not grown since: the count goes on regardless.
    source->Queue(6, {1}, {40});
    EXPECT_EQ(0, handler->DoRetrieveData());
    EXPECT_TRUE(SameValues({40, 50, 60}, Values(*handler, 6)));
}

TEST_F(SolvantaHandlers, PhotogateAndDropCounterRowsGoOnInBatchesOfTheirOwn)
{
    auto [source, handler] = Make<ZIVACollectHandlerSolvantaDigitalEvents>(0.1, 3);
    AddSensor(source, 1);
    AddDigital(source, 5, L"QPG");
    AddDigital(source, 6, L"QDC");
    ASSERT_EQ(0, PrepareAndStart(*handler));
    source->Queue(1, {7});
    // The gate events come at 2000 and 2500 and the drop at 2200, yet the drop's row stands last.
    // Rows are put together sensor by sensor, not sorted by time across sensors.
    source->Queue(5, {1, 0}, {2000, 2500});
    source->Queue(6, {1}, {2200});
    EXPECT_EQ(0, handler->DoRetrieveData());
    EXPECT_TRUE(SameValues({7, 7, 7}, Values(*handler, 1)));
    EXPECT_TRUE(SameValues({1, 0, kNaN}, Values(*handler, 5)));
    EXPECT_TRUE(SameValues({kNaN, kNaN, 1}, Values(*handler, 6)));
}

TEST_F(SolvantaHandlers, DigitalEventsFailuresAndOtherEventSensors)
{
    auto [source, handler] = Make<ZIVACollectHandlerSolvantaDigitalEvents>(0.1, 3);
    AddSensor(source, 1);
    AddDigital(source, 5, L"XYZ");
    ASSERT_EQ(0, PrepareAndStart(*handler));
    {
        TraceCapture trace;
        source->Queue(5, {1}, {100});
        // The sensor is neither of the two kinds that this handler turns into rows. That is
        // traced, but it is not a failure: the result is 0 and no row is added.
        EXPECT_EQ(0, handler->DoRetrieveData());
        EXPECT_NE(std::wstring::npos,
                  trace.Text().find(L"Dig Events with a dig sensor that's not a potogate or Drop Counter"));
        EXPECT_TRUE(Values(*handler, 5).empty());
    }
    {
        TraceCapture trace;
        source->Queue(1, {1, 2});
        source->mShortBy[1] = 1;
        source->Queue(5, {1}, {100});
        handler->PostDeferredCommand(SDeferredCommand{});
        EXPECT_EQ(-1, handler->DoRetrieveData());
        EXPECT_NE(std::wstring::npos,
                  trace.Text().find(L"Can't get measurements: " + source->GetSourceDescription(false)));
        // The event of the first pass was taken from the unit although it gave no row. The one
        // waiting here belongs to this pass, which ended at the short analog read before it
        // reached the event sensor.
        EXPECT_EQ(1, source->Waiting(5));
        EXPECT_EQ(std::vector<int>{0}, source->mDeferred);
    }
    source->mStopOK = false;
    EXPECT_EQ(-1, handler->PrepareForStart());
}

// --- Audio ---

TEST_F(SolvantaHandlers, AudioReadsTheCommonCountOfEveryMicrophone)
{
    // A standard audio rate: the handheld snaps any other to one.
    const double period = 1.0 / 8000.0;
    auto [source, handler] = Make<ZIVACollectHandlerSolvantaAudio, FakeHandheld>(period);
    AddSensor(source, 8, 0.0, 1.0, L"ZJQMIC", 13);
    AddSensor(source, 9, 0.0, 1.0, L"ZJQMIC", 13);
    ASSERT_EQ(0, PrepareAndStart(*handler));
    EXPECT_EQ(2u, handler->GetMicrophones().size());
    // The period is compared exactly, which holds only because a standard rate passes through
    // unchanged.
    EXPECT_EQ(std::vector<double>{period}, source->mAudioPeriods);
    EXPECT_EQ(1, source->mAudioMasks);

    // Nothing on the first: nothing read.
    source->mAudio[9].assign(50, 1);
    EXPECT_EQ(0, handler->DoRetrieveData());
    EXPECT_TRUE(source->mAudioReads.empty());
    // The count of the first microphone is 0, which settles the common count, so the second is not
    // even asked.
    EXPECT_EQ(std::vector<int>{8}, source->mAudioAsked);

    source->mAudio[8].assign(800, 2);
    source->mAudio[9].assign(1000, 3);
    EXPECT_EQ(0, handler->DoRetrieveData());
    // The smaller of 800 and 1000 is read from both microphones. The other 200 on channel 9 are
    // left for a later pass, which keeps the two columns level.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{8, 800}, {9, 800}}), source->mAudioReads);
    EXPECT_EQ(800u, Values(*handler, 8).size());
    EXPECT_EQ(800u, Values(*handler, 9).size());
    EXPECT_EQ(3.0, Values(*handler, 9).back());
    // No times of their own: the base numbers them at the sample period.
    const std::vector<double> times = Values(*handler, 0);
    ASSERT_EQ(800u, times.size());
    EXPECT_NEAR(0.0, times[0], 1e-12);
    EXPECT_NEAR(period, times[1], 1e-12);
    // The last of 800 points lies 799 periods from the start, at 0.099875 s. The tolerance is
    // wider than for the first points to leave room for rounding over that many steps.
    EXPECT_NEAR(799 * period, times[799], 1e-9);
}

TEST_F(SolvantaHandlers, AudioSendsQueuedOutputCommandsAndLeavesOtherSensorsEmpty)
{
    auto [source, handler] = Make<ZIVACollectHandlerSolvantaAudio, FakeHandheld>(0.001);
    AddSensor(source, 1);
    AddSensor(source, 8, 0.0, 1.0, L"ZJQMIC", 13);
    ASSERT_EQ(0, PrepareAndStart(*handler));
    handler->PostDeferredCommand(SDeferredCommand{});
    source->mAudio[8].assign(3, 5);
    EXPECT_EQ(0, handler->DoRetrieveData());
    EXPECT_EQ(std::vector<int>{0}, source->mDeferred);
    EXPECT_TRUE(SameValues({5, 5, 5}, Values(*handler, 8)));
    // The sensor that is not a microphone still gets a cell for each of the three rows, so its
    // column keeps the same length as the microphone's.
    EXPECT_TRUE(SameValues(NaNs(3), Values(*handler, 1)));
}

TEST_F(SolvantaHandlers, AudioLocksTheAudioChildThenTheUnit)
{
    {
        // Another kind of device: success, nothing done.
        auto [source, handler] =
            Make<ZIVACollectHandlerSolvantaAudio, FakeSolvanta<ZIVASolvantaSource>>(0.001);
        EXPECT_TRUE(handler->LockDevice(5));
        EXPECT_TRUE(handler->UnlockDevice());
    }
    for (const bool audioOK : {true, false})
    {
        SCOPED_TRACE(audioOK ? "both had" : "the audio child refuses");
        auto [source, handler] = Make<ZIVACollectHandlerSolvantaAudio, FakeHandheld>(0.001);
        FakeSolvantaDevice& device = *source->mDevice;
        // Logging is on only around the lock calls, so the log holds nothing from making the pair
        // before or taking it down after.
        device.mLogging = true;
        device.mAudioLockOK = audioOK;
        EXPECT_EQ(audioOK, handler->LockDevice(5));
        EXPECT_EQ(audioOK, handler->UnlockDevice());
        // The order is the same in both cases. A refusal by the audio child does not cut the
        // sequence short: the unit is still locked, and both are unlocked afterwards. The refusal
        // shows only in the two results.
        EXPECT_EQ((std::vector<std::string>{"audio lock", "lock", "audio unlock", "unlock"}), device.mLog);
        device.mLogging = false;
    }
}

TEST_F(SolvantaHandlers, AudioPreparesStartsAndStopsTheAudioChild)
{
    auto [source, handler] = Make<ZIVACollectHandlerSolvantaAudio, FakeHandheld>(0.001);
    AddSensor(source, 8, 0.0, 1.0, L"ZJQMIC", 13);
    ASSERT_EQ(0, handler->PrepareForStart());
    source->mDevice->mLogging = false;
    // The reply comes after 5000 ms, past the 1000 ms waited for. The worker must start all the
    // same, and the timeout is traced.
    source->mReplyDelayMs = 5000;
    TraceCapture trace;
    source->DUDSynchronizedStart();
    EXPECT_EQ(std::vector<int>{24}, source->mAudioCommands);
    // The start command goes to the audio child alone; the unit's own command list stays empty.
    EXPECT_TRUE(source->mCommands.empty());
    source->DUDSynchronizedStartCleanup();
    EXPECT_EQ(std::vector<int>{1000}, source->mReplyTimeouts);
    EXPECT_TRUE(handler->HasThread());
    handler->EndWorker();
    EXPECT_NE(std::wstring::npos,
              trace.Text().find(L"Can't Get Response on " + source->GetSourceDescription(false)));
    const int stops = source->mAudioStops;
    EXPECT_TRUE(handler->StopAndClear());
    EXPECT_EQ(stops + 1, source->mAudioStops);
    source->mStopOK = false;
    EXPECT_EQ(-1, handler->PrepareForStart());
    // The one period is from the first preparation. The second ended at the refused stop, before
    // it could set another.
    EXPECT_EQ(1u, source->mAudioPeriods.size());
}

// --- A run on the worker ---

TEST_F(SolvantaHandlers, ARunReadsOnItsWorkerAndStopsTheUnitThroughTheSource)
{
    Record().SetDeltaT(0.1);
    auto* source = new FakeMini(&Server());
    // This is the plain handler, without the paced wrapper, so the worker runs on real time and
    // the test has to wait for it.
    auto* handler = new ZIVACollectHandlerSolvantaRT(source);
    Add(source, handler);
    AddSensor(source, 1, 1.0, 2.0);
    ASSERT_EQ(0, handler->PrepareForStart());
    source->QueueCount(1, 6);
    source->DUDSynchronizedStart();
    source->DUDSynchronizedStartCleanup();
    handler->StartCollection();
    bool read = false;
    // Looks every 10 ms, at most 1000 times, so a worker that reads nothing fails the test after
    // about 10 s instead of hanging it. A working one ends the loop at the first look that finds
    // all six values.
    for (int i = 0; i < 1000 && !read; ++i)
    {
        read = Values(*handler, 1).size() == 6;
        if (!read)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(SameValues({3, 5, 7, 9, 11, 13}, Values(*handler, 1)));
    const int stops = source->mStops;
    // When this returns the worker is gone, and the unit has been stopped exactly once more than
    // before.
    handler->StopCollection();
    EXPECT_FALSE(handler->HasThread());
    EXPECT_EQ(stops + 1, source->mStops);
}

TEST_F(SolvantaHandlers, SlowPreparationStartsTheWorkerWhateverTheUnitAnswers)
{
    for (const bool stopOK : {true, false})
    {
        SCOPED_TRACE(stopOK ? "prepared" : "the interface does not stop");
        auto [source, handler] = Make<ZIVACollectHandlerSolvantaSlow>(10.0);
        AddSensor(source, 1);
        source->mStopOK = stopOK;
        EXPECT_EQ(stopOK ? 0 : -1, handler->PrepareForStart());
        // The worker is there as soon as preparation returns, even when it returned -1, so whoever
        // prepared the handler has to end the worker in both cases. The refused stop shows in the
        // result and in the period that was not set.
        EXPECT_TRUE(handler->HasThread());
        EXPECT_EQ(stopOK ? 1u : 0u, source->mPeriods.size());
        handler->EndWorker();
    }
}
