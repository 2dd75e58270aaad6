// The window of the "Thermometer Options" dialog (template 3059).
#pragma once

#include "CWinSmartDialog.h"
#include "GThermometerOptionsDlg.h"

struct SGUIThermometerDlgOptions;

class CWinThermometerOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinThermometerOptionsDlg(SGUIThermometerDlgOptions* options);
    ~CWinThermometerOptionsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

    GThermometerOptionsDlg& GetLogic() { return mLogic; }

private:
    GThermometerOptionsDlg mLogic;
    SGUIThermometerDlgOptions* mOptions;
};
