// The collection road: rows from a handler's worker through the pending ring
// into the shared data, the configuration checks, and the source's 30 ms
// transfer into the latest run's columns, with the collecting test family.
// Most cases call the worker's operations on the test thread; the runs end
// to end start the real worker, which delivers batches only when the test
// lets it (no sleeps).

#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "CollectFamily.h"
#include "ModalDialogs.h"
#include "TraceCapture.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GColumnRoomAhead.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GTopLevelObjectFactory.h"
#include "GUIGraphCartesian.h"
#include "SCalibrationRecord.h"
#include "SEntryValue.h"
#include "SSensorRecord.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandler.h"
#include "ZIVASensor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Builds a brain with a controller whose answers the tests set, then checks collected rows at two
// points: in the handler's shared data and in the columns of the latest run. A test adds a source,
// adjusts the collection record and starts the source, since a start takes up the record's
// settings. It then either feeds pattern rows to the handler or puts finished lists into the
// shared data, calls the source's tick, and compares. Two derived fixtures add digital sensors for
// the configuration checks and real worker threads for whole runs. The record, the controller and
// the latest data set are shared by all sources of a test.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The brain notes the message ids it gets and keeps the entry values.
class RoadBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    // Notes the id before handing the message on, so tests can count messages without changing how
    // the brain reacts to them. The payloads of 105 and 582 are copied, because the tests look at
    // them after the call has returned. A null payload is counted too but leaves the values copied
    // earlier as they were.
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        if (message == 105 && data)
            mEntries = *static_cast<const std::vector<SEntryValue>*>(data);
        if (message == 582 && data)
            mScroll = {static_cast<const int*>(data)[0], static_cast<const int*>(data)[1]};
        return GApplicationBrain::Message(message, data);
    }
    // Counts since the list was last emptied. A test that asks about one tick clears mMessages
    // just before it, otherwise messages from the start would be counted too.
    int Count(int message) const { return static_cast<int>(std::count(mMessages.begin(), mMessages.end(), message)); }

    std::vector<int> mMessages;
    std::vector<SEntryValue> mEntries;
    std::pair<int, int> mScroll{0, 0};
};

// A controller with a latest run, collection sources and a collecting flag
// the test gives.
class RoadController : public ZIVABrain
{
public:
    GDataSet* GetLatestDataSetPtr() const override { return mLatest; }
    GDataSet* FindOrCreateLatestDataSet() override { return mLatest; }
    // Replaces the caller's list with the sources the test registered and leaves the text argument
    // untouched. A source takes part in this answer only once AddSource has put it into mSources.
    void GetCollectionSourcePtrs(std::vector<ZIVASource*>& sources, std::wstring*) override { sources = mSources; }
    bool IsCollecting() const override { return mCollecting; }

    GDataSet* mLatest = nullptr;
    std::vector<ZIVASource*> mSources;
    bool mCollecting = true;
};

class CollectionRoad : public BrainFixture
{
protected:
    // Hands the brain a RoadController in place of the usual controller and remembers it, so the
    // fixture can reach it with its own type. The creating method is const, hence the mutable
    // pointer. The pointer is borrowed: the fixture never deletes through it.
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new RoadController; }
        mutable RoadController* made = nullptr;
    };

    // Making the brain has to run the factory before the body starts, because C() dereferences the
    // pointer that the factory sets. The body then fixes a known starting point: an empty time
    // column in the latest data set, collect mode 0 and a period of 0.1. Expected times such as
    // 0.1 and 0.2 in tests that set no period rest on this.
    CollectionRoad() : mBrainRecord(MakeBrainOf<RoadBrain>(mFactory))
    {
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        GDataWorld* world = Brain().GetDataWorld();
        // The controller answers with this data set from both of its latest-run methods, so the
        // source's tick and the tests look at the same columns.
        mLatest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        mLatest->SetLatest(true);
        C().mLatest = mLatest;
        // The default data set's own columns are not this road's.
        for (int id : mLatest->GetColumnIDs(true))
            if (GColumn* column = mLatest->GetColumn(id); column && !column->IsTimeColumn())
                column->SetSensorInputColumn(false);
        mTime = mLatest->GetColumn(mLatest->GetTimeColumnID());
        // The time column is looked up first and made only if the data set has none, so later code
        // can use mTime without a null check.
        if (!mTime)
            mTime = AddColumn(L"Time", L"Time");
        mTime->ClearData(false);
        Record().SetCollectMode(0);
        Record().SetDeltaT(0.1);
        Record().SetTimeUnit(1);
        // The tuning values are remembered between uses, so they are dropped here and again in the
        // destructor. Without this, a threshold set by one test could still rule the next one.
        ZIVASource::ForgetCollectionTuning();
    }
    ~CollectionRoad() override
    {
        // The brain goes first, while the factory and the other members still exist. Left to the
        // base class, it could go only after these members had been destroyed.
        DeleteBrain();
        ZIVASource::ForgetCollectionTuning();
    }

    RoadController& C() { return *mFactory.made; }
    RoadBrain& B() { return mBrainRecord; }
    GCollectionRecord& Record() { return *C().GetCollectionRecord(true); }
    GSourceServer& Server() { return *Brain().GetSourceServer(); }

    GColumn* AddColumn(const std::wstring& name, const std::wstring& tag = std::wstring())
    {
        GColumn* column = mLatest->AddNewColumn(name, name, L"", false, true);
        if (!tag.empty())
            column->SetMatchTag(tag);
        return column;
    }
    // Makes a sensor with the same default calibration as original and current one and inserts it
    // into the controller. A column id of 0 means that the sensor gets no column match. The id
    // name and type code matter to code that tells sensor kinds apart, as the heat pulser test
    // shows with HP.
    ZIVASensor* AddSensor(ZIVASource* source, int channel, int columnID, const std::wstring& idName = L"TMP",
                          int typeCode = 0)
    {
        SSensorRecord record;
        record.idName = idName;
        record.typeCode = typeCode;
        auto* sensor = new ZIVASensor(record, source->GetID(), channel, SCalibrationRecord());
        sensor->SetCurrentCalibration(SCalibrationRecord());
        if (columnID != 0)
            sensor->SetColumnMatches({{columnID, std::wstring()}});
        C().InsertSensor(sensor);
        return sensor;
    }
    // A source of the family with its handler and one input sensor (and its
    // column) per channel 1 .. sensors.
    CollectionSource* AddSource(int sensors, int type = 32)
    {
        // The source is registered and connected before it gets its handler. Each column is then
        // marked as sensor input and given the source's id, and the sensor ties it to a channel.
        // Channels count from 1 while the column names count from 0, so channel 1 of a source
        // feeds the column whose name ends in .0.
        auto* source = new CollectionSource(type, &Server());
        Server().AddSource(source);
        source->Connect();
        source->DUDAddCollectHandler(new CollectionHandler(source));
        for (int j = 0; j < sensors; ++j)
        {
            GColumn* column = AddColumn(L"Sensor " + std::to_wstring(source->GetID()) + L"." + std::to_wstring(j));
            column->SetSensorInputColumn(true);
            column->SetDataSourceID(source->GetID());
            AddSensor(source, j + 1, column->GetID());
        }
        C().mSources.push_back(source);
        return source;
    }
    // The cast is unchecked and holds because AddSource installs a CollectionHandler at index 0. A
    // test that replaces the handler must put in a class derived from it and must fetch the
    // reference again, as the old one refers to a deleted object.
    static CollectionHandler& H(ZIVASource* source)
    {
        return *static_cast<CollectionHandler*>(source->GetCollectHandler(0));
    }
    // Goes from channel to column through the controller's sensors, so it finds a column only
    // while the sensor is still inserted and matched.
    GColumn* SensorColumn(ZIVASource* source, int channel)
    {
        return mLatest->GetColumn(C().GetColumnIDForChannel(source->GetID(), channel));
    }
    // The handler's part of a start, without its worker.
    void Start(ZIVASource* source)
    {
        // The four steps must run in this order. A failed assertion leaves only this helper: the
        // failure is recorded, but the calling test goes on with a source that was not started.
        ASSERT_EQ(0, source->DUDPrepareCollection());
        source->DUDSynchronizedStart();
        source->DUDSynchronizedStartCleanup();
        source->DUDStartCollection();
    }
    // Rows first .. first + count - 1 of the pattern, straight to the worker's operation.
    static void Feed(CollectionHandler& handler, std::uint64_t first, std::uint64_t count)
    {
        // Runs on the calling thread, so when it returns the rows have been handled and can be
        // checked without waiting. The handler's own flags say whether the batch carries device
        // times, so a test sets them before feeding.
        handler.DoProcessMultiplePoints(handler.MakeBatch(first, count), handler.mTimeIncluded, handler.mTimeIsDelta);
    }
    // The new values of every shared-data record.
    static std::vector<std::vector<double>> Shared(ZIVACollectHandler& handler)
    {
        // Record 0 holds the times and the records after it hold the sensors, in channel order for
        // sources made by AddSource. The lists are copied under the lock so that the comparisons
        // can run after it is released. Reading does not empty the records.
        std::vector<std::vector<double>> lists;
        const StLockSharedData lock(&handler, 100);
        EXPECT_TRUE(lock.IsLocked());
        for (const SCollectSharedData& record : handler.GetSharedData())
            lists.push_back(record.values);
        return lists;
    }
    static std::vector<double> Values(const GColumn* column)
    {
        std::vector<double> values;
        for (std::uint32_t row = 0; row < column->GetNumCells(); ++row)
            values.push_back(column->GetValueAt(row));
        return values;
    }
    // Looks through the messages still waiting in the messenger without removing them. Tests that
    // count must clear the queue first, and must join their workers before calling, since the list
    // is read here without a lock.
    static std::vector<SPendingMessage> Pending(int message)
    {
        std::vector<SPendingMessage> found;
        for (const SPendingMessage& record : GMessenger::sPendingMessages)
            if (record.message == message)
                found.push_back(record);
        return found;
    }
    static void ExpectNear(const std::vector<double>& expected, const std::vector<double>& actual)
    {
        // Sizes are compared first and end the helper on a difference, because the loop indexes
        // both lists by the expected size.
        ASSERT_EQ(expected.size(), actual.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(expected[i], actual[i], 1e-9) << "at " << i;
    }

    // Declared before the brain's reference on purpose: members are initialised in this order, and
    // making the brain uses the factory.
    Factory mFactory;
    RoadBrain& mBrainRecord;
    GDataSet* mLatest = nullptr;
    GColumn* mTime = nullptr;
};
} // namespace

