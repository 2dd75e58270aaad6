// The floating replay window: made hidden with the main view and kept for
// the program's run. Every control event goes to the application brain's
// replay window, looked up anew each time; without one it does nothing.
// Neither Enter nor Close ends the window: Close hides it through the
// replay window.
#pragma once

#include "CWinFloatingDlg.h"

class GReplayWindow;

class CWinReplayWindowDlg : public CWinFloatingDlg
{
public:
    static constexpr int kTemplateID = 3011;
    CWinReplayWindowDlg();

    // The window's icon; true.
    bool OnInitDialog() override;
    void OnHelp() override;
    void OnVScroll(int code, int position, QScrollBar* scrollBar) override;

    // The seven working controls (data set, Hide Data, speed edit, speed
    // bar, Pause/Resume, Go/Stop, Repeat), in that order; Help and Close
    // stay usable.
    void EnableControls();
    void DisableControls();

protected:
    // Enter does nothing.
    void accept() override;
    // Close and Escape: the replay window's close; the window is not ended.
    void reject() override;

private:
    static GReplayWindow* Window();
    void SetControlsEnabled(bool enable);
};
