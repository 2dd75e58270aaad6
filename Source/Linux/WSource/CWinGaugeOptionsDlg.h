// The window of the "Gauge Options" dialog (template 2956).
#pragma once

#include "CWinSmartDialog.h"
#include "GGaugeOptionsDlg.h"

struct SGUIGaugeDlgOptions;

class CWinGaugeOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinGaugeOptionsDlg(SGUIGaugeDlgOptions* options);
    ~CWinGaugeOptionsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

    GGaugeOptionsDlg& GetLogic() { return mLogic; }

private:
    GGaugeOptionsDlg mLogic;
    SGUIGaugeDlgOptions* mOptions;
};
