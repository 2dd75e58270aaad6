// The window of the "Text Options" dialog (template 3058).
#pragma once

#include "CWinObjectOptionsDlg.h"
#include "GTextOptionsDlg.h"

struct SGUITextDlgOptions;

class CWinTextOptionsDlg : public CWinObjectOptionsDlg<GTextOptionsDlg, SGUITextDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinTextOptionsDlg(SGUITextDlgOptions* options);
};
