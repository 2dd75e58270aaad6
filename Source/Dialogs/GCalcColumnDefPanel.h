// The definition page of the calculated-column sheet: names, units, the
// equation, the live-readout choice and, for a new column, the data set
// that receives it. Menus of functions, columns and parameters insert their
// choice into the equation. It works in place on the caller's record.
#pragma once

#include "GXPlatformDlg.h"

#include <string>
#include <vector>

struct SCalcColumnMultiDlgOptions;

class GCalcColumnDefPanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kVariablesButtonID = 1437,
        kParametersButtonID = 1438,
        kEquationID = 1439,
        kFunctionsButtonID = 1440,
        kNameID = 1441,
        kShortNameID = 1442,
        kUnitsID = 1443,
        kAddToAllSimilarID = 1444,
        kDestinationLabelID = 1445,
        kDestinationID = 1446,
        kLiveReadoutID = 1447,
        // First commands of the three menus.
        kFirstVariableCommand = 3150,
        kFirstParameterCommand = 3249,
        kFirstFunctionCommand = 3348,
        kHelpTopic = 37,
        kExactNamesHelpTopic = 127
    };

    GCalcColumnDefPanel() = default;
    ~GCalcColumnDefPanel() override = default;

    // The record is borrowed for the sheet's life.
    void Attach(GXPlatformWindow* page, SCalcColumnMultiDlgOptions* record);
    void SetControls() override;
    void GetControls() override;
    // 0 accepts; else the problem was shown, the offending text is selected
    // and its control's id is the answer.
    int Validate();
    void OnHelp() override;
    // A copy of the data sets offered as destination.
    std::vector<int> GetDataSetIDs() const;

    void OnNameChange();
    void OnShortNameChange();
    void OnUnitsChange();
    // The live-readout box shows only for an equation that can give a live value.
    void OnEquationChange();
    void OnDestinationDataSet();
    // The menu buttons: the menu pops up at the screen point.
    void OnFunctionsButton(int x, int y);
    void OnFunctionMenu(int commandID);
    void OnVariablesButton(int x, int y);
    void OnVariableMenu(int commandID);
    void OnParametersButton(int x, int y);
    void OnParameterMenu(int commandID);

    // The Functions menu's entries: functions and the submenu entries
    // between them.
    static std::vector<std::wstring> GetFunctionMenuTexts();

private:
    SCalcColumnMultiDlgOptions* mRecord = nullptr;
    // The column names the Variables menu offered, in menu order.
    std::vector<std::wstring> mVariableNames;
};
