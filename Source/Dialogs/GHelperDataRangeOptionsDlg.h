// What the options dialogs of the boxes over a trace's range (integral and
// statistics) share: displayed precision and its kind, the show-on-graph and
// entire-range switches (each may be left undecided) and, through the
// appearance dialog, the box's font and colours. Each kind names its
// controls.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SGUIHelperDataDlgOptions;

class GHelperDataRangeOptionsDlg : public GXPlatformDlg
{
public:
    ~GHelperDataRangeOptionsDlg() override = default;

    // The record is borrowed.
    void Initialize(GXPlatformWindow* window, SGUIHelperDataDlgOptions* options);
    void OnDecimalPlaces();
    void OnSignificantFigures();
    void OnAppearance();
    void OnShowOnGraph();
    void OnEntireRange();
    bool OnOK() override;
    void OnHelp() override;

protected:
    struct ControlIDs
    {
        int decimalPlaces;
        int significantFigures;
        int precisionCombo;
        int showOnGraph;
        int entireRange;
        int helpTopic;
    };

    explicit GHelperDataRangeOptionsDlg(const ControlIDs& ids) : mIDs(ids) {}
    // Whether the precision is imposed from elsewhere: shown, never changed.
    virtual bool IsPrecisionImposed() const { return false; }

private:
    const ControlIDs mIDs;
    SGUIHelperDataDlgOptions* mOptions = nullptr;
    std::vector<int> mKindIDs;
};
