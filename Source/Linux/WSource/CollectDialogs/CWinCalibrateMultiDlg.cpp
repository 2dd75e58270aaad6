/*
 * Builds the calibration sheet from its pages and handles Done and Help through mLogic. The pages
 * share the caller's record, so Done first collects the active page's fields and then asks the
 * logic.
 */
#include "CWinCalibrateMultiDlg.h"

#include "CWinCalibrateEquationDlg.h"
#include "CWinCalibrateLiveDlg.h"
#include "CWinCalibrateSensorInfoDlg.h"
#include "CWinCalibrateStorageDlg.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SCalibrateDlgData.h"
#include "ZIVASensor.h"

CWinCalibrateMultiDlg::CWinCalibrateMultiDlg(const std::wstring& caption, SCalibrateDlgData* data)
    : CWinSmartPropertySheet(caption, nullptr, data ? data->startPage : 0), mData(data)
{
    mLogic.SetPlatformWindow(this);
    AddPage(new CWinCalibrateSensorInfoDlg(data));
    // A null record or sensor leaves just the Sensor Info page.
    if (data && data->sensor && data->sensor->GetSensorMapRecord().userCalibrationSupported)
    {
        mLivePage = new CWinCalibrateLiveDlg(data);
        AddPage(mLivePage);
        AddPage(new CWinCalibrateEquationDlg(data));
        AddPage(new CWinCalibrateStorageDlg(data));
    }
}

// The pages go last first, before the sheet lets the readouts run again.
CWinCalibrateMultiDlg::~CWinCalibrateMultiDlg()
{
    // Cleared first, since the loop below deletes the page it points to.
    mLivePage = nullptr;
    while (GetPageCount() > 0)
        delete RemovePage(GetPageCount() - 1);
}

void CWinCalibrateMultiDlg::OnOK()
{
    // A true answer from YesNo returns early and keeps the sheet open.
    if (mLivePage && mLivePage->GetPanel().IsCalibrating() &&
        GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_LIVE_CAL_IN_PROGRESS_WARNING")))
        return;
    if (CWinSmartPropertyPage* active = GetActivePage())
        active->OnKillActive();
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinCalibrateMultiDlg::OnHelp()
{
    mLogic.OnHelp();
}
