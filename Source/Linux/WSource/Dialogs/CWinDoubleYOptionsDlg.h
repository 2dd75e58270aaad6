// The right Y-axis dialog (template 2944): the window of GDoubleYOptionsDlg
// over the right Y part of one graph's record, checked against the left Y
// part. It opens without putting the focus on a control.
#pragma once

#include "CWinSmartDialog.h"
#include "GDoubleYOptionsDlg.h"

struct SGUIGraphCartesianMultiDlgOptions;

class CWinDoubleYOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinDoubleYOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options);
    ~CWinDoubleYOptionsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

private:
    GDoubleYOptionsDlg mLogic;
    SGUIGraphCartesianMultiDlgOptions* mOptions;
};
