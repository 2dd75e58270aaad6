/*
 * Drives a device's two-channel generator, either as two function generator channels or as one
 * power amplifier output made of an AC and a DC record. Control changes arrive through bindings or
 * handler methods, which update mLeft and mRight or mAC and mDC; ApplyParams sends these to
 * channels 0 and 1, and the handlers call it only while the output concerned runs. mPlaying holds
 * the generator's playing state, mRunning the amplifier's. ChangeMode stops the output of the mode
 * being left before it changes mMode, because the start and stop methods work only in their own
 * mode.
 */
#include "GFunctionGeneratorWindow.h"

#include "GCheckedNumbers.h"
#include "GDialogs.h"
#include "GSolvantaDevice.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXControlBinding.h"
#include "StStopDUDActivity.h"
#include "ZIVASolvantaSource.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// How the bindings write their values: fixed decimals.
constexpr int kFixedDecimals = 1;
// The DC channel's tone: the generator makes its DC output from it.
constexpr double kDCFrequency = 380.952380952;
constexpr int kDCLevel = 100;
constexpr int kMaximumLevel = 100;
// Volts of one offset step, and the level code of 10 V.
constexpr double kVoltsPerOffsetStep = 0.2;
constexpr double kLevelOfTenVolts = 73.0;
// The amplifier's start values.
constexpr double kStartAmplitude = 2.0;
constexpr double kStartPAMPFrequency = 1000.0;

// One row of the table from which Initialize builds the bindings: powerAmp picks the dialog, and
// sliderID is 0 where there is no slider.
struct SBindingSetup
{
    int number;
    bool powerAmp;
    int editID;
    int stepperID;
    int sliderID;
    double minimum;
    double maximum;
    double step;
};

// Each number also picks a slot in mBindings, and the amplifier's handlers use their bindings
// without testing for null, so no row may be left out. The offset's step of 0.2 V equals
// kVoltsPerOffsetStep, so one click of the stepper is one step of the generator.
constexpr SBindingSetup kBindingSetups[] = {
    {GFunctionGeneratorWindow::kLeftFrequencyBinding, false, GFunctionGeneratorWindow::kLeftFrequencyEditID,
     GFunctionGeneratorWindow::kLeftFrequencyStepperID, GFunctionGeneratorWindow::kLeftFrequencySliderID, 0.0,
     10000.0, 1.0},
    {GFunctionGeneratorWindow::kRightFrequencyBinding, false, GFunctionGeneratorWindow::kRightFrequencyEditID,
     GFunctionGeneratorWindow::kRightFrequencyStepperID, GFunctionGeneratorWindow::kRightFrequencySliderID,
     0.0, 10000.0, 1.0},
    {GFunctionGeneratorWindow::kPAMPFrequencyBinding, true, GFunctionGeneratorWindow::kPAMPFrequencyEditID,
     GFunctionGeneratorWindow::kPAMPFrequencyStepperID, GFunctionGeneratorWindow::kPAMPFrequencySliderID, 0.0,
     10000.0, 1.0},
    {GFunctionGeneratorWindow::kPAMPAmplitudeBinding, true, GFunctionGeneratorWindow::kPAMPAmplitudeEditID,
     GFunctionGeneratorWindow::kPAMPAmplitudeStepperID, 0, 0.0, 10.0, 0.1},
    {GFunctionGeneratorWindow::kPAMPOffsetBinding, true, GFunctionGeneratorWindow::kPAMPOffsetEditID,
     GFunctionGeneratorWindow::kPAMPOffsetStepperID, 0, -10.0, 10.0, 0.2},
};

// A silent channel of the amplifier, in step with the other.
VQFGenParams SilentRecord()
{
    VQFGenParams record;
    record.waveform = GFunctionGeneratorWindow::kOff;
    record.syncValue = 0;
    record.amplitude = 0;
    record.frequency = 0.0;
    record.offset = 0;
    return record;
}

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

std::wstring StartStopText(bool running)
{
    // The button names what a press will do, so a running output shows the stop text.
    return Text(running ? L"ZUZI_STOP" : L"ZUZI_START");
}

// n rounded half away from zero, lowered to a multiple of the grid.
double OnGrid(double scaled, long long grid)
{
    // The remainder carries the sign of n, so the lowering goes towards zero. On a grid of 125,
    // 3300 loses 50 and gives 3250.
    const long long n = std::llround(scaled);
    return static_cast<double>(n - n % grid);
}
} // namespace

