// The calibration sheet: the Sensor Info page always, and for a sensor that
// may be calibrated the live, equation and storage pages, all over the
// caller's record. Done asks first while a live calibration runs.
#pragma once

#include "CWinSmartPropertySheet.h"
#include "GCalibrateDlg.h"

#include <string>

struct SCalibrateDlgData;
class CWinCalibrateLiveDlg;

class CWinCalibrateMultiDlg : public CWinSmartPropertySheet
{
public:
    // The record is borrowed for the sheet's life; its start page is shown
    // first when the sheet has it.
    CWinCalibrateMultiDlg(const std::wstring& caption, SCalibrateDlgData* data);
    ~CWinCalibrateMultiDlg() override;

    GCalibrateDlg& GetLogic() { return mLogic; }
    // Null when the sheet has no live page.
    CWinCalibrateLiveDlg* GetLivePage() const { return mLivePage; }

protected:
    void OnOK() override;
    void OnHelp() override;

private:
    GCalibrateDlg mLogic;
    SCalibrateDlgData* mData;
    CWinCalibrateLiveDlg* mLivePage = nullptr;
};
