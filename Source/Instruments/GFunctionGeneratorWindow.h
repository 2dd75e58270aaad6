// The window that drives a handheld Solvanta's built-in signal generator, as
// a function generator (mode 1: two channels, each with its waveform,
// frequency, level and Play button, optionally linked) or a power amplifier
// (mode 2: one AC waveform with frequency and amplitude in volts on channel
// 0, its DC part or a pure DC output on channel 1). It keeps one record per
// generator channel and face, turns the user's values into the generator's
// units and hands the records to the source; it never talks to the unit
// itself. Each face is a floating dialog; the mode decides which one shows.
#pragma once

#include "GUtilityWindow.h"
#include "GXControlBindingTarget.h"
#include "GXPlatformWindow.h"
#include "VQFGenParams.h"

#include <array>
#include <cstdint>
#include <memory>

class CWinFloatingDlg;
class GXControlBinding;
class ZIVASolvantaSource;

class GFunctionGeneratorWindow : public GUtilityWindow, public GXControlBindingTarget
{
public:
    static constexpr int kTypeCode = 31;
    // The object the window hangs under.
    static constexpr int kParentObjectID = 7;

    // Modes.
    static constexpr int kHiddenMode = 0;
    static constexpr int kFunctionGeneratorMode = 1;
    static constexpr int kPowerAmplifierMode = 2;

    // Waveform codes of a record.
    static constexpr int kSine = 0;
    static constexpr int kSquare = 1;
    static constexpr int kTriangle = 2;
    static constexpr int kRampUp = 3;
    static constexpr int kRampDown = 4;
    static constexpr int kDC = 5;
    static constexpr int kOff = 6;

    // Playing state of the function generator.
    static constexpr int kNonePlaying = 0;
    static constexpr int kLeftPlaying = 1;
    static constexpr int kRightPlaying = 2;
    static constexpr int kBothPlaying = 3;

    // The value bindings, by the number they register under.
    static constexpr int kLeftFrequencyBinding = 4096;
    static constexpr int kRightFrequencyBinding = 4097;
    static constexpr int kPAMPFrequencyBinding = 4098;
    static constexpr int kPAMPAmplitudeBinding = 4099;
    static constexpr int kPAMPOffsetBinding = 4100;
    static constexpr int kFirstBinding = kLeftFrequencyBinding;
    static constexpr int kBindingCount = 5;

    // The function generator's dialog and its controls.
    static constexpr int kFuncGenTemplateID = 2955;
    static constexpr int kFuncGenHelpID = 2216;
    static constexpr int kLeftFrequencyGroupID = 2217;
    static constexpr int kLeftFrequencySliderID = 2218;
    static constexpr int kLeftFrequencyStepperID = 2219;
    static constexpr int kLeftFrequencyEditID = 2221;
    static constexpr int kLeftLabelID = 2224;
    static constexpr int kLeftPlayID = 2225;
    static constexpr int kLeftLevelSliderID = 2226;
    static constexpr int kLeftLevelLabelID = 2227;
    static constexpr int kLeftWaveformID = 2228;
    static constexpr int kLinkChannelsID = 2232;
    static constexpr int kRightFrequencyGroupID = 2233;
    static constexpr int kRightFrequencySliderID = 2234;
    static constexpr int kRightFrequencyStepperID = 2235;
    static constexpr int kRightFrequencyEditID = 2236;
    static constexpr int kRightLabelID = 2238;
    static constexpr int kRightPlayID = 2239;
    static constexpr int kRightLevelSliderID = 2240;
    static constexpr int kRightLevelLabelID = 2241;
    static constexpr int kRightWaveformID = 2242;
    static constexpr int kLeftHalveID = 6111;
    static constexpr int kLeftDoubleID = 6112;
    static constexpr int kRightHalveID = 6113;
    static constexpr int kRightDoubleID = 6114;

    // The power amplifier's dialog and its controls.
    static constexpr int kPowerAmpTemplateID = 2998;
    static constexpr int kPAMPFrequencyGroupID = 2217;
    static constexpr int kPAMPVoltsACLabelID = 2230;
    static constexpr int kPAMPVoltsDCLabelID = 2231;
    static constexpr int kPAMPFrequencyEditID = 2251;
    static constexpr int kPAMPFrequencySliderID = 2252;
    static constexpr int kPAMPFrequencyStepperID = 2253;
    static constexpr int kPAMPHelpID = 2254;
    static constexpr int kPAMPHalveID = 2255;
    static constexpr int kPAMPDoubleID = 2256;
    static constexpr int kPAMPStartStopID = 2257;
    static constexpr int kPAMPAmplitudeEditID = 2258;
    static constexpr int kPAMPAmplitudeStepperID = 2259;
    static constexpr int kPAMPOffsetEditID = 2260;
    static constexpr int kPAMPOffsetStepperID = 2261;
    static constexpr int kPAMPWaveformID = 2262;

    // The generator's frequency limits in hertz.
    static constexpr double kMinimumFrequency = 0.25;
    static constexpr double kMaximumFrequency = 10000.0;

    // The window of the source, which does not own it; ends with Initialize.
    explicit GFunctionGeneratorWindow(ZIVASolvantaSource* source);
    // Hides both faces and deletes the bindings; sends nothing to the
    // generator, which keeps its output.
    ~GFunctionGeneratorWindow() override;

    const char* GetClassName() const override { return "GFunctionGeneratorWindow"; }

