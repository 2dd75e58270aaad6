// The floating replay window: made hidden with the main view and kept for
// the program's run. Its controls and the replay itself come with the
// replay window's own code.
#pragma once

#include "CWinFloatingDlg.h"

class CWinReplayWindowDlg : public CWinFloatingDlg
{
public:
    static constexpr int kTemplateID = 3011;
    CWinReplayWindowDlg();
    // The window has no Help button.
    void OnHelp() override {}
};