// --- Rows into the shared data ---

TEST_F(CollectionRoad, TheStartDiscardDropsWholeRowsAndLeavesTheLastValuesAlone)
{
    // The discard count is the other source's delay divided by 100, plus one. A delay of 100 gives
    // 2, so rows 0 and 1 go and row 2 arrives with value 20. A delay of 200 gives 3, so from one
    // batch of rows 0 to 4 only rows 3 and 4 stay, with 30 and 40. The first row kept is stamped
    // 0.1 in both cases, so the times count kept rows and not delivered ones.
    struct Case
    {
        unsigned otherDelay;
        std::uint64_t rowsPerBatch;
        std::vector<double> times;
        std::vector<double> values;
    };
    // Without sample at zero one row goes; a source 100 ms per row slower
    // makes each further one. Row k carries k * 10.
    const Case cases[] = {
        {100, 1, {0.1}, {20.0}},
        {200, 5, {0.1, 0.2}, {30.0, 40.0}},
    };
    CollectionSource* source = AddSource(1);
    CollectionSource* slower = AddSource(0, 33);
    Record().SetSampleAtZero(false);
    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(row++);
        slower->mDelay = c.otherDelay;
        CollectionHandler& handler = H(source);
        Start(source);
        ASSERT_EQ(c.otherDelay / 100 + 1, handler.GetStartDiscardCount());
        handler.mRowsPerBatch = c.rowsPerBatch;
        if (c.rowsPerBatch == 1)
        {
            // Two batches of one row use up the whole discard count of 2. The checks below show
            // that neither the new values nor the last value has changed. The lock ends with this
            // block, before the next row is fed.
            Feed(handler, 0, 1);
            Feed(handler, 1, 1);
            const StLockSharedData lock(&handler, 100);
            EXPECT_TRUE(handler.GetSharedData().at(0).values.empty());
            EXPECT_TRUE(std::isnan(handler.GetSharedData().at(1).lastValue)) << "discarded rows touch nothing";
        }
        // The single-row case goes on with row 2, after the two rows already dropped. The other
        // case sends rows 0 to 4 at once, so that the discard has to end inside a batch.
        Feed(handler, c.rowsPerBatch == 1 ? 2 : 0, c.rowsPerBatch);
        const auto lists = Shared(handler);
        ExpectNear(c.times, lists.at(0));
        ExpectNear(c.values, lists.at(1));
        source->DUDStopCollection();
    }
}

TEST_F(CollectionRoad, RowsWithoutTimeAreStampedFromTheStartAndThePeriod)
{
    // Both cases feed the same three rows with a period of 0.5. Without a sample at zero, row 0 is
    // dropped and rows 1 and 2 get 0.5 and 1.0. With it, row 0 stays at time 0.0. Either way the
    // value 10 belongs to time 0.5, so the setting does not shift values against times.
    struct Case
    {
        bool sampleAtZero;
        std::vector<double> times;
        std::vector<double> values;
    };
    const Case cases[] = {
        {false, {0.5, 1.0}, {10.0, 20.0}},
        {true, {0.0, 0.5, 1.0}, {0.0, 10.0, 20.0}},
    };
    CollectionSource* source = AddSource(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sampleAtZero);
        Record().SetDeltaT(0.5);
        Record().SetSampleAtZero(c.sampleAtZero);
        Start(source);
        Feed(H(source), 0, 3);
        const auto lists = Shared(H(source));
        ExpectNear(c.times, lists.at(0));
        ExpectNear(c.values, lists.at(1));
        source->DUDStopCollection();
    }
}

TEST_F(CollectionRoad, TriggerCrossingsNeedFiniteValuesAndFireAtTheLevel)
{
    // Type 0 fires on the way up and type 1 on the way down, here with level 1.0. The previous
    // value must lie strictly on the far side, while the current one may sit on the level: 0.5 to
    // 1.0 fires, 1.0 to 1.2 does not. This keeps a reading that rests on the level from firing
    // twice. NaN on either side, an infinite previous value and the unknown type 2 do not fire.
    struct Case
    {
        int type;
        double previous;
        double current;
        bool fires;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0, 0.5, 1.2, true},  {0, 0.5, 1.0, true},  {0, 1.0, 1.2, false}, {0, 1.2, 0.5, false},
        {1, 1.5, 1.0, true},  {1, 1.5, 0.5, true},  {1, 1.0, 0.5, false}, {1, 0.5, 1.5, false},
        {0, kNaN, 1.2, false}, {0, 0.5, kNaN, false}, {1, inf, 0.5, false}, {2, 0.5, 1.2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fires, ZIVACollectHandler::IsTriggerCrossing(c.type, c.previous, c.current, 1.0))
            << c.type << " " << c.previous << " -> " << c.current;
}

TEST_F(CollectionRoad, TheTriggerSearchPassesOverMissingReadingsBackwards)
{
    CollectionSource* source = AddSource(1);
    ZIVASensor* trigger = C().GetSensorForChannelIndex(source->GetID(), 1);
    trigger->SetTrigger(true);
    Record().SetTriggerEnabled(true);
    Record().GetTrigger().SetTriggerType(0);
    Record().GetTrigger().SetTriggerValue(1.0);
    Record().GetTrigger().SetPreTriggerPoints(0);
    CollectionHandler& handler = H(source);
    // The middle reading is missing, so the crossing cannot be seen between direct neighbours. At
    // row 2 the search must step back over the NaN to 0.5 and find the rise from 0.5 to 1.2. The
    // pattern function indexes this array by row, so no row above 2 may be asked for.
    const double readings[] = {0.5, kNaN, 1.2};
    handler.mValue = [&](std::uint64_t row, std::uint32_t) { return readings[row]; };
    Start(source);
    EXPECT_EQ(0, handler.GetTriggerSensorIndex());
    EXPECT_TRUE(C().IsTriggerArmed());

    // Rows 0 and 1 hold no crossing, so they stay out of the shared data while the trigger is
    // armed. Row 2 then fires: the wait is two periods of 0.1, and with no pre-trigger points that
    // row alone is stored, at time 0.
    Feed(handler, 0, 2);
    EXPECT_TRUE(C().IsTriggerArmed());
    EXPECT_TRUE(Shared(handler).at(1).empty());
    Feed(handler, 2, 1);
    EXPECT_FALSE(C().IsTriggerArmed());
    EXPECT_NEAR(0.2, C().GetTriggerWaitTime(), 1e-12) << "the third row";
    const auto lists = Shared(handler);
    ExpectNear({0.0}, lists.at(0));
    ExpectNear({1.2}, lists.at(1));
}

