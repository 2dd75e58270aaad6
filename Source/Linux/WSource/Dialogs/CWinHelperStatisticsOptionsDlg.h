// The window of the statistics box's options (template 2978): it forwards
// the controls' user actions to its portable logic.
#pragma once

#include "CWinHelperOptionsDlgBase.h"
#include "GHelperStatisticsOptionsDlg.h"

struct SGUIHelperDataDlgOptions;

class CWinHelperStatisticsOptionsDlg
    : public CWinHelperOptionsDlgBase<GHelperStatisticsOptionsDlg, SGUIHelperDataDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinHelperStatisticsOptionsDlg(SGUIHelperDataDlgOptions* options);
    ~CWinHelperStatisticsOptionsDlg() override = default;
};
