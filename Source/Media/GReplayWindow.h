// The replay window (object 9): plays a stored data set back as if it were
// being collected, at a chosen speed, with pause and loop. The replay source
// it makes runs on this window's timer.
#pragma once

#include "GQZTTimer.h"
#include "GUtilityWindow.h"
#include "SReplayRequest.h"

#include <cstdint>

class GDataSet;
class GReplaySource;

class GReplayWindow : public GUtilityWindow
{
public:
    // From this speed setting up one second of data passes per millisecond.
    static constexpr double kTopSpeed = 46150.0;

    explicit GReplayWindow(GStdObject* parent);
    ~GReplayWindow() override;

    const char* GetClassName() const override { return "GReplayWindow"; }

    // Creates the window's dialog; it comes with the window's controls.
    bool OSInitialize() override;

    // Replay seconds per elapsed millisecond at the speed setting.
    static double GetRateFromSpeed(double speed);
    // A request at the speed setting, with start time 0: the caller stamps it.
    static SReplayRequest MakeReplayRequest(int dataSetID, double speed, bool loop);

    // The periodic timer whose ticks drive the replay source.
    GQZTTimer& GetTimer() { return mTimer; }
    // The running replay's source; null when none.
    GReplaySource* GetReplaySource() const { return mReplaySource; }
    int GetDataSetID() const { return mDataSetID; }
    double GetSpeed() const { return mSpeed; }
    bool GetLoop() const { return mLoop; }
    bool IsPaused() const { return mPaused; }
    // The millisecond tick at which the pause began.
    std::uint32_t GetPauseStartTime() const { return mPauseStartTime; }
    // The data set the next replay plays.
    void SetDataSetID(int dataSetID) { mDataSetID = dataSetID; }
    // The speed setting; a running replay takes it with the replay controls.
    virtual void SetSpeed(double speed) { mSpeed = speed; }
    void SetLoop(bool loop) { mLoop = loop; }
    // Shows the speed and the repeat flag in the window's controls, which
    // come with the replay controls.
    virtual void UpdateSpeedControls() {}

    // The data set may be replayed: it is shown in the data browser and is
    // neither a histogram nor an FFT data set.
    bool IsDataSetReplayable(const GDataSet* dataSet) const;

    // Refills the data-set menu with the data sets that can be replayed.
    virtual void RebuildDataSetMenu();
    // Stops the running replay, or starts replaying the chosen data set.
    virtual void OnStartStop();

protected:
    GQZTTimer mTimer;
    GReplaySource* mReplaySource = nullptr;
    int mDataSetID = 0;
    double mSpeed = 1.0;
    bool mLoop = false;
    bool mPaused = false;
    std::uint32_t mPauseStartTime = 0;
};
