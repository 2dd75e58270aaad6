/*
 * Edits one of three vectors through a working copy, mArrow, while the record's vectorSet flags
 * tell which fields have a known value. Initialize picks the vector, copies it and fills the
 * controls, so it has to run before the handlers do anything: until then mOptions is null and they
 * return. Each change handler sets its flag in the record first and then reads its control into
 * mArrow, except that the hide check is read only by GetControls. OnOK reads everything once more
 * and copies mArrow over the record's vector. Leaving without OK therefore keeps the record's
 * vector but not its old flags.
 */
#include "GAnimatedVectorDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUIAnimatedMeter.h"
#include "GUtils.h"
#include "SGUIAnimatedMeterDlgOptions.h"

#include <cmath>
#include <string>

namespace
{
// The combo's text is compared with this string to tell a fixed value from a column, so both sides
// have to come from the same key.
std::wstring FixedText()
{
    return GTextUtils::GetStringByKey(L"ZUZI_FIXED_COMPONENT");
}

// The finite number of the whole text, else false.
bool NumberIn(GXPlatformWindow* window, int editID, double* value)
{
    std::wstring text;
    GDialogs::OSGetControlText(window, editID, &text);
    double number = 0.0;
    // The target is written only on success. Callers ignore the result and rely on this to keep
    // their last number while the text is half typed, infinite or not a number.
    if (!GTextUtils::TryConvertStringToNumber(text, &number) || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}
} // namespace

void GAnimatedVectorDlg::Initialize(GXPlatformWindow* window, SGUIAnimatedMeterDlgOptions* options,
                                    int vector)
{
    // Nothing is stored before this check, so a failed first call leaves mOptions null and the
    // handlers inert.
    if (!GUtils::Assert(window != nullptr && options != nullptr, __FILE__, "GAnimatedVectorDlg::Initialize",
                        __LINE__))
        return;
    mPlatformDialog = window;
    mOptions = options;
    // The caller counts from 1 and the arrays from 0: 3 becomes 2, while 0 or 4 falls back to 0.
    mIndex = vector >= 1 && vector <= 3 ? vector - 1 : 0;
    // RecordArrow needs mOptions and mIndex, and SetControls shows mArrow, so the copy sits
    // between them.
    CopyArrow(RecordArrow());
    SetControls();
}

// The reference points into the caller's record, so assigning through it changes the record.
// mOptions is not checked here; callers have to do that first.
GArrow& GAnimatedVectorDlg::RecordArrow() const
{
    GArrow* arrows[3] = {&mOptions->vector1, &mOptions->vector2, &mOptions->vector3};
    return *arrows[mIndex];
}

void GAnimatedVectorDlg::CopyArrow(const GArrow& arrow)
{
    mArrow = GArrow(arrow);
}

void GAnimatedVectorDlg::SetControls()
{
    if (!mOptions)
        return;
    // A field whose flag is unset has no single value to show, so its text is not filled in.
    const auto& set = mOptions->vectorSet[mIndex];
    for (const bool horizontal : {true, false})
    {
        const int comboID = horizontal ? kHorizontalComponentID : kVerticalComponentID;
        const int valueID = horizontal ? kHorizontalValueID : kVerticalValueID;
        const int labelID = horizontal ? kHorizontalValueLabelID : kVerticalValueLabelID;
        const bool known = horizontal ? set.horizontal : set.vertical;
        const bool fixed = horizontal ? mArrow.fixedX : mArrow.fixedY;
        std::wstring chosen = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
        if (known && fixed)
        {
            GDialogs::OSSetControlText(
                mPlatformDialog, valueID,
                GTextUtils::ConvertNumberToString(horizontal ? mArrow.x : mArrow.y, 3, 0, false));
            chosen = FixedText();
        }
        else if (known)
            chosen = GUIAnimatedMeter::GetComponentName(horizontal ? mArrow.xColumnID : mArrow.yColumnID);
        GDialogs::OSSetUnicodeComboContents(mPlatformDialog, comboID, mOptions->componentNames, chosen, -1,
                                            true);
        // With no text to match, the selection is cleared explicitly. ReadComponent takes an index
        // below 0 as no choice and leaves the component as it is.
        if (chosen.empty())
            GDialogs::OSSetCurSel(mPlatformDialog, comboID, -1, true);
        // The number can be edited only for a component that is both known and fixed; a column or
        // an undecided component disables the edit and its label.
        GDialogs::OSEnableControl(mPlatformDialog, valueID, known && fixed);
        GDialogs::OSEnableControl(mPlatformDialog, labelID, known && fixed);
    }
    if (set.scale)
        GDialogs::OSSetControlText(mPlatformDialog, kScaleID,
                                   GTextUtils::ConvertNumberToString(mArrow.scale, 3, 0, false));
    if (set.name)
        GDialogs::OSSetControlText(mPlatformDialog, kNameID, mArrow.name);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kHideID, set.hidden, mArrow.hidden);
    GDialogs::ShowColorChoice(mPlatformDialog, kColorComboID, kColorButtonID, false, set.color, mArrow.color,
                              false);
}

