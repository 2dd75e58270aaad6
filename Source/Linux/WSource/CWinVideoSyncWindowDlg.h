// The floating movie-synchronisation window: made hidden with the main view,
// without a portable window object until that object attaches itself when
// it initialises.
#pragma once

#include "CWinFloatingDlg.h"

class GVideoSyncWindow;

class CWinVideoSyncWindowDlg : public CWinFloatingDlg
{
public:
    static constexpr int kTemplateID = 3071;
    CWinVideoSyncWindowDlg();
    // The window has no Help button.
    void OnHelp() override {}

    GVideoSyncWindow* GetSyncWindow() const { return mSyncWindow; }
    void AttachSyncWindow(GVideoSyncWindow* window) { mSyncWindow = window; }

private:
    GVideoSyncWindow* mSyncWindow = nullptr;
};
