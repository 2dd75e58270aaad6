// The Options page of the column sheets: point protectors, displayed
// precision, colour and error bars of the columns being edited. It works in
// place on the caller's record; a value whose set flag is clear (the edited
// columns differ on it) shows without a choice and stays clear unless the
// user makes one. One logic serves every layout of the page: controls a
// layout lacks are left alone and their values keep the record's.
#pragma once

#include "GXPlatformDlg.h"

#include <string>
#include <vector>

struct SColumnDisplayOptions;

class GColumnOptionsPanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kColorComboID = 1503,
        kColorButtonID = 1504,
        kDecimalPlacesID = 1505,
        kPrecisionComboID = 1506,
        kScientificID = 1507,
        kSignificantFiguresID = 1508,
        kErrorBarsID = 1509,
        kErrorValueID = 1510,
        kErrorConstantID = 1511,
        kErrorUnitLabelID = 1512,
        kFixedValueID = 1513,
        kPercentageID = 1514,
        kErrorColumnID = 1515,
        kErrorFromColumnID = 1516,
        kDisplayEveryID = 1517,
        kIntervalComboID = 1518,
        kIntervalLabelID = 1519,
        kSizeComboID = 1520,
        kStyleComboID = 1521,
        kUseColumnID = 1522,
        kProtectorColumnID = 1523,
        // Help topics: an existing column, a new calculated one, a new manual one.
        kExistingColumnHelpTopic = 43,
        kCalculatedColumnHelpTopic = 38,
        kManualColumnHelpTopic = 9
    };

    GColumnOptionsPanel() = default;
    ~GColumnOptionsPanel() override = default;

    // From the sheet's construction, before the page shows. The record is
    // borrowed for the sheet's life.
    void Attach(GXPlatformWindow* page, SColumnDisplayOptions* record, bool existingColumn,
                bool calculatedColumn);
    void SetControls() override;
    void GetControls() override;
    // 0 accepts, else the id of the control to focus.
    int Validate();
    void OnHelp() override;

    // The page's controls.
    void OnColorButton();
    void OnColorCombo();
    void OnDisplayEvery();
    void OnUseColumn();
    void OnDecimalPlaces();
    void OnSignificantFigures();
    void OnScientificNotation();
    void OnErrorBars();
    void OnPercentage();
    void OnFixedValue();
    void OnErrorConstant();
    void OnErrorFromColumn();

    // The display-every list from the automatic entry (or from the first
    // interval without the automatic flag), the current text selected.
    void FillIntervalCombo(const std::wstring& currentText);

    const std::vector<int>& GetProtectorGroup() const { return mProtectorGroup; }
    const std::vector<int>& GetPrecisionGroup() const { return mPrecisionGroup; }
    const std::vector<int>& GetErrorKindGroup() const { return mErrorKindGroup; }
    const std::vector<int>& GetErrorSourceGroup() const { return mErrorSourceGroup; }

private:
    bool IsChecked(int controlID) const;
    void EnableProtectorControls();
    void EnableErrorBarControls();
    void EnableErrorSourceControls();
    // Selects entry 0 of the combo when it has no selection.
    void SelectFirstIfNone(int comboID);
    void FillPrecision(const std::wstring& currentText);
    // The precision combo's current text, or the record's precision.
    std::wstring CurrentPrecisionText() const;

    SColumnDisplayOptions* mRecord = nullptr;
    bool mExistingColumn = false;
    bool mCalculatedColumn = false;
    std::vector<int> mProtectorGroup;
    std::vector<int> mPrecisionGroup;
    std::vector<int> mErrorKindGroup;
    std::vector<int> mErrorSourceGroup;
};
