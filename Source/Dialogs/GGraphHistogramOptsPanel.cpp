#include "GGraphHistogramOptsPanel.h"

#include "GDialogs.h"
#include "GGraphCartesianOptsPanel.h"
#include "SGUIGraphHistogramMultiDlgOptions.h"

namespace
{
using GraphPanel = GGraphCartesianOptsPanel;

// A three-state box into its (known, value) pair; nothing for a missing box.
void ReadTriState(GXPlatformWindow* window, int boxID, bool* known, bool* value)
{
    bool determinate = *known;
    bool checked = *value;
    if (!GDialogs::OSGetTriStateCheck(window, boxID, &determinate, &checked))
        return;
    *known = determinate;
    if (determinate)
        *value = checked;
}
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
    if (r.applyTitle)
        GDialogs::OSSetControlText(page, kTitleID, r.title);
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
    ReadTriState(page, kLegendID, &r.applyShowLegend, &r.showLegend);
    ReadTriState(page, kAddNewDataID, &r.applyAddNewData, &r.addNewData);
    // The title and colour flags are set by their handlers, as the user
    // touches them.
    GDialogs::OSGetControlText(page, kTitleID, &r.title);
    GDialogs::GetColor(page, kTitleColorComboID, kTitleColorButtonID, &r.titleColor);
    GraphPanel::ReadTickStyle(page, kMajorStyleID, &r.applyMajorTickStyle, &r.majorTickStyle);
    GDialogs::GetColor(page, kMajorColorComboID, kMajorColorButtonID, &r.majorTickColor);
    GraphPanel::ReadTickStyle(page, kMinorStyleID, &r.applyMinorTickStyle, &r.minorTickStyle);
    GDialogs::GetColor(page, kMinorColorComboID, kMinorColorButtonID, &r.minorTickColor);
}

void GGraphHistogramOptsPanel::OnTitleColorButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kTitleColorComboID, kTitleColorButtonID, false, false);
    if (mRecord)
        mRecord->applyTitleColor = true;
}

void GGraphHistogramOptsPanel::OnTitleColorCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kTitleColorComboID, kTitleColorButtonID, false, false);
    if (mRecord)
        mRecord->applyTitleColor = true;
}

void GGraphHistogramOptsPanel::OnMajorColorButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kMajorColorComboID, kMajorColorButtonID, false, true);
    if (mRecord)
        mRecord->applyMajorTickColor = true;
}

void GGraphHistogramOptsPanel::OnMajorColorCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kMajorColorComboID, kMajorColorButtonID, false, true);
    if (mRecord)
        mRecord->applyMajorTickColor = true;
}

void GGraphHistogramOptsPanel::OnMinorColorButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kMinorColorComboID, kMinorColorButtonID, false, true);
    if (mRecord)
        mRecord->applyMinorTickColor = true;
}

void GGraphHistogramOptsPanel::OnMinorColorCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kMinorColorComboID, kMinorColorButtonID, false, true);
    if (mRecord)
        mRecord->applyMinorTickColor = true;
}

void GGraphHistogramOptsPanel::OnTitleEdited()
{
    if (mRecord)
        mRecord->applyTitle = true;
}

void GGraphHistogramOptsPanel::OnSwitchClicked(int boxID)
{
    if (!mRecord)
        return;
    if (boxID == kLegendID)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, boxID, &mRecord->applyShowLegend);
    else if (boxID == kAddNewDataID)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, boxID, &mRecord->applyAddNewData);
}

void GGraphHistogramOptsPanel::OnInsertSymbolButton(int x, int y)
{
    ShowInsertSymbolMenu(kFirstSymbolCommand, x, y, 0);
}

void GGraphHistogramOptsPanel::OnSymbolCommand(int commandID)
{
    if (commandID < kFirstSymbolCommand || commandID > kLastSymbolCommand)
        return;
    InsertSymbol(kTitleID, commandID - kFirstSymbolCommand);
    OnTitleEdited();
}
