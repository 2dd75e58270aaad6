// The window of the "Text Options" dialog (template 3058).
#pragma once

#include "CWinSmartDialog.h"
#include "GTextOptionsDlg.h"

struct SGUITextDlgOptions;

class CWinTextOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinTextOptionsDlg(SGUITextDlgOptions* options);
    ~CWinTextOptionsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

    GTextOptionsDlg& GetLogic() { return mLogic; }

private:
    GTextOptionsDlg mLogic;
    SGUITextDlgOptions* mOptions;
};
