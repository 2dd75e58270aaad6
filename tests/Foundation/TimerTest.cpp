// Portable timers: ids, the main view's registry, ticks reaching the target
// on the main thread, and stopping.
#include "CWinChildView.h"
#include "GApplicationBrain.h"
#include "GQZTTimer.h"
#include "GQZTTimerMessageObj.h"
#include "GStdObject.h"
#include "GXPlatformDlg.h"
#include "TestBrains.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <functional>
#include <vector>

namespace
{
// Stands in for the receiver of timer messages. It keeps the message numbers in order of arrival
// but only the latest data pointer.
class Target : public GStdObject
{
public:
    Target() : GStdObject(70, nullptr) {}
    int Message(int message, void* data) override
    {
        messages.push_back(message);
        lastData = data;
        // The hook runs after the message is recorded, so it sees the updated list and may stop
        // the timer that is ticking. An empty std::function would throw if called.
        if (onMessage)
            onMessage();
        return 0;
    }
    std::vector<int> messages;
    void* lastData = nullptr;
    std::function<void()> onMessage;
};

// Runs the event loop until the condition holds or a few seconds passed.
bool SpinUntil(const std::function<bool()>& done)
{
    // The condition is tested before the clock, so one that already holds returns true without
    // handling an event. The time limit makes a tick that never comes a failed test instead of a
    // hang.
    QElapsedTimer clock;
    clock.start();
    while (!done())
    {
        if (clock.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Used to show that no tick arrives. Events must be handled throughout, because a plain sleep
// would deliver nothing and the check would pass even with a live timer.
void SpinFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class TimerTest : public ::testing::Test
{
protected:
    // As a fixture member the brain outlives the timers and targets declared in the test bodies.
    GApplicationBrain mBrain{TopLevelObjects(TopLevelObjects::kNone)};
};
} // namespace

// The first timer of the program is this test's, unless it is repeated.
TEST_F(TimerTest, IdsCountUpFrom4096AndAreNeverReused)
{
    // Static, so the count survives a repeat in the same process. Later runs check the ids only
    // relative to base.
    static int runs = 0;
    Target target;
    GQZTTimer first;
    GQZTTimer second;
    EXPECT_EQ(first.GetState(), GQZTTimer::kNeverInitialized);
    first.Initialize(1000, &target);
    second.Initialize(1000, &target);
    EXPECT_EQ(first.GetState(), GQZTTimer::kStopped);
    const int base = first.Start();
    if (runs++ == 0)
    {
        EXPECT_EQ(base, 4096);
    }
    EXPECT_EQ(first.GetTimerID(), base);
    EXPECT_EQ(first.GetState(), GQZTTimer::kRunning);
    first.Stop();
    EXPECT_EQ(first.GetTimerID(), 0);
    EXPECT_EQ(second.Start(), base + 1);
    EXPECT_EQ(first.Start(), base + 2);
    EXPECT_EQ(first.Start(), base + 3) << "a restart takes a fresh id";
    // One entry per running timer, in order of start. With base 4096, second holds 4097;
    // restarting first drops its entry for 4098 and appends 4099 behind second.
    ASSERT_EQ(CWinChildView::sTimerRegistry.size(), 2u);
    EXPECT_EQ(CWinChildView::sTimerRegistry[0], std::make_pair(&second, base + 1));
    EXPECT_EQ(CWinChildView::sTimerRegistry[1], std::make_pair(&first, base + 3));
}

TEST_F(TimerTest, TicksSendTheMessageToTheTargetUntilStopped)
{
    Target target;
    int payload = 0;
    GQZTTimer timer;
    timer.Initialize(5, &target, 77, &payload);
    timer.Start();
    // Three messages show that the timer repeats and is not a single shot.
    ASSERT_TRUE(SpinUntil([&] { return target.messages.size() >= 3; }));
    EXPECT_EQ(target.messages.front(), 77);
    EXPECT_EQ(target.lastData, &payload);

    timer.Stop();
    EXPECT_EQ(timer.GetState(), GQZTTimer::kStopped);
    EXPECT_TRUE(CWinChildView::sTimerRegistry.empty());
    const size_t ticks = target.messages.size();
    // Room for about eight intervals of 5 ms.
    SpinFor(40);
    EXPECT_EQ(target.messages.size(), ticks) << "a stopped timer never ticks";
    timer.Stop();
    EXPECT_EQ(timer.GetState(), GQZTTimer::kStopped) << "stopping twice is harmless";
}

TEST_F(TimerTest, DefaultMessageIs55AndATimerWithoutTargetSendsNothing)
{
    Target target;
    GQZTTimer timer;
    timer.Initialize(5, &target);
    GQZTTimer silent;
    silent.Initialize(5, nullptr);
    silent.Start();
    timer.Start();
    ASSERT_TRUE(SpinUntil([&] { return !target.messages.empty(); }));
    EXPECT_EQ(target.messages.front(), 55);
}

TEST_F(TimerTest, DestroyingAndStoppingFromATickAreSafe)
{
    Target target;
    {
        GQZTTimer scoped;
        scoped.Initialize(5, &target);
        scoped.Start();
    }
    EXPECT_TRUE(CWinChildView::sTimerRegistry.empty()) << "the destructor stops the timer";

    GQZTTimer selfStopping;
    selfStopping.Initialize(5, &target);
    // Stop is called here from inside the delivery of the timer's own tick.
    target.onMessage = [&] { selfStopping.Stop(); };
    selfStopping.Start();
    ASSERT_TRUE(SpinUntil([&] { return !target.messages.empty(); }));
    SpinFor(30);
    // The scoped timer had the same target, so a late tick from it would also raise this count.
    EXPECT_EQ(target.messages.size(), 1u);
}

TEST_F(TimerTest, KillAllTimersSilencesEveryTimer)
{
    Target target;
    GQZTTimer a;
    GQZTTimer b;
    a.Initialize(5, &target);
    b.Initialize(5, &target);
    a.Start();
    b.Start();
    // No events are handled between the starts and this call, so not even a first tick can have
    // arrived.
    CWinChildView::KillAllTimers();
    EXPECT_TRUE(CWinChildView::sTimerRegistry.empty());
    SpinFor(40);
    EXPECT_TRUE(target.messages.empty());
}

TEST(TimerWithoutBrainTest, TicksReachNobodyWithoutTheBrain)
{
    // A plain TEST, without the fixture, creates no brain; one left over from elsewhere would make
    // the silence below meaningless.
    ASSERT_EQ(GetAppBrain(), nullptr);
    Target target;
    GQZTTimer timer;
    timer.Initialize(5, &target);
    timer.Start();
    SpinFor(40);
    EXPECT_TRUE(target.messages.empty());
    timer.Stop();
    EXPECT_TRUE(CWinChildView::sTimerRegistry.empty());
}

namespace
{
class TickingDialog : public GXPlatformDlg
{
public:
    void OnTimer() override { ++ticks; }
    int ticks = 0;
};
} // namespace

TEST_F(TimerTest, AMessageObjectTurnsTicksIntoTheDialogsTimerOperation)
{
    TickingDialog dialog;
    GQZTTimerMessageObj receiver(&dialog);
    EXPECT_EQ(receiver.GetType(), 96);
    EXPECT_EQ(receiver.GetParent(), nullptr);
    // Called directly, without the event loop. The arbitrary number shows that the receiver does
    // not depend on a particular message.
    EXPECT_EQ(receiver.Message(12345, &dialog), 0);
    EXPECT_EQ(dialog.ticks, 1);

    GQZTTimer timer;
    timer.Initialize(5, &receiver, 55);
    timer.Start();
    // The direct call already counted one, so the timer has to add two.
    ASSERT_TRUE(SpinUntil([&] { return dialog.ticks >= 3; }));
    timer.Stop();
}
