// The X-axis dialog (template 3075; 3074 with the log box when asked for):
// the window of GXOptionsDlg over the X part of one graph's record. It
// opens without putting the focus on a control.
#pragma once

#include "CWinSmartDialog.h"
#include "GXOptionsDlg.h"

struct SGUIGraphCartesianMultiDlgOptions;

class CWinXOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinXOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options,
                             int templateID = GXOptionsDlg::kTemplateID);
    ~CWinXOptionsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

private:
    GXOptionsDlg mLogic;
    SGUIGraphCartesianMultiDlgOptions* mOptions;
};
