// The window of the set-delta dialog (template 3042): OK is offered only
// while the step edit holds a usable step.
#pragma once

#include "CWinSmartDialog.h"
#include "GSetDeltaDlg.h"

struct SSetDeltaDlgOptions;

class CWinSetDeltaDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinSetDeltaDlg(SSetDeltaDlgOptions* options);
    ~CWinSetDeltaDlg() override = default;

    // The dialog has no Help button.
    void OnHelp() override {}
    bool OnInitDialog() override;
    void OnOK();

private:
    GSetDeltaDlg mLogic;
    SSetDeltaDlgOptions* mOptions;
};
