// The collect handler base: its shared data, its preparation and start, its
// deferred commands, its worker threads and the live readouts of a source,
// with a test family (a source and a handler) over a fake transport. Thread
// tests synchronise through latches, never through sleeps; the handler's own
// pauses go through its SleepMs, which the test handler shortens.

#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "FakeTransport.h"
#include "ModalDialogs.h"
#include "TestDeviceSource.h"
#include "TraceCapture.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDynamicMenus.h"
#include "GMainWindow.h"
#include "GPage.h"
#include "GSourceServer.h"
#include "GTopLevelObjectFactory.h"
#include "GUIDigitalMeter.h"
#include "GUtils.h"
#include "SCalibrationRecord.h"
#include "SSensorRecord.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandler.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A generous bound on every wait for another thread: a safety net against a
// hang, never the means of synchronisation.
const auto kWaitBound = std::chrono::seconds(60);

// Counts events of one thread that another waits for.
class Counter
{
public:
    void Add(int n = 1)
    {
        {
            const std::lock_guard<std::mutex> guard(mMutex);
            mCount += n;
        }
        mChanged.notify_all();
    }
    int Get() const
    {
        const std::lock_guard<std::mutex> guard(mMutex);
        return mCount;
    }
    // True when the count reached the number.
    bool WaitFor(int count) const
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, kWaitBound, [&] { return mCount >= count; });
    }

private:
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    int mCount = 0;
};

// A transport that tells when it is closed.
class ClosingTransport : public FakeTransport
{
public:
    using FakeTransport::FakeTransport;
    int Close() override
    {
        mClosed.Add();
        return FakeTransport::Close();
    }
    Counter mClosed;
};

// The test family's source: live values, auto-ID lists and a start delay as
// the test sets them; records the deferred commands it carries out.
class CollectSource : public TestDeviceSource
{
public:
    using TestDeviceSource::TestDeviceSource;

    int InitDevice(const GPortRef* portRef) override
    {
        mTransport = new ClosingTransport(this, portRef, mDevice);
        mDeviceIO = mTransport;
        return 0;
    }
    void OpenDevice(const GPortRef* portRef) override
    {
        TestDeviceSource::OpenDevice(portRef);
        if (mDevice.open)
            SetDeviceNumber(1);
    }
    // Opens a USB device on the fake transport.
    void Connect()
    {
        const GPortRef port(GPortRef::kUSB, L"1-1", L"test");
        SetPortRef(port);
        OpenDevice(&port);
    }

    bool QueryForLiveData(int channel, double* value) override
    {
        const std::lock_guard<std::mutex> guard(mMutex);
        const auto found = mLiveValues.find(channel);
        if (found == mLiveValues.end())
            return false;
        *value = found->second;
        return true;
    }
    void SetLiveValue(int channel, double value)
    {
        const std::lock_guard<std::mutex> guard(mMutex);
        mLiveValues[channel] = value;
    }
    void AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool) override
    {
        const std::lock_guard<std::mutex> guard(mMutex);
        values = mAutoIDs;
        ++mAutoIDQueries;
    }
    void SetAutoIDs(const std::vector<SAutoIDValue>& values)
    {
        const std::lock_guard<std::mutex> guard(mMutex);
        mAutoIDs = values;
    }
    bool QueryChannelForID(int channel, int* autoID) override
    {
        const auto found = mChannelIDs.find(channel);
        if (found == mChannelIDs.end())
            return false;
        *autoID = found->second;
        return true;
    }
    void ProcessDeferredCommand(SDeferredCommand* command) override
    {
        if (mCommandHook)
            mCommandHook(*command);
        {
            const std::lock_guard<std::mutex> guard(mMutex);
            mCommands.push_back(command->value);
        }
        mCommandsDone.Add();
    }
    std::vector<int> Commands() const
    {
        const std::lock_guard<std::mutex> guard(mMutex);
        return mCommands;
    }
    unsigned GetStartSynchronizationDelay() override { return mDelay; }
    std::wstring GetBuiltInSensorIDName() const override { return mBuiltIn; }

    FakeDevice mDevice;
    ClosingTransport* mTransport = nullptr;
    unsigned mDelay = 0;
    std::wstring mBuiltIn;
    std::map<int, int> mChannelIDs;
    std::function<void(const SDeferredCommand&)> mCommandHook;
    Counter mCommandsDone;
    int mAutoIDQueries = 0;

private:
    mutable std::mutex mMutex;
    std::map<int, double> mLiveValues;
    std::vector<SAutoIDValue> mAutoIDs;
    std::vector<int> mCommands;
};

// The test family's handler: DoRetrieveData carries out the queued commands
// and delivers one row per step; pauses are counted and cut to a yield.
class CollectHandler : public ZIVACollectHandler
{
public:
    explicit CollectHandler(CollectSource* source) : ZIVACollectHandler(source), mCollectSource(source) {}

    using ZIVACollectHandler::IsStopLiveReadoutsRequested;
    using ZIVACollectHandler::TakeLiveReadoutSettings;

    int DoRetrieveData() override
    {
        if (mHang)
        {
            // A read that only a closed transport ends.
            mHangEntered.Add();
            mCollectSource->mTransport->mClosed.WaitFor(1);
            return -1;
        }
        mOwnsDevice = mCollectSource->mTransport->LockOwner() == std::this_thread::get_id();
        ProcessDeferredCommands();
        if (LockSharedData(10))
        {
            for (SCollectSharedData& record : GetSharedData())
                record.values.push_back(1.0);
            UnlockSharedData();
        }
        mSteps.Add();
        return 0;
    }
    bool IsPolledCollection() override { return mPolled; }
    void DoThreadStop() override { Note("pause"); }
    void DoThreadRestart() override { Note("resume"); }
    int DoLiveReadout() override
    {
        if (mPassHook)
            mPassHook();
        Note("pass");
        const int result = ZIVACollectHandler::DoLiveReadout();
        mPasses.Add();
        return result;
    }
    void CheckAutoIDValues() override
    {
        ++mAutoIDChecks;
        ZIVACollectHandler::CheckAutoIDValues();
    }
    std::vector<std::string> Log() const
    {
        const std::lock_guard<std::mutex> guard(mLogMutex);
        return mLog;
    }

