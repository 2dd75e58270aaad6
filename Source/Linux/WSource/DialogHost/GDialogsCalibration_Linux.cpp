// The calibration dialogs of the channel menus: the calibration sheet, its
// smart-sensor page write and the drop counter's calibration.
#include "GDialogs.h"

#include "CWinBurnSmartSensorDlg.h"
#include "CWinCalibrateDropCounterDlg.h"
#include "CWinCalibrateMultiDlg.h"
#include "GDialogsRun_Linux.h"
#include "GTextUtils.h"
#include "SBurnSmartSensorDlgData.h"
#include "SCalibrateDlgData.h"
#include "SCalibrateDropCounterDlgData.h"

bool GDialogs::DoCalibrateMultiDlg(SCalibrateDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoCalibrateMultiDlg))
        return (*standIn)(data);
    if (!data)
        return false;
    CWinCalibrateMultiDlg sheet(GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_DIALOG_TITLE"), data);
    // Only the OK code, 1, gives true. The sheet is a local object, so it is destroyed on return,
    // which restarts the live readouts.
    return sheet.DoModal() == CWinSmartPropertySheet::kIDOK;
}

bool GDialogs::DoBurnSmartSensorDlg(SBurnSmartSensorDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoBurnSmartSensorDlg))
        return (*standIn)(data);
    if (!data)
        return false;
    return Detail::RunModalDialog<CWinBurnSmartSensorDlg>(data);
}

bool GDialogs::DoCalibrateDropCounterDlg(SCalibrateDropCounterDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoCalibrateDropCounterDlg))
        return (*standIn)(data);
    // The drop counter's data must also name a source; the null test comes first because the
    // second test reads through the pointer.
    if (!data || !data->source)
        return false;
    return Detail::RunModalDialog<CWinCalibrateDropCounterDlg>(data);
}
