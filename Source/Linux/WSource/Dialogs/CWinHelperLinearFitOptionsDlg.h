// The window of a linear-fit box's options (template 2974): it forwards the
// controls' user actions to its portable logic.
#pragma once

#include "CWinHelperOptionsDlgBase.h"
#include "GHelperDataLinearFitOptsDlg.h"

struct SGUIHelperDataCurveFitDlgOptions;

class CWinHelperLinearFitOptionsDlg
    : public CWinHelperOptionsDlgBase<GHelperDataLinearFitOptsDlg, SGUIHelperDataCurveFitDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinHelperLinearFitOptionsDlg(SGUIHelperDataCurveFitDlgOptions* options);
    ~CWinHelperLinearFitOptionsDlg() override = default;
};
