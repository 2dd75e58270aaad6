// The window of the motion detector's offset prompt (template 3045).
#pragma once

#include "CWinValuePromptDlg.h"
#include "GSetOffsetDlg.h"

class CWinSetOffsetDlg : public CWinValuePromptDlg<GSetOffsetDlg>
{
public:
    using CWinValuePromptDlg::CWinValuePromptDlg;
};