// The pre-trigger rows are stored from the start of their window, at times
// before the start; device times are re-based there too.
TEST_F(CollectionRoad, ATriggeredRunStoresItsPreTriggerRows)
{
    for (const bool deviceTimes : {false, true})
    {
        SCOPED_TRACE(deviceTimes);
        CollectionSource* source = AddSource(1);
        C().GetSensorForChannelIndex(source->GetID(), 1)->SetTrigger(true);
        Record().SetTriggerEnabled(true);
        Record().GetTrigger().SetTriggerType(0);
        Record().GetTrigger().SetTriggerValue(1.0);
        Record().GetTrigger().SetPreTriggerPoints(10);
        CollectionHandler& handler = H(source);
        // The value jumps at row 50, in the middle of the batch of rows 48 to 51. Ten pre-trigger
        // points put the start of the window at row 40, so rows 40 to 59 make the 20 stored
        // values, and index 10 is the trigger row with 2 + 50 = 52.
        handler.mValue = [](std::uint64_t row, std::uint32_t) { return row < 50 ? 0.0 : 2.0 + row; };
        handler.mTimeIncluded = deviceTimes;
        // On the device's clock row 40 reads 1004.0. It must be stored as 4.0, the start time 5.0
        // less ten periods of 0.1, exactly as when the handler stamps the rows itself. The last
        // row, nine periods after the trigger, ends at 5.9 in both rounds.
        handler.mDeviceTime = [](std::uint64_t row) { return 1000.0 + 0.1 * static_cast<double>(row); };
        handler.SetStartTime(5.0);
        Start(source);
        for (std::uint64_t row = 0; row < 60; row += 4)
            Feed(handler, row, 4);
        EXPECT_FALSE(C().IsTriggerArmed());
        const auto lists = Shared(handler);
        ASSERT_EQ(20u, lists.at(1).size()) << "rows 40 to 59";
        EXPECT_EQ(0.0, lists.at(1).front());
        EXPECT_EQ(52.0, lists.at(1).at(10)) << "row 50";
        EXPECT_NEAR(4.0, lists.at(0).front(), 1e-9) << "the start less the pre-trigger second";
        EXPECT_NEAR(5.9, lists.at(0).back(), 1e-9);
        source->DUDStopCollection();
        // The next round adds a fresh source with its own trigger sensor. The old sensor and
        // source are taken out so that the controller finds only the new ones.
        C().DeleteAllSensors();
        C().mSources.clear();
    }
}

TEST_F(CollectionRoad, HalvingKeepsTheRowsOfItsPhaseAndDoublesTheStep)
{
    // Halving keeps every second stored value and then lets the new row carry on the same count.
    // With the phase off, positions 0, 2 and 4 stay, and row 100 at position 5 is dropped. With
    // the phase on, positions 1 and 3 stay, and row 100 is kept with its value 1000.
    struct Case
    {
        bool phase;
        std::vector<double> kept;
    };
    // The row after them (row 100) continues the alternation.
    const Case cases[] = {{false, {0, 2, 4}}, {true, {1, 3, 1000}}};
    CollectionSource* source = AddSource(1);
    CollectionHandler& handler = H(source);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.phase);
        Record().SetSampleAtZero(true);
        Start(source);
        {
            const StLockSharedData lock(&handler, 100);
            for (SCollectSharedData& record : handler.GetSharedData())
                record.values = {0, 1, 2, 3, 4};
        }
        // The request only sets a flag; the work is done by the worker's operation on the next
        // batch. The single row fed here therefore both carries out the halving and shows on which
        // side of the alternation it falls. Each case starts the source anew, so the step is 2
        // again and not 4.
        handler.RequestHalving(c.phase);
        Feed(handler, 100, 1);
        EXPECT_EQ(2u, handler.GetKeepEvery());
        EXPECT_FALSE(handler.IsHalveRequested());
        EXPECT_EQ(c.kept, Shared(handler).at(1));
        source->DUDStopCollection();
    }
}

TEST_F(CollectionRoad, AColumnMatrixIsInterleavedIntoRows)
{
    CollectionSource* source = AddSource(2);
    CollectionHandler& handler = H(source);
    Record().SetSampleAtZero(true);
    Start(source);
    EXPECT_EQ(0, handler.DoProcessColumnMatrix({}, false, true));
    // The outer list has one entry per sensor and the inner lists hold its readings, so this
    // becomes the rows 1, 10 and 2, 20. Each sensor must get back its own readings. An empty
    // matrix is accepted and returns 0.
    handler.DoProcessColumnMatrix({{1, 2}, {10, 20}}, false, true);
    const auto lists = Shared(handler);
    EXPECT_EQ((std::vector<double>{1, 2}), lists.at(1));
    EXPECT_EQ((std::vector<double>{10, 20}), lists.at(2));
    // Both calls break the rule that a batch consists of whole rows: the first has columns of
    // unequal length, the second has three values for two sensors. Accepting them would shift
    // every later value to the wrong sensor.
    EXPECT_ASSERTION(handler.DoProcessColumnMatrix({{1, 2}, {10}}, false, true),
                     "ZIVACollectHandler::DoProcessColumnMatrix");
    EXPECT_ASSERTION(handler.DoProcessMultiplePoints({1, 2, 3}, false, true),
                     "ZIVACollectHandler::DoProcessMultiplePoints");
}

// A family that sizes the ring again outside the base's preparation sizes
// it by this run's settings, never by copies left from the run before.
TEST_F(CollectionRoad, TheRingIsSizedByTheRunsOwnSettingsWhoeverPreparesIt)
{
    CollectionSource* source = AddSource(1);
    CollectionHandler& handler = H(source);
    Record().SetSampleAtZero(true);
    Record().SetTriggerEnabled(false);
    Start(source);
    ASSERT_EQ(5000u, handler.GetPendingCapacity());
    source->DUDStopCollection();

    // Triggering now keeps 10,000 rows (time and value) before the trigger.
    Record().SetTriggerEnabled(true);
    Record().GetTrigger().SetPreTriggerPoints(10000);
    // Called directly, without the preparation that a start runs first, and after the record has
    // changed. The size must therefore come from the record itself: 10,000 rows with two values
    // each give about 20,000, far above the 5000 of the run before.
    handler.PreparePendingBuffer();
    // 20,000 values, give or take the rounding of the period.
    EXPECT_GE(handler.GetPendingCapacity(), 19998u);
    EXPECT_LE(handler.GetPendingCapacity(), 20000u);
    Record().SetTriggerEnabled(false);
    Record().GetTrigger().SetPreTriggerPoints(0);
}

// The ring once overwrote its oldest rows when a batch outgrew it, or when
// rows waited while the source held the shared data: it grows now.
TEST_F(CollectionRoad, TheRingKeepsEveryRowOfABatchLargerThanItself)
{
    CollectionSource* source = AddSource(1);
    CollectionHandler& handler = H(source);
    Record().SetSampleAtZero(true);
    Start(source);
    ASSERT_EQ(5000u, handler.GetPendingCapacity());
    // One batch of 20,000 rows goes into a ring with room for 5000 values, so the ring has to grow
    // within the call. The last value, 19,999 times 10, shows that the end has arrived, and the
    // size shows that nothing was overwritten.
    Feed(handler, 0, 20000);
    std::vector<double> values = Shared(handler).at(1);
    ASSERT_EQ(20000u, values.size());
    EXPECT_EQ(0.0, values.front());
    EXPECT_EQ(199990.0, values.back());

    // Three batches wait while the lock is held elsewhere.
    handler.ClearSharedData();
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool release = false;
    // Another thread takes the shared-data lock, so the worker's operation on this thread finds it
    // taken. The held flag makes this thread wait until the lock is really held, and the release
    // flag decides when it ends. Both waits test their flag, so a notification sent before the
    // wait began is not missed.
    std::thread holder(
        [&]
        {
            ASSERT_TRUE(handler.LockSharedData(1000));
            {
                const std::lock_guard<std::mutex> guard(mutex);
                held = true;
            }
            changed.notify_all();
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return release; });
            handler.UnlockSharedData();
        });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return held; });
    }
    // The batches start at rows 20,000, 23,000 and 26,000. None can be passed on, so 9000 values
    // wait in the ring, one per row since these rows carry no device time.
    for (std::uint64_t row = 20000; row < 29000; row += 3000)
        Feed(handler, row, 3000);
    EXPECT_EQ(9000u, handler.GetPendingCount());
    {
        const std::lock_guard<std::mutex> guard(mutex);
        release = true;
    }
    changed.notify_all();
    holder.join();
    // The holder has been joined, so the lock is free. A single further row is enough to carry all
    // waiting rows across, which gives 9001 values in their original order.
    Feed(handler, 29000, 1);
    values = Shared(handler).at(1);
    ASSERT_EQ(9001u, values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(static_cast<double>(20000 + i) * 10.0, values[i]) << i;
    EXPECT_EQ(0u, handler.GetLostRowCount());
}

