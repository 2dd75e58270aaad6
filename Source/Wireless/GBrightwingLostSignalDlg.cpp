#include "GBrightwingLostSignalDlg.h"

#include "GDialogs.h"
#include "GPortRef.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "StWaitCursor.h"
#include "ZIVABrain.h"
#include "ZIVABrightwingSource.h"
#include "ZIVASource.h"

void GBrightwingLostSignalDlg::Initialize(GXPlatformWindow* window, ZIVASource* source)
{
    mPlatformDialog = window;
    mSource = source;
    if (source)
        GDialogs::OSSetDialogTitle(window, source->GetSourceDescription(false));
    if (ZIVABrain* controller = GetDUDBrain(false))
        controller->StopCollection();
}

void GBrightwingLostSignalDlg::OnTakeOffline()
{
    if (mReconnecting)
        return;
    if (ZIVABrain* controller = GetDUDBrain(false); controller && mSource)
        controller->DisconnectDUDSource(mSource->GetID());
    GDialogs::OSEndDialog(mPlatformDialog, true);
}

void GBrightwingLostSignalDlg::OnRemove()
{
    if (mReconnecting)
        return;
    if (ZIVABrain* controller = GetDUDBrain(false); controller && mSource)
    {
        const int id = mSource->GetID();
        mSource = nullptr;
        controller->DestroyDUDSource(id, true);
    }
    GDialogs::OSEndDialog(mPlatformDialog, true);
}

void GBrightwingLostSignalDlg::EnableButtons(bool enable)
{
    for (const int id : {int(kTakeOfflineID), int(kRemoveID), int(kAttemptReconnectionID)})
        GDialogs::OSEnableControl(mPlatformDialog, id, enable);
}

void GBrightwingLostSignalDlg::OnAttemptReconnection()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (mReconnecting || !controller || !mSource)
        return;
    mReconnecting = true;
    EnableButtons(false);
    bool created = false;
    {
        const StWaitCursor wait;
        const GPortRef lost = mSource->GetPortRef();
        const std::wstring location = lost.GetLocation();
        controller->DisconnectDUDSource(mSource->GetID());
        while (true)
        {
            ZIVABrightwingSource::ScanForDevices(nullptr);
            GPortRef found;
            if (ZIVABrightwingSource::FindCachedPortByLocation(location, &found))
            {
                created = controller->CreateDUDSource(kBrightwingSourceType, found) != 0;
                break;
            }
            const std::wstring question = GTextUtils::ReplaceAll(
                GTextUtils::GetStringByKey(L"ZUZI_COULD_NOT_CONNECT_BLUETOOTH"),
                GTextUtils::GetStringByKey(L"ZUZI_COULD_NOT_CONNECT_DEVICE"), lost.GetDisplayName());
            if (!GUtils::YesNo(question))
                break;
        }
    }
    mReconnecting = false;
    EnableButtons(true);
    if (created)
        GDialogs::OSEndDialog(mPlatformDialog, true);
}
