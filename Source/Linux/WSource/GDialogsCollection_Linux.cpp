// Factories of the collection dialogs. Their windows come with the
// collection dialogs; until then each closes as it does without user
// interface.
#include "GDialogs.h"

#include "SCollectWarning.h"
#include "SSensorConflictDlgData.h"
#include "ZIVABrain.h"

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

// Its window comes with the collection dialogs: until then the set-up it
// would show is accepted as it stands.
bool GDialogs::DoSensorConflictDlg(ZIVABrain* controller, SSensorConflictDlgData* data)
{
    if (controller)
        controller->SetConflictDialogRunning(true);
    bool accepted = true;
    if (const auto standIn = GetStandIn(&DoSensorConflictDlg))
        accepted = (*standIn)(controller, data);
    if (controller)
        controller->SetConflictDialogRunning(false);
    return accepted;
}
