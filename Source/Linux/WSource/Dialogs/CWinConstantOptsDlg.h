// The window of the "Parameter Control Options" dialog (template 2920).
#pragma once

#include "CWinSmartDialog.h"
#include "GConstantOptsDlg.h"

struct SGUIConstantDlgOptions;

class CWinConstantOptsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinConstantOptsDlg(SGUIConstantDlgOptions* options);
    ~CWinConstantOptsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

private:
    GConstantOptsDlg mLogic;
    SGUIConstantDlgOptions* mOptions;
};
