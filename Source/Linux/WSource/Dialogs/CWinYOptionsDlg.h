// The Y-axis dialog (template 3078; 3077 with the log box when asked for):
// the window of GYOptionsDlg over the left Y part of one graph's record.
// It opens without putting the focus on a control.
#pragma once

#include "CWinHelperOptionsDlgBase.h"
#include "GYOptionsDlg.h"

struct SGUIGraphCartesianMultiDlgOptions;

class CWinYOptionsDlg : public CWinHelperOptionsDlgBase<GYOptionsDlg, SGUIGraphCartesianMultiDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinYOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options,
                             int templateID = GYOptionsDlg::kTemplateID);
    ~CWinYOptionsDlg() override = default;

    // The logic works on the left Y part of the record.
    bool OnInitDialog() override;
};
