// The calibration dialogs of the channel menus. Their windows come later;
// until then each answers Cancel, so nothing changes, unless a stand-in
// answers it.
#include "GDialogs.h"

#include "SCalibrateDlgData.h"
#include "SCalibrateDropCounterDlgData.h"

bool GDialogs::DoCalibrateDlg(SCalibrateDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoCalibrateDlg))
        return (*standIn)(data);
    return false;
}

bool GDialogs::DoCalibrateDropCounterDlg(SCalibrateDropCounterDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoCalibrateDropCounterDlg))
        return (*standIn)(data);
    return false;
}
