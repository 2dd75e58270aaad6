/*
 * Adds a right axis that can be switched on and off to the column, label and scaling handling
 * inherited from GYOptionsDlg. Initialize gives the right record to the base class and keeps the
 * left one here. A click on the axis box goes through OnAxisOn, which writes to the record at
 * once, while OnOK reads the remaining controls into that same record before it is compared with
 * the left axis.
 */
#include "GDoubleYOptionsDlg.h"

#include "GDialogs.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUtils.h"
#include "SGraphYAxisOptions.h"

GDoubleYOptionsDlg::GDoubleYOptionsDlg()
    : GYOptionsDlg(Controls{kColumnsID, kScalingID, kBottomID, kTopID, kLabelID, kLogID})
{
}

void GDoubleYOptionsDlg::Initialize(GXPlatformWindow* window, SGraphYAxisOptions* right,
                                    SGraphYAxisOptions* left)
{
    GYOptionsDlg::Initialize(window, right);
    mLeft = left;
    if (!window || !right)
        return;
    GDialogs::OSSetButtonChecked(window, kAxisOnID, right->shown);
    // The other controls stay enabled until the box is clicked.
    GDialogs::OSEnableControl(window, kLogID, right->shown);
}

void GDoubleYOptionsDlg::OnAxisOn()
{
    GXPlatformWindow* window = mPlatformDialog;
    if (!window || !mRecord)
        return;
    bool on = false;
    GDialogs::OSIsButtonChecked(window, kAxisOnID, &on);
    mRecord->shown = on;
    mRecord->applyShown = true;
    // Switching the axis off also clears the column choice, so a later OK reads an empty list.
    // Switching it on again does not bring the old columns back.
    if (!on)
    {
        GDialogs::OSSetDataObjectListSelection(window, kColumnsID, {});
        GDialogs::OSSetButtonChecked(window, kLogID, false);
    }
    for (int id : {kLabelID, kColumnsID, kScalingID, kLogID})
        GDialogs::OSEnableControl(window, id, on);
    GDialogs::OSSetDataObjectListActive(window, kColumnsID, on);
    // Runs last, once the scaling control has its new enabled state; kTopID and kBottomID are not
    // in the loop above.
    OnScaling();
}

bool GDoubleYOptionsDlg::OnOK()
{
    GXPlatformWindow* window = mPlatformDialog;
    if (!window || !mRecord || !mLeft)
        return false;
    SGraphYAxisOptions& right = *mRecord;
    bool accepted = true;
    // 1.
    bool on = right.shown;
    bool enabled = false;
    if (GDialogs::OSIsControlEnabled(window, kAxisOnID, &enabled))
    {
        on = false;
        GDialogs::OSIsButtonChecked(window, kAxisOnID, &on);
    }
    right.shown = on;
    right.applyShown = true;
    // 2. The columns; a shown axis needs one.
    std::vector<int> chosen;
    // An unchanged selection does not raise applyColumns: with columnIDs {3, 5}, choosing {3, 5}
    // skips this block and {3} enters it. The comparison also depends on order.
    if (GDialogs::OSGetDataObjectListSelection(window, kColumnsID, &chosen) &&
        (right.applyColumns || chosen != right.columnIDs))
    {
        if (right.shown && chosen.empty())
        {
            // Yes hides the axis and lets OK go on; No keeps the dialog open. Neither answer
            // touches columnIDs.
            if (GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_ATLEAST_ONE_TRACE_TO_DISPLAY")))
                right.shown = false;
            else
                accepted = false;
        }
        else
        {
            right.columnIDs = chosen;
            right.applyColumns = true;
        }
    }
    // 3.
    ReadAxis();
    // 4. Not after a refusal: the user has answered for this press of OK.
    if (accepted && GUIGraphCartesian::ValidateRightYAxisOptions(right, *mLeft) != 0)
        accepted = false;
    return accepted;
}
