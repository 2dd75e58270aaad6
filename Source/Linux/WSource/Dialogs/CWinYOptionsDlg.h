// The Y-axis dialog (template 3078; 3077 with the log box when asked for):
// the window of GYOptionsDlg over the left Y part of one graph's record.
// It opens without putting the focus on a control.
#pragma once

#include "CWinSmartDialog.h"
#include "GYOptionsDlg.h"

struct SGUIGraphCartesianMultiDlgOptions;

class CWinYOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinYOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options,
                             int templateID = GYOptionsDlg::kTemplateID);
    ~CWinYOptionsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

private:
    GYOptionsDlg mLogic;
    SGUIGraphCartesianMultiDlgOptions* mOptions;
};
