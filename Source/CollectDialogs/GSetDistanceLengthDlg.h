// The distance or length of a photogate: for motion timing one of the
// presets (picket fences, pulleys) or a user-defined value, otherwise the
// distance between gates or the length of an object; with its units,
// chosen from meters and feet for a preset or typed for a value of the
// user's own.
#pragma once

#include "GXPlatformDlg.h"

#include <string>
#include <vector>

struct SSetDistanceLengthDlgData;

class GSetDistanceLengthDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3043,
        kOKID = 1,
        kSensorNameID = 2598,
        kCalibrationID = 2599,
        kChoiceLabelID = 2600,
        kValueID = 2601,
        kUnitsTextID = 2602,
        kUnitsPopupID = 2603,
        kSymbolButtonID = 2037,
        kHelpTopic = 102
    };

    GSetDistanceLengthDlg() = default;
    ~GSetDistanceLengthDlg() override = default;

    // Both are borrowed.
    void Initialize(GXPlatformWindow* window, SSetDistanceLengthDlgData* data);
    bool OnOK() override;
    void OnHelp() override;

    // A preset (or the user-defined entry) was chosen.
    void OnCalibration();
    // Meters or feet was chosen for a preset.
    void OnUnits();
    // The typed units changed.
    void OnUnitsText();
    // The value changed: OK follows whether it may be taken.
    void OnValueChanged();

private:
    bool IsMotionCase() const;
    int GetSelection() const;
    bool IsLastSelected(int selection) const;
    // The edit gets the value with 4 decimals, and OK follows it.
    void SetValueText(double value);
    double ReadValue() const;
    void ConvertValueToFeet();
    void ConvertValueToMeters();
    // Multiplies the shown value and the presets' values by the factor.
    void ScaleValues(double factor);
    void EnableValue(bool editable);
    void ShowUnitsControls(bool editable);

    SSetDistanceLengthDlgData* mData = nullptr;
    std::vector<std::wstring> mChoiceNames;
    // In feet while mValuesInFeet, else in meters.
    std::vector<double> mChoiceValues;
    // The meters text, then the feet text.
    std::vector<std::wstring> mUnitNames;
    // The units come from the meters-or-feet list rather than the typed text.
    bool mUnitsFromPopup = false;
    // Which of the two the choices' values are in; typed units follow them
    // only when they name one of the two.
    bool mValuesInFeet = false;
};
