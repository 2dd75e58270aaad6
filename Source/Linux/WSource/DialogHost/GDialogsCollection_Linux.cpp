// Factories of the collection dialogs. The windows that have not come yet
// close as they do without user interface.
#include "GDialogs.h"

#include "CWinCollectWarningDlg.h"
#include "CWinDataCollectMultiDlg.h"
#include "CWinMiniGCWaitForCollectDlg.h"
#include "GDialogsRun_Linux.h"
#include "GSensorConflictDialog.h"
#include "GTextUtils.h"
#include "SCollectWarning.h"
#include "SSensorConflictDlgData.h"
#include "ZIVABrain.h"

bool GDialogs::DoCollectWarningDlg(SCollectWarning* warning)
{
    if (const auto standIn = GetStandIn(&DoCollectWarningDlg))
        return (*standIn)(warning);
    if (!warning)
        return false;
    return Detail::RunModalDialog<CWinCollectWarningDlg>(warning);
}

bool GDialogs::DoDataCollectMultiDlg(GCollectionRecord* record)
{
    if (const auto standIn = GetStandIn(&DoDataCollectMultiDlg))
        return (*standIn)(record);
    if (!record)
        return false;
    CWinDataCollectMultiDlg sheet(record, GTextUtils::GetStringByKey(L"ZUZI_DATA_COLLECT_CAPTION"));
    return sheet.DoModal() == CWinSmartPropertySheet::kIDOK;
}

bool GDialogs::DoMiniGCWaitForCollectDlg(ZIVAMiniGCSource* source)
{
    if (const auto standIn = GetStandIn(&DoMiniGCWaitForCollectDlg))
        return (*standIn)(source);
    if (!source)
        return false;
    return Detail::RunModalDialog<CWinMiniGCWaitForCollectDlg>(source);
}

// The dialog does its whole job as it is made and leaves the resolved list
// in the record's.
bool GDialogs::DoSensorConflictDlg(ZIVABrain* controller, SSensorConflictDlgData* data)
{
    if (controller)
        controller->SetConflictDialogRunning(true);
    bool accepted = false;
    if (const auto standIn = GetStandIn(&DoSensorConflictDlg))
        accepted = (*standIn)(controller, data);
    else if (controller && data && data->matches)
    {
        GSensorConflictDialog dialog(controller, *data->matches);
        accepted = dialog.AllResolved();
    }
    if (controller)
        controller->SetConflictDialogRunning(false);
    return accepted;
}
