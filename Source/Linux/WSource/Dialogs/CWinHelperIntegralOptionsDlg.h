// The window of the integral box's options (template 2971): it forwards
// the controls' user actions to its portable logic.
#pragma once

#include "CWinHelperOptionsDlgBase.h"
#include "GHelperIntegralOptionsDlg.h"

struct SGUIHelperDataDlgOptions;

class CWinHelperIntegralOptionsDlg
    : public CWinHelperOptionsDlgBase<GHelperIntegralOptionsDlg, SGUIHelperDataDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinHelperIntegralOptionsDlg(SGUIHelperDataDlgOptions* options);
    ~CWinHelperIntegralOptionsDlg() override = default;
};
