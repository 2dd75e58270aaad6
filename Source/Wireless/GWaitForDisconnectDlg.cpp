/*
 * Puts the device's description into the message and then polls the device from a timer. The first
 * tick on which the connection test returns anything but 0, or on which there is no source, closes
 * the dialog with OK.
 */
#include "GWaitForDisconnectDlg.h"

#include "GDialogs.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "ZIVASource.h"

GWaitForDisconnectDlg::GWaitForDisconnectDlg() : mTimerTarget(this) {}

GWaitForDisconnectDlg::~GWaitForDisconnectDlg()
{
    // No tick may reach the dialog once it is being destroyed.
    mTimer.Stop();
}

void GWaitForDisconnectDlg::Initialize(GXPlatformWindow* window, ZIVASource* source, const std::wstring& text)
{
    mPlatformDialog = window;
    mSource = source;
    const std::wstring description = source ? source->GetSourceDescription(false) : std::wstring();
    GDialogs::OSSetControlText(
        window, kMessageID,
        GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_DEVICE_IS_STILL_ONLINE_SUB"),
                               description));
    mTimer.Initialize(kPollMs, &mTimerTarget, Msg::kTimerTick);
    mTimer.Start();
}

void GWaitForDisconnectDlg::OnTimer()
{
    if (!mSource || mSource->DUDTestConnection() != 0)
    {
        // Stopped before closing, so a later tick cannot end the dialog twice.
        mTimer.Stop();
        GDialogs::OSEndDialog(mPlatformDialog, true);
    }
}
