// The base of the modeless floating windows (data browser, interface
// windows, replay window and the like): a dialog that never counts as an open
// modal dialog and never pauses live readouts, so the heartbeat keeps running
// while it shows. Its keys are offered to the main frame's accelerators
// first, so menu shortcuts work while it has the focus. Created hidden; its
// owner shows and hides it.
#pragma once

#include "CWinSmartDialog.h"

class QKeyEvent;

class CWinFloatingDlg : public CWinSmartDialog
{
public:
    explicit CWinFloatingDlg(int templateID);
    ~CWinFloatingDlg() override;

    // A key about to reach the window: true when it is used up. The main
    // frame's accelerators take it first; without the application brain, its
    // main window or the frame the key is used up unseen.
    virtual bool PreTranslateMessage(QKeyEvent* event);
    // A plain show of the window.
    virtual void ShowFloatingWindow();

protected:
    // Keys for the window or any of its controls pass PreTranslateMessage.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
