// The output dialogs of the channel menus and the Keep prompt of the
// events-with-entry runs.
#include "GDialogs.h"

#include "CWinAnalogOutDlg.h"
#include "CWinDigitalOutDlg.h"
#include "CWinEventsWithEntryDlg.h"
#include "GDialogsRun_Linux.h"
#include "SEventsWithEntryDlgData.h"
#include "SAnalogOutSettings.h"
#include "SDCUSettings.h"

bool GDialogs::DoAnalogOutDlg(SAnalogOutSettings* settings)
{
    if (const auto standIn = GetStandIn(&DoAnalogOutDlg))
        return (*standIn)(settings);
    if (!settings)
        return false;
    return Detail::RunModalDialog<CWinAnalogOutDlg>(settings);
}

bool GDialogs::DoDigitalOutDlg(SDCUSettings* settings)
{
    if (const auto standIn = GetStandIn(&DoDigitalOutDlg))
        return (*standIn)(settings);
    if (!settings)
        return false;
    return Detail::RunModalDialog<CWinDigitalOutDlg>(settings);
}

bool GDialogs::DoEventsWithEntryDlg(SEventsWithEntryDlgData* record)
{
    if (const auto standIn = GetStandIn(&DoEventsWithEntryDlg))
        return (*standIn)(record);
    if (!record)
        return false;
    return Detail::RunModalDialog<CWinEventsWithEntryDlg>(record);
}
