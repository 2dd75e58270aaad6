// A periodic timer on the main thread that sends a message to a portable
// object on every tick.
#pragma once

#include "GMessageIds.h"

class GStdObject;

class GQZTTimer
{
public:
    enum
    {
        kNeverInitialized = 0,
        kRunning = 1,
        kStopped = 2
    };

    GQZTTimer() = default;
    ~GQZTTimer();
    GQZTTimer(const GQZTTimer&) = delete;
    GQZTTimer& operator=(const GQZTTimer&) = delete;

    // Sets the timer up, stopped.
    void Initialize(int intervalMs, GStdObject* target, int message = Msg::kTimerTick, void* data = nullptr);
    // (Re)starts the timer under a fresh id; returns the id.
    int Start();
    // Harmless on a timer that is not running.
    void Stop();
    // Called on every tick: sends the message and data to the target.
    void OSTimerFired();

    int GetState() const { return mState; }
    int GetTimerID() const { return mTimerID; }
    int GetInterval() const { return mInterval; }

private:
    void OSStartTimer();
    void OSStopTimer();

    int mState = kNeverInitialized;
    GStdObject* mTarget = nullptr;
    int mInterval = 0;
    int mMessage = Msg::kTimerTick;
    void* mData = nullptr;
    int mTimerID = 0;

    // Ids start above the fixed timer ids of the main view and are never reused.
    static int sNextTimerID;
};
