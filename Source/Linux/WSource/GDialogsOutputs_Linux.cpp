// The output dialogs of the channel menus. Their windows come with the
// interface dialogs; until then each answers Cancel, so nothing changes,
// unless a stand-in answers it.
#include "GDialogs.h"

#include "SAnalogOutSettings.h"
#include "SDCUSettings.h"

bool GDialogs::DoAnalogOutDlg(SAnalogOutSettings* settings)
{
    if (const auto standIn = GetStandIn(&DoAnalogOutDlg))
        return (*standIn)(settings);
    return false;
}

bool GDialogs::DoDigitalOutDlg(SDCUSettings* settings)
{
    if (const auto standIn = GetStandIn(&DoDigitalOutDlg))
        return (*standIn)(settings);
    return false;
}
