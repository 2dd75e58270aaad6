/*
 * Edits a borrowed record in which a setting goes with a flag telling whether it is decided.
 * Initialize shows the decided values, and the handlers raise flags or store values as the user
 * works, with UpdateControls enabling what the record now allows. OnOK then reads the controls
 * once more and stops at the first bad number. The point and vector dialogs are given the same
 * record, so their changes are seen here as soon as they return.
 */
#include "GAnimatedMeterOptionsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SGUIAnimatedMeterDlgOptions.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
std::wstring Shown(double value)
{
    return GTextUtils::ConvertNumberToString(value, 3, 0, false);
}

std::wstring TextOf(GXPlatformWindow* window, int controlID)
{
    std::wstring text;
    GDialogs::OSGetControlText(window, controlID, &text);
    return text;
}

// Empty text counts as blank too, since the search then finds nothing either.
bool IsBlank(const std::wstring& text)
{
    return text.find_first_not_of(L" \t") == std::wstring::npos;
}

// The footprint spacing the text holds: a number from 1 to the largest
// int, cut to a whole number; false for anything else (a negative or huge
// spacing would not convert to a usable one).
bool ReadInterval(const std::wstring& text, int* interval)
{
    double value = 0.0;
    // The limits are tested before the cast because converting a double outside the range of int
    // is undefined. 2.9 gives 2 and 0.9 is refused; on refusal the caller's interval is left as it
    // was.
    if (!GTextUtils::TryConvertStringToNumber(text, &value) || !std::isfinite(value) || value < 1.0 ||
        value > GAnimatedMeterOptionsDlg::kMaximumFootprintInterval)
        return false;
    *interval = static_cast<int>(value);
    return true;
}
} // namespace

void GAnimatedMeterOptionsDlg::Initialize(GXPlatformWindow* window, SGUIAnimatedMeterDlgOptions* options)
{
    if (!GUtils::Assert(window != nullptr, __FILE__, "GAnimatedMeterOptionsDlg::Initialize", __LINE__) ||
        !GUtils::Assert(options != nullptr, __FILE__, "GAnimatedMeterOptionsDlg::Initialize", __LINE__))
        return;
    mPlatformDialog = window;
    mOptions = options;
    // With the symmetry undecided, neither radio button is chosen here.
    if (mOptions->symmetricSet)
        GDialogs::SetRadioGroup(mPlatformDialog, {kSymmetricID, kAsymmetricID},
                                mOptions->symmetric ? kSymmetricID : kAsymmetricID);
    GDialogs::ShowColorChoice(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, true,
                              mOptions->backgroundSet, mOptions->backgroundColor, mOptions->transparent);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kFootprintsID, mOptions->footprintsSet,
                                 mOptions->footprints);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kTraceID, mOptions->traceSet, mOptions->trace);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kShowNamesID, mOptions->showNamesSet, mOptions->showNames);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kShowComponentsID, mOptions->showComponentsSet,
                                 mOptions->showComponents);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kShowValuesID, mOptions->showValuesSet,
                                 mOptions->showValues);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kShowAxesID, mOptions->showAxesSet, mOptions->showAxes);
    for (const int id : {kHorizontalMinID, kHorizontalMaxID, kVerticalMinID, kVerticalMaxID})
    {
        bool* set = nullptr;
        // The result needs no null test, as the four IDs of this loop are exactly the ones
        // RangeValue knows. An undecided range gets no text.
        const double* value = RangeValue(id, &set);
        if (*set)
            GDialogs::OSSetControlText(mPlatformDialog, id, Shown(*value));
    }
    if (mOptions->footprintIntervalSet)
        GDialogs::OSSetControlText(mPlatformDialog, kFootprintIntervalID, Shown(mOptions->footprintInterval));
    UpdateControls();
}

bool GAnimatedMeterOptionsDlg::IsAsymmetric() const
{
    // An undecided symmetry counts as asymmetric whatever the value beside the flag says.
    return !(mOptions->symmetricSet && mOptions->symmetric);
}

