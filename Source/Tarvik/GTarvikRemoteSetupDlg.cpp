#include "GTarvikRemoteSetupDlg.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVATarvikSource.h"

void GTarvikRemoteSetupDlg::Initialize(GXPlatformWindow* window, ZIVATarvikSource* source)
{
    mPlatformDialog = window;
    mSource = source;
    if (!GUtils::Assert(source != nullptr, __FILE__, "GTarvikRemoteSetupDlg::Initialize", __LINE__))
        return;
    ZIVABrain* controller = GetAppBrain() ? GetDUDBrain(false) : nullptr;
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    GDialogs::OSSetControlText(window, kInstructionsID, source->GetRemoteSetupInstructions());
    GDialogs::OSSetControlText(window, kCollectionModeID,
                               record ? GCollectionRecord::GetCollectModeName(record->GetCollectMode())
                                      : std::wstring());
    GDialogs::OSSetControlText(window, kSettingsID, source->GetDescriptionForRemoteSettings());
    GDialogs::OSSetControlText(window, kSensorsID, source->GetRemoteSupportText());
    GDialogs::OSSetControlText(window, kBatteryID, source->GetBatteryStatusText());
    GDialogs::OSSetControlText(window, kCurrentID, source->GetSensorCurrentText());
    GDialogs::OSSetControlText(window, kWarmupID, source->GetWarmupTimeText());
}

void GTarvikRemoteSetupDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
