/*
 * Fills the remote set-up dialog from its source and arms the detector during Initialize, leaving
 * OK enabled only if that works.
 */
#include "GTyndrelRemoteSetupDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVATyndrelSource.h"

void GTyndrelRemoteSetupDlg::Initialize(GXPlatformWindow* window, ZIVATyndrelSource* source)
{
    mPlatformDialog = window;
    mSource = source;
    // A null source leaves the texts unfilled and arms nothing.
    if (!GUtils::Assert(source != nullptr, __FILE__, "GTyndrelRemoteSetupDlg::Initialize", __LINE__))
        return;
    GDialogs::OSSetControlText(window, kInstructionsID, source->GetRemoteSetupInstructions(nullptr));
    GDialogs::OSSetControlText(window, kSettingsID, source->GetDescriptionForRemoteSettings(nullptr));
    // Runs after both texts are set, so they are in place even when arming fails.
    if (!source->DoRemoteSetup())
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_REMOTE_SETUP_ERROR"));
        GDialogs::OSEnableControl(window, kOKID, false);
    }
}

void GTyndrelRemoteSetupDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
