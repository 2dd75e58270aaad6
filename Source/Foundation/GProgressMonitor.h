// A small modeless progress window for a long operation on the main thread:
// a two-line heading, a detail line, a time-remaining line and a percentage
// bar. The operation owns the monitor, updates it as it goes and deletes it
// at the end, which takes the window down.
#pragma once

#include "CObject.h"

#include <cstdint>
#include <string>

class CWinProgressDlg;

class GProgressMonitor : public CObject
{
public:
    // With disableMainWindow the main frame takes no input while the monitor exists.
    explicit GProgressMonitor(bool disableMainWindow);
    ~GProgressMonitor() override;
    GProgressMonitor(const GProgressMonitor&) = delete;
    GProgressMonitor& operator=(const GProgressMonitor&) = delete;

    void Show();
    // The window stays until the monitor is deleted.
    void Hide() {}
    // The progress in units of the maximum; the first call starts the clock.
    void SetValue(std::uint32_t value);
    // Hands mMaximum to the window.
    void OSSetMaximum();
    int GetSecondsRemaining() const;
    // The time-remaining line: kept blank.
    static std::wstring FormatTimeRemaining(int seconds);
    // Shows the texts, the value and the time remaining, repainted at once.
    void Update();

    // The linear extrapolation of the time spent: elapsed x maximum / value
    // less the time spent, in whole seconds (a value of 0 counts as 1).
    static int EstimateSecondsRemaining(std::uint32_t elapsedMs, std::uint32_t value, int maximum);

    std::uint32_t GetValue() const { return mValue; }
    std::uint32_t GetStartTime() const { return mStartTime; }
    CWinProgressDlg* GetWindow() const { return mWindow; }

    // Assigned by the caller, then shown by Update (after a new maximum,
    // also call OSSetMaximum).
    std::wstring mHeading;
    std::wstring mDetail;
    int mMaximum = 100;

private:
    // Creates the window (none without user interface), centred over the
    // main view, and disables the main frame when asked.
    void OSCreateDialog();
    // Destroys the window and enables the main frame again when it was disabled.
    void OSDestroyDialog();
    void OSShowDialog();
    void OSUpdateDialog(const std::wstring& timeRemaining);

    CWinProgressDlg* mWindow = nullptr;
    bool mDisableMainWindow;
    std::uint32_t mStartTime = 0;
    std::uint32_t mValue = 0;
};