// Rows lost when the ring could not be given more room are told to the user
// once the run has stopped, with their number, and only once.
TEST_F(CollectionRoad, RowsTheRingCouldNotKeepAreToldAfterTheRun)
{
    // A handler whose ring finds no memory to grow into.
    class TightHandler : public CollectionHandler
    {
    public:
        using CollectionHandler::CollectionHandler;

    protected:
        // Makes every request through this method fail as if memory had run out. The start still
        // gets its 5000 values, as asserted below, so what fails is the growth during the run.
        std::vector<double> MakePendingRing(std::size_t) override { throw std::bad_alloc(); }
    };
    CollectionSource* source = AddSource(1);
    // The handler made by AddSource is removed first, because the tests reach the handler at index
    // 0. The reference is taken only after the exchange.
    source->DUDDeleteCollectHandlers();
    source->DUDAddCollectHandler(new TightHandler(source));
    CollectionHandler& handler = H(source);
    Record().SetSampleAtZero(true);
    Start(source);
    ASSERT_EQ(5000u, handler.GetPendingCapacity());
    {
        TraceCapture trace;
        Feed(handler, 0, 6000);
        EXPECT_NE(std::wstring::npos, trace.Text().find(L"could not be given more room"));
    }
    const std::uint64_t lost = handler.GetLostRowCount();
    ASSERT_GT(lost, 0u);
    // How many rows are lost is not fixed here. It is enough that some are, that they are missing
    // from the shared data, and that the message names the same number as the counter.
    EXPECT_LT(Shared(handler).at(1).size(), 6000u);

    // Catches the message boxes from here on, so it must exist before the stop that shows one. The
    // count goes back to 0 once told, which is why the second stop stays silent.
    ScopedMessageBoxLog boxes;
    handler.StopCollection();
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_COLLECTED_ROWS_LOST"), L"%COUNT%",
                                     std::to_wstring(lost)),
              boxes.Texts()[0]);
    EXPECT_EQ(0u, handler.GetLostRowCount());
    handler.StopCollection();
    EXPECT_EQ(1u, boxes.Texts().size()) << "told once";
}

// Two handlers once could both take the trigger report and send 170 twice
// from their workers; the first takes it now, and the message is posted.
TEST_F(CollectionRoad, TwoHandlersReportingTheirFirstDataAtOncePost170Once)
{
    CollectionSource* first = AddSource(1);
    CollectionSource* second = AddSource(1, 33);
    Record().SetSampleAtZero(true);
    // Which worker comes first depends on the scheduler, so the race is repeated. Every round
    // clears the queue, since an older 170 would be counted again, and sets its own clock value,
    // so the posted tick can be told from that of an earlier round.
    for (int round = 0; round < 50; ++round)
    {
        SCOPED_TRACE(round);
        GMessenger::ClearPendingMessages();
        mClock.Set(static_cast<std::uint32_t>(1000 + round));
        Start(first);
        Start(second);
        C().SetFirstDataPending(true);
        // The two flags act as a starting gate: each worker reports that it is ready and spins
        // until go is set, so both feeds begin as close together as possible. The lambda takes the
        // source by value because the loop variable changes between the two threads.
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> workers;
        for (CollectionSource* source : {first, second})
            workers.emplace_back(
                [&, source]
                {
                    ++ready;
                    while (!go)
                        std::this_thread::yield();
                    Feed(H(source), 0, 2);
                });
        while (ready < 2)
            std::this_thread::yield();
        go = true;
        for (std::thread& worker : workers)
            worker.join();
        // Read only after both workers have been joined. The one message must carry the tick at
        // which the controller triggered, and the first-data flag must be down, since the handler
        // that took the report cleared it for both.
        const auto posted = Pending(170);
        ASSERT_EQ(1u, posted.size());
        EXPECT_EQ(2, posted[0].target);
        ASSERT_NE(nullptr, posted[0].data);
        EXPECT_EQ(C().GetTriggerTick(), *static_cast<const std::uint32_t*>(posted[0].data));
        EXPECT_EQ(static_cast<std::uint32_t>(1000 + round), C().GetTriggerTick());
        EXPECT_FALSE(C().IsFirstDataPending());
        first->DUDStopCollection();
        second->DUDStopCollection();
    }
    GMessenger::ClearPendingMessages();
}

// --- Configuration checks ---

namespace
{
// Describes a digital sensor by the fields that the configuration checks depend on. The two
// outputs share type code 12 and differ in their id name only, so a check that treats them
// differently cannot go by the type code alone.
struct DigitalSensor
{
    int typeCode;
    const wchar_t* idName;
    // Digital outputs are no inputs.
    bool output = false;
};
const DigitalSensor kPhotogate{7, L"QPG"};
const DigitalSensor kRadiation{10, L"QDC"};
const DigitalSensor kDigitalOut{12, L"DCU", true};
const DigitalSensor kHeatPulser{12, L"HP", true};
} // namespace

class CollectionChecks : public CollectionRoad
{
protected:
    // Channel kind 1 marks the sensor as digital, and the channel type tells an output (2) from an
    // input (0). Unlike AddSensor it sets no column match, which the checks do not need.
    void AddDigital(ZIVASource* source, int channel, const DigitalSensor& kind)
    {
        SSensorRecord record;
        record.idName = kind.idName;
        record.typeCode = kind.typeCode;
        record.channelKind = 1;
        record.channelType = kind.output ? 2 : 0;
        C().InsertSensor(new ZIVASensor(record, source->GetID(), channel, SCalibrationRecord()));
    }
    // The key's text with the source placeholders filled in as the checks do.
    static std::wstring Text(const wchar_t* key, ZIVASource* source, ZIVASource* second = nullptr)
    {
        // Both own-source placeholders get the same description, as the texts use one or the
        // other. Without a second source its placeholder would stay, so a test of a text that
        // names two sources must pass both.
        std::wstring text = GTextUtils::GetStringByKey(key);
        const std::wstring own = source->GetSourceDescription(false);
        text = GTextUtils::ReplaceAll(text, L"%SOURCE%", own);
        text = GTextUtils::ReplaceAll(text, L"%DIGITAL_SOURCE%", own);
        if (second)
            text = GTextUtils::ReplaceAll(text, L"%SECOND_SOURCE%", second->GetSourceDescription(false));
        return text;
    }
};

TEST_F(CollectionChecks, TheDigitalSensorsSuitTheModeOrTheUserIsToldWhy)
{
    // A null key means that the configuration is accepted, which the check reports as an empty
    // text. Order matters where two objections apply: a photogate with a radiation sensor in mode
    // 3 is answered with the radiation text. Under continuous collection the plain digital output
    // passes while the heat pulser is refused.
    struct Case
    {
        int mode;
        bool continuous;
        std::vector<DigitalSensor> sensors;
        const wchar_t* key;
    };
    const Case cases[] = {
        // Radiation is refused before the photogates are counted.
        {3, false, {kPhotogate, kRadiation}, L"ZUZI_DIGRT_ERROR_RAD"},
        {3, false, {kPhotogate, kPhotogate}, L"ZUZI_DIGRT_ERROR_TOO_MANY_PG"},
        {3, false, {kPhotogate}, nullptr},
        {3, false, {}, L"ZUZI_DIGRT_ERROR_NO_DIGIN_PROBE"},
        {1, false, {kRadiation}, nullptr},
        {1, false, {kPhotogate}, L"ZUZI_DIGRT_ERROR_EWE"},
        {2, false, {kRadiation}, nullptr},
        {2, false, {kPhotogate, kRadiation}, L"ZUZI_DIGRT_ERROR_SELECTED_EVENTS"},
        {0, true, {kDigitalOut}, nullptr},
        {0, true, {kHeatPulser}, L"ZUZI_DIGRT_ERROR_CONTINUOUS_NOT_ALLOWED"},
        {0, true, {kDigitalOut, kPhotogate}, L"ZUZI_DIGRT_ERROR_CONTINUOUS_NOT_ALLOWED"},
        {0, false, {kPhotogate}, nullptr},
        {4, false, {}, L"ZUZI_FULLSPECTRUM_ERROR"},
        {5, false, {kPhotogate}, nullptr},
    };
    CollectionSource* source = AddSource(0);
    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(row++);
        // The sensors of the case before must go, as the checks look at every sensor of the source
        // and the channels are numbered from 1 again.
        C().DeleteAllSensors();
        for (std::size_t i = 0; i < c.sensors.size(); ++i)
            AddDigital(source, static_cast<int>(i) + 1, c.sensors[i]);
        Record().SetCollectMode(c.mode);
        Record().SetContinuous(c.continuous);
        const std::wstring answer = H(source).CheckDigitalConfigForCollect(&Record());
        EXPECT_EQ(c.key ? Text(c.key, source) : std::wstring(), answer);
        EXPECT_EQ(std::wstring::npos, answer.find(L'%')) << "every placeholder is filled in";
    }
}

