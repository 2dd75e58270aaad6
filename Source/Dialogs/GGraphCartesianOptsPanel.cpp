/*
 * Moves the switches, title, tick styles and colours of the graph page between its controls and a
 * borrowed record. Each setting there is a value paired with an apply flag, and a clear flag means
 * undecided. SetControls shows the pairs, the handlers raise flags while the user works, and
 * GetControls stores the controls back. Attach has to come first, as the page and record are null
 * until then.
 */
#include "GGraphCartesianOptsPanel.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GGraphCartesianAxesPanel.h"
#include "GHelp.h"
#include "SGUIGraphCartesianMultiDlgOptions.h"

namespace
{
// The boxes in the order the page fills them.
constexpr int kSwitchBoxes[] = {
    GGraphCartesianOptsPanel::kInterpolateID,   GGraphCartesianOptsPanel::kMousePositionID,
    GGraphCartesianOptsPanel::kLegendID,        GGraphCartesianOptsPanel::kYErrorBarsID,
    GGraphCartesianOptsPanel::kXErrorBarsID,    GGraphCartesianOptsPanel::kPointProtectorsID,
    GGraphCartesianOptsPanel::kConnectPointsID, GGraphCartesianOptsPanel::kBarGraphID,
    GGraphCartesianOptsPanel::kAddNewDataID,    GGraphCartesianOptsPanel::kVisibleSpectrumID,
};

} // namespace

// The list is filled even for an undecided colour, so the user can still choose one; only the
// button colour and the selection are held back. Pass the same shortList here as in the handlers
// of the pair: false for the title, true for both tick colours.
void GGraphCartesianOptsPanel::FillColorPair(GXPlatformWindow* window, int comboID, int buttonID, bool known,
                                             const GXColor& color, bool shortList)
{
    GDialogs::FillColorCombo(window, comboID, false, shortList);
    if (!known)
        return;
    GDialogs::OSSetColorButtonColor(window, buttonID, color);
    GDialogs::SetColorComboSelection(window, comboID, color, false, shortList);
}

// Any change in the list decides the colour. A null flag, passed when no record is attached, skips
// only that step.
void GGraphCartesianOptsPanel::OnColorCombo(GXPlatformWindow* window, int comboID, int buttonID,
                                            bool shortList, bool* known)
{
    GDialogs::HandleColorComboChange(window, comboID, buttonID, false, shortList);
    if (known)
        *known = true;
}

void GGraphCartesianOptsPanel::OnColorButton(GXPlatformWindow* window, int comboID, int buttonID,
                                             bool shortList, bool* known)
{
    GDialogs::ChooseCustomColor(window, comboID, buttonID, false, shortList);
    if (known)
        *known = true;
}

// The style is the position in the list: a known style 2 selects the third entry, while an
// undecided one passes -1 and selects nothing.
void GGraphCartesianOptsPanel::FillTickStyle(GXPlatformWindow* window, int comboID, bool known, int style)
{
    GGraphCartesianAxesPanel::FillRangeCombo(window, comboID, L"ZUZI_GRAPH_TICK_NONE",
                                             L"ZUZI_GRAPH_TICK_LAST", known ? style : -1);
}

void GGraphCartesianOptsPanel::ReadTickStyle(GXPlatformWindow* window, int comboID, bool* known, int* style)
{
    int selection = -1;
    GDialogs::OSGetCurSel(window, comboID, &selection, true);
    // OSGetCurSel leaves -1 for a missing list too: only a list that is
    // there decides.
    bool present = false;
    if (!GDialogs::OSIsControlEnabled(window, comboID, &present))
        return;
    *known = selection >= 0;
    // With nothing selected the flag has just been cleared and the old style stays, so a list left
    // blank remains undecided. Position 0 is a real style, hence the test against zero rather than
    // for a nonzero value.
    if (selection >= 0)
        *style = selection;
}

void GGraphCartesianOptsPanel::Attach(GXPlatformWindow* page, SGUIGraphCartesianMultiDlgOptions* record)
{
    mPlatformDialog = page;
    mRecord = record;
}

void GGraphCartesianOptsPanel::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

