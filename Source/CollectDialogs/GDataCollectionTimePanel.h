// The time-based page of the collection settings: the experiment length in
// a unit, the sampling rate as samples per unit or units per sample, the
// sample at time zero and continuous collection, with the number of
// samples, the warnings about the interfaces and sensors connected and the
// too-many-samples line kept current. Every change goes to the dialog's
// record copy at once.
#pragma once

#include "GXPlatformDlg.h"

#include <string>

class GCollectionRecord;

class GDataCollectionTimePanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kModeComboID = 2349,
        kLengthEditID = 1816,
        kUnitsComboID = 1818,
        kSampleAtZeroID = 1825,
        kContinuousID = 1815,
        kOversampleID = 1819,
        kRateEditID = 1823,
        kRateLabelID = 1824,
        kPeriodEditID = 1826,
        kPeriodLabelID = 1827,
        kSamplesLabelID = 1822,
        kSamplesID = 1821,
        kWarningsID = 1831,
        kTooManySamplesID = 1499
    };
    // Past this many samples (without continuous collection) the page warns.
    static constexpr unsigned kTooManySamples = 35000;

    GDataCollectionTimePanel() = default;
    ~GDataCollectionTimePanel() override = default;

    // The record copy is borrowed for the page's life.
    void Initialize(GXPlatformWindow* page, GCollectionRecord* record);
    void SetControls() override;
    void GetControls() override;

    // Control handlers.
    void OnUnitsCombo();
    void OnLengthChanged();
    void OnContinuous();
    void OnSampleAtZero();
    void OnRateChanged();
    void OnPeriodChanged();

    void UpdateRateLabel();
    void UpdatePeriodLabel();
    // The rate rounded to the decimals, with the rounding artefacts of
    // common rates turned back into whole numbers.
    std::wstring GetSampleString(double rate, int decimals) const;
    void UpdateSampleInfo();

private:
    int Unit() const;
    // The edit's number after the numeric filter.
    double ReadFilteredNumber(int editID);

    GCollectionRecord* mRecord = nullptr;
    // The rate edits may react to their changes.
    bool mEditGuard = false;
};
