// The FFT graph options dialog: the title and its colour, the legend and
// peak frequency, the transform's settings (trend removal, window, a
// restricted range of the base column), the grid, the base and data
// columns, and the frequency and amplitude axes, for every FFT graph edited
// together. A setting the graphs disagree on shows no value and is applied
// only once the user sets it. OK reads the controls and checks the record
// before the dialog closes.
#pragma once

#include "GXPlatformDlg.h"
#include "SAxisLimitPairs.h"

#include <string>
#include <vector>

struct SGUIGraphFFTOptions;

class GGraphFFTOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2966,
        kAmplitudeLabelID = 1949,
        kAmplitudeTopID = 1950,
        kAmplitudeBottomID = 1951,
        kAmplitudeScalingID = 1952,
        kFrequencyLabelID = 1953,
        kFrequencyRightID = 1954,
        kFrequencyLeftID = 1955,
        kFrequencyScalingID = 1956,
        kAmplitudeLogID = 1963,
        kBaseColumnID = 1964,
        kDataColumnsID = 1965,
        kTitleID = 1966,
        kRemoveTrendID = 1968,
        kFrequencyLogID = 1969,
        kMajorColorComboID = 1970,
        kMajorColorButtonID = 1971,
        kMajorStyleID = 1972,
        kMinorColorComboID = 1973,
        kMinorColorButtonID = 1974,
        kMinorStyleID = 1975,
        kPeakFrequencyID = 1977,
        kRestrictID = 1978,
        kRestrictMaxID = 1979,
        kRestrictMinID = 1980,
        kLegendID = 1981,
        kTitleColorComboID = 1982,
        kTitleColorButtonID = 1983,
        kWindowID = 1984,
        kInsertSymbolID = 2037,
        kHelpID = 2153,
        kFirstSymbolCommand = 4345,
        kLastSymbolCommand = 4443,
        kHelpTopic = 5
    };

    GGraphFFTOptionsDlg() = default;
    ~GGraphFFTOptionsDlg() override = default;

    // The record is borrowed for the dialog's run.
    void Initialize(GXPlatformWindow* window, SGUIGraphFFTOptions* record);
    // Reads the controls into the record, then checks it.
    bool OnOK() override;
    void OnHelp() override;

    // Whether the record may be applied; a refusal shows its message and
    // puts the focus on the control to mend. Yes/No questions may let a
    // record without a base or data column through.
    bool ValidateGraphFFTOptions();

    // --- Control handlers ---
    void OnTitleColorButton();
    void OnTitleColorCombo();
    void OnMajorColorButton();
    void OnMajorColorCombo();
    void OnMinorColorButton();
    void OnMinorColorCombo();
    void OnTitleEdited();
    // The peak frequency is part of the legend.
    void OnLegendClicked();
    // The peak frequency, trend and window boxes.
    void OnSwitchClicked(int boxID);
    void OnRestrictClicked();
    // Another base column offers the data sets that have it.
    void OnBaseColumn();
    void OnFrequencyScaling();
    void OnAmplitudeScaling();
    // A log box shows the limits kept for its new state.
    void OnFrequencyLog();
    void OnAmplitudeLog();
    void OnFrequencyLeftTextChanged();
    void OnFrequencyRightTextChanged();
    void OnAmplitudeBottomTextChanged();
    void OnAmplitudeTopTextChanged();
    void OnInsertSymbolButton(int x, int y);
    void OnSymbolCommand(int commandID);

    // The labels 1964 offers.
    const std::vector<std::wstring>& GetBaseLabels() const { return mBaseLabels; }

private:
    // The data sets 1965 offers for the base label, leaving out FFT data
    // sets and, unless keepHistograms, histogram data sets.
    static std::vector<int> OfferedDataSets(const std::wstring& baseLabel, bool keepHistograms);
    std::wstring SelectedBaseLabel() const;
    // The dialog's own writes are no typing of the user's.
    void WriteText(int controlID, const std::wstring& text);
    void EnableTypedLimits(int scalingID, int minimumID, int maximumID);
    void StoreTypedLimit(int editID, SAxisLimitPairs* pairs, bool log, int index);
    void ShowPair(SAxisLimitPairs* pairs, bool log, int minimumID, int maximumID);
    // The message of the key (none for null), the focus to the control.
    bool Refuse(const wchar_t* key, int focusID);
    // The first refusal of the frequency and amplitude limit chain.
    bool CheckLimits();
    bool CheckRestrictedRange();

    SGUIGraphFFTOptions* mRecord = nullptr;
    std::vector<std::wstring> mBaseLabels;
    SAxisLimitPairs mFrequencyPairs;
    SAxisLimitPairs mAmplitudePairs;
    bool mControlsReady = true;
};
