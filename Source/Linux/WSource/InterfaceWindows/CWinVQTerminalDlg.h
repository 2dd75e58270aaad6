// The window of the handheld's command terminal, template 2984: Send is the
// default button, so Enter runs the command line; Exit, Escape and the close
// box end it as cancelled.
#pragma once

#include "CWinSmartDialog.h"
#include "GVQTerminalDlg.h"

class ZIVASolvantaSource;

class CWinVQTerminalDlg : public CWinSmartDialog
{
public:
    // The source is borrowed.
    explicit CWinVQTerminalDlg(ZIVASolvantaSource* source);
    ~CWinVQTerminalDlg() override = default;

    bool OnInitDialog() override;
    // The terminal has no help.
    void OnHelp() override {}
    GVQTerminalDlg& GetLogic() { return mLogic; }

private:
    GVQTerminalDlg mLogic;
    ZIVASolvantaSource* mSource;
};
