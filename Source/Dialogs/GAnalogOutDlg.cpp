/*
 * Shows a borrowed record of waveform, frequency and amplitude and writes the checked entries back
 * to it. Initialize must run first: it fills the controls and ends in OnWaveform, which decides
 * what fields the chosen waveform can use. OnOK reads the controls again, checks the frequency
 * before the amplitude and passes a bad field to Refuse, whose false becomes the dialog's answer.
 */
#include "GAnalogOutDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SAnalogOutSettings.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
std::wstring Shown(double value)
{
    return GTextUtils::ConvertNumberToString(value, 3, 0, false);
}

// The range label's text with its two limits put in.
std::wstring RangeText(const wchar_t* key, double low, double high)
{
    // The placeholders are strings of their own, found by adding _LOW and _HIGH to the label's
    // key. In the frequency label they give way to the texts of 0.5 and 166.
    const std::wstring base = GTextUtils::GetStringByKey(key);
    const std::wstring lowKey = std::wstring(key) + L"_LOW";
    const std::wstring highKey = std::wstring(key) + L"_HIGH";
    const std::wstring withLow =
        GTextUtils::ReplaceAll(base, GTextUtils::GetStringByKey(lowKey.c_str()), Shown(low));
    return GTextUtils::ReplaceAll(withLow, GTextUtils::GetStringByKey(highKey.c_str()), Shown(high));
}

// The field's number; NaN unless the whole text is one.
double NumberIn(GXPlatformWindow* window, int editID)
{
    std::wstring text;
    GDialogs::OSGetControlText(window, editID, &text);
    double value = 0.0;
    // NaN lets OnOK catch unreadable and infinite input with one std::isfinite test.
    if (!GTextUtils::TryConvertStringToNumber(text, &value))
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}
} // namespace

void GAnalogOutDlg::Initialize(GXPlatformWindow* window, SAnalogOutSettings* settings)
{
    if (!GUtils::Assert(window != nullptr && settings != nullptr, __FILE__, "GAnalogOutDlg::Initialize",
                        __LINE__))
        return;
    mPlatformDialog = window;
    mSettings = settings;
    // The names are taken as one run of the string table, so the entries from WAVE1 to WAVE7 must
    // stay together and in order: the list position is the waveform number in the record.
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_ANALOG_WAVE1");
    const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_ANALOG_WAVE7");
    GDialogs::SetListContentsFromStringTable(mPlatformDialog, kWaveformID, first, last + 1, std::wstring(),
                                             mSettings->waveform, true);
    GDialogs::OSSetControlText(mPlatformDialog, kFrequencyID, Shown(mSettings->frequency));
    GDialogs::OSSetControlText(mPlatformDialog, kFrequencyRangeID,
                               RangeText(L"ZUZI_ANALOG_OUT_FREQRANGE", kMinimumFrequency, kMaximumFrequency));
    GDialogs::OSSetControlText(mPlatformDialog, kAmplitudeID, Shown(mSettings->amplitude));
    GDialogs::OSSetControlText(mPlatformDialog, kAmplitudeRangeID,
                               RangeText(L"ZUZI_ANALOG_OUT_VOLTRANGE", kMinimumAmplitude, kMaximumAmplitude));
    GDialogs::OSSetButtonChecked(mPlatformDialog, kCreateParametersID, mSettings->createConstant);
    // Comes last because it reads the selection back from the filled list.
    OnWaveform();
}

