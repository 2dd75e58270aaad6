// The sensor value dialogs of the channel menus.
#include "GDialogs.h"

#include "CWinSetDistanceLengthDlg.h"
#include "CWinSetOffsetDlg.h"
#include "CWinSetRadiationIntervalDlg.h"
#include "CWinSetTemperatureDlg.h"
#include "GDialogsRun_Linux.h"
#include "SSetDistanceLengthDlgData.h"
#include "SSetValueDlgData.h"

bool GDialogs::DoSetDistanceLengthDlg(SSetDistanceLengthDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoSetDistanceLengthDlg))
        return (*standIn)(data);
    if (!data)
        return false;
    return Detail::RunModalDialog<CWinSetDistanceLengthDlg>(data);
}

bool GDialogs::DoSetRadiationIntervalDlg(SSetValueDlgData* data)
{
    // The lookup takes the factory's own address. The three factories from here on share one
    // signature, so naming a neighbour by mistake would still compile.
    if (const auto standIn = GetStandIn(&DoSetRadiationIntervalDlg))
        return (*standIn)(data);
    if (!data)
        return false;
    return Detail::RunModalDialog<CWinSetRadiationIntervalDlg>(data);
}

bool GDialogs::DoSetTemperatureDlg(SSetValueDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoSetTemperatureDlg))
        return (*standIn)(data);
    if (!data)
        return false;
    // The window class alone sets this factory apart from its neighbours, as the record type is
    // the same.
    return Detail::RunModalDialog<CWinSetTemperatureDlg>(data);
}

bool GDialogs::DoSetOffsetDlg(SSetValueDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoSetOffsetDlg))
        return (*standIn)(data);
    if (!data)
        return false;
    return Detail::RunModalDialog<CWinSetOffsetDlg>(data);
}
