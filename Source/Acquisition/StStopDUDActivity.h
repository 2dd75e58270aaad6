// Scope guard: pauses the live readouts of the acquisition controller while
// something modal (a message box) is open, and restarts them afterwards unless
// a collection started meanwhile or the readouts are already running again.
#pragma once

class StStopDUDActivity
{
public:
    StStopDUDActivity();
    ~StStopDUDActivity();
    StStopDUDActivity(const StStopDUDActivity&) = delete;
    StStopDUDActivity& operator=(const StStopDUDActivity&) = delete;

private:
    bool mStoppedLiveReadouts = false;
};