    bool mPolled = false;
    std::atomic<bool> mHang{false};
    std::atomic<bool> mOwnsDevice{false};
    Counter mSteps;
    Counter mHangEntered;
    Counter mPasses;
    Counter mLongPauses;
    std::atomic<int> mAutoIDChecks{0};
    // Run at the start of each live pass, on the worker.
    std::function<void()> mPassHook;
    // Run at each 100 ms pause, on the worker, with its number in the pass.
    std::function<void(int)> mLongPauseHook;

protected:
    void SleepMs(unsigned milliseconds) override
    {
        if (milliseconds == 100)
        {
            mLongPauses.Add();
            if (mLongPauseHook)
                mLongPauseHook(mLongPauses.Get());
        }
        std::this_thread::yield();
    }

private:
    void Note(const char* what)
    {
        const std::lock_guard<std::mutex> guard(mLogMutex);
        mLog.push_back(what);
    }
    CollectSource* mCollectSource;
    mutable std::mutex mLogMutex;
    std::vector<std::string> mLog;
};

// A controller with a latest run and collection sources the test gives,
// which counts its stop requests.
class CollectController : public ZIVABrain
{
public:
    GDataSet* GetLatestDataSetPtr() const override { return mLatest; }
    void GetCollectionSourcePtrs(std::vector<ZIVASource*>& sources, std::wstring*) override
    {
        sources = mCollectionSources;
    }
    void StopDUDActivity(int sourceID) override
    {
        ++mStopActivityCalls;
        ZIVABrain::StopDUDActivity(sourceID);
    }

    // The live readouts of the sources in mLiveSources (none by default).
    bool AreLiveReadoutsRunning() const override
    {
        for (ZIVASource* source : mLiveSources)
            if (source->IsDoingLiveReadouts())
                return true;
        return false;
    }
    void StopAllLiveReadouts() override
    {
        for (ZIVASource* source : mLiveSources)
            source->DUDStopLiveReadouts();
    }

    GDataSet* mLatest = nullptr;
    std::vector<ZIVASource*> mCollectionSources;
    std::vector<ZIVASource*> mLiveSources;
    int mStopActivityCalls = 0;
};

class CollectHandlers : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new CollectController; }
        mutable CollectController* made = nullptr;
    };

    CollectHandlers()
    {
        MakeBrain(mFactory);
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        GDataWorld* world = Brain().GetDataWorld();
        mLatest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        mLatest->SetLatest(true);
        C().mLatest = mLatest;
    }
    ~CollectHandlers() override { DeleteBrain(); }

    CollectController& C() { return *mFactory.made; }
    GCollectionRecord& Record() { return *C().GetCollectionRecord(true); }
    GSourceServer& Server() { return *Brain().GetSourceServer(); }

    // A source of the test family with its handler, connected unless told.
    CollectSource* AddSource(int type = 32, bool connect = true)
    {
        auto* source = new CollectSource(type, &Server());
        Server().AddSource(source);
        if (connect)
            source->Connect();
        source->DUDAddCollectHandler(new CollectHandler(source));
        return source;
    }
    static CollectHandler& H(CollectSource* source)
    {
        return *static_cast<CollectHandler*>(source->GetCollectHandler(0));
    }
    // A column of the latest run, shown live.
    GColumn* AddColumn(const std::wstring& name, const std::wstring& tag = std::wstring())
    {
        GColumn* column = mLatest->AddNewColumn(name, name, L"", false, true);
        if (!tag.empty())
            column->SetMatchTag(tag);
        column->SetShowLiveReadout(true);
        return column;
    }
    // An analog input sensor of the source on the channel, its primary
    // column the one given (none for 0).
    ZIVASensor* AddSensor(ZIVASource* source, int channel, int columnID, const std::wstring& idName = L"TMP")
    {
        SSensorRecord record;
        record.idName = idName;
        auto* sensor = new ZIVASensor(record, source->GetID(), channel, SCalibrationRecord());
        // A calibration that shows live readouts.
        sensor->SetCurrentCalibration(SCalibrationRecord());
        if (columnID != 0)
            sensor->SetColumnMatches({{columnID, std::wstring()}});
        C().InsertSensor(sensor);
        return sensor;
    }

    Factory mFactory;
    GDataSet* mLatest = nullptr;
};

std::vector<std::pair<int, int>> Records(ZIVACollectHandler& handler)
{
    std::vector<std::pair<int, int>> records;
    const StLockSharedData lock(&handler, 100);
    EXPECT_TRUE(lock.IsLocked());
    for (const SCollectSharedData& record : handler.GetSharedData())
        records.emplace_back(record.columnID, record.channel);
    return records;
}
} // namespace

// --- Shared data ---

TEST_F(CollectHandlers, SharedDataHasTheWavelengthOrTimeRecordFirstThenOneRecordPerInputSensor)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    const int time = AddColumn(L"Time", L"Time")->GetID();

    // No input sensor: no record at all, not even for the time column.
    EXPECT_TRUE(handler.MakeSharedData());
    EXPECT_TRUE(Records(handler).empty());

    const int temperature = AddColumn(L"Temperature")->GetID();
    const int pressure = AddColumn(L"Pressure")->GetID();
    AddSensor(source, 2, pressure);
    ZIVASensor* first = AddSensor(source, 1, temperature);
    EXPECT_TRUE(handler.MakeSharedData());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{time, 0}, {temperature, 1}, {pressure, 2}}), Records(handler));

    // A wavelength column takes the place of the time column.
    const int wavelength = AddColumn(L"Wavelength", L"Wavelength")->GetID();
    EXPECT_TRUE(handler.MakeSharedData());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{wavelength, 0}, {temperature, 1}, {pressure, 2}}),
              Records(handler));

    const StLockSharedData lock(&handler, 100);
    SCollectSharedData* record = nullptr;
    ASSERT_TRUE(handler.GetSharedDataForSensor(first, &record));
    EXPECT_EQ(temperature, record->columnID);
    EXPECT_TRUE(std::isnan(record->lastValue));
    EXPECT_EQ(0.0, record->secondaryValue);
    ZIVASensor elsewhere;
    elsewhere.SetChannelIndex(7);
    EXPECT_FALSE(handler.GetSharedDataForSensor(&elsewhere, &record));
}