GFunctionGeneratorWindow::GFunctionGeneratorWindow(ZIVASolvantaSource* source)
    : GUtilityWindow(kTypeCode, GStdObject::GetObjectPtrFromID(kParentObjectID)), mSource(source)
{
    Initialize();
}

GFunctionGeneratorWindow::~GFunctionGeneratorWindow()
{
    // The dialogs are hidden first, and the bindings go before the dialogs whose controls they
    // were built on.
    OSChangeMode(kHiddenMode);
    for (std::unique_ptr<GXControlBinding>& binding : mBindings)
        binding.reset();
    OSDeleteDialogs();
}

int GFunctionGeneratorWindow::Message(int message, void* data)
{
    return GUtilityWindow::Message(message, data);
}

GXControlBinding* GFunctionGeneratorWindow::GetBinding(int bindingNumber) const
{
    const int index = bindingNumber - kFirstBinding;
    if (index < 0 || index >= kBindingCount)
        return nullptr;
    return mBindings[static_cast<std::size_t>(index)].get();
}

// --- Set-up ---

void GFunctionGeneratorWindow::Initialize()
{
    const bool made = OSInitialize();
    GUtils::Assert(made, __FILE__, "GFunctionGeneratorWindow::Initialize", __LINE__);

    // Opening the generator's handle talks to the unit: no live readouts in
    // between.
    if (GSolvantaDevice* device = mSource ? mSource->GetSolvantaDevice() : nullptr;
        device && device->GetRKIOFuncGenDeviceHandle(false) == 0)
    {
        // Lasts to the end of this block and so covers the opening call; a handle that is already
        // open needs neither.
        StStopDUDActivity stopped;
        device->GetRKIOFuncGenDeviceHandle(true);
    }

    if (mSource)
    {
        VQFGenParams read;
        if (mSource->VQFGenGetParams(read, 0))
        {
            mLeft = read;
            if (mSource->VQFGenGetParams(read, 1))
                mRight = read;
        }
    }
    // The lists below offer five shapes, sine to ramp down. A code read from the unit that lies
    // past these would have no entry to select, so it is replaced by sine.
    for (VQFGenParams* record : {&mLeft, &mRight})
        if (record->waveform > kRampDown)
            record->waveform = kSine;

    // A list position is used directly as the waveform code, both here and when a selection is
    // read back, so the names must stay in the order of the codes.
    std::vector<std::wstring> names = {Text(L"ZUZI_VQ_FGEN_WF_SINE"), Text(L"ZUZI_VQ_FGEN_WF_SQUARE"),
                                       Text(L"ZUZI_VQ_FGEN_WF_TRIANGLE"), Text(L"ZUZI_VQ_FGEN_WF_RAMPUP"),
                                       Text(L"ZUZI_VQ_FGEN_WF_RAMPDOWN")};
    GDialogs::OSSetListContents(OSGetFuncGenDialog(), kLeftWaveformID, names, std::wstring(), mLeft.waveform,
                                true);
    GDialogs::OSSetListContents(OSGetFuncGenDialog(), kRightWaveformID, names, std::wstring(),
                                mRight.waveform, true);
    names.push_back(Text(L"ZUZI_VQ_FGEN_WF_DC_MODE"));
    GDialogs::OSSetListContents(OSGetPowerAmpDialog(), kPAMPWaveformID, names, std::wstring(), 0, true);

    for (const SBindingSetup& setup : kBindingSetups)
    {
        auto binding =
            std::make_unique<GXControlBinding>(setup.powerAmp ? OSGetPowerAmpDialog() : OSGetFuncGenDialog(),
                                               setup.number, setup.editID, setup.stepperID, setup.sliderID);
        binding->SetRange(setup.minimum, setup.maximum, setup.step);
        binding->SetTarget(this);
        binding->SetNumberFormat(kFixedDecimals, 1);
        mBindings[static_cast<std::size_t>(setup.number - kFirstBinding)] = std::move(binding);
    }

    UpdateControls();

    // The amplifier does not take over settings read from the unit: it starts as a 2 V sine of
    // 1000 Hz, which is level 15, with a silent DC channel. The offset field is disabled because
    // it counts for the DC choice only.
    mAC = SilentRecord();
    mAC.waveform = kSine;
    mAC.amplitude = VoltsToLevel(kStartAmplitude);
    mAC.frequency = kStartPAMPFrequency;
    GetBinding(kPAMPAmplitudeBinding)->SetValue(kStartAmplitude);
    GetBinding(kPAMPFrequencyBinding)->SetValue(kStartPAMPFrequency);
    mDC = SilentRecord();
    GetBinding(kPAMPOffsetBinding)->SetValue(0.0);
    GetBinding(kPAMPOffsetBinding)->EnableControls(false);
    mRunning = false;
}

