// The Tarvik non-real-time handler against the simulated Tarvik: the run
// described to the interface (with its trigger), the upload of the stored
// columns, the time axis the handler builds, the hand-over into the shared
// data, and the controller's repeat cycle.
#include "GTextUtils.h"
#include "GUtils.h"
#include "Tarvik.h"
#include "TarvikHandlerFixture.h"
#include "TraceCapture.h"
#include "ZIVACollectHandlerNRT.h"
#include "ZIVATarvikNRTMultiQuery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace
{
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The handler, with the uploaded columns reachable where a test puts them
// in place of an upload.
class StoredRunHandler : public RecordedHandler<ZIVACollectHandlerNRT>
{
public:
    using RecordedHandler::RecordedHandler;
    void PutRetrievedColumns(const std::vector<std::vector<double>>& columns) { mRetrievedColumns = columns; }
};

class TarvikStoredRunHandler : public TarvikHandlerFixture
{
protected:
    void StoredRun(double length, double period, bool sampleAtZero)
    {
        Record().SetCollectMode(0);
        Record().SetSampleAtZero(sampleAtZero);
        Record().SetTriggerEnabled(false);
        Record().SetFastStart(false);
        Record().SetDuration(length);
        Record().SetDeltaT(period);
        Record().UpdateNumSamples();
    }
    void Trigger(int type, double value, std::uint32_t preTrigger, std::uint32_t samples)
    {
        Record().SetTriggerEnabled(true);
        Record().GetTrigger().SetTriggerType(type);
        Record().GetTrigger().SetTriggerValue(value);
        Record().GetTrigger().SetPreTriggerPoints(preTrigger);
        Record().SetNumSamples(samples);
    }
    // Waits until the run has been handed over (the time record filled).
    static bool WaitForHandOver(ZIVACollectHandler& handler, int seconds = 10)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (!Values(handler, 0).empty())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The peer's point i of column j, in volts, calibrated.
    static double Point(int j, int i, double k0, double k1) { return k0 + k1 * (j * 1000 + i) * 5.0 / 4095.0; }
};

// The time axis: N points from the first time on, then one more entry for
// the end of the run at (N + 1) periods, where every sensor has a missing
// value.
TEST_F(TarvikStoredRunHandler, TheUploadedRunGetsItsTimeAxisAndCalibratedColumns)
{
    struct Case
    {
        const char* name;
        bool sampleAtZero;
        bool triggered;
        std::uint32_t points;
        double firstTime;
        double endTime;
    };
    const Case cases[] = {
        {"sample at zero", true, false, 101, 0.0, 10.2},
        {"no sample at zero", false, false, 100, 0.1, 10.2},
        {"10 % before the trigger", true, true, 101, -1.0, 9.2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Controller().mSensors.clear();
        TarvikPeer peer({"good", "columns=3"});
        TestTarvikSource* source = Connect(peer);
        ZIVASensor* first = AddInput(source, 1, kAnalog5V, 1.0, 2.0);
        AddInput(source, 2, kAnalog5V);
        StoredRun(10.0, 0.1, c.sampleAtZero);
        if (c.triggered)
        {
            first->SetTrigger(true);
            Trigger(0, 2.0, 10, 100);
        }
        StoredRunHandler handler(source);
        const size_t before = peer.Commands().size();
        ASSERT_EQ(0, handler.PrepareForStart());
        EXPECT_EQ(c.points, handler.GetPointCount());
        handler.StartCollection();
        ASSERT_TRUE(WaitForHandOver(handler));
        handler.EndWorker();

        std::vector<double> times;
        std::vector<double> values[2];
        for (std::uint32_t i = 0; i < c.points; ++i)
        {
            times.push_back(c.firstTime + 0.1 * i);
            values[0].push_back(Point(0, static_cast<int>(i), 1.0, 2.0));
            values[1].push_back(Point(1, static_cast<int>(i), 0.0, 1.0));
        }
        times.push_back(c.endTime);
        values[0].push_back(kNaN);
        values[1].push_back(kNaN);
        const std::vector<double> got = Values(handler, 0);
        EXPECT_TRUE(SameValues(times, got));
        if (c.triggered && got.size() > 10)
        {
            EXPECT_EQ(0.0, got[10]) << "the trigger point is at 0 exactly";
        }
        EXPECT_TRUE(SameValues(values[0], Values(handler, 1)));
        EXPECT_TRUE(SameValues(values[1], Values(handler, 2)));

        const std::vector<std::string> sent = From(peer, before);
        const std::string command =
            c.triggered ? Logged(Tarvik::MakeTriggeredCollectCommand(0.1, c.points, 2, 1, 0.5, 10))
                        : Logged(Tarvik::MakeCollectCommand(0.1, c.points));
        const auto at = std::find(sent.begin(), sent.end(), command);
        ASSERT_NE(sent.end(), at) << command;
        EXPECT_EQ(2, std::count(at, sent.end(), "g")) << "one request per sensor's column";
        EXPECT_NE(sent.end(), std::find(sent.begin(), at, "s{4,0,-1}")) << "binary input before the run";
        handler.StopCollection();
        EXPECT_EQ(nullptr, handler.GetQuerySet());
    }
}

// The interface compares raw readings: the level is the trigger value
// through the calibration's inverse, and a falling calibration turns the
// direction round. A trigger the interface cannot see (another source's
// sensor, the keyboard) leaves the run untriggered, one point longer.
TEST_F(TarvikStoredRunHandler, TheTriggerIsDescribedToTheInterfaceInRawReadings)
{
    struct Case
    {
        const char* name;
        int recordType;
        double k1;
        bool otherSource;
        bool keyboard;
        int interfaceType;
    };
    const Case cases[] = {
        {"type 1", 1, 2.0, false, false, 3},
        {"type 0", 0, 2.0, false, false, 2},
        {"type 1, falling calibration", 1, -2.0, false, false, 2},
        {"type 0, falling calibration", 0, -2.0, false, false, 3},
        {"another interface's sensor", 1, 2.0, true, false, 0},
        {"keyboard", 1, 2.0, false, true, 0},
    };
    TarvikPeer peer({"good"});
    TestTarvikSource* source = Connect(peer);
    TarvikPeer otherPeer({"good"});
    TestTarvikSource* otherSource = Connect(otherPeer);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Controller().mSensors.clear();
        ZIVASensor* sensor = AddInput(source, 2, kAnalog5V, 1.0, c.k1);
        ZIVASensor* other = Controller().AddSensor(otherSource->GetID(), 1, L"TMP");
        SSensorRecord record;
        record.typeCode = 2;
        other->SetSensorMapRecord(record);
        (c.otherSource ? other : sensor)->SetTrigger(true);
        StoredRun(10.0, 0.1, false);
        Trigger(c.recordType, 3.0, 10, 100);
        Record().SetFastStart(c.keyboard);
        StoredRunHandler handler(source);
        ASSERT_EQ(0, handler.PrepareForStart());
        EXPECT_EQ(101u, handler.GetPointCount());
        const std::string expected =
            c.interfaceType == 0 ? Tarvik::MakeCollectCommand(0.1, 101)
                                 : Tarvik::MakeTriggeredCollectCommand(0.1, 101, c.interfaceType, 2, (3.0 - 1.0) / c.k1, 10);
        EXPECT_EQ(expected, handler.GetPendingCommand());
        if (c.interfaceType != 0)
        {
            EXPECT_EQ(10u, handler.GetPreTriggerPoints()) << "trunc(101 x 10 / 100)";
        }
        handler.StopCollection();
    }
}

TEST_F(TarvikStoredRunHandler, AKeyboardTriggerIsRefusedOnlyForATimedRun)
{
    struct Case
    {
        int mode;
        bool triggered;
        bool keyboard;
        bool refused;
    };
    const Case cases[] = {
        {0, true, true, true},
        {0, true, false, false},
        {0, false, true, false},
        {1, true, true, false},
    };
    StoredRunHandler handler(nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mode << c.triggered << c.keyboard);
        GCollectionRecord record;
        record.SetCollectMode(c.mode);
        record.SetTriggerEnabled(c.triggered);
        record.SetFastStart(c.keyboard);
        const std::wstring text = handler.CheckConfigForCollect(&record, true);
        EXPECT_EQ(c.refused ? GTextUtils::GetStringByKey(L"ZUZI_CANT_NRT_WITH_KEYBOARD_TRIGGER") : std::wstring(), text);
    }
    EXPECT_FALSE(GTextUtils::GetStringByKey(L"ZUZI_CANT_NRT_WITH_KEYBOARD_TRIGGER").empty());
}

