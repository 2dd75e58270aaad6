// The window of the peak summary table's options (template 2957): it forwards
// the controls' user actions to its portable logic.
#pragma once

#include "CWinHelperOptionsDlgBase.h"
#include "GHelperGCPeakSummaryOptionsDlg.h"

struct SGCPeakIntegralSummaryOptions;

class CWinGCPeakSummaryOptionsDlg
    : public CWinHelperOptionsDlgBase<GHelperGCPeakSummaryOptionsDlg, SGCPeakIntegralSummaryOptions>
{
public:
    // The record is borrowed.
    explicit CWinGCPeakSummaryOptionsDlg(SGCPeakIntegralSummaryOptions* options);
    ~CWinGCPeakSummaryOptionsDlg() override = default;
};
