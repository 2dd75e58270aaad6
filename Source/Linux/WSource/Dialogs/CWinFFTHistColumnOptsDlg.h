// The window of the FFT/histogram column options (template 2948).
#pragma once

#include "CWinSmartDialog.h"
#include "GFFTHistColumnOptsDlg.h"

struct SColumnDisplayOptions;

class CWinFFTHistColumnOptsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinFFTHistColumnOptsDlg(SColumnDisplayOptions* options);
    ~CWinFFTHistColumnOptsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

private:
    GFFTHistColumnOptsDlg mLogic;
    SColumnDisplayOptions* mOptions;
};
