/*
 * Links the Y-axis controls to the logic and starts it on the left-axis part of the record. Typing
 * in the label sets an apply flag straight in the record, without waiting for OK.
 */
#include "CWinYOptionsDlg.h"

#include "CWinDBListBox.h"
#include "CWinNoInitialFocus.h"
#include "SGUIGraphCartesianMultiDlgOptions.h"
#include "WUtils.h"

CWinYOptionsDlg::CWinYOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options, int templateID)
    : CWinHelperOptionsDlgBase(templateID, options)
{
    auto* list = new CWinDBListBox(this);
    WUtils::SubclassDialogItem(this, Logic::kColumnsID, list);
    // Any number of columns can be checked.
    list->mCheckBoxMode = 2;
    OnChosen(Logic::kScalingID, [this] { mLogic.OnScaling(); });
    // Typing (not the dialog's own writes) marks the label as set.
    OnEdited(Logic::kLabelID,
             [this]
             {
                 // The flag is set even if the user types the old text again; no handler here
                 // clears it.
                 if (mOptions)
                     mOptions->leftAxis.applyLabel = true;
             });
    OnClicked(Logic::kLogID, [this] { mLogic.OnLog(); });
    OnTextChanged(Logic::kBottomID, [this] { mLogic.OnBottomTextChanged(); });
    OnTextChanged(Logic::kTopID, [this] { mLogic.OnTopTextChanged(); });
}

bool CWinYOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    // Without a record the logic is given null, not an address computed from null.
    mLogic.Initialize(this, mOptions ? &mOptions->leftAxis : nullptr);
    CWinNoInitialFocus::Apply(this);
    return false;
}