// --- Conversions ---

double GFunctionGeneratorWindow::QuantizeFrequency(double hertz, int* decimals)
{
    // Also what a value that is no number becomes.
    double x = kMinimumFrequency;
    if (hertz > kMaximumFrequency)
        x = kMaximumFrequency;
    else if (hertz > kMinimumFrequency)
        x = hertz;
    // The steps grow with the frequency: 0.125 Hz up to 10, 0.25 up to 30, 0.5 up to 100 and whole
    // hertz above. The first three lower the value to a step, the last rounds to the nearest: 17.4
    // is scaled to 1740, loses 15 and gives 17.25, while 440.6 gives 441. places is the number of
    // decimals that writes a step in full.
    int places = 0;
    double result = 0.0;
    if (x <= 10.0)
    {
        places = 3;
        result = OnGrid(x * 1000.0, 125) / 1000.0;
    }
    else if (x <= 30.0)
    {
        places = 2;
        result = OnGrid(x * 100.0, 25) / 100.0;
    }
    else if (x <= 100.0)
    {
        places = 1;
        result = OnGrid(x * 10.0, 5) / 10.0;
    }
    else
        result = std::floor(x + 0.5);
    if (decimals)
        *decimals = places;
    return result;
}

void GFunctionGeneratorWindow::SetQuantizedFrequency(GXControlBinding* binding, double hertz)
{
    if (!binding)
        return;
    int decimals = 0;
    const double quantized = QuantizeFrequency(hertz, &decimals);
    binding->SetValue(quantized);
    binding->SetNumberFormat(kFixedDecimals, decimals);
}

int GFunctionGeneratorWindow::VoltsToLevel(double volts)
{
    // 10 V is level 73, so 2 V gives 14.6 and, with the added half, 15. Beyond about 13.8 V the
    // level would pass 100 and is held there.
    const int level = GCheckedNumbers::ClampToInteger<int>(kLevelOfTenVolts * volts / 10.0 + 0.5, 0);
    return level > kMaximumLevel ? kMaximumLevel : level;
}

int GFunctionGeneratorWindow::VoltsToOffsetSteps(double volts)
{
    const double steps = volts / kVoltsPerOffsetStep;
    // The half is added away from zero so that both signs round to the nearest step: 1 V gives 5.5
    // and then 5, -1 V gives -5.5 and then -5. The tolerance lets a tiny remainder of arithmetic
    // count as zero.
    if (volts > 0.0 || std::fabs(volts) < 1e-9)
        return GCheckedNumbers::ClampToInteger<int>(steps + 0.5, 0);
    return GCheckedNumbers::ClampToInteger<int>(steps - 0.5, 0);
}

VQFGenParams GFunctionGeneratorWindow::DCRecord(int steps)
{
    // An offset of zero is sent as an off channel, not as a tone without offset. Five steps stand
    // for 1 V.
    VQFGenParams record;
    record.waveform = steps == 0 ? kOff : kDC;
    record.syncValue = -1;
    record.amplitude = kDCLevel;
    record.frequency = steps == 0 ? 0.0 : kDCFrequency;
    record.offset = steps;
    return record;
}

// --- Sending ---

bool GFunctionGeneratorWindow::ApplyParams(const VQFGenParams* first, bool sendFirstSync,
                                           const VQFGenParams* second, bool sendSecondSync, bool pause)
{
    // A null record leaves its channel untouched. The pause lets both channels take their values
    // before output goes on; callers leave it out only when the generator has not been started
    // yet.
    if ((!first && !second) || !mSource)
        return false;
    bool result = true;
    if (pause)
        result = mSource->VQFGenPause();
    if (first)
        result = mSource->VQFGenSetParams(*first, 0, sendFirstSync);
    if (second)
        result = mSource->VQFGenSetParams(*second, 1, sendSecondSync);
    if (pause)
        result = mSource->VQFGenResume();
    return result;
}