// Order matters here: the flag is set first because ReadComponent skips an unset component, and
// the value edit is filled before ReadComponent reads the number back from it.
void GAnimatedVectorDlg::OnComponent(bool horizontal)
{
    if (!mOptions)
        return;
    const int comboID = horizontal ? kHorizontalComponentID : kVerticalComponentID;
    auto& set = mOptions->vectorSet[mIndex];
    (horizontal ? set.horizontal : set.vertical) = true;
    std::wstring name;
    GDialogs::OSGetControlText(mPlatformDialog, comboID, &name);
    const bool fixed = name == FixedText();
    if (!fixed)
        GDialogs::OSSetFocus(mPlatformDialog, kNameID);
    const int valueID = horizontal ? kHorizontalValueID : kVerticalValueID;
    GDialogs::OSEnableControl(mPlatformDialog, valueID, fixed);
    GDialogs::OSEnableControl(mPlatformDialog, horizontal ? kHorizontalValueLabelID : kVerticalValueLabelID,
                              fixed);
    if (fixed)
    {
        std::wstring shown;
        GDialogs::OSGetControlText(mPlatformDialog, valueID, &shown);
        // Only an empty edit receives the working number. Text left from an earlier fixed choice
        // stays and becomes the component's value again.
        if (shown.empty())
            GDialogs::OSSetControlText(
                mPlatformDialog, valueID,
                GTextUtils::ConvertNumberToString(horizontal ? mArrow.x : mArrow.y, 3, 0, false));
    }
    ReadComponent(horizontal);
}

void GAnimatedVectorDlg::OnHorizontalComponent()
{
    OnComponent(true);
}

void GAnimatedVectorDlg::OnVerticalComponent()
{
    OnComponent(false);
}

void GAnimatedVectorDlg::OnHorizontalValueChange()
{
    if (!mOptions)
        return;
    // Without the flag ReadComponent would return at once. If the combo names a column, that
    // column is read again and the typed number is not used.
    mOptions->vectorSet[mIndex].horizontal = true;
    ReadComponent(true);
}

void GAnimatedVectorDlg::OnVerticalValueChange()
{
    if (!mOptions)
        return;
    mOptions->vectorSet[mIndex].vertical = true;
    ReadComponent(false);
}

void GAnimatedVectorDlg::OnNameChange()
{
    if (!mOptions)
        return;
    mOptions->vectorSet[mIndex].name = true;
    GDialogs::OSGetControlText(mPlatformDialog, kNameID, &mArrow.name);
}

void GAnimatedVectorDlg::OnScaleChange()
{
    if (!mOptions)
        return;
    mOptions->vectorSet[mIndex].scale = true;
    // Text that is no number leaves the scale unchanged, although the flag already marks it as
    // set.
    NumberIn(mPlatformDialog, kScaleID, &mArrow.scale);
}

