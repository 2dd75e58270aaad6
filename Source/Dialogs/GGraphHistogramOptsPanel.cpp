/*
 * Moves the title, switches, tick styles and colours between the record and the page, leaving the
 * colour and tick style work to helpers of the Cartesian graph panel. Apply flags are kept up in
 * two ways. For the switches and tick styles, GetControls hands the flag to the reader together
 * with the value. For the title and the colours, GetControls reads the value alone, and the flag
 * has to come from a handler that ran when the user made the change.
 */
#include "GGraphHistogramOptsPanel.h"

#include "GDialogs.h"
#include "GGraphCartesianAxesPanel.h"
#include "GGraphCartesianOptsPanel.h"
#include "SGUIGraphHistogramMultiDlgOptions.h"

namespace
{
using Axes = GGraphCartesianAxesPanel;
using GraphPanel = GGraphCartesianOptsPanel;
} // namespace

void GGraphHistogramOptsPanel::Attach(GXPlatformWindow* page, SGUIGraphHistogramMultiDlgOptions* record)
{
    mPlatformDialog = page;
    mRecord = record;
}

void GGraphHistogramOptsPanel::SetControls()
{
    GXPlatformWindow* page = mPlatformDialog;
    if (!page || !mRecord)
        return;
    SGUIGraphHistogramMultiDlgOptions& r = *mRecord;
    GDialogs::OSSetTriStateCheck(page, kLegendID, r.applyShowLegend, r.showLegend);
    GDialogs::OSSetTriStateCheck(page, kAddNewDataID, r.applyAddNewData, r.addNewData);
    // A title the histograms do not share is not written to the edit, so the user does not take
    // one histogram's title for all of them.
    if (r.applyTitle)
        GDialogs::OSSetControlText(page, kTitleID, r.title);
    // The last argument is false for the title colour and true for both tick colours. The button
    // and combo handlers pass the same value for the same pair, and the three places have to stay
    // in step.
    GraphPanel::FillColorPair(page, kTitleColorComboID, kTitleColorButtonID, r.applyTitleColor, r.titleColor,
                              false);
    GraphPanel::FillTickStyle(page, kMajorStyleID, r.applyMajorTickStyle, r.majorTickStyle);
    GraphPanel::FillColorPair(page, kMajorColorComboID, kMajorColorButtonID, r.applyMajorTickColor,
                              r.majorTickColor, true);
    GraphPanel::FillTickStyle(page, kMinorStyleID, r.applyMinorTickStyle, r.minorTickStyle);
    GraphPanel::FillColorPair(page, kMinorColorComboID, kMinorColorButtonID, r.applyMinorTickColor,
                              r.minorTickColor, true);
}

void GGraphHistogramOptsPanel::GetControls()
{
    GXPlatformWindow* page = mPlatformDialog;
    if (!page || !mRecord)
        return;
    SGUIGraphHistogramMultiDlgOptions& r = *mRecord;
    Axes::ReadTriState(page, kLegendID, &r.applyShowLegend, &r.showLegend);
    Axes::ReadTriState(page, kAddNewDataID, &r.applyAddNewData, &r.addNewData);
    // The title and colour flags are set by their handlers, as the user
    // touches them.
    GDialogs::OSGetControlText(page, kTitleID, &r.title);
    // The colour goes straight into the record whether or not applyTitleColor is set, so the flag
    // has to be consulted before the colour is used.
    GDialogs::GetColor(page, kTitleColorComboID, kTitleColorButtonID, &r.titleColor);
    GraphPanel::ReadTickStyle(page, kMajorStyleID, &r.applyMajorTickStyle, &r.majorTickStyle);
    GDialogs::GetColor(page, kMajorColorComboID, kMajorColorButtonID, &r.majorTickColor);
    GraphPanel::ReadTickStyle(page, kMinorStyleID, &r.applyMinorTickStyle, &r.minorTickStyle);
    GDialogs::GetColor(page, kMinorColorComboID, kMinorColorButtonID, &r.minorTickColor);
}

void GGraphHistogramOptsPanel::OnTitleColorButton()
{
    // Without a record the helper gets a null flag pointer, while the page and the control IDs are
    // passed as usual.
    GraphPanel::OnColorButton(mPlatformDialog, kTitleColorComboID, kTitleColorButtonID, false,
                              mRecord ? &mRecord->applyTitleColor : nullptr);
}

void GGraphHistogramOptsPanel::OnTitleColorCombo()
{
    // The list shares its flag with the colour button, so a change through either one decides the
    // title colour.
    GraphPanel::OnColorCombo(mPlatformDialog, kTitleColorComboID, kTitleColorButtonID, false,
                             mRecord ? &mRecord->applyTitleColor : nullptr);
}

void GGraphHistogramOptsPanel::OnMajorColorButton()
{
    // Raises the flag of the major ticks only; the minor ticks have a pair and a flag of their
    // own.
    GraphPanel::OnColorButton(mPlatformDialog, kMajorColorComboID, kMajorColorButtonID, true,
                              mRecord ? &mRecord->applyMajorTickColor : nullptr);
}

void GGraphHistogramOptsPanel::OnMajorColorCombo()
{
    GraphPanel::OnColorCombo(mPlatformDialog, kMajorColorComboID, kMajorColorButtonID, true,
                             mRecord ? &mRecord->applyMajorTickColor : nullptr);
}

void GGraphHistogramOptsPanel::OnMinorColorButton()
{
    GraphPanel::OnColorButton(mPlatformDialog, kMinorColorComboID, kMinorColorButtonID, true,
                              mRecord ? &mRecord->applyMinorTickColor : nullptr);
}

void GGraphHistogramOptsPanel::OnMinorColorCombo()
{
    GraphPanel::OnColorCombo(mPlatformDialog, kMinorColorComboID, kMinorColorButtonID, true,
                             mRecord ? &mRecord->applyMinorTickColor : nullptr);
}

void GGraphHistogramOptsPanel::OnTitleEdited()
{
    // An edit that empties the title counts too: the flag is set, and GetControls then stores the
    // empty text as the title to apply.
    if (mRecord)
        mRecord->applyTitle = true;
}

void GGraphHistogramOptsPanel::OnSwitchClicked(int boxID)
{
    if (!mRecord)
        return;
    // Each box resolves its own flag, and any other ID is ignored. The checked state is read
    // later, in GetControls.
    if (boxID == kLegendID)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, boxID, &mRecord->applyShowLegend);
    else if (boxID == kAddNewDataID)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, boxID, &mRecord->applyAddNewData);
}

void GGraphHistogramOptsPanel::OnInsertSymbolButton(int x, int y)
{
    // The menu gets the first symbol command as its base, the same base that OnSymbolCommand
    // subtracts to get the symbol's index.
    ShowInsertSymbolMenu(kFirstSymbolCommand, x, y, 0);
}

void GGraphHistogramOptsPanel::OnSymbolCommand(int commandID)
{
    // Commands 4345 to 4443 are accepted, both ends included, which gives the indexes 0 to 98;
    // command 4350, for instance, inserts symbol 5.
    if (commandID < kFirstSymbolCommand || commandID > kLastSymbolCommand)
        return;
    InsertSymbol(kTitleID, commandID - kFirstSymbolCommand);
    // Marks the title as decided explicitly, since GetControls reads the title's text but does not
    // set its flag.
    OnTitleEdited();
}
