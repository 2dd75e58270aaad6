// The calibration sheet's equation page: the chosen calibration's equation
// with its coefficients and units, which the user may retype; Apply, offered
// only while every field is valid, makes the typed equation the session
// calibration.
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SCalibrateDlgData;

class GCalibrateEquationPanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2905,
        kNameID = 1464,
        kCalibrationComboID = 1463,
        kDescriptionID = 2540,
        kUnitsID = 1490,
        kSymbolButtonID = 2037,
        kHintID = 1492,
        kApplyID = 1491,
        kCoefficientRows = 5
    };
    // The smallest magnitude a coefficient that may not be 0 takes.
    static constexpr double kSmallestNonZero = 1.1e-99;

    GCalibrateEquationPanel() = default;
    ~GCalibrateEquationPanel() override = default;

    void Initialize(GXPlatformWindow* page, SCalibrateDlgData* data);
    void InitControlIDs();
    void SetControls() override;
    // A symbol inserted into the units counts as a change of the fields.
    void InsertSymbol(int editID, int symbolIndex) override;

    void SetEquationControls();
    void OnChangeCalibration();
    void OnFieldChanged();
    bool ValidatePrettyUnits();
    bool ValidateFields();
    void OnApply();

    const std::vector<int>& GetCoefficientEditIDs() const { return mCoefficientEditIDs; }

private:
    SCalibrateDlgData* mData = nullptr;
    std::vector<int> mCoefficientEditIDs;
    std::vector<int> mCoefficientLabelIDs;
};
