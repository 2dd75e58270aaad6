// Factories of the collection dialogs. Their windows come with the
// collection dialogs; until then each closes as it does without user
// interface.
#include "GDialogs.h"

#include "SCollectWarning.h"

// Storing the latest run loses nothing.
void GDialogs::DoCollectWarningDlg(SCollectWarning* warning)
{
    if (const auto standIn = GetStandIn(&DoCollectWarningDlg))
        return (*standIn)(warning);
    if (warning)
        warning->answer = 0;
}

// OK with the working copy as it came.
bool GDialogs::DoDataCollectMultiDlg(GCollectionRecord* record)
{
    if (const auto standIn = GetStandIn(&DoDataCollectMultiDlg))
        return (*standIn)(record);
    return true;
}

bool GDialogs::DoMiniGCWaitForCollectDlg(ZIVAMiniGCSource* source)
{
    if (const auto standIn = GetStandIn(&DoMiniGCWaitForCollectDlg))
        return (*standIn)(source);
    return true;
}
