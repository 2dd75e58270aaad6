/*
 * Sets what drives a point horizontally and vertically: a data column picked by name, or a fixed
 * number. One set of code serves both directions, told apart by a flag that selects the controls
 * and the fields of the borrowed record. Changes go into the record as they are made, and each
 * change of drive or number applies the rule for the video analysis box again. OnOK only rereads
 * the fixed numbers.
 */
#include "GAnimatedPointDlg.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUIAnimatedMeter.h"
#include "GUtils.h"
#include "SGUIAnimatedMeterDlgOptions.h"

#include <cmath>

namespace
{
// The three controls of one direction, so that the code below need not be written twice.
struct Direction
{
    int driveID;
    int valueID;
    int labelID;
};

Direction DirectionOf(bool horizontal)
{
    if (horizontal)
        return {GAnimatedPointDlg::kHorizontalDriveID, GAnimatedPointDlg::kHorizontalValueID,
                GAnimatedPointDlg::kHorizontalValueLabelID};
    return {GAnimatedPointDlg::kVerticalDriveID, GAnimatedPointDlg::kVerticalValueID,
            GAnimatedPointDlg::kVerticalValueLabelID};
}

// True when the ID names a column of a video analysis's data set.
bool IsVideoAnalysisColumn(int columnID)
{
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    // A column ID of 0 is taken as no column, and the cast gives null for an object of another
    // kind; both answer false.
    const auto* column =
        world && columnID != 0 ? dynamic_cast<GColumn*>(world->GetDataObjectInWorld(columnID)) : nullptr;
    // The test goes by text: a column counts when its qualified name contains the data set name
    // from the string table.
    return column && column->GetQualifiedName().find(GTextUtils::GetStringByKey(L"ZUZI_VA_DATASET_NAME")) !=
                         std::wstring::npos;
}
} // namespace

void GAnimatedPointDlg::Initialize(GXPlatformWindow* window, SGUIAnimatedMeterDlgOptions* options)
{
    if (!GUtils::Assert(window != nullptr && options != nullptr, __FILE__, "GAnimatedPointDlg::Initialize",
                        __LINE__))
        return;
    mPlatformDialog = window;
    mOptions = options;
    SetControls();
}

void GAnimatedPointDlg::SetDirection(bool horizontal)
{
    const Direction d = DirectionOf(horizontal);
    const bool set = horizontal ? mOptions->horizontalDriveSet : mOptions->verticalDriveSet;
    const bool fixed = horizontal ? mOptions->point.fixedX : mOptions->point.fixedY;
    // Stays empty while the direction is undecided. Otherwise it becomes the entry for a fixed
    // value or the name of the driving column.
    std::wstring chosen;
    if (set && fixed)
    {
        GDialogs::OSSetControlText(mPlatformDialog, d.valueID,
                                   GTextUtils::ConvertNumberToString(
                                       horizontal ? mOptions->point.x : mOptions->point.y, 3, 0, false));
        chosen = GTextUtils::GetStringByKey(L"ZUZI_FIXED_COMPONENT");
    }
    else if (set)
        chosen = GUIAnimatedMeter::GetComponentName(horizontal ? mOptions->point.xColumnID
                                                               : mOptions->point.yColumnID);
    GDialogs::OSSetUnicodeComboContents(mPlatformDialog, d.driveID, mOptions->componentNames, chosen, -1,
                                        true);
    // Clears the selection explicitly, so that an undecided direction does not appear to have a
    // drive.
    if (chosen.empty())
        GDialogs::OSSetCurSel(mPlatformDialog, d.driveID, -1, true);
    GDialogs::OSEnableControl(mPlatformDialog, d.valueID, set && fixed);
    GDialogs::OSEnableControl(mPlatformDialog, d.labelID, set && fixed);
}

void GAnimatedPointDlg::SetControls()
{
    if (!mOptions)
        return;
    SetDirection(true);
    SetDirection(false);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kDrawInVideoAnalysisID, mOptions->vaDrawingSet,
                                 mOptions->vaDrawing);
    ApplyVideoAnalysisRule();
}

// Both coordinates must come from video analysis columns; one fixed coordinate is enough to
// disable the box. Only its enabling changes here, not its tick or the recorded setting.
void GAnimatedPointDlg::ApplyVideoAnalysisRule()
{
    const GPoint& point = mOptions->point;
    GDialogs::OSEnableControl(mPlatformDialog, kDrawInVideoAnalysisID,
                              !point.fixedX && !point.fixedY && IsVideoAnalysisColumn(point.xColumnID) &&
                                  IsVideoAnalysisColumn(point.yColumnID));
}

