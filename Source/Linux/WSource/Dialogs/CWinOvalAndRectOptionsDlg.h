// The window of the oval and rectangle options dialog (template 2994).
#pragma once

#include "CWinObjectOptionsDlg.h"
#include "GOvalAndRectOptionsDlg.h"

struct SGUIOvalAndRectDlgOptions;

class CWinOvalAndRectOptionsDlg
    : public CWinObjectOptionsDlg<GOvalAndRectOptionsDlg, SGUIOvalAndRectDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinOvalAndRectOptionsDlg(SGUIOvalAndRectDlgOptions* options);
};
