/*
 * Swaps in the program's own column box and then links the column, switch and second-axis controls
 * to the logic.
 */
#include "CWinThermometerOptionsDlg.h"

#include "CUnicodeStringsComboBox.h"
#include "WUtils.h"

CWinThermometerOptionsDlg::CWinThermometerOptionsDlg(SGUIThermometerDlgOptions* options)
    : CWinObjectOptionsDlg(options)
{
    using Logic = GThermometerOptionsDlg;
    WUtils::SubclassDialogItem(this, Logic::kColumnComboID, new CUnicodeStringsComboBox(this));

    OnChoice(Logic::kColumnComboID, [this] { mLogic.OnColumnCombo(); });
    OnThreeStateClick(Logic::kHideNameID, [this] { mLogic.OnHideName(); });
    OnThreeStateClick(Logic::kLogAxisID, [this] { mLogic.OnLogAxis(); });
    // One handler serves the three choices, including the one for no second axis, and tells them
    // apart by id.
    for (const int id : {Logic::kFahrenheitID, Logic::kCelsiusID, Logic::kNoSecondAxisID})
        OnClick(id, [this, id] { mLogic.OnSecondAxis(id); });
}
