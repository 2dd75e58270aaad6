// The window of the user-defined function dialog (template 2929): OK asks
// the portable part and closes only when it agrees.
#pragma once

#include "CWinSmartDialog.h"
#include "GCustomCurveFitDlg.h"

struct SCustomCurveFitDlgOptions;

class CWinCustomCurveFitDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinCustomCurveFitDlg(SCustomCurveFitDlgOptions* options);
    ~CWinCustomCurveFitDlg() override = default;

    void OnHelp() override { mLogic.OnHelp(); }
    bool OnInitDialog() override;
    void OnOK();
    GCustomCurveFitDlg& GetLogic() { return mLogic; }

private:
    GCustomCurveFitDlg mLogic;
    SCustomCurveFitDlgOptions* mOptions;
};
