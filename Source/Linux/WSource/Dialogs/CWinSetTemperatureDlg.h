// The window of the temperature prompt (template 3046).
#pragma once

#include "CWinValuePromptDlg.h"
#include "GSetTemperatureDlg.h"

class CWinSetTemperatureDlg : public CWinValuePromptDlg<GSetTemperatureDlg>
{
public:
    using CWinValuePromptDlg::CWinValuePromptDlg;
};
