// The window of the count-interval prompt (template 3005).
#pragma once

#include "CWinValuePromptDlg.h"
#include "GSetRadiationIntervalDlg.h"

class CWinSetRadiationIntervalDlg : public CWinValuePromptDlg<GSetRadiationIntervalDlg>
{
public:
    using CWinValuePromptDlg::CWinValuePromptDlg;
};
