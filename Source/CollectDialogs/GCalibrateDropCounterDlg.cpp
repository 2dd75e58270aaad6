#include "GCalibrateDropCounterDlg.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SCalibrateDropCounterDlgData.h"
#include "ZIVABrain.h"
#include "ZIVASource.h"

#include <cmath>
#include <string>

namespace
{
bool IsPositive(double value)
{
    return std::isfinite(value) && value > 0.0;
}
} // namespace

GCalibrateDropCounterDlg::GCalibrateDropCounterDlg() : mTimerTarget(this) {}

GCalibrateDropCounterDlg::~GCalibrateDropCounterDlg()
{
    StopCounting();
}

double GCalibrateDropCounterDlg::ReadNumber(int editID) const
{
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, editID, &text);
    return GTextUtils::ConvertStringToNumber(text);
}

bool GCalibrateDropCounterDlg::IsManual() const
{
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kManualID, &checked);
    return checked;
}

void GCalibrateDropCounterDlg::Initialize(GXPlatformWindow* window, SCalibrateDropCounterDlgData* data)
{
    mPlatformDialog = window;
    mData = data;
    mRadioGroup = {kManualID, kAutomaticID};
    mDropCount = 0;
    GDialogs::SetRadioGroup(mPlatformDialog, mRadioGroup, kManualID);
    GDialogs::OSSetControlText(mPlatformDialog, kVolumeID,
                               GTextUtils::ConvertNumberToPrecisionString(0.0, 2, true));
    GDialogs::OSSetControlText(
        mPlatformDialog, kDropsPerMLID,
        GTextUtils::ConvertNumberToPrecisionString(mData ? mData->dropsPerMillilitre : 0.0, 2, true));
    const wchar_t* const lines[kInstructionCount] = {L"ZUZI_CALIBDROP_0", L"ZUZI_CALIBDROP_1",
                                                     L"ZUZI_CALIBDROP_2", L"ZUZI_CALIBDROP_3",
                                                     L"ZUZI_CALIBDROP_4"};
    for (int line = 0; line < kInstructionCount; ++line)
        GDialogs::OSSetControlText(mPlatformDialog, kFirstInstructionID + line,
                                   GTextUtils::GetStringByKey(lines[line]));
    GDialogs::OSSetControlText(mPlatformDialog, kDropsID, std::wstring());
    GDialogs::OSSetControlText(mPlatformDialog, kRateID, std::wstring());
    EnableControls();
    OnDropsPerMLChanged();
    mTimer.Initialize(kTimerMs, &mTimerTarget, Msg::kTimerTick);
}

void GCalibrateDropCounterDlg::EnableControls()
{
    const bool manual = IsManual();
    GDialogs::OSEnableControl(mPlatformDialog, kDropsPerMLID, manual);
    GDialogs::OSEnableControl(mPlatformDialog, kDropsPerMLLabelID, manual);
    // Counting needs the drop counter's interface connected.
    const bool device = mData && mData->source && mData->source->GetDeviceNumber() != -1;
    GDialogs::OSEnableControl(mPlatformDialog, kAutomaticID, device);
    const bool automatic = device && !manual;
    for (int line = 0; line < kInstructionCount; ++line)
        GDialogs::OSEnableControl(mPlatformDialog, kFirstInstructionID + line, automatic);
    for (const int id : {kVolumeLabelID, kVolumeID, kDropsID, kRateID, kStartID})
        GDialogs::OSEnableControl(mPlatformDialog, id, automatic);
}

void GCalibrateDropCounterDlg::StopCounting()
{
    if (mCounting)
        if (ZIVABrain* controller = GetDUDBrain(false))
            controller->StopDropCounterCalibration();
    mCounting = false;
    mTimer.Stop();
}

void GCalibrateDropCounterDlg::ChooseMode(int radioID)
{
    GDialogs::SetRadioGroup(mPlatformDialog, mRadioGroup, radioID);
    if (ZIVABrain* controller = GetDUDBrain(false))
        controller->StopDropCounterCalibration();
    mCounting = false;
    mTimer.Stop();
    mDropCount = 0;
    GDialogs::OSSetControlText(mPlatformDialog, kVolumeID, std::wstring());
}

void GCalibrateDropCounterDlg::OnManual()
{
    ChooseMode(kManualID);
    EnableControls();
    OnDropsPerMLChanged();
}

void GCalibrateDropCounterDlg::OnAutomatic()
{
    ChooseMode(kAutomaticID);
    GDialogs::OSEnableControl(mPlatformDialog, kStartID, true);
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, false);
    UpdateCounts();
    EnableControls();
}

void GCalibrateDropCounterDlg::OnStart()
{
    if (!mData || !mData->source)
        return;
    GDialogs::OSEnableControl(mPlatformDialog, kStartID, false);
    GDialogs::OSEnableControl(mPlatformDialog, kVolumeID, true);
    GDialogs::OSSetFocus(mPlatformDialog, kVolumeID);
    mDropCount = 0;
    if (ZIVABrain* controller = GetDUDBrain(false))
    {
        controller->StartDropCounterCalibration(mData->source->GetID(), mData->channel);
        mCounting = true;
    }
    mTimer.Start();
}

void GCalibrateDropCounterDlg::OnTimer()
{
    if (!mCounting)
        return;
    if (ZIVABrain* controller = GetDUDBrain(false))
    {
        const int drops = controller->GetDropCounterNumDrops();
        if (drops > 0)
            mDropCount += static_cast<unsigned>(drops);
    }
    UpdateCounts();
}

double GCalibrateDropCounterDlg::ComputeDropsPerML() const
{
    const double volume = ReadNumber(kVolumeID);
    return IsPositive(volume) ? static_cast<double>(mDropCount) / volume : 0.0;
}

void GCalibrateDropCounterDlg::UpdateCounts()
{
    GDialogs::OSSetControlText(
        mPlatformDialog, kRateID,
        GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_DROPSPERML"),
                               GTextUtils::GetStringByKey(L"ZUZI_DROPS_SUB"),
                               GTextUtils::ConvertNumberToPrecisionString(ComputeDropsPerML(), 2, true)));
    GDialogs::OSSetControlText(mPlatformDialog, kDropsID,
                               GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_DROPS"),
                                                      GTextUtils::GetStringByKey(L"ZUZI_DROPS_SUB"),
                                                      std::to_wstring(mDropCount)));
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, IsPositive(ReadNumber(kVolumeID)) && mDropCount != 0);
}

void GCalibrateDropCounterDlg::OnDropsPerMLChanged()
{
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, IsPositive(ReadNumber(kDropsPerMLID)));
}

bool GCalibrateDropCounterDlg::OnOK()
{
    if (!mData)
        return false;
    double rate = 0.0;
    if (IsManual())
        rate = ReadNumber(kDropsPerMLID);
    else if (mDropCount != 0)
        rate = ComputeDropsPerML();
    // OK is offered only for a usable rate; Enter may still reach it.
    if (!IsPositive(rate))
        return false;
    mData->dropsPerMillilitre = rate;
    StopCounting();
    return true;
}

void GCalibrateDropCounterDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GCalibrateDropCounterDlg::OnCancel()
{
    if (ZIVABrain* controller = GetDUDBrain(false))
        controller->StopDropCounterCalibration();
    mCounting = false;
    mTimer.Stop();
}
