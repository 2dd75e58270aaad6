// The calibration sheet's equation page (template 2905): the window of
// GCalibrateEquationPanel.
#pragma once

#include "CWinCalibratePage.h"
#include "GCalibrateEquationPanel.h"

// Forwards the page's events to its panel, which it owns by value.
class CWinCalibrateEquationDlg : public CWinCalibratePage
{
public:
    explicit CWinCalibrateEquationDlg(SCalibrateDlgData* data);
    ~CWinCalibrateEquationDlg() override = default;

    GCalibrateEquationPanel& GetPanel() { return mPanel; }

    // Also runs OnSetActive, so the controls are filled at once.
    bool OnInitDialog() override;
    bool OnSetActive() override;
    // Returns true whatever the fields hold.
    bool OnKillActive() override;

private:
    GCalibrateEquationPanel mPanel;
};