void GAnimatedMeterOptionsDlg::UpdateControls()
{
    if (!mOptions)
        return;
    const bool asymmetric = IsAsymmetric();
    GDialogs::OSEnableControl(mPlatformDialog, kVerticalMaxID, asymmetric);
    GDialogs::OSEnableControl(mPlatformDialog, kVerticalMaxLabelID, asymmetric);
    // Undecided footprints switch the spacing off just as unticked ones do.
    GDialogs::OSEnableControl(mPlatformDialog, kFootprintIntervalID,
                              mOptions->footprintsSet && mOptions->footprints);
    // A vector that is already defined keeps its button, even when an earlier one is not. With
    // only vector 1 defined, buttons 1 and 2 are on and 3 is off; with only vector 3 defined, all
    // three are on.
    const bool anyDefined =
        mOptions->vector1.vectorDefined || mOptions->vector2.vectorDefined || mOptions->vector3.vectorDefined;
    GDialogs::OSEnableControl(mPlatformDialog, kVector1ID, true);
    GDialogs::OSEnableControl(mPlatformDialog, kVector2ID, anyDefined);
    GDialogs::OSEnableControl(mPlatformDialog, kVector3ID,
                              mOptions->vector2.vectorDefined || mOptions->vector3.vectorDefined);
}

void GAnimatedMeterOptionsDlg::SetSymmetric(bool symmetric)
{
    if (!mOptions)
        return;
    // Either radio button settles the symmetry, so the flag is raised for false as well as for
    // true.
    mOptions->symmetric = symmetric;
    mOptions->symmetricSet = true;
    GDialogs::SetRadioGroup(mPlatformDialog, {kSymmetricID, kAsymmetricID},
                            symmetric ? kSymmetricID : kAsymmetricID);
    UpdateControls();
}

void GAnimatedMeterOptionsDlg::OnSymmetric()
{
    SetSymmetric(true);
}

void GAnimatedMeterOptionsDlg::OnAsymmetric()
{
    SetSymmetric(false);
}

// Hands out pointers into the record, so writing through them edits it directly. For an unknown ID
// the set pointer is not written, and callers must test the result before using either.
double* GAnimatedMeterOptionsDlg::RangeValue(int controlID, bool** set) const
{
    switch (controlID)
    {
    case kHorizontalMinID:
        *set = &mOptions->hMinSet;
        return &mOptions->hMin;
    case kHorizontalMaxID:
        *set = &mOptions->hMaxSet;
        return &mOptions->hMax;
    case kVerticalMinID:
        *set = &mOptions->vMinSet;
        return &mOptions->vMin;
    case kVerticalMaxID:
        *set = &mOptions->vMaxSet;
        return &mOptions->vMax;
    default:
        return nullptr;
    }
}

void GAnimatedMeterOptionsDlg::OnRangeChange(int controlID)
{
    bool* set = nullptr;
    // The value stored while typing is provisional: OnOK reads all four edits again through
    // ReadRange, which replaces it or refuses the text.
    double* value = mOptions ? RangeValue(controlID, &set) : nullptr;
    if (!value)
        return;
    *value = GTextUtils::ConvertStringToNumber(TextOf(mPlatformDialog, controlID));
    *set = true;
}

void GAnimatedMeterOptionsDlg::OnFootprintIntervalChange()
{
    if (!mOptions)
        return;
    // Only a usable spacing is kept; OK refuses any other.
    int interval = 0;
    if (ReadInterval(TextOf(mPlatformDialog, kFootprintIntervalID), &interval))
        mOptions->footprintInterval = interval;
    // Raised even for unusable text, because OnOK checks the spacing only when this flag is on.
    mOptions->footprintIntervalSet = true;
}

void GAnimatedMeterOptionsDlg::OnLeaveFootprints()
{
    if (!mOptions)
        return;
    GDialogs::OSResolveTriStateCheck(mPlatformDialog, kFootprintsID, &mOptions->footprintsSet);
    // The value is read at once, unlike in the other check box handlers, because UpdateControls
    // needs the current footprints setting to enable the spacing.
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kFootprintsID, &mOptions->footprintsSet,
                                 &mOptions->footprints);
    UpdateControls();
}

void GAnimatedMeterOptionsDlg::OnTrace()
{
    // Only the flag is dealt with here; OnOK reads the tick itself. The handlers for names,
    // components, axes and values work the same way.
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kTraceID, &mOptions->traceSet);
}

void GAnimatedMeterOptionsDlg::OnShowNames()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kShowNamesID, &mOptions->showNamesSet);
}

void GAnimatedMeterOptionsDlg::OnShowComponents()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kShowComponentsID, &mOptions->showComponentsSet);
}

void GAnimatedMeterOptionsDlg::OnShowAxes()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kShowAxesID, &mOptions->showAxesSet);
}

void GAnimatedMeterOptionsDlg::OnShowValues()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kShowValuesID, &mOptions->showValuesSet);
}

void GAnimatedMeterOptionsDlg::OnBackgroundColorButton()
{
    if (!mOptions)
        return;
    GDialogs::ChooseCustomColor(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, true, false);
    // The flag makes OnOK read the colour from the controls. While it is off, OnOK leaves the
    // record's colour and transparency alone.
    mOptions->backgroundSet = true;
}

