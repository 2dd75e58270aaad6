// The window of the page information dialog (template 2997): the page's
// text in a read-only field, OK and Help.
#pragma once

#include "CWinSmartDialog.h"
#include "GPageShowInfoDlg.h"

#include <string>

class CWinPageShowInfoDlg : public CWinSmartDialog
{
public:
    // The text is borrowed.
    explicit CWinPageShowInfoDlg(const std::wstring* text);
    ~CWinPageShowInfoDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

private:
    GPageShowInfoDlg mLogic;
    const std::wstring* mText;
};
