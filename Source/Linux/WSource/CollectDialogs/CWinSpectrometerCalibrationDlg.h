// The window of the spectrometer's calibration (template 3049): it forwards
// the end-warm-up button, Finish Calibration and the disable box to the
// portable part; the portable part's timer counts the warm-up down.
#pragma once

#include "CWinSmartDialog.h"
#include "GSpectrometerCalibrationDlg.h"

struct SSpectrometerCalibrationDlgData;

class CWinSpectrometerCalibrationDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinSpectrometerCalibrationDlg(SSpectrometerCalibrationDlgData* data);
    ~CWinSpectrometerCalibrationDlg() override = default;

    GSpectrometerCalibrationDlg& GetLogic() { return mLogic; }
    bool OnInitDialog() override;
    void OnHelp() override { mLogic.OnHelp(); }
    void OnOK();

protected:
    // Without user interface no reference is taken: the dialog ends as OK
    // would only when it could (raw values chosen), else with Cancel.
    int OnCloseWithoutUI() override;

private:
    GSpectrometerCalibrationDlg mLogic;
    SSpectrometerCalibrationDlgData* mData;
};
