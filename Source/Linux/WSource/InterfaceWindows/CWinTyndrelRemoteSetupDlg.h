// The window of the motion detector's remote set-up dialog (template 2931).
#pragma once

#include "CWinSmartDialog.h"
#include "GTyndrelRemoteSetupDlg.h"

class ZIVATyndrelSource;

class CWinTyndrelRemoteSetupDlg : public CWinSmartDialog
{
public:
    // The source is borrowed.
    explicit CWinTyndrelRemoteSetupDlg(ZIVATyndrelSource* source);
    ~CWinTyndrelRemoteSetupDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override { mLogic.OnHelp(); }

private:
    GTyndrelRemoteSetupDlg mLogic;
    ZIVATyndrelSource* mSource;
};