// Returns a pointer into the record, so callers change the flag in place. It is null without a
// record or for an ID that has no pair.
bool* GGraphCartesianOptsPanel::DecidedFlagOf(int boxID)
{
    if (!mRecord)
        return nullptr;
    SGUIGraphCartesianMultiDlgOptions& r = *mRecord;
    switch (boxID)
    {
    case kYErrorBarsID:
        return &r.applyTraceErrorBars;
    case kXErrorBarsID:
        return &r.applyBaseErrorBars;
    case kPointProtectorsID:
        return &r.applyPointProtectors;
    case kConnectPointsID:
        return &r.applyConnectLines;
    case kBarGraphID:
        return &r.applyBarGraph;
    case kInterpolateID:
        return &r.applyInterpolate;
    case kMousePositionID:
        return &r.applyCursorStatus;
    case kLegendID:
        return &r.applyShowLegend;
    case kAddNewDataID:
        return &r.applyAddNewData;
    case kVisibleSpectrumID:
        return &r.applyDrawRainbow;
    default:
        return nullptr;
    }
}

// Partner of DecidedFlagOf; both switches must cover the same IDs. A new box needs a case in each
// and an entry in kSwitchBoxes.
bool* GGraphCartesianOptsPanel::ValueOf(int boxID)
{
    if (!mRecord)
        return nullptr;
    SGUIGraphCartesianMultiDlgOptions& r = *mRecord;
    switch (boxID)
    {
    case kYErrorBarsID:
        return &r.showTraceErrorBars;
    case kXErrorBarsID:
        return &r.showBaseErrorBars;
    case kPointProtectorsID:
        return &r.showPointProtectors;
    case kConnectPointsID:
        return &r.connectLines;
    case kBarGraphID:
        return &r.barGraph;
    case kInterpolateID:
        return &r.interpolate;
    case kMousePositionID:
        return &r.showCursorStatus;
    case kLegendID:
        return &r.showLegend;
    case kAddNewDataID:
        return &r.addNewData;
    case kVisibleSpectrumID:
        return &r.drawRainbow;
    default:
        return nullptr;
    }
}

void GGraphCartesianOptsPanel::SetControls()
{
    GXPlatformWindow* page = mPlatformDialog;
    if (!page || !mRecord)
        return;
    SGUIGraphCartesianMultiDlgOptions& r = *mRecord;
    // Both pointers are dereferenced untested: the record was checked above, and each box in the
    // array has a case in both lookups.
    for (int box : kSwitchBoxes)
        GDialogs::OSSetTriStateCheck(page, box, *DecidedFlagOf(box), *ValueOf(box));
    // Under manual sensor configuration the user, not the graph, decides
    // where new columns go.
    if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetSensorSetupMode() == 1)
        GDialogs::OSEnableControl(page, kAddNewDataID, false);
    // An undecided title leaves the edit as it is. The text is written only when the flag is
    // already set, so an edit notification raised by the write could not decide anything new.
    if (r.applyTitle)
        GDialogs::OSSetControlText(page, kTitleID, r.title);
    FillColorPair(page, kTitleColorComboID, kTitleColorButtonID, r.applyTitleColor, r.titleColor, false);
    FillTickStyle(page, kMajorStyleID, r.applyMajorTickStyle, r.majorTickStyle);
    FillColorPair(page, kMajorColorComboID, kMajorColorButtonID, r.applyMajorTickColor, r.majorTickColor,
                  true);
    FillTickStyle(page, kMinorStyleID, r.applyMinorTickStyle, r.minorTickStyle);
    FillColorPair(page, kMinorColorComboID, kMinorColorButtonID, r.applyMinorTickColor, r.minorTickColor,
                  true);
}

void GGraphCartesianOptsPanel::GetControls()
{
    GXPlatformWindow* page = mPlatformDialog;
    if (!page || !mRecord)
        return;
    SGUIGraphCartesianMultiDlgOptions& r = *mRecord;
    for (int box : kSwitchBoxes)
    {
        bool* known = DecidedFlagOf(box);
        bool* value = ValueOf(box);
        // The call works on copies, so a box it cannot read keeps its pair untouched. An undecided
        // box clears the flag but keeps the old value; a ticked one stores true in both.
        bool determinate = *known;
        bool checked = *value;
        if (!GDialogs::OSGetTriStateCheck(page, box, &determinate, &checked))
            continue;
        *known = determinate;
        if (determinate)
            *value = checked;
    }
    // The colour and title flags are set by their handlers, as the user
    // touches them.
    GDialogs::OSGetControlText(page, kTitleID, &r.title);
    // Only the value is read here. If the user never touched the colour, its flag keeps the state
    // it had when the page was filled.
    GDialogs::GetColor(page, kTitleColorComboID, kTitleColorButtonID, &r.titleColor);
    // Tick styles have no handler on this page, so their flag is worked out here from the
    // selection.
    ReadTickStyle(page, kMajorStyleID, &r.applyMajorTickStyle, &r.majorTickStyle);
    GDialogs::GetColor(page, kMajorColorComboID, kMajorColorButtonID, &r.majorTickColor);
    ReadTickStyle(page, kMinorStyleID, &r.applyMinorTickStyle, &r.minorTickStyle);
    GDialogs::GetColor(page, kMinorColorComboID, kMinorColorButtonID, &r.minorTickColor);
}

