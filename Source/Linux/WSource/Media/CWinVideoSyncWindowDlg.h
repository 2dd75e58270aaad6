// The floating movie-synchronisation window: made hidden with the main view,
// without a portable window object until that object attaches itself when
// it initialises. Control events reach the object only while it is attached
// and the window shows; OK and Cancel go to it, and never end the window
// themselves.
#pragma once

#include "CWinFloatingDlg.h"

class GVideoSyncWindow;

class CWinVideoSyncWindowDlg : public CWinFloatingDlg
{
public:
    static constexpr int kTemplateID = 3071;
    CWinVideoSyncWindowDlg();

    // The window's icon; true.
    bool OnInitDialog() override;
    void OnHelp() override;

    GVideoSyncWindow* GetSyncWindow() const { return mSyncWindow; }
    void AttachSyncWindow(GVideoSyncWindow* window) { mSyncWindow = window; }

protected:
    // OK (and Enter): the sync window's accept.
    void accept() override;
    // Cancel, Escape and the window's close: its cancel.
    void reject() override;

private:
    // The attached window while it shows; null otherwise.
    GVideoSyncWindow* ShownWindow() const;

    GVideoSyncWindow* mSyncWindow = nullptr;
};
