// The window of the Tarvik's remote set-up dialog (template 2979).
#pragma once

#include "CWinSmartDialog.h"
#include "GTarvikRemoteSetupDlg.h"

class ZIVATarvikSource;

class CWinTarvikRemoteSetupDlg : public CWinSmartDialog
{
public:
    // The source is borrowed.
    explicit CWinTarvikRemoteSetupDlg(ZIVATarvikSource* source);
    ~CWinTarvikRemoteSetupDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override { mLogic.OnHelp(); }
    const GTarvikRemoteSetupDlg& GetLogic() const { return mLogic; }

private:
    GTarvikRemoteSetupDlg mLogic;
    ZIVATarvikSource* mSource;
};