TEST_F(CollectionChecks, ASourceWithSensorsThatStartsLaterSpoilsDigitalTiming)
{
    // The first source has a digital sensor and a delay of 40, the second a delay of 500. The
    // later start becomes an objection only once the second source has a sensor, and the text then
    // names both sources.
    CollectionSource* source = AddSource(0);
    AddDigital(source, 1, kPhotogate);
    source->mDelay = 40;
    CollectionSource* second = AddSource(0, 33);
    second->mDelay = 500;
    Record().SetCollectMode(0);
    Record().SetContinuous(false);
    // Without sensors the later source is no obstacle.
    EXPECT_EQ(L"", H(source).CheckDigitalConfigForCollect(&Record()));

    AddSensor(second, 1, AddColumn(L"Pressure")->GetID());
    const std::wstring answer = H(source).CheckDigitalConfigForCollect(&Record());
    EXPECT_EQ(Text(L"ZUZI_DIGRT_ERROR_TIME_BASED_BAD_SYNC", source, second), answer);
    EXPECT_NE(std::wstring::npos, answer.find(second->GetSourceDescription(false)));

    second->mDelay = 40;
    // This text stands for an objection of the handler's own family. It appears only when the base
    // finds none: with equal delays it is returned, with 500 against 40 the timing objection comes
    // first.
    H(source).mTimeBasedObjection = L"family";
    EXPECT_EQ(L"family", H(source).CheckDigitalConfigForCollect(&Record())) << "an equal delay is no obstacle";
    second->mDelay = 500;
    EXPECT_EQ(answer, H(source).CheckDigitalConfigForCollect(&Record())) << "the family is asked only without one";

    // No digital sensor at all: straight to the family's own check.
    H(second).mTimeBasedObjection = L"family";
    EXPECT_EQ(L"family", H(second).CheckDigitalConfigForCollect(&Record()));
    H(second).mTimeBasedObjection.clear();
    EXPECT_EQ(L"", H(second).CheckDigitalConfigForCollect(&Record()));
    // Continuous with only a digital output: the family decides.
    C().DeleteAllSensors();
    // The first handler still holds the text set earlier in this test, and the answer relies on
    // that. The second source has lost its sensor, so its delay of 500 no longer counts.
    AddDigital(source, 1, kDigitalOut);
    Record().SetContinuous(true);
    EXPECT_EQ(L"family", H(source).CheckDigitalConfigForCollect(&Record()));
}

TEST_F(CollectionChecks, TheBaseAcceptsEveryModeButDigitalEventsAndFullSpectra)
{
    // The photogate is there to show that the base's answer for mode 3 does not depend on the
    // sensors: it refuses although the digital check accepts one photogate in that mode.
    CollectionSource* source = AddSource(0);
    AddDigital(source, 1, kPhotogate);
    for (const int mode : {0, 1, 2, 5})
    {
        Record().SetCollectMode(mode);
        EXPECT_EQ(L"", H(source).CheckConfigForCollect(&Record(), true)) << mode;
    }
    Record().SetCollectMode(3);
    EXPECT_EQ(Text(L"ZUZI_DIGRT_ERROR_NO_DIGIN_PROBE", source), H(source).CheckConfigForCollect(&Record(), false));
    Record().SetCollectMode(4);
    const std::wstring answer = H(source).CheckConfigForCollect(&Record(), true);
    EXPECT_EQ(Text(L"ZUZI_FULLSPECTRUM_ERROR", source), answer);
    EXPECT_NE(std::wstring::npos, answer.find(source->GetSourceDescription(false)));
}

// --- The 30 ms transfer ---

namespace
{
// Puts the lists into the shared-data records, in record order.
void Put(ZIVACollectHandler& handler, const std::vector<std::vector<double>>& lists, double lastValue = kNaN)
{
    // Replaces what the worker would have delivered, so a tick can be tested with exact lists.
    // There must be one list per record, times first, even if a list is empty. The last value goes
    // into every record and is NaN unless a test gives one.
    const StLockSharedData lock(&handler, 100);
    ASSERT_TRUE(lock.IsLocked());
    std::vector<SCollectSharedData>& records = handler.GetSharedData();
    ASSERT_EQ(lists.size(), records.size());
    for (std::size_t i = 0; i < lists.size(); ++i)
    {
        records[i].values = lists[i];
        records[i].lastValue = lastValue;
    }
}
} // namespace

TEST_F(CollectionRoad, ADiscardingTickEmptiesTheSharedDataAndStoresNothing)
{
    CollectionSource* source = AddSource(1);
    Start(source);
    Put(H(source), {{0.1}, {1.0}});
    source->SetDiscardCollectedData(true);
    EXPECT_EQ(0, source->DUDProcessCollectedData());
    EXPECT_EQ((std::vector<std::vector<double>>{{}, {}}), Shared(H(source)));
    EXPECT_EQ(0u, mTime->GetNumCells());
    EXPECT_EQ(0u, SensorColumn(source, 1)->GetNumCells());
}

TEST_F(CollectionRoad, ATickWithoutNewPointsShowsTheLastReadingsOnlyWhileATriggerIsAwaited)
{
    CollectionSource* source = AddSource(1);
    Start(source);
    // The order of the rounds matters. Without a trigger the latest value must still be NaN, which
    // can be seen only before the second round has put 4.5 there. In neither round is a row added
    // or message 582 sent.
    for (const bool triggering : {false, true})
    {
        SCOPED_TRACE(triggering);
        Record().SetTriggerEnabled(triggering);
        Put(H(source), {{}, {}}, 4.5);
        B().mMessages.clear();
        source->DUDProcessCollectedData();
        EXPECT_EQ(0u, SensorColumn(source, 1)->GetNumCells());
        EXPECT_EQ(0, B().Count(582));
        if (triggering)
            EXPECT_EQ(4.5, SensorColumn(source, 1)->GetLatestValue());
        else
            EXPECT_TRUE(std::isnan(SensorColumn(source, 1)->GetLatestValue())) << "nothing is touched";
    }
}

TEST_F(CollectionRoad, TwoSourcesOnTheSameTimesShareOneTimeColumn)
{
    CollectionSource* first = AddSource(1);
    CollectionSource* second = AddSource(1, 33);
    Start(first);
    Start(second);
    Put(H(first), {{0.0, 0.1, 0.2}, {1, 2, 3}});
    first->DUDProcessCollectedData();
    // The second source brings times that the first has already stored. They must be matched to
    // the existing rows, so the time column keeps three rows and does not grow to six.
    Put(H(second), {{0.0, 0.1, 0.2}, {10, 20, 30}});
    second->DUDProcessCollectedData();
    ExpectNear({0.0, 0.1, 0.2}, Values(mTime));
    EXPECT_EQ((std::vector<double>{1, 2, 3}), Values(SensorColumn(first, 1)));
    EXPECT_EQ((std::vector<double>{10, 20, 30}), Values(SensorColumn(second, 1)));

    // A time between two rows is inserted there; the other source's column
    // gets an empty row to stay in step.
    Put(H(second), {{0.15}, {99}});
    // The time 0.15 goes in at index 2, between 0.1 and 0.2. The first source has no reading for
    // it, so its column gets an invalid cell there and its value 3 moves to index 3, still beside
    // time 0.2.
    second->DUDProcessCollectedData();
    ExpectNear({0.0, 0.1, 0.15, 0.2}, Values(mTime));
    EXPECT_EQ((std::vector<double>{10, 20, 99, 30}), Values(SensorColumn(second, 1)));
    const std::vector<double> firsts = Values(SensorColumn(first, 1));
    ASSERT_EQ(4u, firsts.size());
    EXPECT_FALSE(SensorColumn(first, 1)->IsValidNumber(2));
    EXPECT_EQ(3.0, firsts[3]);
}

