// The window of the interpolation calculator's options (template 2972): it forwards
// the controls' user actions to its portable logic.
#pragma once

#include "CWinHelperOptionsDlgBase.h"
#include "GHelperInterpCalcOptionsDlg.h"

struct SGUIHelperDataInterpCalcDlgOptions;

class CWinHelperInterpCalcOptionsDlg
    : public CWinHelperOptionsDlgBase<GHelperInterpCalcOptionsDlg, SGUIHelperDataInterpCalcDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinHelperInterpCalcOptionsDlg(SGUIHelperDataInterpCalcDlgOptions* options);
    ~CWinHelperInterpCalcOptionsDlg() override = default;
};
