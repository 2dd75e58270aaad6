/*
 * Carries the bin and frequency settings between the record and the page's controls. A setting is
 * a value with an apply flag beside it, and the flag tells whether the edited histograms share
 * that value or the user has decided it. SetControls shows the values whose flags are set, the
 * handlers raise flags while the user works, and GetControls reads values and flags back. Attach
 * has to come first, because SetControls and GetControls do nothing without both a page and a
 * record. The file-local readers hold the rules for what a control's content does to a flag.
 */
#include "GGraphHistogramAxesPanel.h"

#include "GApplicationBrain.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GGraphCartesianAxesPanel.h"
#include "GTextUtils.h"
#include "SGUIGraphHistogramMultiDlgOptions.h"

#include <cmath>
#include <limits>

namespace
{
using Axes = GGraphCartesianAxesPanel;

// The selection starts at -1, so a list with nothing chosen, or a call that writes nothing, reads
// as no choice. Callers test for >= 0.
int CurrentSelection(GXPlatformWindow* window, int comboID)
{
    int selection = -1;
    GDialogs::OSGetCurSel(window, comboID, &selection, true);
    return selection;
}

// A typed limit: known exactly when it is a number.
void ReadLimit(GXPlatformWindow* window, int editID, bool* known, double* value)
{
    std::wstring text;
    // A control that cannot be read leaves both outputs alone. Otherwise the value is written
    // before it is tested, so after a text that is no finite number the value means nothing and
    // the cleared flag is what counts.
    if (!GDialogs::OSGetControlText(window, editID, &text))
        return;
    *value = GTextUtils::ConvertStringToNumber(text);
    *known = std::isfinite(*value);
}

// A typed count; a text that gives none leaves the count undecided.
void ReadCount(GXPlatformWindow* window, int editID, bool* known, int* value)
{
    std::wstring text;
    // As with a limit, a failed read changes nothing. Unlike a limit, a text that is refused
    // clears the flag but leaves the old count in place.
    if (!GDialogs::OSGetControlText(window, editID, &text))
        return;
    *known = GGraphHistogramAxesPanel::ParseCount(text, value);
}

// A label typed is known; an empty one keeps what the histograms agreed on.
void ReadLabel(GXPlatformWindow* window, int editID, bool* known, std::wstring* label)
{
    if (!GDialogs::OSGetControlText(window, editID, label))
        return;
    // The flag is raised here and never lowered: an empty text leaves it as it was, set or not.
    if (!label->empty())
        *known = true;
}

// The scaling is known and stored when chosen; a missing list changes
// nothing.
bool ReadScaling(GXPlatformWindow* window, int comboID, bool* known, int* mode)
{
    bool present = false;
    if (!GDialogs::OSIsControlEnabled(window, comboID, &present))
        return false;
    // With no selection the flag is cleared and the mode keeps its old value, so -1 never reaches
    // the record as a mode.
    const int selection = CurrentSelection(window, comboID);
    *known = selection >= 0;
    if (selection >= 0)
        *mode = selection;
    // True says that the list was there, not that something is chosen in it, which is why callers
    // also test the flag before they read the axis ends.
    return true;
}
} // namespace

std::vector<int> GGraphHistogramAxesPanel::OfferedDataSets()
{
    std::vector<int> offered;
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!world)
        return offered;
    // The cast gives null for an ID without an object and for a child that is no data set, so both
    // are passed over. The result keeps the order of the world's child list.
    for (int id : world->GetChildIDVector())
        if (const auto* dataSet = dynamic_cast<const GDataSet*>(GStdObject::GetObjectPtrFromID(id));
            dataSet && !dataSet->GetHistogram() && !dataSet->GetFFT())
            offered.push_back(id);
    return offered;
}