void GAnimatedMeterOptionsDlg::OnBackgroundColorCombo()
{
    if (!mOptions)
        return;
    GDialogs::HandleColorComboChange(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, true, false);
    mOptions->backgroundSet = true;
}

void GAnimatedMeterOptionsDlg::OnAnimatePoint()
{
    if (mOptions)
        GDialogs::DoAnimatedPointDlg(mOptions);
}

void GAnimatedMeterOptionsDlg::OnVectorButton(int controlID)
{
    if (!mOptions)
        return;
    // An ID other than those of vectors 2 and 3 means vector 1. The controls are updated
    // afterwards because a newly defined vector can enable the next button.
    const int vector = controlID == kVector3ID ? 3 : controlID == kVector2ID ? 2 : 1;
    GDialogs::DoAnimatedVectorDlg(mOptions, vector);
    UpdateControls();
}

bool GAnimatedMeterOptionsDlg::Refuse(const wchar_t* key, int focusID)
{
    GUtils::MessageBoxW(GTextUtils::GetStringByKey(key));
    GDialogs::OSSetFocus(mPlatformDialog, focusID);
    GDialogs::OSSetEditSelection(mPlatformDialog, focusID, 0, -1);
    return false;
}

// Must be given one of the four range IDs, since the pointers from RangeValue are used untested. A
// blank edit leaves the flag as it was, so a range that was undecided and never typed into stays
// undecided.
bool GAnimatedMeterOptionsDlg::ReadRange(int controlID)
{
    bool* set = nullptr;
    double* value = RangeValue(controlID, &set);
    const std::wstring text = TextOf(mPlatformDialog, controlID);
    if (IsBlank(text))
    {
        *value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    double number = 0.0;
    if (!GTextUtils::TryConvertStringToNumber(text, &number) || !std::isfinite(number))
        return false;
    *value = number;
    *set = true;
    return true;
}

// The fields are stored one after another, so when one is refused the earlier ones are already in
// the record.
bool GAnimatedMeterOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    if (mOptions->backgroundSet)
        GDialogs::GetColor(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID,
                           &mOptions->backgroundColor, &mOptions->transparent);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kFootprintsID, &mOptions->footprintsSet,
                                 &mOptions->footprints);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kTraceID, &mOptions->traceSet, &mOptions->trace);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kShowNamesID, &mOptions->showNamesSet,
                                 &mOptions->showNames);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kShowComponentsID, &mOptions->showComponentsSet,
                                 &mOptions->showComponents);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kShowValuesID, &mOptions->showValuesSet,
                                 &mOptions->showValues);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kShowAxesID, &mOptions->showAxesSet, &mOptions->showAxes);

    if (mOptions->footprintIntervalSet)
    {
        const std::wstring text = TextOf(mPlatformDialog, kFootprintIntervalID);
        // Blank text is accepted and leaves the record's spacing unchanged.
        if (!IsBlank(text) && !ReadInterval(text, &mOptions->footprintInterval))
            return Refuse(L"ZUZI_WARNING_INVALID_NUMBER", kFootprintIntervalID);
    }

    if (!ReadRange(kHorizontalMinID))
        return Refuse(L"ZUZI_WARNING_INVALIDHMIN", kHorizontalMinID);
    if (!ReadRange(kHorizontalMaxID))
        return Refuse(L"ZUZI_WARNING_INVALIDHMAX", kHorizontalMaxID);
    // Compared only after both ends are read. Equal ends pass, and so does a blank one, because a
    // comparison with NaN is false: 0 to 0 is accepted, 5 to 2 refused.
    if (mOptions->hMinSet && mOptions->hMaxSet && mOptions->hMax < mOptions->hMin)
        return Refuse(L"ZUZI_WARNING_BADMINMAX", kHorizontalMinID);
    if (!ReadRange(kVerticalMinID))
        return Refuse(L"ZUZI_WARNING_INVALIDVMIN", kVerticalMinID);
    // Read in a symmetric space too, although its edit is disabled there; only the comparison
    // below is left out.
    if (!ReadRange(kVerticalMaxID))
        return Refuse(L"ZUZI_WARNING_INVALIDVMAX", kVerticalMaxID);
    // A symmetric space takes its vertical extent from the horizontal one.
    if (IsAsymmetric() && mOptions->vMinSet && mOptions->vMaxSet && mOptions->vMax < mOptions->vMin)
        return Refuse(L"ZUZI_WARNING_BADMINMAX", kVerticalMinID);
    return true;
}

void GAnimatedMeterOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
