// The window of the "Table Options" dialog (template 3054).
#pragma once

#include "CWinSmartDialog.h"
#include "GTableOptionsDlg.h"

struct SGUITableDlgOptions;

class CWinTableOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinTableOptionsDlg(SGUITableDlgOptions* options);
    ~CWinTableOptionsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

    GTableOptionsDlg& GetLogic() { return mLogic; }

private:
    GTableOptionsDlg mLogic;
    SGUITableDlgOptions* mOptions;
};
