/*
 * Runs the calibration of a spectrometer: a dark spectrum with the lamp off, a warm-up countdown,
 * then a reference spectrum with the lamp on. Initialize takes the dark reading and starts the
 * timer, whose ticks lead to OnWarmUpComplete. OnFinishCalibration then searches for an
 * integration time and takes the reference at it. The spectra and the time go straight into the
 * caller's record. mWarmUpDone, mReferenceDone and the record's calibrationDisabled together
 * decide which buttons are enabled and whether OnOK accepts.
 */
#include "GSpectrometerCalibrationDlg.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSpectrometerCalibrationDlgData.h"
#include "ZIVASpectrometerSource.h"

#include <algorithm>
#include <cmath>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

std::wstring Replace(const std::wstring& text, const wchar_t* placeholderKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(text, Text(placeholderKey), value);
}

// Falls back to the rounded default when the setting's value can't be turned into an int, and to 0
// when the default can't either.
int KeyRounded(const wchar_t* key, double defaultValue)
{
    const int otherwise = GCheckedNumbers::RoundToIntegerOr<int>(defaultValue, 0);
    return GCheckedNumbers::RoundToIntegerOr<int>(GTextUtils::GetNumberByKey(key, defaultValue), otherwise);
}

// The pixel's wavelength; NaN for a pixel the source does not have.
double WavelengthOf(ZIVASpectrometerSource& source, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= source.GetWavelengths().size())
        return NAN;
    return source.GetWavelengthFromIndex(index);
}

// Holds off system sleep while the reference search runs.
class StPreventSleep
{
public:
    // Looks up the application object once, so the destructor releases the same one. Because it
    // works by scope, sleep is allowed again on every return path.
    StPreventSleep() : mBrain(GetAppBrain())
    {
        if (mBrain)
            mBrain->PreventSleep();
    }
    ~StPreventSleep()
    {
        if (mBrain)
            mBrain->AllowSleep();
    }
    // A copy would call AllowSleep a second time for one PreventSleep.
    StPreventSleep(const StPreventSleep&) = delete;
    StPreventSleep& operator=(const StPreventSleep&) = delete;

private:
    GApplicationBrain* mBrain;
};
} // namespace

GSpectrometerCalibrationDlg::GSpectrometerCalibrationDlg() : mTimerTarget(this) {}

// The timer was given the address of mTimerTarget, a member, so it is stopped before the members
// are destroyed.
GSpectrometerCalibrationDlg::~GSpectrometerCalibrationDlg()
{
    mTimer.Stop();
}

void GSpectrometerCalibrationDlg::Enable(int controlID, bool enable)
{
    GDialogs::OSEnableControl(mPlatformDialog, controlID, enable);
}

// Equal sizes with a non-empty dark mean that neither spectrum is missing and that they can be
// compared pixel by pixel.
bool GSpectrometerCalibrationDlg::HaveSpectra() const
{
    return mData && !mData->darkSpectrum.empty() && mData->darkSpectrum.size() == mData->referenceSpectrum.size();
}

void GSpectrometerCalibrationDlg::Initialize(GXPlatformWindow* window, SSpectrometerCalibrationDlgData* data)
{
    mPlatformDialog = window;
    mData = data;
    mReferenceDone = false;
    mWarmUpDone = false;
    mSP2Samples = KeyRounded(L"ZUZI_SPECTROMETER_SP2_CALIBRATE_NUMBERSAMPLES", 15);
    mSP2DarkTime = KeyRounded(L"ZUZI_SPECTROMETER_SP2_DARKSAMPLETIME", 70);
    Enable(kFinishID, false);
    Enable(kInstructionID, false);

    ZIVASpectrometerSource* source = data ? data->source : nullptr;
    if (!GUtils::Assert(source != nullptr, __FILE__, "GSpectrometerCalibrationDlg::Initialize", __LINE__))
        return;

    // Kept for the search, which looks for its peak between these two pixels only.
    mRangeMinIndex = source->GetIndexFromWavelength(source->GetWavelengthRangeMin());
    mRangeMaxIndex = source->GetIndexFromWavelength(source->GetWavelengthRangeMax());
    std::wstring range = Text(L"ZUZI_SPEC_CALIB_DLG_TITLE_RANGE");
    range = Replace(range, L"ZUZI_SPEC_CALIB_WAVELENGTH_MIN_SUB",
                    GTextUtils::ConvertNumberToPrecisionString(WavelengthOf(*source, mRangeMinIndex), 1, true));
    range = Replace(range, L"ZUZI_SPEC_CALIB_WAVELENGTH_MAX_SUB",
                    GTextUtils::ConvertNumberToPrecisionString(WavelengthOf(*source, mRangeMaxIndex), 1, true));
    GDialogs::OSSetDialogTitle(window, Text(L"ZUZI_SPEC_CALIB_DLG_TITLE") + L" - " + range);
    Enable(kOKID, false);

    // The dark, lamp off.
    source->EnableStrobe(0);
    // The scan count and the time have lower limits of 10 and 4: a source set to 3 scans is still
    // read with 10. An SP2 uses its own two settings instead.
    int samples = std::max(source->GetNumScans(), 10);
    int integrationTime = std::max(source->GetSampleTimeMin(), 4);
    if (source->IsSP2Model())
    {
        samples = mSP2Samples;
        integrationTime = mSP2DarkTime;
    }
    // A failed reading only shows the message; the warm-up starts all the same.
    if (!source->GetDarkValues(data->darkSpectrum, integrationTime, 0, samples, false, true))
        GUtils::MessageBoxW(Text(L"ZUZI_SPECTROMETER_CALIBRATIONS_BAD_COLLECTION"));

    // The lamp warms up.
    source->EnableStrobe(1);
    mWarmUpSeconds = static_cast<unsigned>(source->GetWarmUpTime());
    ShowWaiting();
    mTimer.Initialize(kTimerMs, &mTimerTarget, Msg::kTimerTick);
    mTimer.Start();
}

