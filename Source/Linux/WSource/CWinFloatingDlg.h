// The base of the modeless floating windows (data browser, replay window and
// the like): a dialog that never counts as an open modal dialog, so the
// heartbeat keeps running while it shows. Created hidden; its owner shows and
// hides it.
#pragma once

#include "CWinSmartDialog.h"

class CWinFloatingDlg : public CWinSmartDialog
{
public:
    explicit CWinFloatingDlg(int templateID);
    ~CWinFloatingDlg() override;

    // A plain show of the window.
    virtual void ShowWindow();
};
