// The controller's small services: the trigger that follows a math
// constant, the question before closing during a collection, and the
// spectrometer button.
#include "SensorChannelFixture.h"

#include "MessageRecords.h"
#include "ModalDialogs.h"

#include "GCollectionRecord.h"
#include "GTextUtils.h"
#include "ZIVACollectHandler.h"
#include "ZIVASpectrometerSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A source with a plain handler whose shared data a worker may hold.
class HandlerSource : public ScriptedSource
{
public:
    HandlerSource(int type, GStdObject* parent) : ScriptedSource(type, parent)
    {
        // The handler is built with this source as its argument, so the destructor below removes
        // the handlers itself, while the derived part of the object still exists.
        DUDAddCollectHandler(new ZIVACollectHandler(this));
    }
    ~HandlerSource() override { DUDDeleteCollectHandlers(); }
};

// Holds a handler's shared data on another thread until released.
class HeldSharedData
{
public:
    // The lock is taken on the worker because the thread that locks is also the one that has to
    // unlock. The constructor spins until mHeld is set, so the caller's next statement already
    // runs against the held data.
    explicit HeldSharedData(ZIVACollectHandler& handler)
        : mThread([this, &handler]
                  {
                      handler.LockSharedData(1000);
                      mHeld = true;
                      while (!mRelease)
                          std::this_thread::yield();
                      handler.UnlockSharedData();
                  })
    {
        while (!mHeld)
            std::this_thread::yield();
    }
    ~HeldSharedData()
    {
        // The release has to come before the join: the worker spins until it sees mRelease, so
        // joining first would wait forever.
        mRelease = true;
        mThread.join();
    }

private:
    // Both flags are declared before the thread because members are initialised in this order. The
    // worker starts inside mThread's initialiser and touches the flags at once.
    std::atomic<bool> mHeld{false};
    std::atomic<bool> mRelease{false};
    std::thread mThread;
};

// Whether another thread can take the handler's shared data at once.
bool IsFree(ZIVACollectHandler& handler)
{
    bool free = false;
    // The try runs on a thread of its own, since a lock that lets its holder in again would tell
    // the calling thread nothing. With a wait of 0 the answer comes at once, and a lock that was
    // taken is given back, so the question leaves the handler as it was.
    std::thread([&]
                {
                    free = handler.LockSharedData(0);
                    if (free)
                        handler.UnlockSharedData();
                })
        .join();
    return free;
}