TEST_F(CollectionRoad, TheEndTimeBoundsTheRunUnlessItRunsContinuously)
{
    // Times slightly past the end of 2.0 count as the end: 5e-8 over is stored as exactly 2.0,
    // while 2e-7 over is dropped with its value. Both finish the run. A continuous run ignores the
    // end time, stores 2.5 and goes on.
    struct Case
    {
        bool continuous;
        std::vector<double> times;
        std::vector<double> stored;
        bool finished;
    };
    const Case cases[] = {
        {false, {1.9, 2.0 + 5e-8}, {1.9, 2.0}, true},
        {false, {1.9, 2.0 + 2e-7}, {1.9}, true},
        {true, {1.9, 2.5}, {1.9, 2.5}, false},
    };
    CollectionSource* source = AddSource(1);
    C().SetEndTime(2.0);
    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(row++);
        mTime->ClearData(false);
        SensorColumn(source, 1)->ClearData(false);
        Record().SetContinuous(c.continuous);
        Start(source);
        Put(H(source), {c.times, {1, 2}});
        source->DUDProcessCollectedData();
        EXPECT_EQ(c.stored, Values(mTime));
        EXPECT_EQ(c.finished, H(source).IsFinished());
    }
}

TEST_F(CollectionRoad, DigitalEventsStopAtTheAskedNumber)
{
    CollectionSource* source = AddSource(1);
    Record().SetCollectMode(3);
    Record().SetEndDigitalAfterNum(true);
    Record().SetNumDigitalEvents(10);
    Start(source);
    // Nine rows are already stored and ten events are asked for, so of the two that arrive only
    // the first fits. The handler must then be finished although no end time was reached.
    for (int i = 0; i < 9; ++i)
    {
        mTime->AppendValue(0.1 * i);
        SensorColumn(source, 1)->AppendValue(i);
    }
    Put(H(source), {{0.95, 1.05}, {9, 10}});
    source->DUDProcessCollectedData();
    EXPECT_EQ(10u, mTime->GetNumCells());
    EXPECT_EQ(9.0, Values(SensorColumn(source, 1)).back());
    EXPECT_TRUE(H(source).IsFinished());
}

TEST_F(CollectionRoad, ALongContinuousRunIsThinnedAndKeepsCollectingInStep)
{
    // The setting takes effect only after the remembered tuning has been dropped, so the two calls
    // belong together and come before the start.
    SetSetting("ZUZI_CONTINUOUS_NUM_POINT_THRESHOLD", "10");
    ZIVASource::ForgetCollectionTuning();
    CollectionSource* source = AddSource(1);
    Record().SetContinuous(true);
    Record().SetSampleAtZero(true);
    Record().SetDeltaT(0.1);
    Start(source);
    CollectionHandler& handler = H(source);
    // Twelve rows pass the threshold of 10 and are thinned to six. The columns are thinned in the
    // tick, but the handler only gets a request, because its own data is halved by the worker's
    // next operation.
    Feed(handler, 0, 12);
    source->DUDProcessCollectedData();
    // Every other data row stays: rows 0, 2 ... 10.
    ExpectNear({0.0, 0.2, 0.4, 0.6, 0.8, 1.0}, Values(mTime));
    EXPECT_EQ((std::vector<double>{0, 20, 40, 60, 80, 100}), Values(SensorColumn(source, 1)));
    EXPECT_TRUE(handler.IsHalveRequested());

    // Rows 12 to 15 arrive at the old rate, and the pending request keeps 12 and 14. The stored
    // times continue with 1.2 and 1.4, so the step of 0.2 runs on across the point where the run
    // was thinned.
    Feed(handler, 12, 4);
    source->DUDProcessCollectedData();
    ExpectNear({0.0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4}, Values(mTime));
    EXPECT_EQ((std::vector<double>{0, 20, 40, 60, 80, 100, 120, 140}), Values(SensorColumn(source, 1)));
    EXPECT_EQ(2u, handler.GetKeepEvery());
}

TEST_F(CollectionRoad, EntriesReportTheMeanOfTheirReadings)
{
    CollectionSource* source = AddSource(1);
    Record().SetCollectMode(1);
    Start(source);
    GColumn* column = SensorColumn(source, 1);
    // The first two steps belong to one average: after 1 and 2 it is 1.5, and the 3 makes it (1 +
    // 2 + 3) / 3 = 2, with the NaN left out of both sum and count. The step without averaging
    // shows its reading 7 and ends the average, so the last step starts afresh with 9.
    struct Step
    {
        bool averaging;
        std::vector<double> readings;
        double latest;
    };
    // With keep-value averaging the mean runs over every reading since it began.
    const Step steps[] = {{true, {1, 2}, 1.5}, {true, {3, kNaN}, 2.0}, {false, {7}, 7.0}, {true, {9}, 9.0}};
    for (const Step& step : steps)
    {
        C().SetKeepValueAveraging(step.averaging);
        Put(H(source), {{}, step.readings});
        source->DUDProcessCollectedData();
        EXPECT_EQ(step.latest, column->GetLatestValue());
    }
    // Index 1 is the sensor's entry, as the base's own point comes first in the list. Message 280
    // must have come at least once for each of the four steps.
    EXPECT_EQ(column->GetLatestValue(), B().mEntries.at(1).value);
    EXPECT_GE(B().Count(280), 4);
}

// The entry values reach a graph of the current page through the messenger
// (105): it shows the point that the next entry would add until the run
// ends (106).
TEST_F(CollectionRoad, TheNextEntryShowsOnAGraphOfThePageUntilTheRunEnds)
{
    CollectionSource* source = AddSource(1);
    GColumn* column = SensorColumn(source, 1);
    GPage* page = Brain().GetCurrentPage();
    ASSERT_NE(nullptr, page);
    auto* graph = new GUIGraphCartesian(page);
    ASSERT_TRUE(page->InsertObject(graph, 0, false));
    // The trace pairs the sensor's column with the time column. The graph has to be on the page
    // before the tick, since the entry values reach it through the page.
    graph->AddTrace(column->GetID(), mTime->GetID());
    Record().SetCollectMode(1);
    Start(source);
    Put(H(source), {{}, {4.0}});
    source->DUDProcessCollectedData();
    ASSERT_TRUE(graph->GetShowLiveEWEValues());
    // The base's point first, then the entry's reading.
    ASSERT_EQ(2u, graph->GetLiveEWEValues().size());
    EXPECT_EQ(4.0, graph->GetLiveEWEValues()[1].value);

    source->DUDStopCollection();
    EXPECT_FALSE(graph->GetShowLiveEWEValues());
}

TEST_F(CollectionRoad, SelectedEventsOnAnEmptyRunOfferRowOne)
{
    CollectionSource* source = AddSource(1);
    // The tag RowIndex, not the name, is what marks the column as the one that holds row numbers.
    // The entry offered for it is the number the next row would get: 1 on an empty run, and 2 once
    // a row has been stored.
    GColumn* rows = AddColumn(L"Row", L"RowIndex");
    Record().SetCollectMode(2);
    Record().SetSelectedEventTime(false);
    Start(source);
    Put(H(source), {{}, {4.0}});
    source->DUDProcessCollectedData();
    bool found = false;
    for (const SEntryValue& entry : B().mEntries)
        if (entry.columnID == rows->GetID())
        {
            EXPECT_EQ(1.0, entry.value);
            found = true;
        }
    EXPECT_TRUE(found);
    rows->AppendValue(1.0);
    Put(H(source), {{}, {5.0}});
    source->DUDProcessCollectedData();
    for (const SEntryValue& entry : B().mEntries)
        if (entry.columnID == rows->GetID())
        {
            EXPECT_EQ(2.0, entry.value);
        }
}

