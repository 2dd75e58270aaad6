// The options of a curve-fit box: displayed precision, the uncertainty,
// show-on-graph and entire-range switches (each may be left undecided) and,
// through the appearance dialog, its font and colours. The record's
// precision-set flag stands for both the precision and its kind.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SGUIHelperDataCurveFitDlgOptions;

class GHelperDataCurveFitOptsDlg : public GXPlatformDlg
{
public:
    struct ControlIDs
    {
        int templateID;
        int appearance;
        int decimalPlaces;
        int precisionCombo;
        int significantFigures;
        int showOnGraph;
        int uncertainty;
        int entireRange;
        int helpTopic;
        // The uncertainty box is disabled for a fit without one.
        bool disablesUncertainty;
    };
    static constexpr ControlIDs kIDs = {2969, 1690, 1694, 1697, 1699, 1698, 1700, 1701, 25, true};

    GHelperDataCurveFitOptsDlg() : GHelperDataCurveFitOptsDlg(kIDs) {}
    ~GHelperDataCurveFitOptsDlg() override = default;

    // The record is borrowed.
    void Initialize(GXPlatformWindow* window, SGUIHelperDataCurveFitDlgOptions* options);
    void OnDecimalPlaces();
    void OnSignificantFigures();
    // A precision was chosen in the combo.
    void OnPrecisionChosen();
    void OnAppearance();
    // A three-state box was clicked: it is decided from now on.
    void OnShowOnGraph();
    void OnUncertainty();
    void OnEntireRange();
    bool OnOK() override;
    void OnHelp() override;

    const ControlIDs& GetIDs() const { return mIDs; }

protected:
    explicit GHelperDataCurveFitOptsDlg(const ControlIDs& ids) : mIDs(ids) {}

private:
    void OnKind(int clickedID);

    ControlIDs mIDs;
    SGUIHelperDataCurveFitDlgOptions* mOptions = nullptr;
    std::vector<int> mKindIDs;
};
