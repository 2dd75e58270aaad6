/*
 * Fills the set-up dialog from the source and, on OK, writes the one choice the user can make
 * here, the stop button option, back to it. Initialize keeps the window and source that OnOK and
 * OnExamineMemory rely on, so it has to run first. One firmware test decides both whether the
 * option is shown and whether it is stored.
 */
#include "GBrightwingRemoteSetupDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GUtils.h"
#include "ZIVABrightwingSource.h"

#include <string>

void GBrightwingRemoteSetupDlg::Initialize(GXPlatformWindow* window, ZIVABrightwingSource* source)
{
    mPlatformDialog = window;
    mSource = source;
    if (!GUtils::Assert(source != nullptr, __FILE__, "GBrightwingRemoteSetupDlg::Initialize", __LINE__))
        return;
    std::wstring text;
    source->GetRemoteSetupInstructions(&text);
    GDialogs::OSSetControlText(window, kInstructionsID, text);
    text.clear();
    source->GetDescriptionForRemoteSettings(&text);
    GDialogs::OSSetControlText(window, kSettingsID, text);
    text.clear();
    source->GetRemoteSensorsDescription(&text);
    GDialogs::OSSetControlText(window, kSensorsID, text);
    text.clear();
    source->GetDescriptionForRemoteTrigger(&text);
    GDialogs::OSSetControlText(window, kTriggerID, text);
    GDialogs::OSSetControlText(window, kBatteryID, source->GetBatteryStatusText());
    if (HasStopButtonOption())
        GDialogs::OSSetButtonChecked(window, kDisableStopButtonID, source->GetStoredSetupOption());
    else
        GDialogs::OSShowControl(window, kDisableStopButtonID, false);
}

bool GBrightwingRemoteSetupDlg::HasStopButtonOption() const
{
    // The limit lies between two versions, so rounding in the double cannot matter: 1.07 fails and
    // 1.08 passes. Without a source the option counts as absent.
    return mSource && mSource->GetFirmwareVersion() > kStopButtonOptionFirmware;
}

bool GBrightwingRemoteSetupDlg::OnOK()
{
    if (HasStopButtonOption())
    {
        // Starts from the source's own value, so a read that leaves checked untouched changes
        // nothing.
        bool checked = mSource->GetDisableStopButton();
        GDialogs::OSIsButtonChecked(mPlatformDialog, kDisableStopButtonID, &checked);
        mSource->SetDisableStopButton(checked);
    }
    return true;
}

void GBrightwingRemoteSetupDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GBrightwingRemoteSetupDlg::OnExamineMemory()
{
    if (mSource)
        mSource->DoRetrieve(false, nullptr, nullptr);
}
