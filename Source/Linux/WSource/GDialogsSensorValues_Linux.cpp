// The sensor value dialogs of the channel menus. Their windows come with
// the collection and calibration dialogs; until then each answers Cancel,
// so nothing changes, unless a stand-in answers it.
#include "GDialogs.h"

#include "SSetDistanceLengthDlgData.h"
#include "SSetOffsetDlgData.h"
#include "SSetRadiationIntervalDlgData.h"
#include "SSetTemperatureDlgData.h"

bool GDialogs::DoSetDistanceLengthDlg(SSetDistanceLengthDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoSetDistanceLengthDlg))
        return (*standIn)(data);
    return false;
}

bool GDialogs::DoSetRadiationIntervalDlg(SSetRadiationIntervalDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoSetRadiationIntervalDlg))
        return (*standIn)(data);
    return false;
}

bool GDialogs::DoSetTemperatureDlg(SSetTemperatureDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoSetTemperatureDlg))
        return (*standIn)(data);
    return false;
}

bool GDialogs::DoSetOffsetDlg(SSetOffsetDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoSetOffsetDlg))
        return (*standIn)(data);
    return false;
}
