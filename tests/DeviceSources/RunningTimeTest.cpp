// The running time of a self-paced collection (steps, wall clock, point
// limit, the trigger wait) and the multichannel digital query that moves
// round its members.
#include "AssertionTesting.h"
#include "DeviceSourceFixture.h"
#include "ScopedFakeClock.h"

#include "ZIVAMultiChannelQuery.h"
#include "ZIVARunningTime.h"
#include "ZIVATarvikDigitalQuery.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
struct Step
{
    double dt;
    double time;
    bool finished;
    bool overran;
};

// Steps from Init: the first sits at 0, the end time finishes it exactly,
// the next one overruns it.
TEST(RunningTime, StepsAddUpFromZeroAndFinishAtTheEndTime)
{
    const ScopedFakeClock clock;
    ZIVARunningTime running;
    running.SetEndTime(1.0);
    const std::vector<Step> steps = {
        {0.5, 0.0, false, false}, {0.5, 0.5, false, false}, {0.5, 1.0, true, false}, {0.5, 1.5, true, true}};
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        EXPECT_DOUBLE_EQ(steps[i].time, running.AddTimeStep(steps[i].dt));
        EXPECT_EQ(steps[i].finished, running.IsFinished());
        EXPECT_EQ(steps[i].overran, running.HasOverrun());
    }
    EXPECT_EQ(4, running.GetStepCount());

    // A start time carries on from there: the next step is added.
    running.Init(false);
    running.SetStartTime(3.0);
    EXPECT_DOUBLE_EQ(3.25, running.AddTimeStep(0.25));
}

TEST(RunningTime, WithoutAnEndTimeStepsNeverFinish)
{
    const ScopedFakeClock clock;
    for (double end : {-999.9, 0.0})
    {
        SCOPED_TRACE(end);
        ZIVARunningTime running;
        running.SetEndTime(end);
        for (int i = 0; i < 1000; ++i)
            running.AddTimeStep(10.0);
        EXPECT_FALSE(running.IsFinished());
        EXPECT_DOUBLE_EQ(9990.0, running.GetTime());
    }
}

// The clock's time since Reset, held at the end time; the tick is an
// unsigned 32-bit count that wraps.
TEST(RunningTime, TheWallClockRunsFromResetAndStopsAtTheEndTime)
{
    struct Case
    {
        std::uint32_t start;
        std::uint32_t elapsed;
        double time;
        bool finished;
    };
    const std::vector<Case> cases = {{1000, 1500, 1.5, false},
                                     {1000, 2300, 2.0, true},
                                     {1000, 2000, 2.0, true},
                                     {0xFFFFFC00u, 2300, 2.0, true},
                                     {0xFFFFFC00u, 1200, 1.2, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.elapsed));
        ScopedFakeClock clock(c.start);
        ZIVARunningTime running;
        running.Init(true);
        running.SetEndTime(2.0);
        clock.Advance(c.elapsed);
        // A step is ignored in this mode and not counted.
        EXPECT_DOUBLE_EQ(c.time, running.AddTimeStep(5.0));
        EXPECT_EQ(c.finished, running.IsFinished());
        EXPECT_EQ(c.finished, running.HasOverrun());
        EXPECT_EQ(0, running.GetStepCount());
    }
}

TEST(RunningTime, ThePointLimitFinishesTheCallThatReachesIt)
{
    const ScopedFakeClock clock;
    ZIVARunningTime running;
    EXPECT_EQ(4294966297u, running.GetMaxPoints());
    running.AddPoints(4294966296u);
    EXPECT_FALSE(running.IsFinished());
    running.AddPoints(1);
    EXPECT_TRUE(running.IsFinished());

    running.Init(false);
    running.SetMaxPoints(120);
    running.AddPoints(100);
    EXPECT_FALSE(running.IsFinished());
    running.AddPoints(25);
    EXPECT_TRUE(running.IsFinished());
    EXPECT_FALSE(running.HasOverrun());

    running.Init(false);
    running.SetMaxPoints(0);
    running.AddPoints(4294967295u);
    EXPECT_FALSE(running.IsFinished());
}

