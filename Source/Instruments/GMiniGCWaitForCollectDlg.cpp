/*
 * Keeps a waiting dialog in step with the device until it is ready to collect. Initialize does the
 * first read and draw, then each timer tick repeats the pair: ReadState refreshes the members and
 * UpdateControls draws from them alone. Closing by either button stops the polling, and so does
 * destruction.
 */
#include "GMiniGCWaitForCollectDlg.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GMessageIds.h"
#include "GMiniGCDevice.h"
#include "GTextUtils.h"
#include "ZIVABrain.h"
#include "ZIVAMiniGCSource.h"

#include <string>

namespace
{
// Fixed decimal places.
const int kDecimalPlacesFormat = 1;
const int kShownDecimals = 1;

std::wstring OneDecimal(double value)
{
    return GTextUtils::ConvertNumberToString(value, kShownDecimals, kDecimalPlacesFormat, false);
}
} // namespace

GMiniGCWaitForCollectDlg::GMiniGCWaitForCollectDlg() : mTimerTarget(this) {}

// The timer's target was built with a pointer to this dialog, so ticks must end before the members
// go.
GMiniGCWaitForCollectDlg::~GMiniGCWaitForCollectDlg()
{
    mTimer.Stop();
}

void GMiniGCWaitForCollectDlg::Initialize(GXPlatformWindow* window, ZIVAMiniGCSource* source)
{
    mPlatformDialog = window;
    mSource = source;
    mTemperature = 0.0;
    mPressure = 0.0;
    mState = GMiniGCDevice::kStateNotReady;
    // Reading and drawing once before the timer starts fills the dialog at once instead of after
    // the first kPollMs interval.
    ReadState();
    UpdateControls();
    mTimer.Initialize(kPollMs, &mTimerTarget, Msg::kTimerTick);
    mTimer.Start();
}

void GMiniGCWaitForCollectDlg::ReadState()
{
    double temperature = 0.0;
    double pressure = 0.0;
    // One byte more than the field, so the text is always terminated.
    char state[GMiniGCDevice::kCommandSize + 1] = {};
    // With no source the locals keep their zeros, so the members are reset rather than left at the
    // previous reading.
    if (mSource)
        mSource->ZIVAMiniGCSourceGetGCState(&temperature, &pressure, state);
    mTemperature = temperature;
    mPressure = pressure;
    mState = GMiniGCDevice::StateCodeOf(state);
}

void GMiniGCWaitForCollectDlg::UpdateControls()
{
    // Every state code other than ready counts as not ready and keeps the collect button disabled.
    const bool ready = mState == GMiniGCDevice::kStateReady;
    GDialogs::OSSetDialogTitle(mPlatformDialog, GTextUtils::GetStringByKey(ready ? L"ZUZI_MINIGC_STATUS_READY"
                                                                                 : L"ZUZI_MINIGC_STATUS_NOT_READY"));
    GDialogs::OSSetControlText(mPlatformDialog, kStatusID,
                               GTextUtils::GetStringByKey(ready ? L"ZUZI_MINIGC_INFO_READY"
                                                                : L"ZUZI_MINIGC_INFO_NOT_READY"));
    GDialogs::OSEnableControl(mPlatformDialog, kCollectID, ready);
    // The window colours the status by the state: a state change that keeps
    // the text must still repaint it.
    GDialogs::OSInvalidateControl(mPlatformDialog, kStatusID);
    GDialogs::OSSetControlText(mPlatformDialog, kTemperatureID, OneDecimal(mTemperature));
    GDialogs::OSSetControlText(mPlatformDialog, kPressureID, OneDecimal(mPressure));
}

void GMiniGCWaitForCollectDlg::OnTimer()
{
    ReadState();
    UpdateControls();
}

bool GMiniGCWaitForCollectDlg::OnOK()
{
    mTimer.Stop();
    return true;
}

// Unlike OnOK, this also ends the drop counter calibration; when no brain is returned, only the
// polling stops.
void GMiniGCWaitForCollectDlg::OnCancel()
{
    if (ZIVABrain* controller = GetDUDBrain(false))
        controller->StopDropCounterCalibration();
    mTimer.Stop();
}

void GMiniGCWaitForCollectDlg::ShowHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