void GFunctionGeneratorWindow::SendChannel(const VQFGenParams& record, int channel)
{
    // No sync is asked for, so a playing channel takes the new values and keeps its place in the
    // cycle.
    if (channel == 0)
        ApplyParams(&record, false, nullptr, false, true);
    else
        ApplyParams(nullptr, false, &record, false, true);
}

void GFunctionGeneratorWindow::SendPowerAmp()
{
    ApplyParams(&mAC, false, &mDC, false, true);
}

// --- Modes ---

void GFunctionGeneratorWindow::ChangeMode(int mode)
{
    // The stop has to come before mMode changes: both stop methods check that their own mode is
    // current and would otherwise return with the output still running. Choosing the current mode
    // again stops nothing and just refreshes the window.
    if (mode != mMode)
    {
        if (mMode == kFunctionGeneratorMode)
            FuncGenStartStop(false, false);
        else if (mMode == kPowerAmplifierMode)
            PowerAmpStartStop(false);
    }
    OSChangeMode(mode);
    UpdateControls();
    mMode = mode;
}

// --- The function generator ---

void GFunctionGeneratorWindow::FuncGenStartStop(bool startLeft, bool startRight)
{
    if (!GUtils::Assert(mMode == kFunctionGeneratorMode, __FILE__,
                        "GFunctionGeneratorWindow::FuncGenStartStop", __LINE__))
        return;
    // The arguments are the wanted state of both channels, not a change to one. Copies are edited
    // so that switching a channel off leaves the user's waveform in mLeft and mRight for the next
    // start.
    VQFGenParams left = mLeft;
    VQFGenParams right = mRight;
    if (!startLeft && !startRight)
    {
        if (mPlaying == kNonePlaying)
            return;
        left.waveform = kOff;
        right.waveform = kOff;
        ApplyParams(&left, false, &right, false, true);
        if (mSource)
            mSource->VQFGenStop();
        mPlaying = kNonePlaying;
        return;
    }
    // A channel that plays on keeps its place in the generator's cycle.
    bool leftSync = true;
    bool rightSync = true;
    // When right is started beside a playing left, leftSync becomes false and rightSync stays
    // true: left runs on and right is synchronised.
    if (startLeft)
        leftSync = !LeftPlays();
    else
        left.waveform = kOff;
    if (startRight)
        rightSync = !RightPlays();
    else
        right.waveform = kOff;
    if (startLeft && startRight)
    {
        // Equal sync values put the two channels in step with each other.
        left.syncValue = 0;
        right.syncValue = 0;
    }
    if (mPlaying == kNonePlaying)
    {
        // The parameters go in before the start, so the generator does not begin with the previous
        // ones.
        ApplyParams(&left, leftSync, &right, rightSync, false);
        if (mSource)
            mSource->VQFGenStart();
    }
    ApplyParams(&left, leftSync, &right, rightSync, true);
    if (right.waveform == kOff)
        mPlaying = kLeftPlaying;
    else if (left.waveform == kOff)
        mPlaying = kRightPlaying;
    else
        mPlaying = kBothPlaying;
}

void GFunctionGeneratorWindow::OnLeftPlay()
{
    // Unlinked, the other channel's present state is passed back so that it stays as it is;
    // linked, both get the same new state. An idle left beside a playing right therefore calls
    // with true for both.
    const bool start = !LeftPlays();
    FuncGenStartStop(start, mLinked ? start : RightPlays());
    UpdateControls();
}

void GFunctionGeneratorWindow::OnRightPlay()
{
    const bool start = !RightPlays();
    FuncGenStartStop(mLinked ? start : LeftPlays(), start);
    UpdateControls();
}

void GFunctionGeneratorWindow::OnLinkChannels()
{
    mLinked = !mLinked;
    // Linked channels start and stop as one, so a channel playing alone is stopped when the link
    // is made. Breaking the link stops nothing.
    if (mLinked)
        FuncGenStartStop(false, false);
    UpdateControls();
}

void GFunctionGeneratorWindow::OnWaveformSelect(VQFGenParams& record, int channel, int comboID, bool plays)
{
    // Seeded with the current shape, so a call that sets nothing changes nothing; a negative
    // position means no selection and leaves the record alone.
    int selection = record.waveform;
    GDialogs::OSGetCurSel(OSGetFuncGenDialog(), comboID, &selection, true);
    if (selection < 0)
        return;
    record.waveform = selection;
    if (plays)
        SendChannel(record, channel);
}