void GGraphCartesianOptsPanel::OnTitleColorButton()
{
    OnColorButton(mPlatformDialog, kTitleColorComboID, kTitleColorButtonID, false,
                  mRecord ? &mRecord->applyTitleColor : nullptr);
}

void GGraphCartesianOptsPanel::OnTitleColorCombo()
{
    OnColorCombo(mPlatformDialog, kTitleColorComboID, kTitleColorButtonID, false,
                 mRecord ? &mRecord->applyTitleColor : nullptr);
}

void GGraphCartesianOptsPanel::OnMajorColorButton()
{
    OnColorButton(mPlatformDialog, kMajorColorComboID, kMajorColorButtonID, true,
                  mRecord ? &mRecord->applyMajorTickColor : nullptr);
}

void GGraphCartesianOptsPanel::OnMajorColorCombo()
{
    OnColorCombo(mPlatformDialog, kMajorColorComboID, kMajorColorButtonID, true,
                 mRecord ? &mRecord->applyMajorTickColor : nullptr);
}

void GGraphCartesianOptsPanel::OnMinorColorButton()
{
    OnColorButton(mPlatformDialog, kMinorColorComboID, kMinorColorButtonID, true,
                  mRecord ? &mRecord->applyMinorTickColor : nullptr);
}

void GGraphCartesianOptsPanel::OnMinorColorCombo()
{
    OnColorCombo(mPlatformDialog, kMinorColorComboID, kMinorColorButtonID, true,
                 mRecord ? &mRecord->applyMinorTickColor : nullptr);
}

// Ticking the bar graph box unticks connecting lines and point protectors and marks both as
// decided. Unticking it later does not bring them back.
void GGraphCartesianOptsPanel::OnBarGraph()
{
    if (!mRecord)
        return;
    GDialogs::OSResolveTriStateCheck(mPlatformDialog, kBarGraphID, &mRecord->applyBarGraph);
    // Starts false, so if the call leaves it alone the other two boxes are not changed.
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kBarGraphID, &checked);
    if (!checked)
        return;
    // The boxes' values are read when the page is left.
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kConnectPointsID, true, false);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kPointProtectorsID, true, false);
    // Only the flags change now. If connectLines was true, it stays true in the record until
    // GetControls reads the cleared box and stores false.
    mRecord->applyConnectLines = true;
    mRecord->applyPointProtectors = true;
}

void GGraphCartesianOptsPanel::OnTitleEdited()
{
    if (mRecord)
        mRecord->applyTitle = true;
}

// An ID without a pair gives a null flag and the click is ignored. The bar graph box has its own
// handler because it also changes two other boxes.
void GGraphCartesianOptsPanel::OnSwitchClicked(int boxID)
{
    if (bool* known = DecidedFlagOf(boxID))
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, boxID, known);
}

void GGraphCartesianOptsPanel::OnInsertSymbolButton(int x, int y)
{
    // The menu numbers its commands from this base, and OnSymbolCommand subtracts the same one.
    ShowInsertSymbolMenu(kFirstSymbolCommand, x, y, 0);
}

void GGraphCartesianOptsPanel::OnSymbolCommand(int commandID)
{
    // Both ends belong to the range. The first command becomes symbol index 0.
    if (commandID < kFirstSymbolCommand || commandID > kLastSymbolCommand)
        return;
    InsertSymbol(kTitleID, commandID - kFirstSymbolCommand);
    // Called directly so that the title counts as decided whether or not the insertion raises an
    // edit notification.
    OnTitleEdited();
}