TEST_F(CollectionRoad, HeatPulserColumnsSpanTheRun)
{
    CollectionSource* source = AddSource(0);
    GColumn* heat = AddColumn(L"Heat");
    AddSensor(source, 1, heat->GetID(), L"HP");
    // The time column gets three rows beforehand, because the heat column is later extended to the
    // length of the run. The start gives it one empty cell, and the processing after the run fills
    // it up to three rows, all without a number.
    for (const double t : {0.0, 0.1, 0.2})
        mTime->AppendValue(t);
    C().mCollecting = false;
    source->InitializeHeatColumnsForCollection();
    EXPECT_EQ(0u, heat->GetNumCells()) << "only while collecting";
    C().mCollecting = true;
    source->InitializeHeatColumnsForCollection();
    ASSERT_EQ(1u, heat->GetNumCells());
    EXPECT_FALSE(heat->IsValidNumber(0));
    source->PostProcessHeatColumnsAfterCollection();
    ASSERT_EQ(3u, heat->GetNumCells());
    EXPECT_FALSE(heat->IsValidNumber(2));
    // A row holding a number is left alone.
    heat->SetValue(2, 1.0);
    source->PostProcessHeatColumnsAfterCollection();
    EXPECT_EQ(1.0, heat->GetValueAt(2));
}

TEST_F(CollectionRoad, TheSourceAnswersTheHandlersCountsFromTheRecord)
{
    // The count is the length divided by the period, with one more row for a sample at zero or for
    // a trigger: 10 / 0.1 gives 100 or 101. The period is first raised to the source's minimum, so
    // 0.01 with a minimum of 0.05 counts as 10 / 0.05 = 200. The last case would need 1e15 rows
    // and gets the largest int.
    struct Case
    {
        double interval;
        double minimum;
        double length;
        bool atZero;
        bool trigger;
        int samples;
    };
    const Case cases[] = {
        {0.1, 0.0, 10.0, false, false, 100},  {0.1, 0.0, 10.0, true, false, 101},
        {0.1, 0.0, 10.0, false, true, 101},   {0.01, 0.05, 10.0, false, false, 200},
        {0.3, 0.0, 0.9, false, false, 3},
        // Longer than the count holds: as many as it holds, never undefined.
        {1e-6, 0.0, 1e9, true, false, std::numeric_limits<int>::max()},
    };
    CollectionSource* source = AddSource(0);
    for (const Case& c : cases)
    {
        Record().SetDeltaT(c.interval);
        Record().SetDuration(c.length);
        Record().SetSampleAtZero(c.atZero);
        Record().SetTriggerEnabled(c.trigger);
        source->mMinimumPeriod = c.minimum;
        EXPECT_EQ(c.samples, source->GetNumSamplesToCollect()) << c.interval << " " << c.length;
        EXPECT_EQ(std::max(c.interval, c.minimum), source->ClampPeriodToMinimum(&Record(), &Record()));
    }

    // The record's period is still 1e-6 from the last case, so this 0.1 does not come from it.
    // Once a counting sensor is present in mode 1, the radiation interval is used instead.
    EXPECT_EQ(0.1, source->GetEventsWithEntryDelta());
    Record().SetCollectMode(0);
    Record().SetOversampling(false);
    EXPECT_EQ(1, source->GetEventsOversampleCount());
    Record().SetOversampling(true);
    source->mOversample = 7;
    EXPECT_EQ(7, source->GetEventsOversampleCount());
    // In mode 1 the count is 101, whatever the family answers. A counting sensor brings it down to
    // 1, and a motion sensor beside it raises it to 2. Back in mode 0 the counting sensor no
    // longer matters to the event-mode question, though it is still inserted.
    Record().SetCollectMode(1);
    EXPECT_EQ(101, source->GetEventsOversampleCount());
    EXPECT_FALSE(source->HasDigitalCountSensorInEventMode());

    SSensorRecord counter;
    counter.idName = L"QDC";
    counter.typeCode = 10;
    counter.channelKind = 1;
    C().InsertSensor(new ZIVASensor(counter, source->GetID(), 1, SCalibrationRecord()));
    EXPECT_EQ(1, source->GetEventsOversampleCount());
    EXPECT_TRUE(source->HasDigitalCountSensorInEventMode());
    Record().SetRadiationInterval(5.0);
    EXPECT_EQ(5.0, source->GetEventsWithEntryDelta());
    SSensorRecord motion;
    motion.idName = L"MD";
    motion.typeCode = 6;
    motion.channelKind = 1;
    C().InsertSensor(new ZIVASensor(motion, source->GetID(), 2, SCalibrationRecord()));
    EXPECT_EQ(2, source->GetEventsOversampleCount());
    Record().SetCollectMode(0);
    EXPECT_FALSE(source->HasDigitalCountSensorInEventMode());
}

// --- Runs end to end: the worker on its thread, the ticks on this one ---

class CollectionRuns : public CollectionRoad
{
protected:
    // The controller's part of a start: prepare, the workers, the
    // synchronised start, then the start itself.
    void StartRun()
    {
        // All sources are prepared and have their workers running before any of them is started,
        // so that they can begin together. No rows flow yet, as each worker waits until the test
        // allows batches.
        for (ZIVASource* source : C().mSources)
        {
            ASSERT_EQ(0, source->DUDPrepareCollection());
            ASSERT_TRUE(H(source).StartRetrievalThread(false));
        }
        C().SynchronizedStartSources(C().mSources);
        for (ZIVASource* source : C().mSources)
            source->DUDStartCollection();
    }
    // 30 ms ticks while the workers deliver 40 ms batches, in that
    // proportion, until every handler has finished; the number of ticks.
    int RunToTheEnd(int maxTicks = 10000)
    {
        int ticks = 0;
        for (bool running = true; running && ticks < maxTicks; ++ticks)
        {
            // The total allowed so far, not an addition, rounded down: the first five ticks allow
            // 0, 1, 2, 3 and 3 batches. Some ticks therefore find nothing new, as in a real run.
            const std::uint64_t batches = static_cast<std::uint64_t>(ticks + 1) * 30 / 40;
            for (ZIVASource* source : C().mSources)
            {
                H(source).AllowBatches(batches);
                // Waiting until the batches are delivered before the tick makes every run
                // repeatable, whatever the speed of the threads.
                EXPECT_TRUE(H(source).WaitForBatches(batches));
            }
            // The loop ends with the first round in which every handler had already finished. The
            // tick limit keeps a run that does not finish from hanging the test.
            running = false;
            for (ZIVASource* source : C().mSources)
                if (!H(source).IsFinished())
                {
                    source->DUDProcessCollectedData();
                    running = true;
                }
        }
        for (ZIVASource* source : C().mSources)
            source->DUDStopCollection();
        return ticks;
    }
};

