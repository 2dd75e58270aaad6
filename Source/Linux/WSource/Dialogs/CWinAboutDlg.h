// The window of the application's about box (template 2881): OK only, the
// maker's web-site button, and the support folder shortened to fit.
#pragma once

#include "CWinSmartDialog.h"
#include "GAboutDlg.h"

class CWinAboutDlg : public CWinSmartDialog
{
public:
    CWinAboutDlg();
    ~CWinAboutDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;
    // The international web page's command of language-specific layouts.
    void OnCommand(int commandID) override;

private:
    GAboutDlg mLogic;
};
