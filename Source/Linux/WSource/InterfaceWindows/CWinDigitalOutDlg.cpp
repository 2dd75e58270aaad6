/*
 * Ties the controls of the dialog to the shared logic object, which makes the decisions.
 */
#include "CWinDigitalOutDlg.h"

#include "CUnicodeStringsComboBox.h"
#include "WUtils.h"

// The constants combo is replaced before its choice handler is attached by the same ID. The radio
// lambda copies its ID, as the loop variable does not outlive the constructor.
CWinDigitalOutDlg::CWinDigitalOutDlg(SDCUSettings* settings) : CWinObjectOptionsDlg(settings)
{
    using Logic = GDigitalOutDlg;
    // The constants list draws its entries (names may hold any character).
    WUtils::SubclassDialogItem(this, Logic::kConstantComboID, new CUnicodeStringsComboBox(this));
    OnClick(Logic::kEnabledID, [this] { mLogic.UpdateControls(); });
    for (const int id : {Logic::kGreaterID, Logic::kLessID, Logic::kTypedValueID, Logic::kConstantID})
        OnClick(id, [this, id] { mLogic.OnRadio(id); });
    OnChoice(Logic::kColumnComboID, [this] { mLogic.OnSensors(); });
    OnChoice(Logic::kConstantComboID, [this] { mLogic.OnConstantCombo(); });
}
