// The window of the box about the maker (template 2883): the logo, the
// texts, the web-site button and OK.
#pragma once

#include "CWinSmartDialog.h"
#include "GAboutHalvornDlg.h"

class CWinAboutHalvornDlg : public CWinSmartDialog
{
public:
    CWinAboutHalvornDlg();
    ~CWinAboutHalvornDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;
    // The international web page's command of language-specific layouts.
    void OnCommand(int commandID) override;

private:
    GAboutHalvornDlg mLogic;
};
