// The outputs a device source drives: heat pulses with their timers and
// column, digital outputs on either road (the worker's queue while
// collecting, at once with the live readouts stopped otherwise) and zeroing.
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "DeviceSourceFixture.h"
#include "TestDeviceSource.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GQZTTimer.h"
#include "GTopLevelObjectFactory.h"
#include "GUtils.h"
#include "SColumnRowRange.h"
#include "ZIVACollectHandler.h"
#include "ZIVASensor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A controller whose live readouts are a flag.
class OutputController : public TestDUDBrain
{
public:
    bool AreLiveReadoutsRunning() const override { return mRunning; }
    // Starting and stopping only flip the flag and leave a line in the log, so no real readout has
    // to run.
    void StartLiveReadouts() override
    {
        mLog.push_back("start readouts");
        mRunning = true;
    }
    void StopAllLiveReadouts() override
    {
        mLog.push_back("stop readouts");
        mRunning = false;
    }
    bool mRunning = false;
    // RecordingSource writes its commands into this same log, so the order of stopping the
    // readouts, sending and starting them again can be checked as one sequence.
    std::vector<std::string> mLog;
};

// One command as it arrived. The thread is noted because it tells the worker's queue from a
// command sent at once by the caller.
struct SentCommand
{
    int code;
    int channel;
    int value;
    int parameter;
    std::thread::id thread;
    bool readoutsRunning;
};

// A family that notes every command it is given, with its thread and
// whether the live readouts ran at that moment.
class RecordingSource : public TestDeviceSource
{
public:
    using TestDeviceSource::TestDeviceSource;
    // The controller is looked up each time: the source outlives it when
    // the brain goes.
    void ProcessDeferredCommand(SDeferredCommand* command) override
    {
        auto* controller = dynamic_cast<OutputController*>(GetDUDBrain(false));
        // Without a controller the && stops before the flag is read and false is recorded.
        mSent.push_back({command->code, command->channel, command->value, command->parameter,
                         std::this_thread::get_id(), controller && controller->mRunning});
        if (controller)
            controller->mLog.push_back("command " + std::to_string(command->code));
    }
    // The 7 marks the road a command took: commands sent at once carry it as their parameter,
    // while those taken from the worker's queue carry 10.
    int GetDirectCommandParameter() override { return 7; }
    void DUDZeroSensor(int channel) override { mZeroed.push_back(channel); }

    // The codes in order of arrival. In these tests 0 sets a digital output, 1 switches a pulse on
    // and 2 switches an output off.
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const SentCommand& sent : mSent)
            codes.push_back(sent.code);
        return codes;
    }

    std::vector<SentCommand> mSent;
    std::vector<int> mZeroed;
};

// Keeps the rows announced by message 95.
class RangeRecorder : public GStdObject
{
public:
    RangeRecorder() : GStdObject(69, nullptr) {}
    // The range is copied, so the recorder does not depend on the sender's data after the call.
    int Message(int message, void* data) override
    {
        if (message == 95 && data)
            mRanges.push_back(*static_cast<const SColumnRowRange*>(data));
        return 0;
    }
    std::vector<SColumnRowRange> mRanges;
};