// The controller waits for the trigger: the time runs on, nothing finishes.
class RunningTimeWithController : public DeviceSourceFixture
{
};

TEST_F(RunningTimeWithController, NothingFinishesWhileTheTriggerIsAwaited)
{
    mFactory.controller->SetTriggerArmed(true);
    ZIVARunningTime steps;
    steps.SetEndTime(1.0);
    for (int i = 0; i < 4; ++i)
        steps.AddTimeStep(0.5);
    EXPECT_DOUBLE_EQ(1.5, steps.GetTime());
    EXPECT_FALSE(steps.IsFinished());
    EXPECT_FALSE(steps.HasOverrun());

    ZIVARunningTime clock;
    clock.Init(true);
    clock.SetEndTime(2.0);
    mClock.Advance(5000);
    clock.UpdateFromClock();
    EXPECT_DOUBLE_EQ(5.0, clock.GetTime());
    EXPECT_FALSE(clock.IsFinished());

    mFactory.controller->SetTriggerArmed(false);
    steps.AddTimeStep(0.5);
    EXPECT_TRUE(steps.IsFinished());
    EXPECT_TRUE(steps.HasOverrun());
    clock.UpdateFromClock();
    EXPECT_DOUBLE_EQ(2.0, clock.GetTime());
    EXPECT_TRUE(clock.IsFinished());
}

// A member whose answers the test scripts; it notes what reached it.
class ScriptedQuery : public ZIVATarvikDigitalQuery
{
public:
    ScriptedQuery(int channel, std::vector<std::string>* log)
        : ZIVATarvikDigitalQuery(channel, true), mLog(log)
    {
    }
    ~ScriptedQuery() override { Note("delete"); }

    bool IsDataReady(int* channel) override
    {
        if (channel)
            *channel = mChannel;
        return mDone;
    }
    bool GetData(std::vector<double>& states, std::vector<double>* times) override
    {
        Note("data");
        states = mStates;
        if (times)
            *times = mTimes;
        return !mStates.empty();
    }
    int GetExpectedReplySize() override { return mChannel * 10; }
    bool SendCommand(ZIVASource*) override
    {
        Note("send");
        return true;
    }
    bool ResponseReceived(const std::vector<double>*) override
    {
        Note("reply");
        return true;
    }
    bool IsIdle() override { return mIdle; }
    bool IsFull() override { return mFull; }
    void Reset() override { Note("reset"); }
    bool SetMaxPoints(std::uint32_t maxPoints) override
    {
        Note("max " + std::to_string(maxPoints));
        return true;
    }

    bool mDone = false;
    bool mIdle = false;
    bool mFull = false;
    std::vector<double> mStates;
    std::vector<double> mTimes;

private:
    void Note(const std::string& what) { mLog->push_back(std::to_string(mChannel) + " " + what); }
    std::vector<std::string>* mLog;
};

TEST(MultiChannelQuery, AnEmptyCompositeAnswersTheEmptyDefaults)
{
    ZIVAMultiChannelQuery query;
    int channel = 7;
    EXPECT_FALSE(query.IsDone(&channel));
    EXPECT_EQ(-1, channel);
    EXPECT_TRUE(query.IsFull());
    std::vector<double> first = {1.0};
    std::vector<double> second = {2.0};
    channel = 7;
    EXPECT_FALSE(query.GetData(&channel, first, &second));
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(7, channel);
    EXPECT_FALSE(query.GetData(nullptr, first, nullptr)) << "no channel is needed when empty";
    EXPECT_EQ(0, query.GetRequestedCount());
    EXPECT_FALSE(query.CanSendCommand());
    EXPECT_FALSE(query.SendCommand(nullptr));
    EXPECT_FALSE(query.ResponseReceived(nullptr));
    query.AdvanceToNextQuery();
    EXPECT_EQ(0, query.GetCurrentIndex());
}