TEST_F(CollectHandlers, ClearingTheSharedDataKeepsTheLastValues)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    AddSensor(source, 1, AddColumn(L"Temperature")->GetID());
    ASSERT_TRUE(handler.MakeSharedData());
    {
        const StLockSharedData lock(&handler, 100);
        SCollectSharedData& record = handler.GetSharedData().at(0);
        record.values = {1.0, 2.0};
        record.heldValues = {3.0};
        record.lastValue = 2.0;
        record.secondaryValue = 0.7;
    }
    handler.ClearSharedData();
    const StLockSharedData lock(&handler, 100);
    const SCollectSharedData& record = handler.GetSharedData().at(0);
    EXPECT_TRUE(record.values.empty());
    EXPECT_EQ(std::vector<double>{3.0}, record.heldValues);
    EXPECT_EQ(2.0, record.lastValue);
    EXPECT_EQ(0.7, record.secondaryValue);
}

// A worker's batch in progress holds the shared data for a moment: building
// the records waits for it (up to a second) rather than failing the start,
// and gives up, traced, when the lock is kept beyond that.
TEST_F(CollectHandlers, BuildingTheSharedDataWaitsForABatchInProgressButNotForEver)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    const int time = AddColumn(L"Time", L"Time")->GetID();
    const int temperature = AddColumn(L"Temperature")->GetID();
    AddSensor(source, 1, temperature);

    // Held for a fifth of the wait from just before the records are built.
    {
        Counter locked;
        Counter building;
        std::thread holder(
            [&]
            {
                const StLockSharedData lock(&handler, 1000);
                ASSERT_TRUE(lock.IsLocked());
                locked.Add();
                building.WaitFor(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            });
        ASSERT_TRUE(locked.WaitFor(1));
        building.Add();
        EXPECT_TRUE(handler.MakeSharedData()) << "gave up on a batch in progress";
        holder.join();
        EXPECT_EQ((std::vector<std::pair<int, int>>{{time, 0}, {temperature, 1}}), Records(handler));
    }

    // Held until the building has given up: traced, the records as they were.
    {
        Counter locked;
        Counter release;
        std::thread holder(
            [&]
            {
                const StLockSharedData lock(&handler, 1000);
                ASSERT_TRUE(lock.IsLocked());
                locked.Add();
                release.WaitFor(1);
            });
        ASSERT_TRUE(locked.WaitFor(1));
        AddSensor(source, 2, AddColumn(L"Pressure")->GetID());
        TraceCapture trace;
        EXPECT_FALSE(handler.MakeSharedData());
        release.Add();
        holder.join();
        EXPECT_NE(std::wstring::npos, trace.Text().find(L"could not lock data list in MakeSharedData"));
        EXPECT_EQ((std::vector<std::pair<int, int>>{{time, 0}, {temperature, 1}}), Records(handler));
    }
}

// A lock asked for without a bound once waited for ever; it is traced and
// bounded now, so a lock never released cannot hang the caller.
TEST_F(CollectHandlers, ALockAskedForWithoutABoundGivesUpAfterASecond)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    Counter locked;
    Counter release;
    std::thread holder(
        [&]
        {
            ASSERT_TRUE(handler.LockSharedData(0));
            ASSERT_TRUE(handler.LockDeferredCommands(0));
            locked.Add();
            release.WaitFor(1);
            handler.UnlockDeferredCommands();
            handler.UnlockSharedData();
        });
    ASSERT_TRUE(locked.WaitFor(1));
    {
        TraceCapture traces;
        EXPECT_FALSE(handler.LockSharedData(-1));
        EXPECT_FALSE(handler.LockDeferredCommands(-1));
        EXPECT_NE(std::wstring::npos,
                  traces.Text().find(L"Someone is trying to lock the list forever -- please use timeout to avoid deadlock"));
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"Someone is trying to lock deferred commands forever"));
    }
    release.Add();
    holder.join();
}

// A sensor whose primary column is missing once made the program assert; it
// now refuses the preparation with a trace.
TEST_F(CollectHandlers, ASensorWithoutItsColumnRefusesThePreparation)
{
    CollectSource* source = AddSource();
    AddSensor(source, 1, AddColumn(L"Temperature")->GetID());
    Record().SetDeltaT(0.1);
    EXPECT_EQ(0, H(source).PrepareForStart());
    EXPECT_EQ(0, H(source).RepeatStart1());

    AddSensor(source, 2, 0);
    EXPECT_EQ(-1, H(source).PrepareForStart());
    EXPECT_NE(0, H(source).RepeatStart1()) << "the controller leaves such a source out of a repeated run";
}

TEST_F(CollectHandlers, ThePreparationCountsTheRowsToDiscardAtTheStart)
{
    struct Case
    {
        int mode;
        bool sampleAtZero;
        bool trigger;
        unsigned ownDelay;
        unsigned otherDelay;
        bool polled;
        unsigned discarded;
    };
    const Case cases[] = {
        // The device's first row is taken at time 0.
        {0, false, false, 0, 0, false, 1},
        {0, true, false, 0, 0, false, 0},
        {0, false, true, 0, 0, false, 0},
        {1, false, false, 0, 0, false, 0},
        // (500 - 40) / 100 = 4.6 rows ahead of the slower source.
        {0, true, false, 40, 500, false, 4},
        {0, false, false, 40, 500, false, 5},
        // The slower source itself discards nothing for synchronisation.
        {0, true, false, 500, 40, false, 0},
        {0, true, false, 40, 500, true, 0},
        {0, false, false, 40, 500, true, 1},
    };
    CollectSource* source = AddSource();
    CollectSource* other = AddSource(33);
    AddSensor(source, 1, AddColumn(L"Temperature")->GetID());
    C().mCollectionSources = {source, other};
    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(row++);
        Record().SetCollectMode(c.mode);
        Record().SetDeltaT(0.1);
        Record().SetSampleAtZero(c.sampleAtZero);
        Record().SetTriggerEnabled(c.trigger);
        source->mDelay = c.ownDelay;
        other->mDelay = c.otherDelay;
        H(source).mPolled = c.polled;
        ASSERT_EQ(0, H(source).PrepareForStart());
        EXPECT_EQ(c.discarded, H(source).GetStartDiscardCount());
        EXPECT_EQ(1u, H(source).GetNumSensors());
        EXPECT_EQ(0.1, H(source).GetSamplePeriod());
    }
}