class Outputs : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new OutputController; }
        // Filled in when MakeBrain calls the factory, so C() may not be used before that. It is
        // mutable because CreateDUDBrain is const.
        mutable OutputController* made = nullptr;
    };

    Outputs()
    {
        MakeBrain(mFactory);
        GDataWorld* world = Brain().GetDataWorld();
        mLatest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        mLatest->SetLatest(true);
        C().mLatestDataSet = mLatest;
        mTime = mLatest->GetColumn(mLatest->GetTimeColumnID());
        // The data set's own time column is used if it has one; otherwise one is added and given
        // the tag Time.
        if (!mTime)
        {
            mTime = mLatest->AddNewColumn(L"Time", L"t", L"s", false, true);
            mTime->SetMatchTag(L"Time");
        }
        mHeat = mLatest->AddNewColumn(L"Heat Pulse", L"HP", L"", false, true);
        mSource = new RecordingSource(32, Brain().GetSourceServer());
        // The source is made known to the server and to the controller, since the tests reach it
        // through both.
        Brain().GetSourceServer()->AddSource(mSource);
        C().AddSource(mSource);
    }
    ~Outputs() override { DeleteBrain(); }

    OutputController& C() { return *mFactory.made; }
    // A heat pulser on the channel feeding the heat column; with a
    // coefficient, a calibration whose first coefficient it is.
    ZIVASensor* AddPulser(int channel, std::optional<double> coefficient = std::nullopt, int columnID = -1)
    {
        // A columnID of -1 means the heat column. Any other number is passed on as it is, so 0
        // makes a pulser whose column does not exist.
        ZIVASensor* sensor =
            C().AddSensor(mSource->GetID(), channel, L"HP", {columnID == -1 ? mHeat->GetID() : columnID});
        if (coefficient)
        {
            SCalibrationRecord calibration;
            calibration.equationType = 1;
            calibration.coefficients = {*coefficient, 1.0};
            sensor->SetCurrentCalibration(calibration);
        }
        return sensor;
    }
    const SHeatPulseEntry& Entry(size_t index) const
    {
        // The entries are reached by stepping an iterator, which must not run past the end, so
        // tests check the size first. The reference is no longer valid once the pulses are
        // stopped.
        auto it = mSource->GetHeatPulses().begin();
        std::advance(it, static_cast<long>(index));
        return *it;
    }
    // One tick of the entry's timer, as the window layer delivers it.
    void Tick(size_t index)
    {
        GQZTTimer* timer = Entry(index).timer;
        // A finished entry has no timer. The ASSERT leaves only this helper and not the test that
        // called it.
        ASSERT_NE(nullptr, timer);
        timer->OSTimerFired();
    }
    void SetTimeRows(int rows)
    {
        // Row n gets the time n * 0.5, so 12 rows run from 0 to 5.5 and the current row is 11.
        for (int row = 0; row < rows; ++row)
            mTime->SetValue(static_cast<std::uint32_t>(row), row * 0.5);
    }

    Factory mFactory;
    GDataSet* mLatest = nullptr;
    GColumn* mTime = nullptr;
    GColumn* mHeat = nullptr;
    RecordingSource* mSource = nullptr;
};

TEST_F(Outputs, ThePulseLastsTheFirstCoefficientInSecondsWithinATimersRange)
{
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        // The coefficient is in seconds and the interval in milliseconds, so 2.5 gives 2500. Zero,
        // negative, NaN and missing coefficients fall back to 1000, and 0.0015 gives 1 because the
        // fraction of a millisecond is dropped.
        std::optional<double> coefficient;
        int interval;
    } cases[] = {
        {2.5, 2500},
        {0.0, 1000},
        {-3.0, 1000},
        {std::nullopt, 1000},
        {kNaN, 1000},
        {0.0015, 1},
        // A tiny or huge coefficient from a document still makes a timer
        // that waits between ticks and an interval that is a number.
        {0.0002, 1},
        {1e300, std::numeric_limits<int>::max()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()},
    };
    int row = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(row++);
        // Each case starts with a single pulser. Together with the stop at the end of the loop
        // this makes Entry(0) the pulse of this case.
        C().mSensors.clear();
        AddPulser(1, c.coefficient);
        mSource->StartHeatPulses();
        ASSERT_EQ(1u, mSource->GetHeatPulses().size());
        ASSERT_NE(nullptr, Entry(0).timer);
        EXPECT_EQ(c.interval, Entry(0).timer->GetInterval());
        EXPECT_EQ(GQZTTimer::kRunning, Entry(0).timer->GetState());
        mSource->StopAllHeatPulses();
    }
}

