// The calibration sheet's Sensor Info page (template 3021): the window of
// GCalibrateSensorInfoPanel.
#pragma once

#include "CWinCalibratePage.h"
#include "GCalibrateSensorInfoPanel.h"

class CWinCalibrateSensorInfoDlg : public CWinCalibratePage
{
public:
    explicit CWinCalibrateSensorInfoDlg(SCalibrateDlgData* data);
    ~CWinCalibrateSensorInfoDlg() override = default;

    GCalibrateSensorInfoPanel& GetPanel() { return mPanel; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

private:
    GCalibrateSensorInfoPanel mPanel;
};