    // Makes both dialogs, reads the generator's channel settings, fills the
    // waveform lists and sets up the bindings and the amplifier's start
    // values.
    void Initialize();
    // Makes both platform dialogs, each bound to this window; true when both
    // exist.
    bool OSInitialize() override;

    // Shows the face of the mode (0 hidden, 1 function generator, 2 power
    // amplifier), stopping the face that is left first.
    virtual void ChangeMode(int mode);
    // 0 hides both dialogs, 1 shows the function generator's, 2 the power
    // amplifier's; any other value does nothing.
    void OSChangeMode(int mode);

    // Brings the function generator into the playing state asked for.
    void FuncGenStartStop(bool startLeft, bool startRight);
    // Starts or stops the power amplifier.
    void PowerAmpStartStop(bool start);
    void OnPAMPWaveformSelect();
    // Writes the function generator's frequencies, levels, Play texts and
    // the link box.
    void UpdateControls();
    void UpdatePowerAmpButton();
    // Sends the records given to channels 0 and 1, inside a pause of the
    // generator when asked; the result is that of the last call.
    bool ApplyParams(const VQFGenParams* first, bool sendFirstSync, const VQFGenParams* second,
                     bool sendSecondSync, bool pause);

    // The generator's frequency grid: the frequency (clamped to 0.25 ..
    // 10000 Hz) on the grid, and the decimals it is shown with.
    static double QuantizeFrequency(double hertz, int* decimals);
    // The binding takes the quantised frequency, shown with its decimals.
    void SetQuantizedFrequency(GXControlBinding* binding, double hertz);
    // The generator's level code of an amplitude, at most 100.
    static int VoltsToLevel(double volts);
    // A DC offset in 0.2 V steps, halves away from zero.
    static int VoltsToOffsetSteps(double volts);
    // The DC channel's record for an offset of that many steps.
    static VQFGenParams DCRecord(int steps);

    // Every change the user makes through a binding's controls.
    void BindingValueChanged(GXControlBinding* binding, double value, std::int32_t source) override;
    void OnBindingValueChanged(GXControlBinding* binding, double value, std::int32_t source);

    // The function generator's controls.
    void OnLeftPlay();
    void OnRightPlay();
    void OnLinkChannels();
    void OnLeftWaveformSelect();
    void OnRightWaveformSelect();
    void OnLeftFrequencyChanged();
    void OnRightFrequencyChanged();
    void OnLeftLevelChanged();
    void OnRightLevelChanged();
    void OnLeftFrequencyDouble();
    void OnRightFrequencyDouble();
    void OnLeftFrequencyHalve();
    void OnRightFrequencyHalve();
    // The power amplifier's.
    void OnPAMPStartStop();
    void OnPAMPFrequencyChanged();
    void OnPAMPFrequencyDouble();
    void OnPAMPFrequencyHalve();
    void OnPAMPAmplitudeChanged();
    void OnPAMPOffsetChanged();

    int Message(int message, void* data) override;

    int GetMode() const { return mMode; }
    ZIVASolvantaSource* GetSource() const { return mSource; }
    const VQFGenParams& GetLeftParams() const { return mLeft; }
    const VQFGenParams& GetRightParams() const { return mRight; }
    const VQFGenParams& GetACParams() const { return mAC; }
    const VQFGenParams& GetDCParams() const { return mDC; }
    int GetPlaying() const { return mPlaying; }
    bool IsLinked() const { return mLinked; }
    bool IsRunning() const { return mRunning; }
    // The binding under the number (4096 to 4100); null for any other.
    GXControlBinding* GetBinding(int bindingNumber) const;
    CWinFloatingDlg* GetFuncGenDialog() const { return mFuncGenDialog; }
    CWinFloatingDlg* GetPowerAmpDialog() const { return mPowerAmpDialog; }
    // The two dialogs as the dialog bridge takes them; null before they exist.
    GXPlatformWindow* OSGetFuncGenDialog() const;
    GXPlatformWindow* OSGetPowerAmpDialog() const;

private:
    bool LeftPlays() const { return mPlaying == kLeftPlaying || mPlaying == kBothPlaying; }
    bool RightPlays() const { return mPlaying == kRightPlaying || mPlaying == kBothPlaying; }
    // One channel's shared work: its record, channel number and controls.
    void OnWaveformSelect(VQFGenParams& record, int channel, int comboID, bool plays);
    void OnFrequencyChanged(VQFGenParams& record, int channel, int bindingNumber, bool plays);
    void OnLevelChanged(VQFGenParams& record, int channel, int sliderID, bool plays);
    void StepFrequency(VQFGenParams& record, int channel, double factor, bool plays);
    void StepPAMPFrequency(double factor);
    // Sends one function-generator record to its channel, inside a pause.
    void SendChannel(const VQFGenParams& record, int channel);
    // Sends the amplifier's two records, inside a pause.
    void SendPowerAmp();
    // Deletes both platform dialogs.
    void OSDeleteDialogs();

    CWinFloatingDlg* mFuncGenDialog = nullptr;
    CWinFloatingDlg* mPowerAmpDialog = nullptr;
    int mMode = kHiddenMode;
    VQFGenParams mLeft;
    VQFGenParams mRight;
    int mPlaying = kNonePlaying;
    bool mLinked = false;
    VQFGenParams mAC;
    VQFGenParams mDC;
    bool mRunning = false;
    std::array<std::unique_ptr<GXControlBinding>, kBindingCount> mBindings;
    ZIVASolvantaSource* mSource;
};
