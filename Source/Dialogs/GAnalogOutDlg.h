// The "Analog Out" dialog: the waveform of the interface's function
// generator, its frequency and amplitude within what the output can make,
// and whether user parameters follow them. Off has neither frequency nor
// amplitude, DC no frequency.
#pragma once

#include "GXPlatformDlg.h"

struct SAnalogOutSettings;

class GAnalogOutDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2888,
        kAmplitudeID = 1331,
        kAmplitudeRangeID = 1332,
        kCreateParametersID = 1333,
        kFrequencyID = 1334,
        kFrequencyRangeID = 1335,
        kWaveformID = 1336,
        kHelpTopic = 78
    };
    static constexpr double kMinimumFrequency = 0.5;
    static constexpr double kMaximumFrequency = 166.0;
    static constexpr double kMinimumAmplitude = 0.0;
    static constexpr double kMaximumAmplitude = 4.0;

    GAnalogOutDlg() = default;
    ~GAnalogOutDlg() override = default;

    // The record is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SAnalogOutSettings* settings);
    // Another waveform: the fields it has are enabled and show the record's
    // values, which replace anything typed.
    void OnWaveform();
    bool OnOK() override;
    void OnHelp() override;

private:
    // The message with the limit in place of its placeholder, then the field
    // takes the focus with its text selected; answers false to refuse OK.
    bool Refuse(const wchar_t* key, const wchar_t* placeholderKey, double limit, int fieldID);

    SAnalogOutSettings* mSettings = nullptr;
};