void GSpectrometerCalibrationDlg::ShowWaiting()
{
    GDialogs::OSSetControlText(mPlatformDialog, kWarmUpTextID,
                               Replace(Text(L"ZUZI_SPECTROMETER_WAITING"), L"ZUZI_SPECTROMETER_WAITING_SUB",
                                       GTextUtils::ConvertUnsignedToString(mWarmUpSeconds)));
}

// With 3 seconds set, the ticks show 3, 2 and 1, and the fourth completes the warm-up. Testing for
// zero before the decrement keeps the unsigned counter from wrapping.
void GSpectrometerCalibrationDlg::OnTimer()
{
    if (mWarmUpSeconds == 0)
    {
        OnWarmUpComplete();
        return;
    }
    ShowWaiting();
    GDialogs::OSInvalidateControl(mPlatformDialog, kWarmUpTextID);
    --mWarmUpSeconds;
}

void GSpectrometerCalibrationDlg::OnWarmUpComplete()
{
    GDialogs::OSSetControlText(mPlatformDialog, kWarmUpTextID, Text(L"ZUZI_SPECTROMETER_WARMUP_COMPLETE"));
    Enable(kEndWarmUpID, false);
    // With calibration disabled the buttons stay off. mWarmUpDone below lets OnDisableCalibration
    // enable them if the box is unticked later.
    if (!mData || !mData->calibrationDisabled)
    {
        Enable(kInstructionID, true);
        Enable(kFinishID, true);
    }
    mTimer.Stop();
    mWarmUpDone = true;
}

