// The window of the "Settings for This File" dialog (template 2952). It keeps
// its angle-unit radios exclusive itself and opens without the focus on a
// control.
#pragma once

#include "CWinSmartDialog.h"
#include "GFileSettingsDlg.h"

struct SFileSettingsDlgOptions;

class CWinFileSettingsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinFileSettingsDlg(SFileSettingsDlgOptions* options);
    ~CWinFileSettingsDlg() override = default;

    // False: no control takes the focus.
    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

    GFileSettingsDlg& GetLogic() { return mLogic; }

private:
    GFileSettingsDlg mLogic;
    SFileSettingsDlgOptions* mOptions;
};
