// The window of the lost-link dialog (template 2923): three buttons and no
// OK or Cancel; Escape ends it with Cancel.
#pragma once

#include "CWinSmartDialog.h"
#include "GBrightwingLostSignalDlg.h"

class ZIVASource;

class CWinBrightwingLostSignalDlg : public CWinSmartDialog
{
public:
    // The source is borrowed.
    explicit CWinBrightwingLostSignalDlg(ZIVASource* source);
    ~CWinBrightwingLostSignalDlg() override = default;

    bool OnInitDialog() override;
    // No help.
    void OnHelp() override {}
    GBrightwingLostSignalDlg& GetLogic() { return mLogic; }

protected:
    // Not while a reconnection searches.
    void reject() override;

private:
    GBrightwingLostSignalDlg mLogic;
    ZIVASource* mSource;
};