TEST_F(CollectHandlers, TheTimeColumnFollowsTheModeAndTheDropCounters)
{
    struct Case
    {
        int mode;
        bool eventTime;
        std::vector<std::wstring> sensors;
        bool needed;
    };
    const Case cases[] = {
        {0, false, {}, true},          {5, false, {}, true},         {1, false, {}, false},
        {4, false, {}, false},         {2, false, {}, false},        {2, true, {}, true},
        {3, false, {}, true},          {3, false, {L"QDC"}, false},  {3, false, {L"QDC", L"QPG"}, true},
        {3, false, {L"QPG"}, true},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(row++);
        C().DeleteAllSensors();
        for (const std::wstring& idName : c.sensors)
        {
            auto* sensor = new ZIVASensor();
            sensor->SetIDName(idName);
            C().InsertSensor(sensor);
        }
        Record().SetCollectMode(c.mode);
        Record().SetSelectedEventTime(c.eventTime);
        EXPECT_EQ(c.needed, C().IsTimeColumnNeeded());
    }
}

TEST_F(CollectHandlers, TheBaseRealSampleIntervalIsAnInternalError)
{
    CollectSource* source = AddSource();
    EXPECT_ASSERTION(H(source).GetRealDeltaT(), "ZIVACollectHandler::GetRealDeltaT");
}

TEST_F(CollectHandlers, StartingACollectionUnfinishesAndArmsTheTrigger)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    EXPECT_TRUE(handler.IsFinished());
    handler.SetStartTime(12.5);
    Record().SetTriggerEnabled(true);
    // A run is prepared (it has a sample period) before it starts.
    Record().SetDeltaT(0.1);
    ASSERT_EQ(0, handler.PrepareForStart());
    handler.StartCollection();
    EXPECT_FALSE(handler.IsFinished());
    EXPECT_TRUE(handler.IsStartRequested());
    EXPECT_EQ(12.5, handler.GetCurrentTime());
    EXPECT_FALSE(handler.IsTriggerHandled());
    EXPECT_TRUE(C().IsTriggerArmed());
    EXPECT_TRUE(C().IsFirstDataPending());
}

// --- The worker ---

TEST_F(CollectHandlers, TheAutoIDIntervalBecomesPassesAndZeroPassesStillChecksEveryPass)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    EXPECT_EQ(1u, handler.GetAutoIDCheckPasses()) << "250 ms by default";
    for (const auto& [ms, passes] : std::vector<std::pair<int, unsigned>>{{400, 3}, {259, 1}, {100, 0}})
    {
        handler.SetAutoIDInterval(ms);
        EXPECT_EQ(passes, handler.GetAutoIDCheckPasses()) << ms;
    }
    handler.DoLiveReadout();
    handler.DoLiveReadout();
    EXPECT_EQ(2, handler.mAutoIDChecks.load());
}

TEST_F(CollectHandlers, AStopCutsASpectrometersPauseShortAtTheNextStep)
{
    CollectSource* source = AddSource(38);
    CollectHandler& handler = H(source);
    Counter inThirdStep;
    handler.mLongPauseHook = [&](int number)
    {
        if (number != 3)
            return;
        inThirdStep.Add();
        // The stop request comes while this step of the pause runs.
        while (!handler.IsStopLiveReadoutsRequested())
            std::this_thread::yield();
    };
    source->DUDStartLiveReadouts();
    ASSERT_TRUE(handler.IsLiveReading());
    ASSERT_TRUE(inThirdStep.WaitFor(1));
    source->DUDStopLiveReadouts();
    EXPECT_FALSE(handler.IsLiveReading());
    EXPECT_EQ(3, handler.mLongPauses.Get()) << "of the ten 100 ms steps";
    EXPECT_EQ(1, handler.mPasses.Get());
}

TEST_F(CollectHandlers, ACollectionWorkerNeverStartedEndsWhenStopped)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    ASSERT_TRUE(handler.StartRetrievalThread(false));
    EXPECT_TRUE(handler.IsCollecting());
    EXPECT_FALSE(handler.IsFinished());
    handler.StopCollection();
    EXPECT_FALSE(handler.IsCollecting());
    EXPECT_FALSE(handler.HasThread());
    EXPECT_EQ(0, handler.mSteps.Get());
}

TEST_F(CollectHandlers, PauseAndResumePendingTogetherAreServedPauseFirstInOneTurn)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    Counter firstPass;
    Counter requestsSet;
    handler.mPassHook = [&]
    {
        if (firstPass.Get() == 0)
        {
            firstPass.Add();
            requestsSet.WaitFor(1);
        }
    };
    source->DUDStartLiveReadouts();
    ASSERT_TRUE(firstPass.WaitFor(1));
    handler.SetThreadStop();
    handler.SetThreadStart();
    requestsSet.Add();
    ASSERT_TRUE(handler.mPasses.WaitFor(2));
    source->DUDStopLiveReadouts();
    const std::vector<std::string> log = handler.Log();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ((std::vector<std::string>{"pass", "pause", "resume", "pass"}),
              std::vector<std::string>(log.begin(), log.begin() + 4));
}

