// The window of the legend's options (template 2973): it forwards
// the controls' user actions to its portable logic.
#pragma once

#include "CWinHelperOptionsDlgBase.h"
#include "GHelperLegendOptionsDlg.h"

struct SHelperTextOptions;

class CWinHelperLegendOptionsDlg
    : public CWinHelperOptionsDlgBase<GHelperLegendOptionsDlg, SHelperTextOptions>
{
public:
    // The record is borrowed.
    explicit CWinHelperLegendOptionsDlg(SHelperTextOptions* options);
    ~CWinHelperLegendOptionsDlg() override = default;
};
