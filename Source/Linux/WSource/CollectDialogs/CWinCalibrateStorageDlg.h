// The calibration sheet's storage page (template 2907): the window of
// GCalibrateStoragePanel.
#pragma once

#include "CWinCalibratePage.h"
#include "GCalibrateStoragePanel.h"

// Forwards the page's events to its panel, which it owns by value.
class CWinCalibrateStorageDlg : public CWinCalibratePage
{
public:
    explicit CWinCalibrateStorageDlg(SCalibrateDlgData* data);
    ~CWinCalibrateStorageDlg() override = default;

    GCalibrateStoragePanel& GetPanel() { return mPanel; }

    // Also runs OnSetActive, so the controls are filled at once.
    bool OnInitDialog() override;
    bool OnSetActive() override;
    // Returns true whatever the fields hold.
    bool OnKillActive() override;

private:
    GCalibrateStoragePanel mPanel;
};