TEST_F(CollectionRuns, ATimeBasedRunEndsAtItsEndTime)
{
    CollectionSource* source = AddSource(1);
    Record().SetDeltaT(0.01);
    Record().SetSampleAtZero(true);
    C().SetEndTime(2.0);
    StartRun();
    RunToTheEnd();
    EXPECT_TRUE(H(source).IsFinished());
    EXPECT_FALSE(H(source).IsCollecting());
    const std::vector<double> times = Values(mTime);
    // Two seconds at 0.01 make 200 steps and, with the sample at zero, 201 rows. The last time is
    // compared exactly, because the end time itself is stored there and not a sum of periods.
    ASSERT_EQ(201u, times.size());
    EXPECT_EQ(0.0, times.front());
    EXPECT_EQ(2.0, times.back());
    for (std::size_t i = 0; i < times.size(); ++i)
        ASSERT_NEAR(0.01 * static_cast<double>(i), times[i], 1e-9) << i;
    const std::vector<double> values = Values(SensorColumn(source, 1));
    ASSERT_EQ(201u, values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(10.0 * static_cast<double>(i), values[i]) << i;
}

TEST_F(CollectionRoad, ATimedRunHasRoomForItsRowsBeforeTheFirstTick)
{
    // 3 million rows fill mapped blocks, whose room the start backs; a
    // continuous run, whose rows are not known, reserves nothing, and
    // another source's column is left alone.
    CollectionSource* source = AddSource(1);
    GColumn* sensor = SensorColumn(source, 1);
    GColumn* other = AddColumn(L"Other source");
    other->SetSensorInputColumn(true);
    // An id that differs from the source's own, so the column is an input column that belongs to
    // someone else and must get no room.
    other->SetDataSourceID(source->GetID() + 100);
    Record().SetDeltaT(0.001);
    Record().SetDuration(3000.0);
    Record().SetSampleAtZero(true);
    const std::size_t before = mTime->GetCellCapacity();
    // The continuous start comes first, while the columns are still without room. The timed start
    // after it then reserves 3000 / 0.001 rows and one for the sample at zero, which makes
    // 3,000,001.
    Record().SetContinuous(true);
    Start(source);
    EXPECT_EQ(before, mTime->GetCellCapacity());
    EXPECT_EQ(0u, sensor->GetCellCapacity());
    EXPECT_NE(nullptr, source->GetRoomAhead()) << "its room is kept ahead of its rows instead";
    source->DUDStopCollection();
    EXPECT_EQ(nullptr, source->GetRoomAhead());
    Record().SetContinuous(false);
    Start(source);
    EXPECT_EQ(3000001u, mTime->GetCellCapacity());
    EXPECT_EQ(3000001u, sensor->GetCellCapacity());
    EXPECT_EQ(0u, other->GetCellCapacity());
    EXPECT_EQ(nullptr, source->GetRoomAhead());
    source->DUDStopCollection();
}

// A continuous run long enough to fill several rooms of its columns: with
// the room made between the ticks, no tick grows a column once each has
// taken its first room, every row arrives in order, and stopping in the middle
// of a room gives the rest back and keeps every row.
TEST_F(CollectionRuns, AContinuousRunGrowsAheadOfItsRowsAndKeepsEveryOne)
{
    // Set far above the rows of this test, so that thinning cannot remove rows or change the step.
    SetSetting("ZUZI_CONTINUOUS_NUM_POINT_THRESHOLD", "100000000");
    ZIVASource::ForgetCollectionTuning();
    CollectionSource* source = AddSource(2);
    Record().SetContinuous(true);
    Record().SetSampleAtZero(true);
    Record().SetDeltaT(0.001);
    H(source).mRowsPerBatch = 4000;
    StartRun();
    // Exists only from the start to the stop of a continuous run, so it is fetched after StartRun
    // and must not be used once the source has stopped.
    GColumnRoomAhead* keeper = source->GetRoomAhead();
    ASSERT_NE(nullptr, keeper);
    const std::vector<GColumn*> columns = {mTime, SensorColumn(source, 1), SensorColumn(source, 2)};
    constexpr std::uint32_t kRows = 700000;
    std::size_t rooms = 0;
    std::size_t grownInTicks = 0;
    bool ahead = false;
    for (std::uint64_t tick = 1; mTime->GetNumCells() < kRows; ++tick)
    {
        const std::uint64_t batches = tick * 30 / 40;
        H(source).AllowBatches(batches);
        ASSERT_TRUE(H(source).WaitForBatches(batches));
        // The capacities are noted before the tick and compared after the keeper has finished. A
        // change may come from either of them. If the new rows would not have fitted into the
        // noted capacity, the tick itself had to grow the column, and that is what is counted.
        std::vector<std::size_t> before;
        for (GColumn* column : columns)
            before.push_back(column->GetCellCapacity());
        source->DUDProcessCollectedData();
        keeper->WaitUntilMade();
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c]->GetCellCapacity() != before[c])
            {
                ++rooms;
                // Once every column has room made ahead, each tick's rows
                // fit in the room the column had before it.
                if (ahead && before[c] < columns[c]->GetNumCells())
                    ++grownInTicks;
            }
        // Becomes true once every column has a capacity that is a whole number of steps, and then
        // stays true. It is updated after the check above, so the ticks in which the columns take
        // their first room are not held against them.
        ahead = ahead || std::all_of(columns.begin(), columns.end(), [](const GColumn* column)
                                     {
                                         const std::size_t capacity = column->GetCellCapacity();
                                         return capacity != 0 && capacity % GColumnRoomAhead::kStepRows == 0;
                                     });
    }
    EXPECT_TRUE(ahead) << "the columns grow into rooms made ahead";
    EXPECT_EQ(0u, grownInTicks);
    EXPECT_GE(rooms, 3u * columns.size());
    // The stop below can show that unused room is given back only if some is left at this point.
    ASSERT_LT(mTime->GetNumCells(), mTime->GetCellCapacity()) << "the run stops within a room";
    source->DUDStopCollection();
    const std::uint32_t rows = mTime->GetNumCells();
    for (std::size_t c = 0; c < columns.size(); ++c)
    {
        SCOPED_TRACE(c);
        ASSERT_EQ(rows, columns[c]->GetNumCells());
        EXPECT_EQ(rows, columns[c]->GetCellCapacity()) << "the room the run did not fill is given back";
        std::uint32_t wrong = 0;
        for (std::uint32_t row = 0; row < rows; ++row)
        {
            // Column 0 holds the times and the others hold ten times the row plus the sensor's
            // index from 0. Differences are counted instead of reported one by one, as a single
            // shift would otherwise fail in hundreds of thousands of rows.
            const double expected = c == 0 ? 0.001 * row : 10.0 * row + static_cast<double>(c - 1);
            wrong += std::fabs(columns[c]->GetValueAt(row) - expected) > 1e-6;
        }
        EXPECT_EQ(0u, wrong);
    }
}

TEST_F(CollectionRuns, ATriggeredRunKeepsItsPreTriggerRows)
{
    CollectionSource* source = AddSource(1);
    C().GetSensorForChannelIndex(source->GetID(), 1)->SetTrigger(true);
    Record().SetDeltaT(0.01);
    Record().SetTriggerEnabled(true);
    Record().GetTrigger().SetTriggerType(0);
    Record().GetTrigger().SetTriggerValue(1.0);
    Record().GetTrigger().SetPreTriggerPoints(10);
    C().SetEndTime(0.5);
    // The signal rises at row 50, so the rows kept are 40 to 100: ten before the trigger, the
    // trigger at time 0, and fifty more up to the end time of 0.5. That makes 61, with the first
    // at -0.1.
    H(source).mValue = [](std::uint64_t row, std::uint32_t) { return row < 50 ? 0.0 : 2.0; };
    StartRun();
    RunToTheEnd();
    const std::vector<double> times = Values(mTime);
    ASSERT_EQ(61u, times.size()) << "0.1 s before the trigger to the end";
    EXPECT_NEAR(-0.1, times.front(), 1e-9);
    EXPECT_EQ(0.5, times.back());
    const std::vector<double> values = Values(SensorColumn(source, 1));
    ASSERT_EQ(61u, values.size());
    EXPECT_EQ(0.0, values[9]);
    EXPECT_EQ(2.0, values[10]) << "the trigger row at time 0";
    EXPECT_NEAR(0.0, times[10], 1e-9);
}

TEST_F(CollectionRuns, TwoSourcesKeepTheirColumnsAlignedOnOneTimeColumn)
{
    CollectionSource* first = AddSource(1);
    CollectionSource* second = AddSource(2, 33);
    // Batches of three rows, set for the second source alone, let the two sources get ahead of
    // each other between ticks. Their rows must still meet on shared times.
    H(second).mRowsPerBatch = 3;
    // An offset of 5 keeps the sources apart: in row i the three columns hold 10i, 10i + 5 and 10i
    // + 6, so a value in a wrong row or a wrong column cannot pass unnoticed.
    H(second).mValue = [](std::uint64_t row, std::uint32_t sensor)
    { return static_cast<double>(row) * 10.0 + 5.0 + sensor; };
    Record().SetDeltaT(0.01);
    Record().SetSampleAtZero(true);
    C().SetEndTime(0.2);
    StartRun();
    RunToTheEnd();
    ASSERT_EQ(21u, mTime->GetNumCells());
    const std::vector<double> a = Values(SensorColumn(first, 1));
    const std::vector<double> b = Values(SensorColumn(second, 1));
    const std::vector<double> c = Values(SensorColumn(second, 2));
    ASSERT_EQ(21u, a.size());
    ASSERT_EQ(21u, b.size());
    ASSERT_EQ(21u, c.size());
    for (std::size_t i = 0; i < 21; ++i)
    {
        EXPECT_NEAR(0.01 * static_cast<double>(i), mTime->GetValueAt(static_cast<std::uint32_t>(i)), 1e-9);
        EXPECT_EQ(10.0 * static_cast<double>(i), a[i]) << i;
        EXPECT_EQ(10.0 * static_cast<double>(i) + 5.0, b[i]) << i;
        EXPECT_EQ(10.0 * static_cast<double>(i) + 6.0, c[i]) << i;
    }
}
