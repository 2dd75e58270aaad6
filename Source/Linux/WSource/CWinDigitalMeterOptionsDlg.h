// The window of the "Digital Meter Options" dialog (template 2941).
#pragma once

#include "CWinSmartDialog.h"
#include "GDigitalMeterOptionsDlg.h"

struct SGUIDigitalMeterDlgOptions;

class CWinDigitalMeterOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinDigitalMeterOptionsDlg(SGUIDigitalMeterDlgOptions* options);
    ~CWinDigitalMeterOptionsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

    GDigitalMeterOptionsDlg& GetLogic() { return mLogic; }

private:
    GDigitalMeterOptionsDlg mLogic;
    SGUIDigitalMeterDlgOptions* mOptions;
};