class TriggerConstant : public SensorChannelFixture
{
protected:
    // The constant (5.0) and the trigger value (1.0) differ on purpose: a test sees from the value
    // alone whether the trigger followed. The queue is emptied last, so the messages counted later
    // come from the test's own calls.
    TriggerConstant()
    {
        Document().AddMathConstant(L"Level", 5.0, 1.0, L"");
        Trigger().SetUseConstant(true);
        Trigger().SetConstantName(L"Level");
        Trigger().SetTriggerValue(1.0);
        GMessenger::ClearPendingMessages();
    }
    GTriggerRecord& Trigger() { return *C().GetTriggerPtr(); }
    HandlerSource* AddHandlerSource()
    {
        auto* source = new HandlerSource(41, Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        return source;
    }
};

TEST_F(TriggerConstant, WithoutADeviceSourceTheTriggerKeepsItsValue)
{
    C().MathConstantsChanged();
    EXPECT_EQ(1.0, Trigger().GetTriggerValue());
    EXPECT_TRUE(Trigger().GetUseConstant());
}

TEST_F(TriggerConstant, AHeldHandlerPutsTheChangeOffUntilEveryHandlerIsFree)
{
    HandlerSource* first = AddHandlerSource();
    HandlerSource* second = AddHandlerSource();
    {
        // The second handler is the one held, so the first has already been locked when the
        // attempt fails. That makes it possible to check that giving up lets go of what was taken
        // so far.
        HeldSharedData held(*second->GetCollectHandler(0));
        C().MathConstantsChanged();
        EXPECT_EQ(1.0, Trigger().GetTriggerValue());
        EXPECT_EQ(1, CountQueuedMessages(4, 613)) << "tried again later";
        EXPECT_TRUE(IsFree(*first->GetCollectHandler(0))) << "the handler locked is let go";
    }
    // The retry queued by the first attempt is dropped here. Otherwise the count of 0 below would
    // find that old 613 and not show that the successful call queued none.
    GMessenger::ClearPendingMessages();
    C().MathConstantsChanged();
    EXPECT_EQ(5.0, Trigger().GetTriggerValue());
    EXPECT_EQ(0, CountQueuedMessages(4, 613));
    EXPECT_TRUE(IsFree(*first->GetCollectHandler(0)));
    EXPECT_TRUE(IsFree(*second->GetCollectHandler(0)));
}

TEST_F(TriggerConstant, AConstantThatIsGoneOrNotFollowedLeavesTheValue)
{
    // A source with a handler is needed here: without a device source the value would stay at 1.0
    // anyway, as the first test shows, and both cases would pass for the wrong reason.
    AddHandlerSource();
    const struct
    {
        const char* name;
        bool use;
        std::wstring constant;
    } cases[] = {
        {"the constant was deleted", true, L"Gone"},
        {"the trigger follows no constant", false, L"Level"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Trigger().SetUseConstant(c.use);
        Trigger().SetConstantName(c.constant);
        C().MathConstantsChanged();
        EXPECT_FALSE(Trigger().GetUseConstant());
        EXPECT_EQ(1.0, Trigger().GetTriggerValue());
    }
}

TEST_F(TriggerConstant, ClosingDuringACollectionAsksFirst)
{
    const struct
    {
        bool collecting;
        bool answer;
        bool close;
        std::size_t questions;
    } cases[] = {{true, false, false, 1}, {true, true, true, 1}, {false, false, true, 0}};
    // With a collection running, the answer decides: no keeps the document open, yes closes it,
    // one question each. In the last case nothing is running, so the prepared answer of no is not
    // used and closing is allowed with 0 questions.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.collecting << c.answer);
        C().SetCollecting(c.collecting);
        ScopedMessageBoxLog boxes({c.answer});
        EXPECT_EQ(c.close, C().ConfirmQuitWhileCollecting());
        EXPECT_EQ(c.questions, boxes.Questions());
        if (c.questions > 0)
        {
            EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_QUIT_WHILE_COLLECTING"), boxes.Texts().front());
        }
        C().SetCollecting(false);
    }
}

// A spectrometer that counts its wavelength selections and calibrations.
class CountingSpectrometer : public ZIVASpectrometerSource
{
public:
    using ZIVASpectrometerSource::ZIVASpectrometerSource;
    void SelectWavelengths() override { ++mSelections; }
    void DoCalibration() override { ++mCalibrations; }
    int mSelections = 0;
    int mCalibrations = 0;
};

TEST_F(TriggerConstant, TheSpectrometerButtonSelectsWavelengthsOnEverySpectrometer)
{
    C().OnToolbarSpectrometer(); // none: nothing
    std::vector<CountingSpectrometer*> spectrometers;
    for (int i = 0; i < 2; ++i)
    {
        spectrometers.push_back(new CountingSpectrometer(Brain().GetSourceServer()));
        Brain().GetSourceServer()->AddSource(spectrometers.back());
    }
    // A source of another kind joins the two spectrometers, so the button has to pick its targets
    // and cannot call every source alike.
    AddHandlerSource();
    C().OnToolbarSpectrometer();
    for (const CountingSpectrometer* spectrometer : spectrometers)
        EXPECT_EQ(1, spectrometer->mSelections);
    // Calibration goes by source ID, unlike the button: the second spectrometer counts one, the
    // first stays at 0.
    C().DoSpectrometerCalibration(spectrometers[1]->GetID());
    EXPECT_EQ(0, spectrometers[0]->mCalibrations);
    EXPECT_EQ(1, spectrometers[1]->mCalibrations);
}
} // namespace
