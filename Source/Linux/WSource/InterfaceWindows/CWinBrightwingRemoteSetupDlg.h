// The window of the wireless sensor's remote set-up dialog (template 2924).
#pragma once

#include "CWinSmartDialog.h"
#include "GBrightwingRemoteSetupDlg.h"

class ZIVABrightwingSource;

class CWinBrightwingRemoteSetupDlg : public CWinSmartDialog
{
public:
    // The source is borrowed.
    explicit CWinBrightwingRemoteSetupDlg(ZIVABrightwingSource* source);
    ~CWinBrightwingRemoteSetupDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override { mLogic.OnHelp(); }
    GBrightwingRemoteSetupDlg& GetLogic() { return mLogic; }

private:
    GBrightwingRemoteSetupDlg mLogic;
    ZIVABrightwingSource* mSource;
};
