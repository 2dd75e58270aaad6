// The guard that pauses the controller's live readouts around a block:
// nesting, and the cases in which its end restarts nothing.
#include "BrainFixture.h"
#include "ControllerDouble.h"

#include "GTopLevelObjectFactory.h"
#include "StStopDUDActivity.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
// A controller whose live readouts are a flag; it notes each start and stop.
class ReadoutController : public TestDUDBrain
{
public:
    bool AreLiveReadoutsRunning() const override { return mRunning; }
    void StartLiveReadouts() override
    {
        mLog.push_back("start");
        mRunning = true;
    }
    void StopAllLiveReadouts() override
    {
        mLog.push_back("stop");
        mRunning = false;
    }
    bool mRunning = false;
    std::vector<std::string> mLog;
};

class ActivityGuard : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new ReadoutController; }
        mutable ReadoutController* made = nullptr;
    };
    ActivityGuard() { MakeBrain(mFactory); }
    ~ActivityGuard() override { DeleteBrain(); }
    ReadoutController& C() { return *mFactory.made; }
    Factory mFactory;
};

TEST_F(ActivityGuard, NestedGuardsStopOnceAndTheOutermostRestarts)
{
    C().mRunning = true;
    {
        const StStopDUDActivity outer;
        EXPECT_FALSE(C().mRunning);
        {
            const StStopDUDActivity inner;
        }
        EXPECT_FALSE(C().mRunning) << "the inner guard found nothing running";
    }
    EXPECT_TRUE(C().mRunning);
    EXPECT_EQ((std::vector<std::string>{"stop", "start"}), C().mLog);
}

// What happens inside the guard decides whether its end restarts the readouts.
TEST_F(ActivityGuard, TheEndRestartsOnlyWhatItStoppedWhenNothingElseChanged)
{
    struct Case
    {
        const char* name;
        bool runningBefore;
        bool collectionStarts;
        bool userSwitchesOff;
        bool someoneRestarts;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"restarted", true, false, false, false, {"stop", "start"}},
        {"none were running", false, false, false, false, {}},
        {"a collection started", true, true, false, false, {"stop"}},
        {"switched off", true, false, true, false, {"stop"}},
        {"already restarted", true, false, false, true, {"stop", "start"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        C().mCollecting = false;
        // Wanting them starts them: the case's own state comes after.
        C().WantLiveReadouts();
        C().mLog.clear();
        C().mRunning = c.runningBefore;
        {
            const StStopDUDActivity guard;
            C().mCollecting = c.collectionStarts;
            if (c.userSwitchesOff)
                C().DontWantLiveReadouts();
            if (c.someoneRestarts)
                C().StartLiveReadouts();
        }
        EXPECT_EQ(c.log, C().mLog);
    }
}

TEST_F(ActivityGuard, WithoutAControllerTheGuardDoesNothing)
{
    const ScopedDUDBrain none(nullptr);
    C().mRunning = true;
    {
        const StStopDUDActivity guard;
    }
    EXPECT_TRUE(C().mLog.empty());
}
} // namespace
