// The window of the examine box's options (template 2970): it forwards
// the controls' user actions to its portable logic.
#pragma once

#include "CWinHelperOptionsDlgBase.h"
#include "GHelperExamineOptionsDlg.h"

struct SHelperTextOptions;

class CWinHelperExamineOptionsDlg
    : public CWinHelperOptionsDlgBase<GHelperExamineOptionsDlg, SHelperTextOptions>
{
public:
    // The record is borrowed.
    explicit CWinHelperExamineOptionsDlg(SHelperTextOptions* options);
    ~CWinHelperExamineOptionsDlg() override = default;
};