// Halves its step on each pass until the peak falls between lo and hi. Returns false when a
// reading fails, without setting the result, or when the steps run out and the peak is too close
// to the dark.
bool GSpectrometerCalibrationDlg::SearchIntegrationTime(int* found)
{
    ZIVASpectrometerSource& source = *mData->source;
    const int minimum = source.GetSampleTimeMin();
    const int maximum = source.GetSampleTimeMax();
    // Starts near the middle with the first power of two that is at least half of it. For a range
    // of 4 to 1000, t is 502, the step 256 and the first time tried 506, so there are at most nine
    // readings.
    int t = (minimum + maximum) / 2;
    int step = 1;
    while (step < t / 2)
        step *= 2;
    t += minimum;

    const double imax = source.GetMaximumIntensity();
    const bool sp2 = source.IsSP2Model();
    // The target band is a share of the full intensity. With a maximum of 4000 the defaults give
    // 3400 to 3800, or 3600 to 3800 for an SP2.
    const double lo = GTextUtils::GetNumberByKey(sp2 ? L"ZUZI_SPECTROMETER_SP2_PEAKRANGEMIN"
                                                     : L"ZUZI_SPECTROMETER_PEAKRANGEMIN",
                                                 sp2 ? 0.9 : 0.85) *
                      imax;
    const double hi = GTextUtils::GetNumberByKey(sp2 ? L"ZUZI_SPECTROMETER_SP2_PEAKRANGEMAX"
                                                     : L"ZUZI_SPECTROMETER_PEAKRANGEMAX",
                                                 0.95) *
                      imax;
    // The indices are passed as unsigned, so a negative one must become 0 first or it would turn
    // into a huge number.
    const unsigned first = static_cast<unsigned>(std::max(0, mRangeMinIndex));
    const unsigned last = static_cast<unsigned>(std::max(0, mRangeMaxIndex));
    for (;;)
    {
        // Asks for a single scan, as these readings only steer the search; OnFinishCalibration
        // repeats the reference with the full count.
        if (!source.GetValuesFromDevice(mData->referenceSpectrum, t, 0, 1, false, false))
            return false;
        const double peak = GUtils::FindMaximum(mData->referenceSpectrum, nullptr, first, last);
        std::wstring diagnostic = Text(L"ZUZI_SPECTROMETER_DIAGNOSTIC");
        diagnostic = Replace(diagnostic, L"ZUZI_SPECTROMETER_DIAGNOSTIC_SAMPLE_TIME_SUB",
                             GTextUtils::ConvertIntToString(t));
        diagnostic = Replace(diagnostic, L"ZUZI_SPECTROMETER_DIAGNOSTIC_PEAK_SUB",
                             GTextUtils::ConvertNumberToPrecisionString(peak, 0, true));
        GDialogs::OSSetControlText(mPlatformDialog, kInstructionID, diagnostic);
        GDialogs::OSInvalidateControl(mPlatformDialog, kInstructionID);

        // Too weak a peak needs a longer time and too strong a one a shorter; a peak inside the
        // band leaves t as it was measured.
        if (lo > peak)
            t = std::min(t + step, maximum);
        else if (peak > hi)
            t = std::max(t - step, minimum);

        if (GUtils::IsBetween(lo, peak, hi))
        {
            *found = t;
            return true;
        }
        // The step has reached 1, so the loop ends here at the latest.
        if (step <= 1)
        {
            // The band is out of reach: a reference well above the dark
            // still serves.
            const double darkPeak = GUtils::FindMaximum(mData->darkSpectrum, nullptr, first, last);
            *found = t;
            return peak >= darkPeak + kMinimumPeakAboveDark;
        }
        step /= 2;
    }
}

void GSpectrometerCalibrationDlg::OnFinishCalibration()
{
    if (!mData || !GUtils::Assert(mData->source != nullptr, __FILE__,
                                  "GSpectrometerCalibrationDlg::OnFinishCalibration", __LINE__))
        return;
    // Created after the checks, so it covers the search and the final reading that follows.
    const StPreventSleep awake;
    // Keeps the button from starting a second run while this one is busy.
    Enable(kFinishID, false);
    ZIVASpectrometerSource& source = *mData->source;
    const int samples = std::max(source.GetNumScans(), 10);
    int t = 0;
    bool done = SearchIntegrationTime(&t);
    if (done)
    {
        mData->integrationTime = t;
        done = source.GetValuesFromDevice(mData->referenceSpectrum, t, 0,
                                          source.IsSP2Model() ? mSP2Samples : samples, false, true);
    }
    if (!done)
    {
        GUtils::MessageBoxW(Text(L"ZUZI_SPECTROMETER_CALIBRATIONS_BAD_COLLECTION"));
        return;
    }
    // Set only after the final reading succeeds, so a good search alone doesn't let OnOK through.
    mReferenceDone = true;
    Enable(kOKID, HaveSpectra() || mData->calibrationDisabled);
}

// Ticking the box opens OK at once, as no spectra are needed. Unticking it brings back the state
// that fits the progress so far: a finished reference, a finished warm-up or neither.
void GSpectrometerCalibrationDlg::OnDisableCalibration()
{
    if (!mData)
        return;
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kDisableID, &checked);
    mData->calibrationDisabled = checked;
    if (checked)
    {
        Enable(kInstructionID, false);
        Enable(kFinishID, false);
        Enable(kOKID, true);
    }
    else if (mReferenceDone)
    {
        Enable(kInstructionID, true);
        Enable(kOKID, HaveSpectra());
    }
    else
    {
        if (mWarmUpDone)
        {
            Enable(kInstructionID, true);
            Enable(kFinishID, true);
        }
        Enable(kOKID, false);
    }
}

// Applies the same conditions that enable the OK button, so the dialog can't be accepted early by
// another route.
bool GSpectrometerCalibrationDlg::OnOK()
{
    return mData && (mData->calibrationDisabled || (mReferenceDone && HaveSpectra()));
}

void GSpectrometerCalibrationDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
