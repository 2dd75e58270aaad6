// The window of the "Printing Options" dialog (template 2999).
#pragma once

#include "CWinSmartDialog.h"
#include "GPrintOptionsDlg.h"

struct SPrintOptions;

class CWinPrintOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinPrintOptionsDlg(SPrintOptions* options);
    ~CWinPrintOptionsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

private:
    GPrintOptionsDlg mLogic;
    SPrintOptions* mOptions;
};