void GAnimatedVectorDlg::OnHide()
{
    if (!mOptions)
        return;
    // The helper works on a local copy of the flag; the record's flag becomes true afterwards
    // whatever the helper leaves in the copy. The check's value reaches mArrow in GetControls.
    bool determinate = mOptions->vectorSet[mIndex].hidden;
    GDialogs::OSResolveTriStateCheck(mPlatformDialog, kHideID, &determinate);
    mOptions->vectorSet[mIndex].hidden = true;
}

void GAnimatedVectorDlg::OnColorButton()
{
    if (!mOptions)
        return;
    GDialogs::ChooseCustomColor(mPlatformDialog, kColorComboID, kColorButtonID, false, false);
    mOptions->vectorSet[mIndex].color = true;
    // Read after the chooser has run, so that the working vector holds the colour the controls now
    // show.
    GDialogs::GetColor(mPlatformDialog, kColorComboID, kColorButtonID, &mArrow.color);
}

void GAnimatedVectorDlg::OnColorCombo()
{
    if (!mOptions)
        return;
    GDialogs::HandleColorComboChange(mPlatformDialog, kColorComboID, kColorButtonID, false, false);
    mOptions->vectorSet[mIndex].color = true;
    GDialogs::GetColor(mPlatformDialog, kColorComboID, kColorButtonID, &mArrow.color);
}

void GAnimatedVectorDlg::ReadComponent(bool horizontal)
{
    const auto& set = mOptions->vectorSet[mIndex];
    // An undecided component is not read, so an untouched control cannot overwrite the working
    // vector.
    if (!(horizontal ? set.horizontal : set.vertical))
        return;
    const int comboID = horizontal ? kHorizontalComponentID : kVerticalComponentID;
    int selection = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, comboID, &selection, true);
    if (selection < 0)
        return;
    std::wstring name;
    GDialogs::OSGetControlText(mPlatformDialog, comboID, &name);
    bool& fixed = horizontal ? mArrow.fixedX : mArrow.fixedY;
    int& columnID = horizontal ? mArrow.xColumnID : mArrow.yColumnID;
    if (name == FixedText())
    {
        fixed = true;
        // A fixed component has column ID 0. In the other branch the number in x or y is left
        // alone, so it is still there if the user returns to a fixed value.
        columnID = 0;
        // A value that is no number keeps the last one.
        NumberIn(mPlatformDialog, horizontal ? kHorizontalValueID : kVerticalValueID,
                 horizontal ? &mArrow.x : &mArrow.y);
    }
    else
    {
        columnID = GUIAnimatedMeter::GetComponentColumnID(name);
        fixed = false;
    }
}

void GAnimatedVectorDlg::GetControls()
{
    if (!mOptions)
        return;
    // Colour, name and scale are read only where their flag is set; otherwise the blank control
    // would replace the vector's real value.
    const auto& set = mOptions->vectorSet[mIndex];
    if (set.color)
        GDialogs::GetColor(mPlatformDialog, kColorComboID, kColorButtonID, &mArrow.color);
    if (set.name)
        GDialogs::OSGetControlText(mPlatformDialog, kNameID, &mArrow.name);
    // A check still in its mixed state reports no determinate value, and the vector then keeps its
    // own visibility.
    bool determinate = false;
    bool hidden = mArrow.hidden;
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kHideID, &determinate, &hidden);
    if (determinate)
        mArrow.hidden = hidden;
    // A scale that is no number keeps the last one.
    if (set.scale)
        NumberIn(mPlatformDialog, kScaleID, &mArrow.scale);
    ReadComponent(true);
    ReadComponent(false);
}

bool GAnimatedVectorDlg::OnOK()
{
    if (!mOptions)
        return false;
    GetControls();
    // Set on the working copy before the assignment, so the record's vector becomes defined in the
    // same step as its new values.
    mArrow.vectorDefined = true;
    RecordArrow() = mArrow;
    return true;
}

void GAnimatedVectorDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