bool GGraphHistogramAxesPanel::ParseCount(const std::wstring& text, int* count)
{
    // Truncating before the range test settles the edges: 2147483647.9 becomes 2147483647 and
    // passes, 2147483648 is refused, and -0.5 becomes 0. The test is written as a negated "within
    // range" because comparisons with NaN are false, which sends NaN to the refusal.
    const double value = std::trunc(GTextUtils::ConvertStringToNumber(text));
    // Converting NaN or a number beyond int to int is undefined: such a
    // text sets no count.
    if (!(value >= static_cast<double>(std::numeric_limits<int>::min()) &&
          value <= static_cast<double>(std::numeric_limits<int>::max())))
        return false;
    *count = static_cast<int>(value);
    return true;
}

// Keeps the two pointers and touches no control; the page is filled by SetControls.
void GGraphHistogramAxesPanel::Attach(GXPlatformWindow* page, SGUIGraphHistogramMultiDlgOptions* record)
{
    mPlatformDialog = page;
    mRecord = record;
}

void GGraphHistogramAxesPanel::SetControls()
{
    GXPlatformWindow* page = mPlatformDialog;
    if (!page || !mRecord)
        return;
    // The reference is const, but the record can still change during this method: the two scaling
    // handlers called below set their apply flags through mRecord.
    const SGUIGraphHistogramMultiDlgOptions& r = *mRecord;

    // 1. The bins and the bin axis's label.
    if (r.applyBinSize)
        GDialogs::OSSetControlText(page, kBinSizeID, Axes::FormatPlain(r.binSize));
    if (r.applyBinDivide)
        GDialogs::OSSetControlText(page, kBinStartID, Axes::FormatPlain(r.binDivide));
    if (r.applyXLabel)
        GDialogs::OSSetControlText(page, kBinLabelID, r.xLabel);

    // 2. The bin axis's scaling and ends.
    Axes::FillRangeCombo(page, kBinScalingID, L"ZUZI_AUTOSCALE_0", L"ZUZI_AUTOSCALE_LAST",
                         r.applyXScaleMode ? r.xScaleMode : -1);
    // The ends are shown only under a known scaling, the same condition under which GetControls
    // reads them back.
    if (r.applyXScaleMode && r.applyXMin)
        GDialogs::OSSetControlText(page, kBinLeftID, Axes::FormatPlain(r.xMin));
    if (r.applyXScaleMode && r.applyXMax)
        GDialogs::OSSetControlText(page, kBinRightID, Axes::FormatPlain(r.xMax));
    // Called directly to give the end edits their first enabled state. It has to follow the
    // filling of the scaling list, because it works from that list's current selection.
    OnBinScaling();

    // 3. The columns counted.
    Axes::FillDataObjectList(page, kColumnsID, OfferedDataSets(), r.applyColumns, r.columnIDs);

    // 4. The frequency axis's scaling and whole-number ends.
    Axes::FillRangeCombo(page, kFrequencyScalingID, L"ZUZI_AUTOSCALE_0", L"ZUZI_AUTOSCALE_LAST",
                         r.applyYScaleMode ? r.yScaleMode : -1);
    // These ends are int counts, so they go through the integer conversion and not through the
    // plain number format of the bin ends.
    if (r.applyYScaleMode && r.applyYMin)
        GDialogs::OSSetControlText(page, kFrequencyBottomID, GTextUtils::ConvertIntToString(r.yMin));
    if (r.applyYScaleMode && r.applyYMax)
        GDialogs::OSSetControlText(page, kFrequencyTopID, GTextUtils::ConvertIntToString(r.yMax));
    OnFrequencyScaling();

    // 5. The frequency axis's label and stacking.
    if (r.applyYLabel)
        GDialogs::OSSetControlText(page, kFrequencyLabelID, r.yLabel);
    GDialogs::OSSetTriStateCheck(page, kStackID, r.applyStackColumns, r.stackColumns);
}