void GAnalogOutDlg::OnWaveform()
{
    if (!mSettings)
        return;
    // Everything is enabled first, which undoes what an earlier choice of waveform 0 or 1 switched
    // off.
    for (const int id : {kFrequencyID, kAmplitudeID, kCreateParametersID})
        GDialogs::OSEnableControl(mPlatformDialog, id, true);
    int waveform = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kWaveformID, &waveform, true);
    // The 0 is only shown; the record keeps its number. With a frequency of 50, waveform 1 shows 0
    // and a change to waveform 2 shows 50 again.
    GDialogs::OSSetControlText(mPlatformDialog, kFrequencyID,
                               waveform == 1 ? L"0" : Shown(mSettings->frequency));
    GDialogs::OSSetControlText(mPlatformDialog, kAmplitudeID,
                               waveform == 0 ? L"0" : Shown(mSettings->amplitude));
    if (waveform == 0)
    {
        for (const int id : {kFrequencyID, kAmplitudeID, kCreateParametersID})
            GDialogs::OSEnableControl(mPlatformDialog, id, false);
        // Another waveform enables the box again but does not bring the tick back.
        GDialogs::OSSetButtonChecked(mPlatformDialog, kCreateParametersID, false);
    }
    else if (waveform == 1)
        GDialogs::OSEnableControl(mPlatformDialog, kFrequencyID, false);
}

bool GAnalogOutDlg::Refuse(const wchar_t* key, const wchar_t* placeholderKey, double limit, int fieldID)
{
    std::wstring text = GTextUtils::GetStringByKey(key);
    // Messages without a limit pass a null placeholder key, and the limit is then ignored.
    if (placeholderKey)
        text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(placeholderKey), Shown(limit));
    GUtils::MessageBoxW(text);
    GDialogs::OSSetFocus(mPlatformDialog, fieldID);
    GDialogs::OSSetEditSelection(mPlatformDialog, fieldID, 0, -1);
    return false;
}

bool GAnalogOutDlg::OnOK()
{
    if (!mSettings)
        return false;
    int waveform = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kWaveformID, &waveform, true);
    mSettings->waveform = waveform;

    bool passed = true;
    const double frequency = NumberIn(mPlatformDialog, kFrequencyID);
    // Waveforms 0 and 1 skip the limits: with 1 the field holds 0, which the minimum of 0.5 would
    // refuse. The finite test comes first because NaN compares false with both limits.
    if (waveform != 0 && waveform != 1)
    {
        if (!std::isfinite(frequency))
            passed = Refuse(L"ZUZI_ANALOG_OUT_BAD_FREQ", nullptr, 0.0, kFrequencyID);
        else if (frequency < kMinimumFrequency)
            passed = Refuse(L"ZUZI_ANALOG_OUT_FREQ_TOO_SMALL", L"ZUZI_ANALOG_OUT_FREQ_TOO_SMALL_SUB",
                            kMinimumFrequency, kFrequencyID);
        else if (frequency > kMaximumFrequency)
            passed = Refuse(L"ZUZI_ANALOG_OUT_FREQ_TOO_BIG", L"ZUZI_ANALOG_OUT_FREQ_TOO_BIG_SUB",
                            kMaximumFrequency, kFrequencyID);
    }
    // The amplitude waits until the frequency has passed, so at most one message appears. The
    // limits themselves are accepted: 4 is stored, 4.1 is refused.
    if (passed)
    {
        mSettings->frequency = frequency;
        const double amplitude = NumberIn(mPlatformDialog, kAmplitudeID);
        if (!std::isfinite(amplitude))
            passed = Refuse(L"ZUZI_ANALOG_OUT_BAD_AMPLITUDE", nullptr, 0.0, kAmplitudeID);
        else if (amplitude < kMinimumAmplitude)
            passed = Refuse(L"ZUZI_ANALOG_OUT_AMPLITUDE_TOO_SMALL",
                            L"ZUZI_ANALOG_OUT_AMPLITUDE_TOO_SMALL_SUB", kMinimumAmplitude, kAmplitudeID);
        else if (amplitude > kMaximumAmplitude)
            passed = Refuse(L"ZUZI_ANALOG_OUT_AMPLITUDE_TOO_BIG", L"ZUZI_ANALOG_OUT_AMPLITUDE_TOO_BIG_SUB",
                            kMaximumAmplitude, kAmplitudeID);
        else
            mSettings->amplitude = amplitude;
    }
    bool create = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kCreateParametersID, &create);
    mSettings->createConstant = create;
    return passed;
}

void GAnalogOutDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