void GFunctionGeneratorWindow::OnLeftWaveformSelect()
{
    OnWaveformSelect(mLeft, 0, kLeftWaveformID, LeftPlays());
}

void GFunctionGeneratorWindow::OnRightWaveformSelect()
{
    OnWaveformSelect(mRight, 1, kRightWaveformID, RightPlays());
}

void GFunctionGeneratorWindow::OnFrequencyChanged(VQFGenParams& record, int channel, int bindingNumber,
                                                  bool plays)
{
    // UpdateControls is not called in this method: it writes quantized values into the bindings
    // and would replace a frequency that is still being typed.
    if (GXControlBinding* binding = GetBinding(bindingNumber))
        record.frequency = binding->GetValue();
    if (plays)
        SendChannel(record, channel);
}

void GFunctionGeneratorWindow::OnLeftFrequencyChanged()
{
    OnFrequencyChanged(mLeft, 0, kLeftFrequencyBinding, LeftPlays());
}

void GFunctionGeneratorWindow::OnRightFrequencyChanged()
{
    OnFrequencyChanged(mRight, 1, kRightFrequencyBinding, RightPlays());
}

void GFunctionGeneratorWindow::OnLevelChanged(VQFGenParams& record, int channel, int sliderID, bool plays)
{
    int level = record.amplitude;
    GDialogs::OSGetNewSliderValue(OSGetFuncGenDialog(), sliderID, &level);
    record.amplitude = level;
    if (plays)
        SendChannel(record, channel);
    UpdateControls();
}

void GFunctionGeneratorWindow::OnLeftLevelChanged()
{
    OnLevelChanged(mLeft, 0, kLeftLevelSliderID, LeftPlays());
}

void GFunctionGeneratorWindow::OnRightLevelChanged()
{
    OnLevelChanged(mRight, 1, kRightLevelSliderID, RightPlays());
}

// The quantisation holds the result on the grid's ends, so the limits only
// guard a grid that would ever give more.
void GFunctionGeneratorWindow::StepFrequency(VQFGenParams& record, int channel, double factor, bool plays)
{
    // Quantizing can lose a little, so halving and then doubling need not lead back: 4.125 is
    // halved to 2.0625 and lowered to 2, which doubles to 4.
    const double stepped = QuantizeFrequency(record.frequency * factor, nullptr);
    if (factor > 1.0 ? stepped > kMaximumFrequency : stepped < kMinimumFrequency)
        return;
    record.frequency = stepped;
    if (plays)
        SendChannel(record, channel);
    UpdateControls();
}

void GFunctionGeneratorWindow::OnLeftFrequencyDouble()
{
    StepFrequency(mLeft, 0, 2.0, LeftPlays());
}

void GFunctionGeneratorWindow::OnRightFrequencyDouble()
{
    StepFrequency(mRight, 1, 2.0, RightPlays());
}

void GFunctionGeneratorWindow::OnLeftFrequencyHalve()
{
    StepFrequency(mLeft, 0, 0.5, LeftPlays());
}

void GFunctionGeneratorWindow::OnRightFrequencyHalve()
{
    StepFrequency(mRight, 1, 0.5, RightPlays());
}

void GFunctionGeneratorWindow::UpdateControls()
{
    SetQuantizedFrequency(GetBinding(kLeftFrequencyBinding), mLeft.frequency);
    SetQuantizedFrequency(GetBinding(kRightFrequencyBinding), mRight.frequency);
    GDialogs::OSSetSliderValue(OSGetFuncGenDialog(), kLeftLevelSliderID, mLeft.amplitude);
    GDialogs::OSSetSliderValue(OSGetFuncGenDialog(), kRightLevelSliderID, mRight.amplitude);
    const std::wstring percent = Text(L"ZUZI_SENSORMAP_UNITS_PERCENT");
    GDialogs::OSSetControlText(OSGetFuncGenDialog(), kLeftLevelLabelID,
                               GTextUtils::ConvertIntToString(mLeft.amplitude) + percent);
    GDialogs::OSSetControlText(OSGetFuncGenDialog(), kRightLevelLabelID,
                               GTextUtils::ConvertIntToString(mRight.amplitude) + percent);
    GDialogs::OSSetControlText(OSGetFuncGenDialog(), kLeftPlayID, StartStopText(LeftPlays()));
    GDialogs::OSSetControlText(OSGetFuncGenDialog(), kRightPlayID, StartStopText(RightPlays()));
    GDialogs::OSSetButtonChecked(OSGetFuncGenDialog(), kLinkChannelsID, mLinked);
}

