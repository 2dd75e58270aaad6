// The options of an integral box: displayed precision and its kind, the
// show-on-graph and entire-range switches (each may be left undecided) and,
// through the appearance dialog, its font and colours.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SGUIHelperDataDlgOptions;

class GHelperIntegralOptionsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2971,
        kAppearanceID = 2157,
        kDecimalPlacesID = 2158,
        kPrecisionComboID = 2159,
        kShowOnGraphID = 2160,
        kSignificantFiguresID = 2161,
        kEntireRangeID = 2162,
        kHelpTopic = 21
    };

    GHelperIntegralOptionsDlg() = default;
    ~GHelperIntegralOptionsDlg() override = default;

    // The record is borrowed.
    void Initialize(GXPlatformWindow* window, SGUIHelperDataDlgOptions* options);
    void OnDecimalPlaces();
    void OnSignificantFigures();
    void OnAppearance();
    void OnShowOnGraph();
    void OnEntireRange();
    bool OnOK() override;
    void OnHelp() override;

private:
    SGUIHelperDataDlgOptions* mOptions = nullptr;
    std::vector<int> mKindIDs;
};
