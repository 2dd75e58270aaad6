// The "Digital Out" dialog: the rule of a digital control unit. Whether the
// unit's lines are driven at all, which column of the latest data set is
// watched, greater or less than which threshold (typed, or a math constant
// of the document), and which output-line entry the on state sends.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SDCUSettings;

class GDigitalOutDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2942,
        kConstantComboID = 1875,
        kConstantID = 1876,
        kGreaterID = 1877,
        kLessID = 1878,
        kLinesID = 1879,
        kLinesLabelID = 1880,
        kTypedValueID = 1881,
        kColumnComboID = 1882,
        kIsLabelID = 1883,
        kValueEditID = 1884,
        kUnitsID = 1885,
        kEnabledID = 1874,
        kHelpTopic = 79
    };

    GDigitalOutDlg() = default;
    ~GDigitalOutDlg() override = default;

    // The rule is borrowed and edited in place.
    void Initialize(GXPlatformWindow* window, SDCUSettings* settings);
    // The rule's controls follow the check box, the value's the radio pair.
    void UpdateControls();
    // The chosen column's units beside the value.
    void OnSensors();
    // A constant shows its value and becomes the rule's constant at once;
    // the last entry edits the document's constants.
    void OnConstantCombo();
    // A radio button of either pair was clicked.
    void OnRadio(int clickedID);
    bool OnOK() override;
    void OnHelp() override;

    const std::vector<int>& GetComparisonGroup() const { return mComparisonGroup; }
    const std::vector<int>& GetThresholdGroup() const { return mThresholdGroup; }

private:
    bool IsChecked(int controlID) const;

    SDCUSettings* mSettings = nullptr;
    std::vector<int> mComparisonGroup{kGreaterID, kLessID};
    std::vector<int> mThresholdGroup{kTypedValueID, kConstantID};
};
