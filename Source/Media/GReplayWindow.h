// The replay window (object 9): plays a stored data set back as if it were
// being collected, at a chosen speed, with pause and repeat. It owns the
// replay: it builds the request, makes and deletes the replay source (kept by
// the source server), pauses and resumes it, and keeps the menu of the data
// sets that may be replayed. The replay source runs on this window's timer.
#pragma once

#include "GQZTTimer.h"
#include "GUtilityWindow.h"
#include "GXPlatformWindow.h"
#include "SReplayRequest.h"

#include <array>
#include <cstdint>
#include <vector>

class GDataSet;
class GReplaySource;

class GReplayWindow : public GUtilityWindow
{
public:
    // Controls of the window's dialog.
    enum : int
    {
        kDataSetCombo = 2465,
        kStartStopButton = 2466,
        kHideDataButton = 2467,
        kPauseResumeButton = 2468,
        kRepeatCheck = 2469,
        kSpeedScrollBar = 2470,
        kSpeedEdit = 2471,
        kHelpButton = 2153,
        kCloseButton = 2
    };
    // The speeds offered, by scroll-bar position: 0.001 at 0, 1 ("Normal") at
    // 90, 46150 at 180.
    static constexpr int kSpeedCount = 181;
    static const std::array<double, kSpeedCount> kSpeeds;
    // From this speed setting up one second of data passes per millisecond.
    static constexpr double kTopSpeed = 46150.0;

    explicit GReplayWindow(GStdObject* parent);
    // A running replay is stopped as if the user had asked.
    ~GReplayWindow() override;

    const char* GetClassName() const override { return "GReplayWindow"; }

    // 85, 147-150, 553 and 563 rebuild the data-set menu; 359 follows a
    // renumbered data set; 173 toggles the window; 175 starts the request;
    // 177 (the end) and 178 (asked for) stop; 181 pauses, 182 resumes; 308
    // and 309 disable and enable the controls; 180 and what the utility
    // window does not answer go to a running replay source.
    int Message(int message, void* data) override;
    // Binds the replay dialog of the main view, when there is one.
    bool OSInitialize() override;
    // Shows the window when hidden, then rebuilds the data-set menu.
    void Show() override;
    // Enable and disable the window's controls, not the window.
    void OSEnable() override;
    void OSDisable() override;

    // Replay seconds per elapsed millisecond at the speed setting.
    static double GetRateFromSpeed(double speed);
    // A request at the speed setting, with start time 0: the caller stamps it.
    static SReplayRequest MakeReplayRequest(int dataSetID, double speed, bool loop);
    // The speed within the table's range; a text that was no number (NaN)
    // gives the slowest.
    static double ClampSpeed(double speed);
    // The position i with kSpeeds[i] <= speed < kSpeeds[i + 1]; 181 when none
    // (the top speed itself).
    static int SpeedToIndex(double speed);

    // The periodic timer whose ticks drive the replay source.
    GQZTTimer& GetTimer() { return mTimer; }
    // The running replay's source; null when none.
    GReplaySource* GetReplaySource() const;
    int GetDataSetID() const { return mDataSetID; }
    double GetSpeed() const { return mSpeed; }
    bool GetLoop() const { return mLoop; }
    bool IsPaused() const { return mPaused; }
    // The millisecond tick at which the pause began.
    std::uint32_t GetPauseStartTime() const { return mPauseStartTime; }
    // The data set the next replay plays.
    void SetDataSetID(int dataSetID) { mDataSetID = dataSetID; }
    // The speed setting, clamped to the table; a running replay takes it at
    // once.
    virtual void SetSpeed(double speed);
    // The speed of the table entry.
    void SetSpeedIndex(int index);
    void SetLoop(bool loop) { mLoop = loop; }
    // Scroll bar, speed text (3 decimals) and repeat box from the settings.
    virtual void UpdateSpeedControls();
    // Enables the controls and names the buttons for the replay's state.
    void UpdateControls();

    // The data set may be replayed: it is shown in the data browser and is
    // neither a histogram nor an FFT data set.
    bool IsAllowableDataSet(const GDataSet* dataSet) const;
    // Refills the data-set menu with the data sets that can be replayed;
    // nothing while the window is hidden.
    virtual void RebuildDataSetMenu();
    // The combo lists the data sets, the chosen one selected; an empty list
    // empties it.
    void SetAllowableDataSets(const std::vector<int>& dataSetIDs);

    // Starts the replay of a request (message 175) and stops the running one.
    void StartReplay(const SReplayRequest& request);
    void StopReplay(bool requested);

    // --- The dialog's handlers ---
    // Stops the running replay, or starts replaying the chosen data set.
    virtual void OnStartStop();
    void OnPauseResume();
    void OnRepeat();
    void OnSpeedScroll();
    void OnSpeedTextChanged();
    void OnSelectDataSet();
    void OnHideDataSet();
    void OnClose();
    void OnHelp();

protected:
    GQZTTimer mTimer;
    GReplaySource* mReplaySource = nullptr;
    int mDataSetID = 0;
    double mSpeed = 1.0;
    bool mLoop = false;
    bool mPaused = false;
    std::uint32_t mPauseStartTime = 0;

private:
    // The bound dialog, for the control bridge; null without one.
    GXPlatformWindow* OSGetDialog() const;
    // The running source, forgetting one that something else deleted.
    GReplaySource* LiveSource();
    // Hands the speed's rate to a running replay.
    void ApplySpeed();
    // Stops and deletes the running source.
    void DeleteSource();

    int mReplaySourceID = 0;
    // The data set whose deletion is being announced (553): it is no
    // longer offered.
    int mDyingDataSetID = 0;
};