TEST_F(CollectHandlers, TheWorkerHoldsTheDeviceLockForExactlyItsLife)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    AddSensor(source, 1, AddColumn(L"Temperature")->GetID());
    Record().SetDeltaT(0.1);
    const std::thread::id main = std::this_thread::get_id();
    EXPECT_EQ(main, source->mTransport->LockOwner()) << "the opening thread holds it";
    ASSERT_EQ(0, handler.PrepareForStart());
    ASSERT_TRUE(handler.StartRetrievalThread(false));
    handler.StartCollection();
    ASSERT_TRUE(handler.mSteps.WaitFor(1));
    EXPECT_TRUE(handler.mOwnsDevice.load());
    EXPECT_NE(main, source->mTransport->LockOwner());
    handler.StopCollection();
    EXPECT_EQ(main, source->mTransport->LockOwner());
    EXPECT_FALSE(handler.IsCollecting());
}

// The worker once gave up on the device after a millisecond when the thread
// that started it was still in an exchange: the run went on without it and
// the failure surfaced as an internal error.
TEST_F(CollectHandlers, AWorkerWaitsForAnExchangeOfTheStartingThreadToEnd)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    AddSensor(source, 1, AddColumn(L"Temperature")->GetID());
    Record().SetDeltaT(0.1);
    ASSERT_EQ(0, handler.PrepareForStart());
    // An exchange of the main thread's own, on top of its hold for the source.
    ASSERT_TRUE(source->mTransport->Lock(0));
    ASSERT_TRUE(handler.StartRetrievalThread(false));
    handler.StartCollection();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(0, handler.mSteps.Get()) << "the worker waits for the device";
    ASSERT_TRUE(source->mTransport->Unlock());
    ASSERT_TRUE(handler.mSteps.WaitFor(1));
    EXPECT_TRUE(handler.mOwnsDevice.load());
    handler.StopCollection();
    EXPECT_EQ(std::this_thread::get_id(), source->mTransport->LockOwner());
}

// A worker hanging in a device read once made the stop wait for ever: its
// transport is closed after the read time-out and a second, which ends it.
TEST_F(CollectHandlers, AWorkerHangingInARead)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    handler.mHang = true;
    ASSERT_TRUE(handler.StartRetrievalThread(false));
    handler.StartCollection();
    ASSERT_TRUE(handler.mHangEntered.WaitFor(1));
    handler.StopRetrievalThread();
    EXPECT_FALSE(handler.HasThread());
    EXPECT_FALSE(handler.IsCollecting());
    EXPECT_EQ(1, source->mTransport->mClosed.Get());
}

// Posting once gave up after 100 ms while the worker held the queue, which
// it did for as long as it talked to the device: commands were lost.
TEST_F(CollectHandlers, EveryDeferredCommandPostedDuringARunIsCarriedOutInOrder)
{
    const int kCommands = 10000;
    const int kPostedWhileBusy = 10;
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    Counter firstBusy;
    Counter postedWhileBusy;
    source->mCommandHook = [&](const SDeferredCommand& command)
    {
        if (command.value != 0)
            return;
        // The worker is busy with the first command while more are posted.
        firstBusy.Add();
        postedWhileBusy.WaitFor(1);
    };
    AddSensor(source, 1, AddColumn(L"Temperature")->GetID());
    Record().SetDeltaT(0.1);
    ASSERT_EQ(0, handler.PrepareForStart());
    ASSERT_TRUE(handler.StartRetrievalThread(false));
    handler.StartCollection();

    SDeferredCommand command;
    command.parameter = 10;
    handler.PostDeferredCommand(command);
    ASSERT_TRUE(firstBusy.WaitFor(1));
    for (int i = 1; i <= kPostedWhileBusy; ++i)
    {
        command.value = i;
        handler.PostDeferredCommand(command);
    }
    postedWhileBusy.Add();
    for (int i = kPostedWhileBusy + 1; i < kCommands; ++i)
    {
        command.value = i;
        handler.PostDeferredCommand(command);
    }
    ASSERT_TRUE(source->mCommandsDone.WaitFor(kCommands));
    handler.StopCollection();

    const std::vector<int> done = source->Commands();
    ASSERT_EQ(static_cast<std::size_t>(kCommands), done.size());
    for (int i = 0; i < kCommands; ++i)
        ASSERT_EQ(i, done[i]);
    EXPECT_TRUE(handler.GetDeferredCommands().empty());
}

TEST_F(CollectHandlers, CommandsStillQueuedAtTheStopAreCarriedOutOnTheMainThread)
{
    CollectSource* source = AddSource();
    SDeferredCommand command;
    command.value = 7;
    H(source).PostDeferredCommand(command);
    EXPECT_EQ(1u, H(source).GetDeferredCommands().size());
    H(source).StopCollection();
    EXPECT_EQ(std::vector<int>{7}, source->Commands());
}

// The handler is deleted from its source's destructor: asking the controller
// to stop all activity then reached the source being destroyed.
TEST_F(CollectHandlers, DeletingAHandlerEndsItsOwnWorkerAndLeavesTheControllerAlone)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    source->DUDStartLiveReadouts();
    ASSERT_TRUE(handler.mPasses.WaitFor(1));
    const int stops = C().mStopActivityCalls;
    source->DUDDeleteCollectHandlers();
    EXPECT_EQ(stops, C().mStopActivityCalls);
    EXPECT_EQ(std::this_thread::get_id(), source->mTransport->LockOwner());
}