TEST_F(Outputs, ASecondRequestKeepsTheChannelOnForOneMoreInterval)
{
    AddPulser(2);
    mSource->StartHeatPulses();
    // The channel is already on, so the second request adds no entry and sends no command; it only
    // raises pendingPulses to 1.
    mSource->StartHeatPulses();
    ASSERT_EQ(1u, mSource->GetHeatPulses().size());
    EXPECT_EQ(2, Entry(0).channel);
    EXPECT_EQ(1, Entry(0).pendingPulses);
    EXPECT_EQ(std::vector<int>({1}), mSource->Codes());
    EXPECT_EQ(1.0, mHeat->GetLatestValue());

    Tick(0);
    // Off and on back to back at the boundary.
    EXPECT_EQ(std::vector<int>({1, 2, 1}), mSource->Codes());
    EXPECT_EQ(1.0, mHeat->GetLatestValue());
    EXPECT_EQ(0, Entry(0).pendingPulses);

    // Nothing is pending any more, so this tick sends only the off command and finishes the entry.
    Tick(0);
    EXPECT_EQ(std::vector<int>({1, 2, 1, 2}), mSource->Codes());
    EXPECT_EQ(0.0, mHeat->GetLatestValue());
    // The finished entry stays until the pulses are stopped.
    ASSERT_EQ(1u, mSource->GetHeatPulses().size());
    EXPECT_EQ(-1, Entry(0).channel);
    EXPECT_EQ(nullptr, Entry(0).timer);
    for (const SentCommand& sent : mSource->mSent)
    {
        EXPECT_EQ(2, sent.channel);
        EXPECT_EQ(7, sent.parameter) << "sent at once outside a collection";
    }

    // A finished entry is not used again: the new request appends one, so the live pulse is now at
    // index 1.
    mSource->StartHeatPulses();
    ASSERT_EQ(2u, mSource->GetHeatPulses().size());
    EXPECT_EQ(-1, Entry(0).channel);
    EXPECT_EQ(2, Entry(1).channel);
    EXPECT_NE(nullptr, Entry(1).timer);
}

TEST_F(Outputs, DuringACollectionAPulseCountsInTheCurrentTimeRow)
{
    // The pulse is added to what the current row holds: 3 becomes 4, and a cell without a number
    // becomes 1. With no time rows yet, the pulse goes to row 0.
    const struct
    {
        int timeRows;
        std::optional<double> before;
        std::uint32_t row;
        double after;
    } cases[] = {
        {12, 3.0, 11, 4.0},
        {12, std::nullopt, 11, 1.0},
        {0, std::nullopt, 0, 1.0},
    };
    AddPulser(1);
    RangeRecorder recorder;
    mHeat->AddBroadcastTarget(recorder.GetID());
    C().mCollecting = true;
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(index++);
        // The columns are shared by all cases; without clearing, the 4.0 left in row 11 by the
        // first case would be counted on in the second.
        mTime->ClearData(false);
        mHeat->ClearData(false);
        recorder.mRanges.clear();
        SetTimeRows(c.timeRows);
        if (c.before)
            mHeat->SetValue(c.row, *c.before);
        else if (c.row > 0)
            mHeat->SetText(c.row, L"none");

        mSource->StartHeatPulses();

        double value = 0.0;
        ASSERT_TRUE(mHeat->GetValue(c.row, value, true));
        EXPECT_EQ(c.after, value);
        // One pulse announces exactly one row, marked as coming from the collection.
        ASSERT_EQ(1u, recorder.mRanges.size());
        EXPECT_EQ(mHeat->GetID(), recorder.mRanges[0].columnID);
        EXPECT_EQ(static_cast<std::int32_t>(c.row), recorder.mRanges[0].firstRow);
        EXPECT_EQ(static_cast<std::int32_t>(c.row), recorder.mRanges[0].lastRow);
        EXPECT_TRUE(recorder.mRanges[0].fromCollection);
        mSource->StopAllHeatPulses();
    }
    // The recorder lives on the stack and the column outlives it, so it is taken off the column's
    // targets before it goes.
    mHeat->RemoveBroadcastTarget(recorder.GetID());
}

