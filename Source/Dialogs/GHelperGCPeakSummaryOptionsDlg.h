// The options of the peak summary table: displayed precision and its kind and,
// through the appearance dialog, its font and colours.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SGCPeakIntegralSummaryOptions;

class GHelperGCPeakSummaryOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2957,
        kAppearanceID = 2033,
        kDecimalPlacesID = 2034,
        kPrecisionComboID = 2035,
        kSignificantFiguresID = 2036,
        kHelpTopic = 21
    };

    GHelperGCPeakSummaryOptionsDlg() = default;
    ~GHelperGCPeakSummaryOptionsDlg() override = default;

    // The record is borrowed.
    void Initialize(GXPlatformWindow* window, SGCPeakIntegralSummaryOptions* options);
    void OnDecimalPlaces();
    void OnSignificantFigures();
    void OnAppearance();
    bool OnOK() override;
    void OnHelp() override;

private:
    void OnKind(int clickedID);

    SGCPeakIntegralSummaryOptions* mOptions = nullptr;
    std::vector<int> mKindIDs;
};