TEST_F(CollectHandlers, AutoIDChangesAreComparedPositionByPosition)
{
    auto list = [](std::vector<std::pair<int, int>> entries)
    {
        std::vector<SAutoIDValue> values;
        for (const auto& [channel, autoID] : entries)
            values.push_back({channel, std::wstring(), autoID});
        return values;
    };
    struct Case
    {
        std::vector<SAutoIDValue> old;
        std::vector<SAutoIDValue> fresh;
        bool changed;
    };
    const Case cases[] = {
        // No copy yet: the copy is taken, nothing is reported.
        {{}, list({{1, 10}}), false},
        {list({{1, 10}, {2, 20}}), list({{1, 10}, {2, 20}}), false},
        {list({{1, 10}, {2, 20}}), list({{1, 10}, {2, 21}}), true},
        // Records at the same position on different channels are not compared.
        {list({{1, 10}, {2, 20}}), list({{2, 11}, {1, 21}}), false},
        {list({{1, 10}}), list({{1, 10}, {2, 20}}), true},
        // Nothing to compare with.
        {list({{1, 10}}), {}, false},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(row++);
        CollectSource* source = AddSource();
        CollectHandler& handler = H(source);
        handler.TakeLiveReadoutSettings();
        source->SetAutoIDValuesCopy(c.old);
        source->SetAutoIDs(c.fresh);
        handler.CheckAutoIDValues();
        bool changed = false;
        handler.TakeAutoIDChange(&changed);
        EXPECT_EQ(c.changed, changed);
        const std::vector<SAutoIDValue> copy = source->GetAutoIDValuesCopy();
        const std::vector<SAutoIDValue>& expected = (c.old.empty() || c.changed) ? c.fresh : c.old;
        ASSERT_EQ(expected.size(), copy.size());
        for (std::size_t i = 0; i < copy.size(); ++i)
            EXPECT_EQ(expected[i].autoIDValue, copy[i].autoIDValue);
        // Taken once.
        changed = false;
        handler.TakeAutoIDChange(&changed);
        EXPECT_FALSE(changed);
    }
}

TEST_F(CollectHandlers, NoAutoIDCheckWithABuiltInSensorOrTheControllersFlagOff)
{
    for (const bool builtIn : {true, false})
    {
        CollectSource* source = AddSource();
        source->mBuiltIn = builtIn ? L"TMP" : L"";
        C().SetAutoIDEnabled(builtIn);
        H(source).TakeLiveReadoutSettings();
        source->SetAutoIDs({{1, L"", 10}});
        H(source).CheckAutoIDValues();
        EXPECT_EQ(0, source->mAutoIDQueries) << builtIn;
    }
    C().SetAutoIDEnabled(true);
}

// --- Live readouts of a source ---

TEST_F(CollectHandlers, ACollectingSourceAnswersTheLiveReadoutStartWithoutTouchingTheDevice)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    AddSensor(source, 1, AddColumn(L"Temperature")->GetID());
    Record().SetDeltaT(0.1);
    ASSERT_EQ(0, handler.PrepareForStart());
    ASSERT_TRUE(handler.StartRetrievalThread(false));
    const int clears = source->mDevice.clears;
    EXPECT_EQ(1, source->DUDStartLiveReadouts());
    EXPECT_EQ(clears, source->mDevice.clears);
    EXPECT_FALSE(handler.IsLiveReading());
    handler.StopCollection();

    // Without a handler: nothing.
    CollectSource* bare = AddSource();
    bare->DUDDeleteCollectHandlers();
    EXPECT_EQ(0, bare->DUDStartLiveReadouts());
}

TEST_F(CollectHandlers, LiveValuesReachTheLatestValuesOnTheTickAndTheAutoIDReportIsTakenOnce)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    AddColumn(L"Time", L"Time");
    GColumn* temperature = AddColumn(L"Temperature");
    GColumn* pressure = AddColumn(L"Pressure");
    ZIVASensor* first = AddSensor(source, 1, temperature->GetID());
    AddSensor(source, 2, pressure->GetID());
    source->SetLiveValue(0, 99.0);
    source->SetLiveValue(1, 2.5);
    source->SetLiveValue(2, -1.25);
    source->SetAutoIDs({{1, L"", 10}, {2, L"", 13}});
    const double calibrated = first->CalibrateValue(2.5);

    ASSERT_EQ(1, source->DUDStartLiveReadouts());
    EXPECT_TRUE(source->IsDoingLiveReadouts());
    EXPECT_EQ(2u, handler.GetLiveSensors().size());
    ASSERT_TRUE(handler.mPasses.WaitFor(1));

    mClock.Advance(500);
    bool changed = false;
    EXPECT_EQ(0, source->DUDProcessLiveReadoutData(&changed));
    EXPECT_FALSE(changed) << "the first auto-ID list is only remembered";
    EXPECT_EQ(calibrated, temperature->GetLatestValue());
    EXPECT_EQ(-1.25, pressure->GetLatestValue());
    const std::vector<SLiveReadoutValue>& records = source->GetLiveReadoutRecords();
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(1, records[0].channel);
    EXPECT_EQ(2.5, records[0].secondaryValue);
    EXPECT_EQ(source->GetID(), records[0].sourceID);
    EXPECT_EQ(temperature->GetID(), records[0].columnID);

    // A sensor is exchanged on channel 2.
    const int passes = handler.mPasses.Get();
    source->SetAutoIDs({{1, L"", 10}, {2, L"", 14}});
    ASSERT_TRUE(handler.mPasses.WaitFor(passes + 2));
    mClock.Advance(500);
    EXPECT_EQ(0, source->DUDProcessLiveReadoutData(&changed));
    EXPECT_TRUE(changed);
    changed = false;
    mClock.Advance(500);
    source->DUDProcessLiveReadoutData(&changed);
    EXPECT_FALSE(changed) << "taken once";

    source->DUDStopLiveReadouts();
    EXPECT_FALSE(source->IsDoingLiveReadouts());
    EXPECT_TRUE(handler.GetLiveSensors().empty());
}