// Data delivered moves the composite on; no data while neither idle nor
// full keeps it on the member; idle or full after an exchange moves it on.
TEST(MultiChannelQuery, TheCompositeStaysOnAMemberUntilItDeliversOrHasNothingUnderWay)
{
    std::vector<std::string> log;
    {
        ZIVAMultiChannelQuery query;
        auto* first = new ScriptedQuery(1, &log);
        auto* second = new ScriptedQuery(2, &log);
        query.AddQuery(first);
        query.AddQuery(second);
        EXPECT_EQ((std::vector<std::string>{"1 reset", "1 reset", "2 reset"}), log);
        log.clear();
        query.SetMaxPoints(120);

        int channel = -1;
        std::vector<double> states;
        std::vector<double> times;
        // No data, neither idle nor full: stays.
        EXPECT_FALSE(query.GetData(&channel, states, &times));
        EXPECT_EQ(1, channel);
        EXPECT_EQ(0, query.GetCurrentIndex());
        EXPECT_EQ(10, query.GetRequestedCount());
        // Data: moves on.
        first->mStates = {1.0, 0.0};
        first->mTimes = {0.1, 0.2};
        EXPECT_TRUE(query.GetData(&channel, states, &times));
        EXPECT_EQ((std::vector<double>{0.1, 0.2}), times);
        EXPECT_EQ(1, query.GetCurrentIndex());
        EXPECT_EQ(20, query.GetRequestedCount());
        // An exchange under way keeps it there; a full member lets it go
        // round to the first again.
        EXPECT_TRUE(query.SendCommand(nullptr));
        EXPECT_EQ(1, query.GetCurrentIndex());
        second->mFull = true;
        EXPECT_TRUE(query.ResponseReceived(nullptr));
        EXPECT_EQ(0, query.GetCurrentIndex());
        first->mIdle = true;
        EXPECT_TRUE(query.SendCommand(nullptr));
        EXPECT_EQ(1, query.GetCurrentIndex());

        EXPECT_FALSE(query.IsFull());
        first->mFull = true;
        EXPECT_TRUE(query.IsFull());
        second->mDone = true;
        EXPECT_TRUE(query.IsDone(&channel));
        EXPECT_EQ(2, channel);
    }
    EXPECT_EQ((std::vector<std::string>{"1 max 120", "2 max 120", "1 data", "1 data", "2 send", "2 reply",
                                        "1 send", "2 delete", "1 delete"}),
              log);
}

// The composite's count and pending-data answers follow its member's steps.
TEST(MultiChannelQuery, WaitingForTheCountAndPendingDataFollowTheMembersState)
{
    struct Source : TestDeviceSource
    {
        Source() : TestDeviceSource(0, nullptr) {}
        int DUDCommandToInterface(const std::string&, int) override { return 0; }
    } source;
    ZIVAMultiChannelQuery query;
    query.AddQuery(new ZIVATarvikDigitalQuery(5, true));
    auto step = [&] { return std::pair{query.IsWaitingForCount(), query.IsDataPending()}; };
    EXPECT_EQ(std::pair(false, false), step());
    EXPECT_TRUE(query.SendCommand(&source));
    EXPECT_EQ(std::pair(true, false), step());
    const std::vector<double> count = {2};
    EXPECT_TRUE(query.ResponseReceived(&count));
    EXPECT_EQ(std::pair(false, true), step()) << "values to ask for";
    EXPECT_TRUE(query.SendCommand(&source));
    const std::vector<double> states = {1, 0};
    EXPECT_TRUE(query.ResponseReceived(&states));
    EXPECT_TRUE(query.SendCommand(&source));
    EXPECT_EQ(std::pair(false, true), step()) << "times awaited";
    EXPECT_TRUE(query.ResponseReceived(&states));
    EXPECT_EQ(std::pair(false, false), step()) << "data ready";
}

TEST(MultiChannelQuery, DataWithoutAChannelPointerIsAnInternalError)
{
    std::vector<std::string> log;
    ZIVAMultiChannelQuery query;
    query.AddQuery(new ScriptedQuery(1, &log));
    std::vector<double> states;
    EXPECT_ASSERTION(query.GetData(nullptr, states, nullptr), "ZIVAMultiChannelQuery::GetData");
}
} // namespace
