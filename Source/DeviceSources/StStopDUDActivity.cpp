/*
 * Stops running live readouts on construction and restarts them on destruction; a nested guard
 * finds them already stopped, records false and so restarts nothing.
 */
#include "StStopDUDActivity.h"

#include "GApplicationBrain.h"
#include "ZIVABrain.h"

namespace
{
ZIVABrain* Controller()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDUDBrainPtr() : nullptr;
}
} // namespace

StStopDUDActivity::StStopDUDActivity()
{
    if (ZIVABrain* controller = Controller())
    {
        mWasRunning = controller->AreLiveReadoutsRunning();
        if (mWasRunning)
            controller->StopAllLiveReadouts();
    }
}

StStopDUDActivity::~StStopDUDActivity()
{
    // Looked up again, not kept from the constructor, so a controller that has gone meanwhile is
    // skipped.
    ZIVABrain* controller = Controller();
    if (controller && !controller->IsCollecting() && mWasRunning && !controller->AreLiveReadoutsRunning() &&
        controller->AreLiveReadoutsWanted())
        controller->StartLiveReadouts();
}
