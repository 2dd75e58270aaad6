// The window of the drop counter's calibration (template 2903). Cancel
// and closing the window stop a count still running.
#pragma once

#include "CWinSmartDialog.h"
#include "GCalibrateDropCounterDlg.h"

struct SCalibrateDropCounterDlgData;

class CWinCalibrateDropCounterDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinCalibrateDropCounterDlg(SCalibrateDropCounterDlgData* data);
    ~CWinCalibrateDropCounterDlg() override = default;

    GCalibrateDropCounterDlg& GetLogic() { return mLogic; }
    void OnHelp() override { mLogic.OnHelp(); }
    bool OnInitDialog() override;
    void OnOK();

protected:
    void reject() override;

private:
    GCalibrateDropCounterDlg mLogic;
    SCalibrateDropCounterDlgData* mData;
};
