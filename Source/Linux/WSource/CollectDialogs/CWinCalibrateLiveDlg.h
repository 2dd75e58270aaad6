// The calibration sheet's live calibration page (template 2906): the window
// of GCalibrateLivePanel. Going, it stops a calibration still running.
#pragma once

#include "CWinCalibratePage.h"
#include "GCalibrateLivePanel.h"

class CWinCalibrateLiveDlg : public CWinCalibratePage
{
public:
    explicit CWinCalibrateLiveDlg(SCalibrateDlgData* data);
    ~CWinCalibrateLiveDlg() override;

    GCalibrateLivePanel& GetPanel() { return mPanel; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

private:
    GCalibrateLivePanel mPanel;
};