void GAnimatedPointDlg::OnDrive(bool horizontal)
{
    if (!mOptions)
        return;
    const Direction d = DirectionOf(horizontal);
    int selection = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, d.driveID, &selection, true);
    // With nothing selected the record is left untouched and the direction stays as it was.
    if (selection < 0)
        return;
    std::wstring name;
    GDialogs::OSGetControlText(mPlatformDialog, d.driveID, &name);
    // A reference into the record: the assignments below change the record itself, and the
    // enabling at the end uses the new value.
    bool& fixed = horizontal ? mOptions->point.fixedX : mOptions->point.fixedY;
    if (name == GTextUtils::GetStringByKey(L"ZUZI_FIXED_COMPONENT"))
    {
        // The number and the column are kept apart, so switching loses neither. With a fixed 2.5,
        // choosing a column and then the fixed entry again shows 2.5.
        fixed = true;
        GDialogs::OSSetControlText(mPlatformDialog, d.valueID,
                                   GTextUtils::ConvertNumberToString(
                                       horizontal ? mOptions->point.x : mOptions->point.y, 3, 0, false));
    }
    else
    {
        (horizontal ? mOptions->point.xColumnID : mOptions->point.yColumnID) =
            GUIAnimatedMeter::GetComponentColumnID(name);
        fixed = false;
    }
    // Must follow the changes above, as the rule reads the fixed flags and column IDs from the
    // record.
    ApplyVideoAnalysisRule();
    (horizontal ? mOptions->horizontalDriveSet : mOptions->verticalDriveSet) = true;
    GDialogs::OSEnableControl(mPlatformDialog, d.valueID, fixed);
    GDialogs::OSEnableControl(mPlatformDialog, d.labelID, fixed);
}

void GAnimatedPointDlg::OnHorizontalDrive()
{
    OnDrive(true);
}

void GAnimatedPointDlg::OnVerticalDrive()
{
    OnDrive(false);
}

// A change in the value edit makes the direction both fixed and decided, even when the text is not
// yet a number.
void GAnimatedPointDlg::OnValueChange(bool horizontal)
{
    if (!mOptions)
        return;
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, DirectionOf(horizontal).valueID, &text);
    double value = 0.0;
    // Half-typed text leaves the last number.
    if (GTextUtils::TryConvertStringToNumber(text, &value) && std::isfinite(value))
        (horizontal ? mOptions->point.x : mOptions->point.y) = value;
    (horizontal ? mOptions->point.fixedX : mOptions->point.fixedY) = true;
    (horizontal ? mOptions->horizontalDriveSet : mOptions->verticalDriveSet) = true;
    ApplyVideoAnalysisRule();
}

void GAnimatedPointDlg::OnHorizontalValueChange()
{
    OnValueChange(true);
}

void GAnimatedPointDlg::OnVerticalValueChange()
{
    OnValueChange(false);
}

void GAnimatedPointDlg::OnDrawInVideoAnalysis()
{
    if (!mOptions)
        return;
    GDialogs::OSResolveTriStateCheck(mPlatformDialog, kDrawInVideoAnalysisID, &mOptions->vaDrawingSet);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kDrawInVideoAnalysisID, &mOptions->vaDrawingSet,
                                 &mOptions->vaDrawing);
    // After a click the setting counts as decided, whatever the calls above left in the flag.
    mOptions->vaDrawingSet = true;
}

void GAnimatedPointDlg::GetControls()
{
    if (!mOptions)
        return;
    for (const bool horizontal : {true, false})
    {
        const bool set = horizontal ? mOptions->horizontalDriveSet : mOptions->verticalDriveSet;
        const bool fixed = horizontal ? mOptions->point.fixedX : mOptions->point.fixedY;
        // Limited to directions already fixed and decided, because OnValueChange marks its
        // direction as both. Called for a column-driven or undecided one, it would turn that into
        // a fixed value.
        if (set && fixed)
            OnValueChange(horizontal);
    }
}

bool GAnimatedPointDlg::OnOK()
{
    // A number that cannot be read does not hold up OK; the last good one stays in the record. The
    // answer is false only when there is no record.
    GetControls();
    return mOptions != nullptr;
}

void GAnimatedPointDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