// --- Bindings ---

void GFunctionGeneratorWindow::BindingValueChanged(GXControlBinding* binding, double value,
                                                   std::int32_t source)
{
    OnBindingValueChanged(binding, value, source);
}

void GFunctionGeneratorWindow::OnBindingValueChanged(GXControlBinding* binding, double value,
                                                     std::int32_t source)
{
    if (!binding)
        return;
    // For anything but typing, the binding is put on the grid before its handler runs, because the
    // handlers read the value back from the binding and do not get the argument.
    const int number = binding->GetBindingKey();
    const bool frequency = number == kLeftFrequencyBinding || number == kRightFrequencyBinding ||
                           number == kPAMPFrequencyBinding;
    // Typed text goes out as typed until the edit is left.
    if (frequency && source != GXControlBindingTarget::kFromTextEdit)
        SetQuantizedFrequency(binding, value);
    switch (number)
    {
    case kLeftFrequencyBinding:
        OnLeftFrequencyChanged();
        break;
    case kRightFrequencyBinding:
        OnRightFrequencyChanged();
        break;
    case kPAMPFrequencyBinding:
        OnPAMPFrequencyChanged();
        break;
    case kPAMPAmplitudeBinding:
        OnPAMPAmplitudeChanged();
        break;
    case kPAMPOffsetBinding:
        if (source == GXControlBindingTarget::kFromTextEditLeft)
        {
            // The offset moves in 0.2 V steps: an odd count of tenths goes
            // one further from zero.
            long long tenths = std::llround(value * 10.0);
            // 0.3 V is 3 tenths and becomes 0.4, and -0.3 becomes -0.4. The limits of 10 V are an
            // even 100 tenths, so a value within them is not pushed past them.
            if (tenths % 2 != 0)
                tenths += tenths > 0 ? 1 : -1;
            binding->SetValue(static_cast<double>(tenths) / 10.0);
        }
        OnPAMPOffsetChanged();
        break;
    default:
        break;
    }
}

// --- The power amplifier ---

void GFunctionGeneratorWindow::OnPAMPWaveformSelect()
{
    int choice = 0;
    GDialogs::OSGetCurSel(OSGetPowerAmpDialog(), kPAMPWaveformID, &choice, true);
    const double amplitude = GetBinding(kPAMPAmplitudeBinding)->GetValue();
    const double offset = GetBinding(kPAMPOffsetBinding)->GetValue();
    const double frequency = GetBinding(kPAMPFrequencyBinding)->GetValue();
    bool sendACSync = false;
    switch (choice)
    {
    case kSine:
    case kSquare:
    case kTriangle:
        // The DC channel is silenced as well, since a ramp or DC chosen before would have left an
        // offset on it.
        mDC = SilentRecord();
        mAC = SilentRecord();
        mAC.waveform = choice;
        mAC.amplitude = VoltsToLevel(amplitude);
        mAC.frequency = frequency;
        sendACSync = true;
        break;
    case kRampUp:
    case kRampDown:
        // A ramp swings between 0 and the amplitude: half of it as AC
        // around the other half as DC.
        mAC = SilentRecord();
        mAC.waveform = choice;
        // At 4 V the AC part gets level 15 for 2 V and the DC part 10 steps, also 2 V, so the wave
        // runs from 0 to 4 V.
        mAC.amplitude = VoltsToLevel(amplitude / 2.0);
        mAC.frequency = frequency;
        sendACSync = true;
        mDC = DCRecord(VoltsToOffsetSteps(amplitude / 2.0));
        break;
    case kDC:
        mAC = SilentRecord();
        mDC = DCRecord(VoltsToOffsetSteps(offset));
        break;
    default:
        GUtils::Assert(false, __FILE__, "GFunctionGeneratorWindow::OnPAMPWaveformSelect", __LINE__);
        return;
    }
    // While stopped, only the records change; PowerAmpStartStop sends them at the next start.
    if (mRunning)
        ApplyParams(&mAC, sendACSync, &mDC, false, true);
    // DC has no amplitude or frequency to set, and the other shapes have no free offset, so just
    // one of the two groups of controls is enabled.
    const bool alternating = choice != kDC;
    GetBinding(kPAMPFrequencyBinding)->EnableControls(alternating);
    GetBinding(kPAMPAmplitudeBinding)->EnableControls(alternating);
    GDialogs::OSEnableControl(OSGetPowerAmpDialog(), kPAMPDoubleID, alternating);
    GDialogs::OSEnableControl(OSGetPowerAmpDialog(), kPAMPHalveID, alternating);
    GetBinding(kPAMPOffsetBinding)->EnableControls(!alternating);
}