TEST_F(Outputs, OutsideACollectionAPulseWritesNoCell)
{
    AddPulser(1);
    RangeRecorder recorder;
    mHeat->AddBroadcastTarget(recorder.GetID());
    // Rows and cell match the first case of the collection test, but mCollecting stays false. The
    // cell must therefore keep its 3.0, while the latest value still shows the pulse as on.
    SetTimeRows(12);
    mHeat->SetValue(11, 3.0);

    mSource->StartHeatPulses();

    double value = 0.0;
    ASSERT_TRUE(mHeat->GetValue(11, value, true));
    EXPECT_EQ(3.0, value);
    EXPECT_TRUE(recorder.mRanges.empty());
    EXPECT_EQ(1.0, mHeat->GetLatestValue());
    mHeat->RemoveBroadcastTarget(recorder.GetID());
}

// Once no input sensor remains the user may delete the pulser's column.
TEST_F(Outputs, APulserWhoseColumnIsGoneStillPulses)
{
    // Both states are tried because the column's cell is written only during a collection.
    for (const bool collecting : {false, true})
    {
        SCOPED_TRACE(collecting);
        mSource->mSent.clear();
        C().mSensors.clear();
        C().mCollecting = collecting;
        SetTimeRows(3);
        AddPulser(1, std::nullopt, 0);
        // Compared again after the pulse: the missing column must be handled without tripping an
        // assertion, not merely survived.
        const unsigned failures = GUtils::GetAssertFailureCount();

        mSource->StartHeatPulses();
        Tick(0);

        EXPECT_EQ(std::vector<int>({1, 2}), mSource->Codes());
        EXPECT_EQ(failures, GUtils::GetAssertFailureCount());
        mSource->StopAllHeatPulses();
    }
}

TEST_F(Outputs, StoppingAllPulsesSwitchesTheLiveOnesOffOnce)
{
    mSource->StopAllHeatPulses();
    EXPECT_TRUE(mSource->mSent.empty());

    AddPulser(1);
    AddPulser(3);
    mSource->StartHeatPulses();
    mSource->StartHeatPulses();
    // Both channels have one pulse pending. The first tick of channel 3 uses it up and the second
    // finishes the entry, while channel 1 is not ticked at all.
    Tick(1);
    Tick(1);
    // Channel 1 pulses with one more pending; channel 3 has finished.
    ASSERT_EQ(2u, mSource->GetHeatPulses().size());
    EXPECT_EQ(1, Entry(0).pendingPulses);
    EXPECT_EQ(-1, Entry(1).channel);
    mSource->mSent.clear();

    mSource->StopAllHeatPulses();

    // The only command is the off for channel 1. Its pending pulse is dropped, and the finished
    // entry of channel 3 is not switched off a second time.
    ASSERT_EQ(1u, mSource->mSent.size());
    EXPECT_EQ(2, mSource->mSent[0].code);
    EXPECT_EQ(1, mSource->mSent[0].channel);
    EXPECT_TRUE(mSource->GetHeatPulses().empty());
    EXPECT_EQ(0.0, mHeat->GetLatestValue());
}

TEST_F(Outputs, ADigitalOutputWhileCollectingGoesThroughTheWorkersQueue)
{
    auto* handler = new HandlerDouble(mSource, false);
    // The handler's collecting state is what sends the output to the queue; the controller's own
    // flag stays false in this test.
    handler->SetCollecting(true);
    mSource->DUDAddCollectHandler(handler);

    mSource->DUDSetDigitalOutput(2, 5);
    mSource->DUDSetDigitalOutput(3, 0);
    EXPECT_TRUE(mSource->mSent.empty()) << "nothing runs on the calling thread";

    std::thread worker([handler] { handler->ProcessDeferredCommands(); });
    // The ID is read before join, because a joined thread no longer has one and get_id would
    // return the empty ID.
    const std::thread::id workerID = worker.get_id();
    worker.join();

    ASSERT_EQ(2u, mSource->mSent.size());
    EXPECT_EQ(0, mSource->mSent[0].code);
    EXPECT_EQ(2, mSource->mSent[0].channel);
    EXPECT_EQ(5, mSource->mSent[0].value);
    EXPECT_EQ(3, mSource->mSent[1].channel);
    for (const SentCommand& sent : mSource->mSent)
    {
        EXPECT_EQ(workerID, sent.thread);
        EXPECT_EQ(10, sent.parameter);
    }
    EXPECT_EQ(std::vector<std::string>({"command 0", "command 0"}), C().mLog) << "the readouts are left alone";
}

