// Scope guard: while it lives, the acquisition controller's live readouts
// are stopped, so that a command, a calibration step, a document operation
// or a message box can use a device with no live-readout polling in
// between. The outermost guard restarts the readouts it stopped, unless a
// collection started meanwhile, someone else restarted them, or the user
// switched them off. Main thread only: stopping the readouts waits for their
// workers to end.
#pragma once

class StStopDUDActivity
{
public:
    StStopDUDActivity();
    virtual ~StStopDUDActivity();
    StStopDUDActivity(const StStopDUDActivity&) = delete;
    StStopDUDActivity& operator=(const StStopDUDActivity&) = delete;

private:
    bool mWasRunning = false;
};