TEST_F(CollectHandlers, TheLiveTickSkipsThePrimaryChannelAndChangesNothingWhenItsLockTimesOut)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    GColumn* time = AddColumn(L"Time", L"Time");
    GColumn* temperature = AddColumn(L"Temperature");
    AddSensor(source, 1, temperature->GetID());
    // The device answers no live value: the records are the test's to fill.
    ASSERT_EQ(1, source->DUDStartLiveReadouts());
    auto fill = [&](double value)
    {
        const StLockSharedData lock(&handler, 1000);
        ASSERT_TRUE(lock.IsLocked());
        ASSERT_EQ(2u, handler.GetSharedData().size());
        for (SCollectSharedData& record : handler.GetSharedData())
            record.values = {value};
    };
    fill(3.0);
    source->DUDProcessLiveReadoutData(nullptr);
    EXPECT_EQ(3.0, temperature->GetLatestValue());
    EXPECT_TRUE(std::isnan(time->GetLatestValue()));
    ASSERT_EQ(1u, source->GetLiveReadoutRecords().size());
    EXPECT_EQ(1, source->GetLiveReadoutRecords()[0].channel);

    fill(7.0);
    Counter locked;
    Counter release;
    std::thread holder(
        [&]
        {
            const StLockSharedData lock(&handler, 1000);
            locked.Add();
            release.WaitFor(1);
        });
    ASSERT_TRUE(locked.WaitFor(1));
    source->DUDProcessLiveReadoutData(nullptr);
    release.Add();
    holder.join();
    EXPECT_EQ(3.0, temperature->GetLatestValue());
    ASSERT_EQ(1u, source->GetLiveReadoutRecords().size());
    EXPECT_EQ(3.0, source->GetLiveReadoutRecords()[0].value);
    // The values wait for the next tick.
    source->DUDProcessLiveReadoutData(nullptr);
    EXPECT_EQ(7.0, temperature->GetLatestValue());
    source->DUDStopLiveReadouts();
}

// Stands in for an interface window of the main-window model: it counts
// the new-readouts notices (280) that reach it.
class ReadoutsListener : public GStdObject
{
public:
    ReadoutsListener() : GStdObject(69, nullptr) {}
    int Message(int message, void* data) override
    {
        if (message == 280 && data)
            mNotices.push_back(*static_cast<const std::vector<SLiveReadoutValue>*>(data));
        return GStdObject::Message(message, data);
    }
    std::vector<std::vector<SLiveReadoutValue>> mNotices;
};

// A live tick shows the value on a meter of its column (104, the column's
// broadcast) and tells the main-window model's windows of it (280).
TEST_F(CollectHandlers, ALiveTickReachesTheMetersOfItsColumnAndTheInterfaceWindows)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    GColumn* temperature = AddColumn(L"Temperature");
    AddSensor(source, 1, temperature->GetID());
    GPage* page = Brain().GetCurrentPage();
    ASSERT_NE(nullptr, page);
    auto* meter = new GUIDigitalMeter(page);
    ASSERT_TRUE(page->InsertObject(meter, 0, false));
    meter->SetColumnID(temperature->GetID());
    auto* listener = new ReadoutsListener;
    ASSERT_TRUE(Brain().GetMainWindow()->InsertObject(listener, 0, false));

    ASSERT_EQ(1, source->DUDStartLiveReadouts());
    {
        const StLockSharedData lock(&handler, 1000);
        ASSERT_TRUE(lock.IsLocked());
        for (SCollectSharedData& record : handler.GetSharedData())
            record.values = {3.5};
    }
    source->DUDProcessLiveReadoutData(nullptr);
    source->DUDStopLiveReadouts();

    EXPECT_EQ(3.5, meter->GetShownValue());
    ASSERT_EQ(1u, listener->mNotices.size());
    ASSERT_EQ(1u, listener->mNotices[0].size());
    EXPECT_EQ(3.5, listener->mNotices[0][0].value);
    EXPECT_EQ(temperature->GetID(), listener->mNotices[0][0].columnID);
}

TEST_F(CollectHandlers, WithoutLiveReadoutsToColumnsTheRecordsAreKeptButNoColumnChanges)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    GColumn* temperature = AddColumn(L"Temperature");
    AddSensor(source, 1, temperature->GetID());
    source->SetLiveValue(1, 4.0);
    source->SetLiveReadoutsToColumns(false);
    ASSERT_EQ(1, source->DUDStartLiveReadouts());
    ASSERT_TRUE(handler.mPasses.WaitFor(1));
    source->DUDProcessLiveReadoutData(nullptr);
    ASSERT_EQ(1u, source->GetLiveReadoutRecords().size());
    EXPECT_TRUE(std::isnan(temperature->GetLatestValue()));
    source->DUDStopLiveReadouts();
}

// The temperature probe of the shipped catalogue, switched to °F from the
// Change Units menu: its live values come in °F from then on.
TEST_F(CollectHandlers, ATemperatureProbeSwitchedToFahrenheitFromTheMenuShowsFahrenheitLiveValues)
{
    SSensorRecord probe;
    ASSERT_TRUE(ZIVASensorMap::FindSensorRecordByName(L"TMP", &probe));
    SCalibrationRecord celsius;
    for (const SCalibrationRecord& calibration : probe.calibrations)
        if (calibration.prettyUnits == L"\u00B0C" && celsius.idName.empty())
            celsius = calibration;
    ASSERT_FALSE(celsius.idName.empty());
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    // The sensor's input column, which shows the sensor's units.
    GColumn* temperature = AddColumn(L"Temperature");
    temperature->SetSensorInputColumn(true);
    temperature->SetDataSourceID(source->GetID());
    auto* sensor = new ZIVASensor(probe, source->GetID(), 1, celsius);
    sensor->SetColumnMatches({{temperature->GetID(), std::wstring()}});
    C().InsertSensor(sensor);
    ASSERT_EQ(L"\u00B0C", temperature->GetUnits());
    source->SetLiveValue(1, 1.5);

    // One round of live readouts: the value the handler calibrated reaches
    // the column on the tick.
    const auto liveValue = [&]
    {
        EXPECT_EQ(1, source->DUDStartLiveReadouts());
        const int passes = handler.mPasses.Get();
        EXPECT_TRUE(handler.mPasses.WaitFor(passes + 1));
        mClock.Advance(500);
        source->DUDProcessLiveReadoutData(nullptr);
        source->DUDStopLiveReadouts();
        return temperature->GetLatestValue();
    };
    const double inCelsius = liveValue();
    ASSERT_TRUE(std::isfinite(inCelsius));

    // The submenu as the user sees it, and the choice of °F.
    const std::vector<std::wstring> entries = GDynamicMenus::GetChangeUnitsSubMenuItems();
    ASSERT_EQ(1u, entries.size());
    int current = -1;
    EXPECT_EQ((std::vector<std::wstring>{L"\u00B0C", L"\u00B0F", L"K"}),
              GDynamicMenus::GetUnitsForSubMenuItem(entries[0], &current));
    EXPECT_EQ(0, current);
    GDynamicMenus::HandleChangeUnitsMenu(entries[0], 1);
    EXPECT_EQ(L"\u00B0F", sensor->GetCurrentUnits());
    EXPECT_EQ(L"\u00B0F", temperature->GetUnits());

    EXPECT_NEAR(inCelsius * 1.8 + 32.0, liveValue(), 1e-9);
    GDynamicMenus::GetUnitsForSubMenuItem(entries[0], &current);
    EXPECT_EQ(1, current) << "\u00B0F ticked";
}

