// The FFT graph options dialog (template 2966): the window of
// GGraphFFTOptionsDlg over the record of the FFT graphs edited together.
#pragma once

#include "CWinSmartDialog.h"
#include "GGraphFFTOptionsDlg.h"

struct SGUIGraphFFTOptions;

class CWinGraphFFTOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinGraphFFTOptionsDlg(SGUIGraphFFTOptions* options);
    ~CWinGraphFFTOptionsDlg() override = default;

    GGraphFFTOptionsDlg& GetLogic() { return mLogic; }

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;
    // The insert-symbol menu's commands.
    void OnCommand(int commandID) override;

private:
    GGraphFFTOptionsDlg mLogic;
    SGUIGraphFFTOptions* mOptions;
};
