// The window of the smart-sensor page-write dialog (template 2904).
#pragma once

#include "CWinSmartDialog.h"
#include "GBurnSmartSensorDlg.h"

struct SBurnSmartSensorDlgData;

class CWinBurnSmartSensorDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinBurnSmartSensorDlg(SBurnSmartSensorDlgData* data);
    ~CWinBurnSmartSensorDlg() override = default;

    GBurnSmartSensorDlg& GetLogic() { return mLogic; }
    void OnHelp() override { mLogic.OnHelp(); }
    bool OnInitDialog() override;
    void OnOK();

private:
    GBurnSmartSensorDlg mLogic;
    SBurnSmartSensorDlgData* mData;
};
