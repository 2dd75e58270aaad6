// The X-axis dialog (template 3075; 3074 with the log box when asked for):
// the window of GXOptionsDlg over the X part of one graph's record. It
// opens without putting the focus on a control.
#pragma once

#include "CWinHelperOptionsDlgBase.h"
#include "GXOptionsDlg.h"

struct SGUIGraphCartesianMultiDlgOptions;

class CWinXOptionsDlg : public CWinHelperOptionsDlgBase<GXOptionsDlg, SGUIGraphCartesianMultiDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinXOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options,
                             int templateID = GXOptionsDlg::kTemplateID);
    ~CWinXOptionsDlg() override = default;

    // The logic works on the X part of the record.
    bool OnInitDialog() override;
};