TEST_F(CollectHandlers, LiveReadoutStringsListTheSourcesColumnsAndThoseDependingOnThemInColumnOrder)
{
    CollectSource* source = AddSource();
    CollectSource* other = AddSource(33);
    GColumn* foreign = AddColumn(L"Force");
    GColumn* temperature = AddColumn(L"Temperature");
    AddSensor(source, 1, temperature->GetID());
    AddSensor(other, 1, foreign->GetID());
    GColumn* doubled = AddColumn(L"Doubled");
    GCalcColumnSource calculation(nullptr);
    calculation.SetOutputColumnID(doubled->GetID());
    calculation.SetEquation(L"\"" + temperature->GetQualifiedName() + L"\"*2");
    doubled->SetDataSourceID(calculation.GetID());
    AddColumn(L"Unrelated");
    ASSERT_TRUE(doubled->DependsOnColumn(temperature->GetID()));

    std::vector<std::wstring> names;
    std::vector<std::wstring> values;
    source->GetLiveReadoutStrings(names, values);
    EXPECT_EQ((std::vector<std::wstring>{L"Temperature", L"Doubled"}), names);
    EXPECT_EQ(names.size(), values.size());

    SetSetting("ZUZI_ENABLE_LIVEREADOUTS", "OFF");
    source->GetLiveReadoutStrings(names, values);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(values.empty());
}

TEST_F(CollectHandlers, AutoIDOfOneChannelNamesItsCatalogueEntry)
{
    ASSERT_TRUE(ZIVASensorMap::LoadMapFromFolder(SupportFolder()));
    CollectSource* source = AddSource();
    source->mChannelIDs = {{1, 10}};
    SAutoIDValue value{1, L"left over", 0};
    source->AutoIDOneChannel(value);
    EXPECT_EQ(L"TMP", value.sensorIDName);
    EXPECT_EQ(10, value.autoIDValue);
    EXPECT_FALSE(source->GetSensorNameForChannel(1).empty());

    // A channel without an auto-ID: untouched.
    SAutoIDValue none{2, L"left over", 3};
    source->AutoIDOneChannel(none);
    EXPECT_EQ(L"left over", none.sensorIDName);
    EXPECT_EQ(3, none.autoIDValue);
}

// The live-readout worker reads the source's sensors: removing one while it
// ran left the worker with a deleted sensor.
TEST_F(CollectHandlers, RemovingASensorStopsItsSourcesLiveReadoutsFirst)
{
    CollectSource* source = AddSource();
    CollectSource* other = AddSource(33);
    AddSensor(source, 1, AddColumn(L"Temperature")->GetID());
    AddSensor(source, 2, AddColumn(L"Pressure")->GetID());
    AddSensor(other, 1, AddColumn(L"Force")->GetID());
    source->SetLiveValue(1, 1.0);
    source->SetLiveValue(2, 2.0);
    ASSERT_EQ(1, source->DUDStartLiveReadouts());
    ASSERT_EQ(1, other->DUDStartLiveReadouts());
    ASSERT_TRUE(H(source).mPasses.WaitFor(1));
    C().RemoveSensorFromChannel(source->GetID(), 2, false, false);
    EXPECT_FALSE(source->IsDoingLiveReadouts());
    EXPECT_TRUE(other->IsDoingLiveReadouts());
    EXPECT_EQ(nullptr, C().GetSensorForChannelIndex(source->GetID(), 2));

    C().DeleteAllSensors();
    EXPECT_FALSE(other->IsDoingLiveReadouts());
}

// A question that a live-readout worker raises is shown on the main thread.
// Pausing the live readouts around that box would wait for the very worker
// that waits for the answer.
TEST_F(CollectHandlers, ABoxRaisedByALiveReadoutWorkerIsAnsweredAndTheWorkerStopsAfterwards)
{
    CollectSource* source = AddSource();
    CollectHandler& handler = H(source);
    AddSensor(source, 1, AddColumn(L"Temperature")->GetID());
    source->SetLiveValue(1, 1.0);
    C().mLiveSources = {source};
    ScopedMessageBoxLog boxes({false});
    std::atomic<bool> asked{false};
    std::atomic<int> answer{-1};
    Counter answered;
    handler.mPassHook = [&]
    {
        if (asked.exchange(true))
            return;
        answer = GUtils::YesNo(L"Carry on?") ? 1 : 0;
        answered.Add();
    };
    ASSERT_EQ(1, source->DUDStartLiveReadouts());

    // The main thread serves the hand-over until the worker has its answer.
    QEventLoop loop;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop,
                     [&]
                     {
                         if (answered.Get() > 0)
                             loop.quit();
                     });
    watch.start(1);
    QTimer::singleShot(std::chrono::milliseconds(kWaitBound), &loop, &QEventLoop::quit);
    loop.exec();

    ASSERT_EQ(1, answered.Get());
    EXPECT_EQ(0, answer.load()) << "answered No as scripted";
    EXPECT_EQ(std::vector<std::wstring>{L"Carry on?"}, boxes.Texts());
    EXPECT_TRUE(source->IsDoingLiveReadouts()) << "the worker's box stopped nothing";
    const int passes = handler.mPasses.Get();
    EXPECT_TRUE(handler.mPasses.WaitFor(passes + 1)) << "the worker carries on";
    C().StopAllLiveReadouts();
    EXPECT_FALSE(source->IsDoingLiveReadouts());
}