TEST_F(Outputs, ADigitalOutputOutsideACollectionRunsAtOnceWithTheReadoutsStopped)
{
    // The readouts have to be running beforehand, so that stopping them and starting them again
    // both show in the log.
    C().mRunning = true;
    mSource->DUDSetDigitalOutput(4, 1);
    ASSERT_EQ(1u, mSource->mSent.size());
    EXPECT_EQ(0, mSource->mSent[0].code);
    EXPECT_EQ(4, mSource->mSent[0].channel);
    EXPECT_EQ(1, mSource->mSent[0].value);
    EXPECT_EQ(7, mSource->mSent[0].parameter);
    EXPECT_EQ(std::this_thread::get_id(), mSource->mSent[0].thread);
    EXPECT_EQ(std::vector<std::string>({"stop readouts", "command 0", "start readouts"}), C().mLog);
}

TEST_F(Outputs, ADigitalOutputOffRunsAtOnceEvenWhileCollecting)
{
    auto* handler = new HandlerDouble(mSource, false);
    handler->SetCollecting(true);
    mSource->DUDAddCollectHandler(handler);
    C().mRunning = true;

    mSource->DUDDigitalOutputOff(2);

    ASSERT_EQ(1u, mSource->mSent.size());
    EXPECT_EQ(2, mSource->mSent[0].code);
    EXPECT_EQ(2, mSource->mSent[0].channel);
    // The off command carries 0, neither the 7 of a command sent at once nor the 10 of a queued
    // one.
    EXPECT_EQ(0, mSource->mSent[0].parameter);
    EXPECT_EQ(std::vector<std::string>({"command 2"}), C().mLog) << "its caller minds the readouts";
    EXPECT_TRUE(handler->GetDeferredCommands().empty());
}

TEST_F(Outputs, ZeroingAsksEachChannelInOrder)
{
    mSource->DUDZeroSensors({});
    EXPECT_TRUE(mSource->mZeroed.empty());
    // The channels are deliberately not in ascending order, so sorting them would be noticed.
    mSource->DUDZeroSensors({3, 1, 2});
    EXPECT_EQ(std::vector<int>({3, 1, 2}), mSource->mZeroed);
}

TEST_F(Outputs, APulsesOffWaitsForAQueueTheWorkerHoldsAndKeepsItsPlace)
{
    auto* handler = new HandlerDouble(mSource, false);
    handler->SetCollecting(true);
    mSource->DUDAddCollectHandler(handler);
    // Both flags are needed: the controller's makes the pulse count in the time row, and the
    // handler's sends its commands to the queue.
    C().mCollecting = true;
    SetTimeRows(1);
    AddPulser(1);
    mSource->StartHeatPulses();

    std::promise<void> locked;
    std::thread holder(
        [&]
        {
            ASSERT_TRUE(handler->LockDeferredCommands(1000));
            locked.set_value();
            // The lock is held long enough for the tick to meet it. The off command has to wait
            // for the lock and may neither be lost nor go round the queue.
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            handler->UnlockDeferredCommands();
        });
    // Waits until the other thread really holds the lock; otherwise the tick could come first and
    // find the queue free.
    locked.get_future().wait();
    Tick(0);
    // Joined before the queue is read, so the holder has released the lock by then.
    holder.join();

    const std::vector<SDeferredCommand> queued = handler->GetDeferredCommands();
    ASSERT_EQ(2u, queued.size());
    EXPECT_EQ(1, queued[0].code);
    EXPECT_EQ(2, queued[1].code);
    EXPECT_EQ(1, queued[1].channel);
    // Had the off command been sent at once, the worker would run the queued on command after it
    // and leave the channel switched on.
    EXPECT_TRUE(mSource->mSent.empty());
    mSource->StopAllHeatPulses();
}
} // namespace
