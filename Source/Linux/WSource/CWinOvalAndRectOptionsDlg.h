// The window of the oval and rectangle options dialog (template 2994).
#pragma once

#include "CWinSmartDialog.h"
#include "GOvalAndRectOptionsDlg.h"

struct SGUIOvalAndRectDlgOptions;

class CWinOvalAndRectOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinOvalAndRectOptionsDlg(SGUIOvalAndRectDlgOptions* options);
    ~CWinOvalAndRectOptionsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

    GOvalAndRectOptionsDlg& GetLogic() { return mLogic; }

private:
    GOvalAndRectOptionsDlg mLogic;
    SGUIOvalAndRectDlgOptions* mOptions;
};
