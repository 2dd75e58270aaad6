// The "Bin and Frequency Options" page of the histogram options sheet: the
// bin size and start, the bin axis's label and scaling, the columns counted,
// whether they are stacked, and the frequency axis's label and scaling, for
// every histogram edited together. The frequency axis counts, so its limits
// are whole numbers.
#pragma once

#include "GXPlatformDlg.h"

#include <string>
#include <vector>

struct SGUIGraphHistogramMultiDlgOptions;

class GGraphHistogramAxesPanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2967,
        kBinScalingID = 1416,
        kBinLabelID = 1417,
        kBinSizeID = 1418,
        kBinStartID = 1419,
        kBinRightID = 1420,
        kBinLeftID = 1421,
        kFrequencyScalingID = 1526,
        kFrequencyLabelID = 1527,
        kColumnsID = 1528,
        kFrequencyTopID = 1529,
        kFrequencyBottomID = 1530,
        kStackID = 1531
    };

    GGraphHistogramAxesPanel() = default;
    ~GGraphHistogramAxesPanel() override = default;

    // The page and the record are borrowed for the sheet's life.
    void Attach(GXPlatformWindow* page, SGUIGraphHistogramMultiDlgOptions* record);

    // Stores the controls into the record; run when the page is left.
    void GetControls() override;
    // Fills the controls from the record; run when the page is shown.
    void SetControls() override;

    // --- Control handlers ---
    void OnBinSizeEdited();
    void OnBinStartEdited();
    void OnBinScaling();
    void OnFrequencyScaling();
    void OnStackClicked();

    // The data sets whose columns can be counted: neither histogram nor FFT
    // data sets.
    static std::vector<int> OfferedDataSets();
    // A typed count: the number truncated toward zero; false, leaving the
    // count, for a text that is no number or lies beyond the whole numbers.
    static bool ParseCount(const std::wstring& text, int* count);

private:
    // The limit edits are enabled while the scaling is known and takes
    // typed limits.
    void EnableLimits(int scalingID, int minimumID, int maximumID);

    SGUIGraphHistogramMultiDlgOptions* mRecord = nullptr;
};