void GGraphHistogramAxesPanel::GetControls()
{
    GXPlatformWindow* page = mPlatformDialog;
    if (!page || !mRecord)
        return;
    SGUIGraphHistogramMultiDlgOptions& r = *mRecord;

    // 1. The bins and the bin axis's label.
    ReadLimit(page, kBinSizeID, &r.applyBinSize, &r.binSize);
    // The flag is decided anew from the text, so emptying the edit withdraws the setting even if
    // OnBinStartEdited had raised its flag.
    ReadLimit(page, kBinStartID, &r.applyBinDivide, &r.binDivide);
    ReadLabel(page, kBinLabelID, &r.applyXLabel, &r.xLabel);

    // 2. The bin axis's scaling and, when known, its ends.
    if (ReadScaling(page, kBinScalingID, &r.applyXScaleMode, &r.xScaleMode) && r.applyXScaleMode)
    {
        // Reached only with a scaling chosen; otherwise the ends keep the flags and values they
        // had. The mode itself is not looked at, so ends are read even under a scaling that does
        // not use typed limits.
        ReadLimit(page, kBinLeftID, &r.applyXMin, &r.xMin);
        ReadLimit(page, kBinRightID, &r.applyXMax, &r.xMax);
    }

    // 3. The columns counted.
    Axes::StoreListSelection(page, kColumnsID, &r.applyColumns, &r.columnIDs);

    // 4. The frequency axis's scaling and, when known, its counts.
    if (ReadScaling(page, kFrequencyScalingID, &r.applyYScaleMode, &r.yScaleMode) && r.applyYScaleMode)
    {
        // A number such as 12.7 is stored as 12. A text that is no number clears the flag and
        // keeps the earlier count.
        ReadCount(page, kFrequencyBottomID, &r.applyYMin, &r.yMin);
        ReadCount(page, kFrequencyTopID, &r.applyYMax, &r.yMax);
    }

    // 5. The frequency axis's label and stacking.
    ReadLabel(page, kFrequencyLabelID, &r.applyYLabel, &r.yLabel);
    Axes::ReadTriState(page, kStackID, &r.applyStackColumns, &r.stackColumns);
}

void GGraphHistogramAxesPanel::EnableLimits(int scalingID, int minimumID, int maximumID)
{
    // The selection is read afresh from the list, not from the record, whose mode is not updated
    // until GetControls runs.
    const bool typed = Axes::UsesTypedLimits(CurrentSelection(mPlatformDialog, scalingID));
    GDialogs::OSEnableControl(mPlatformDialog, minimumID, typed);
    GDialogs::OSEnableControl(mPlatformDialog, maximumID, typed);
}

void GGraphHistogramAxesPanel::OnBinSizeEdited()
{
    // Only the flag changes here. The number is read in GetControls, where ReadLimit replaces this
    // flag by whether the text is a finite number.
    if (mRecord)
        mRecord->applyBinSize = true;
}

void GGraphHistogramAxesPanel::OnBinStartEdited()
{
    if (mRecord)
        mRecord->applyBinDivide = true;
}

void GGraphHistogramAxesPanel::OnBinScaling()
{
    // Without a selection the flag is left alone, so filling the page for histograms that disagree
    // does not mark the scaling as decided.
    if (mRecord && CurrentSelection(mPlatformDialog, kBinScalingID) >= 0)
        mRecord->applyXScaleMode = true;
    EnableLimits(kBinScalingID, kBinLeftID, kBinRightID);
}

void GGraphHistogramAxesPanel::OnFrequencyScaling()
{
    // Same rule as for the bin axis; the chosen mode itself is stored later, by GetControls.
    if (mRecord && CurrentSelection(mPlatformDialog, kFrequencyScalingID) >= 0)
        mRecord->applyYScaleMode = true;
    EnableLimits(kFrequencyScalingID, kFrequencyBottomID, kFrequencyTopID);
}

void GGraphHistogramAxesPanel::OnStackClicked()
{
    // Passes on the flag alone; the box's setting is picked up by ReadTriState when the controls
    // are stored.
    if (mRecord)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kStackID, &mRecord->applyStackColumns);
}
