// The window of a curve-fit box's options (template 2969): it forwards the
// controls' user actions to its portable logic.
#pragma once

#include "CWinHelperOptionsDlgBase.h"
#include "GHelperDataCurveFitOptsDlg.h"

struct SGUIHelperDataCurveFitDlgOptions;

class CWinHelperCurveFitOptionsDlg
    : public CWinHelperOptionsDlgBase<GHelperDataCurveFitOptsDlg, SGUIHelperDataCurveFitDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinHelperCurveFitOptionsDlg(SGUIHelperDataCurveFitDlgOptions* options);
    ~CWinHelperCurveFitOptionsDlg() override = default;
};
