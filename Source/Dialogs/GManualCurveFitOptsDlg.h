// The manual curve-fit options dialog: the value and increment of each
// coefficient of a curve-fit box, its displayed precision, three display
// switches (each may be left undecided) and, through the appearance dialog,
// its font and colours. The edits' change flags are set by the window as the
// user types; OK checks only what the user changed.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SGUIHelperDataCurveFitDlgOptions;

class GManualCurveFitOptsDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2975,
        kAppearanceID = 2287,
        kDecimalPlacesID = 2288,
        kPrecisionComboID = 2289,
        kFirstIncrementID = 2290,
        kFirstValueID = 2296,
        kFirstNameID = 2302,
        kShowOnGraphID = 2308,
        kShowErrorID = 2309,
        kSignificantFiguresID = 2310,
        kEntireRangeID = 2311,
        kHelpTopic = 26,
        // The appearance dialog's kind for analysis boxes.
        kAppearanceKind = 2
    };
    static constexpr int kRows = 6;

    GManualCurveFitOptsDlg() = default;
    ~GManualCurveFitOptsDlg() override = default;

    // The record is borrowed.
    void Initialize(GXPlatformWindow* window, SGUIHelperDataCurveFitDlgOptions* options);
    void OnDecimalPlaces();
    void OnSignificantFigures();
    void OnAppearance();
    bool OnOK() override;
    void OnHelp() override;

    SGUIHelperDataCurveFitDlgOptions* GetOptions() const { return mOptions; }
    const std::vector<int>& GetValueIDs() const { return mValueIDs; }
    const std::vector<int>& GetIncrementIDs() const { return mIncrementIDs; }

private:
    void OnPrecisionMode(bool decimalPlaces);

    SGUIHelperDataCurveFitDlgOptions* mOptions = nullptr;
    std::vector<int> mPrecisionModeIDs;
    std::vector<int> mValueIDs;
    std::vector<int> mIncrementIDs;
    std::vector<int> mNameIDs;
};
