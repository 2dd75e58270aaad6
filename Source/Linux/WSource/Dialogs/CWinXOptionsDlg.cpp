/*
 * Links the X-axis controls to the logic and starts it on the X part of the record. Rotation and
 * the show-all box bypass the logic: their handlers set an apply flag straight in the record,
 * before OK is pressed.
 */
#include "CWinXOptionsDlg.h"

#include "CUnicodeStringsComboBox.h"
#include "CWinNoInitialFocus.h"
#include "SGUIGraphCartesianMultiDlgOptions.h"
#include "WUtils.h"

CWinXOptionsDlg::CWinXOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options, int templateID)
    : CWinHelperOptionsDlgBase(templateID, options)
{
    WUtils::SubclassDialogItem(this, Logic::kColumnID, new CUnicodeStringsComboBox(this));
    // The column choice is read on OK.
    OnChosen(Logic::kScalingID, [this] { mLogic.OnScaling(); });
    OnChosen(Logic::kRotationID,
             [this]
             {
                 // The dialog can exist without a record, and the click then changes nothing.
                 if (mOptions)
                     mOptions->xAxis.applyTickAngle = true;
             });
    OnClicked(Logic::kAllMajorID,
              [this]
              {
                  if (mOptions)
                      mOptions->xAxis.applyShowAllValues = true;
              });
    OnClicked(Logic::kLogID, [this] { mLogic.OnLog(); });
    OnTextChanged(Logic::kLeftID, [this] { mLogic.OnLeftTextChanged(); });
    OnTextChanged(Logic::kRightID, [this] { mLogic.OnRightTextChanged(); });
}

bool CWinXOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    // The test keeps a null record from being turned into an address inside it.
    mLogic.Initialize(this, mOptions ? &mOptions->xAxis : nullptr);
    CWinNoInitialFocus::Apply(this);
    return false;
}
