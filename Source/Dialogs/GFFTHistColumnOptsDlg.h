// The options of FFT and histogram columns, which can change only their
// colour and displayed precision. Several columns may be edited at once: a
// setting on which they differ shows without a choice and stays unknown
// unless the user makes one.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SColumnDisplayOptions;

class GFFTHistColumnOptsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2948,
        kColorComboID = 1957,
        kColorButtonID = 1958,
        kDecimalPlacesID = 1959,
        kScientificID = 1960,
        kPrecisionComboID = 1961,
        kSignificantFiguresID = 1962,
        kHelpTopic = 42
    };

    GFFTHistColumnOptsDlg() = default;
    ~GFFTHistColumnOptsDlg() override = default;

    // The record is borrowed for the run.
    void Initialize(GXPlatformWindow* window, SColumnDisplayOptions* record);
    // Never refuses.
    bool OnOK() override;
    void OnHelp() override;

    void OnColorButton();
    void OnColorCombo();
    // The kind radios: the precision list starts at 0 for decimal places,
    // at 1 for significant figures.
    void OnDecimalPlaces();
    void OnSignificantFigures();
    // The scientific box was clicked: it stops offering "unknown".
    void OnScientificNotation();

private:
    void OnKind(bool decimalPlaces);

    SColumnDisplayOptions* mRecord = nullptr;
    std::vector<int> mKindGroup;
};