void GFunctionGeneratorWindow::OnPAMPAmplitudeChanged()
{
    const double amplitude = GetBinding(kPAMPAmplitudeBinding)->GetValue();
    // The full amplitude suits sine, square and triangle. A ramp replaces it with half and must
    // rebuild the DC half too, or the wave would no longer start from 0.
    mAC.amplitude = VoltsToLevel(amplitude);
    if (mAC.waveform == kRampUp || mAC.waveform == kRampDown)
    {
        mAC.amplitude = VoltsToLevel(amplitude / 2.0);
        mDC = DCRecord(VoltsToOffsetSteps(amplitude / 2.0));
    }
    if (mRunning)
        SendPowerAmp();
}

void GFunctionGeneratorWindow::OnPAMPOffsetChanged()
{
    // The whole record is rebuilt, so reaching 0 V turns the channel off and leaving it turns the
    // channel on again.
    mDC = DCRecord(VoltsToOffsetSteps(GetBinding(kPAMPOffsetBinding)->GetValue()));
    if (mRunning)
        SendPowerAmp();
}

void GFunctionGeneratorWindow::OnPAMPFrequencyChanged()
{
    mAC.frequency = GetBinding(kPAMPFrequencyBinding)->GetValue();
    // The DC record does not depend on this frequency, so channel 1 is left alone.
    if (mRunning)
        ApplyParams(&mAC, false, nullptr, false, true);
}

// Unlike the function generator's, these refuse a step past the limits.
void GFunctionGeneratorWindow::StepPAMPFrequency(double factor)
{
    GXControlBinding* binding = GetBinding(kPAMPFrequencyBinding);
    const double stepped = binding->GetValue() * factor;
    // The limit is tested before quantizing, which would clamp the value and hide the overrun. The
    // negated comparisons also refuse a product that is not a number.
    if (factor > 1.0 ? !(stepped <= kMaximumFrequency) : !(stepped >= kMinimumFrequency))
        return;
    // The binding has to hold the new value first, because OnPAMPFrequencyChanged reads it from
    // there.
    SetQuantizedFrequency(binding, stepped);
    OnPAMPFrequencyChanged();
}

void GFunctionGeneratorWindow::OnPAMPFrequencyDouble()
{
    StepPAMPFrequency(2.0);
}

void GFunctionGeneratorWindow::OnPAMPFrequencyHalve()
{
    StepPAMPFrequency(0.5);
}

void GFunctionGeneratorWindow::PowerAmpStartStop(bool start)
{
    if (!GUtils::Assert(mMode == kPowerAmplifierMode, __FILE__, "GFunctionGeneratorWindow::PowerAmpStartStop",
                        __LINE__))
        return;
    // A request for the state already reached sends nothing and just refreshes the button. At a
    // start both channels are sent with sync, so that AC and DC begin together, and without a
    // pause, as nothing runs yet.
    if (start && !mRunning)
    {
        ApplyParams(&mAC, true, &mDC, true, false);
        if (mSource)
            mSource->VQFGenStart();
        mRunning = true;
    }
    else if (!start && mRunning)
    {
        if (mSource)
            mSource->VQFGenStop();
        mRunning = false;
    }
    UpdatePowerAmpButton();
}

void GFunctionGeneratorWindow::OnPAMPStartStop()
{
    PowerAmpStartStop(!mRunning);
    UpdatePowerAmpButton();
}

void GFunctionGeneratorWindow::UpdatePowerAmpButton()
{
    GDialogs::OSSetControlText(OSGetPowerAmpDialog(), kPAMPStartStopID, StartStopText(mRunning));
}
