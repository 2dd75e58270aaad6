// The window of the manual curve-fit options dialog (template 2975): it
// forwards the controls to the portable part and marks in the record which
// values the user changed.
#pragma once

#include "CWinSmartDialog.h"
#include "GManualCurveFitOptsDlg.h"

struct SGUIHelperDataCurveFitDlgOptions;

class CWinManualCurveFitOptsDlg : public CWinSmartDialog
{
public:
    CWinManualCurveFitOptsDlg();
    ~CWinManualCurveFitOptsDlg() override = default;

    // The record is borrowed; given before the dialog runs.
    void SetOptions(SGUIHelperDataCurveFitDlgOptions* options) { mOptions = options; }
    void OnHelp() override { mLogic.OnHelp(); }
    bool OnInitDialog() override;
    void OnOK();
    GManualCurveFitOptsDlg& GetLogic() { return mLogic; }

private:
    // The user's change of a row's value or increment edit.
    void OnValueEdited(int row);
    void OnIncrementEdited(int row);
    void OnSwitchClicked(int controlID, bool* defined);

    GManualCurveFitOptsDlg mLogic;
    SGUIHelperDataCurveFitDlgOptions* mOptions = nullptr;
};
