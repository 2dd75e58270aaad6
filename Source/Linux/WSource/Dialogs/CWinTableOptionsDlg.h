// The window of the "Table Options" dialog (template 3054).
#pragma once

#include "CWinObjectOptionsDlg.h"
#include "GTableOptionsDlg.h"

struct SGUITableDlgOptions;

class CWinTableOptionsDlg : public CWinObjectOptionsDlg<GTableOptionsDlg, SGUITableDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinTableOptionsDlg(SGUITableDlgOptions* options);
};
