// The window of the "Data Set Options" dialog (template 2933).
#pragma once

#include "CWinSmartDialog.h"
#include "GDataSetOptionsDlg.h"

struct SDataSetOptions;

class CWinDataSetOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinDataSetOptionsDlg(SDataSetOptions* options);
    ~CWinDataSetOptionsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

private:
    GDataSetOptionsDlg mLogic;
    SDataSetOptions* mOptions;
};