// The shared data held elsewhere when the upload is complete: the columns
// are kept, and handed over once the lock is had, while the worker runs on.
TEST_F(TarvikStoredRunHandler, AnUploadIsHandedOverOnceTheSharedDataIsFree)
{
    TarvikPeer peer({"good", "columns=2"});
    TestTarvikSource* source = Connect(peer);
    AddInput(source, 1, kAnalog5V);
    StoredRun(1.0, 0.1, true);
    StoredRunHandler handler(source);
    ASSERT_EQ(0, handler.PrepareForStart());
    ASSERT_TRUE(handler.LockSharedData(100));
    handler.StartCollection();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (handler.GetQuerySet()->GetColumnsAnswered() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(1, handler.GetQuerySet()->GetColumnsAnswered());
    // Several steps find the lock taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_TRUE(handler.GetSharedData()[0].values.empty());
    handler.UnlockSharedData();
    ASSERT_TRUE(WaitForHandOver(handler));
    EXPECT_EQ(12u, Values(handler, 0).size());
    EXPECT_EQ(12u, Values(handler, 1).size());
    EXPECT_TRUE(handler.IsCollecting()) << "the worker still runs";
    handler.StopCollection();
}

// However many values came for the first sensor, the end of the run stays
// within the N + 1 entries of the time column.
TEST_F(TarvikStoredRunHandler, AnUploadLongerThanTheRunEndsWithinTheTimeColumn)
{
    TarvikPeer peer({"good", "columns=2"});
    TestTarvikSource* source = Connect(peer);
    AddInput(source, 1, kAnalog5V);
    StoredRun(1.0, 0.1, true);
    StoredRunHandler handler(source);
    ASSERT_EQ(0, handler.PrepareForStart());
    handler.StartCollection();
    ASSERT_TRUE(WaitForHandOver(handler));
    handler.EndWorker();
    handler.ClearSharedData();
    ASSERT_EQ(11u, handler.GetPointCount());
    handler.PutRetrievedColumns({std::vector<double>(40, 1.0)});
    EXPECT_EQ(0, handler.FinishRetrieval());
    const std::vector<double> times = Values(handler, 0);
    ASSERT_EQ(12u, times.size());
    EXPECT_NEAR(1.0, times[10], 1e-12);
    EXPECT_NEAR(1.2, times[11], 1e-12) << "the end of the run";
    EXPECT_EQ(41u, Values(handler, 1).size()) << "every value uploaded is kept";
}

// The repeat cycle starts the stored run again without a new preparation:
// the worker resends the run and uploads it again.
TEST_F(TarvikStoredRunHandler, ARepeatStartsTheStoredRunAgainAndUploadsItAgain)
{
    TarvikPeer peer({"good", "columns=2"});
    TestTarvikSource* source = Connect(peer);
    AddInput(source, 1, kAnalog5V);
    StoredRun(1.0, 0.1, true);
    StoredRunHandler handler(source);
    ASSERT_EQ(0, handler.PrepareForStart());
    handler.StartCollection();
    ASSERT_TRUE(WaitForHandOver(handler));
    handler.RepeatStop();
    handler.StartCollection();
    handler.ClearSharedData();
    const size_t before = peer.Commands().size();
    ASSERT_EQ(0, handler.RepeatStart1());
    handler.RepeatStartCollection();
    ASSERT_TRUE(WaitForHandOver(handler));
    EXPECT_EQ(12u, Values(handler, 0).size());
    const std::vector<std::string> sent = From(peer, before);
    EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), "s{3,-1}"));
    EXPECT_EQ(1, std::count(sent.begin(), sent.end(), "g"));
    handler.StopCollection();
}

// A worker that does not take a pause or resume request within 3000 ms is
// given up (here it still waits for its start).
TEST_F(TarvikStoredRunHandler, ARepeatRequestTheWorkerDoesNotTakeIsGivenUp)
{
    TarvikPeer peer({"good", "columns=2"});
    TestTarvikSource* source = Connect(peer);
    AddInput(source, 1, kAnalog5V);
    StoredRun(1.0, 0.1, true);
    StoredRunHandler handler(source);
    ASSERT_EQ(0, handler.PrepareForStart());
    // The worker is in its first step, waiting for the start.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    TraceCapture trace;
    const auto start = std::chrono::steady_clock::now();
    handler.RepeatStop();
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Hung in RepeatStop!"));
    EXPECT_EQ(-1, handler.RepeatStart1());
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Hung in RepeatStart!"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(6000));
    handler.StopCollection();
}
} // namespace
