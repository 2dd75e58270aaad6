/*
 * Fills a dialog page from a collection record's selected-event settings and writes them back. One
 * check box decides between two sets of controls, the time unit or the row column's texts, and
 * OnUseTimeColumn enables one set and disables the other. GetControls reads both sets whatever the
 * box says, so text in disabled fields reaches the record too.
 */
#include "GDataCollectionSEPanel.h"

#include "GCollectionRecord.h"
#include "GDataCollectionDialog.h"
#include "GDialogs.h"
#include "GTimeUtils.h"

void GDataCollectionSEPanel::Initialize(GXPlatformWindow* page, GCollectionRecord* record)
{
    mPlatformDialog = page;
    mRecord = record;
    SetControls();
}

void GDataCollectionSEPanel::SetControls()
{
    if (!mRecord)
        return;
    GDataCollectionDialog::FillModeCombo(mPlatformDialog, kModeComboID, GCollectionRecord::kSelectedEvents);
    GDialogs::OSSetListContents(mPlatformDialog, kUnitsComboID, GTimeUtils::GetTimeUnitStrings(false, true, 0),
                                std::wstring(), mRecord->GetTimeUnit(), true);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kUseTimeColumnID, mRecord->GetSelectedEventTime());
    // Must follow the setting of the check box, because the handler reads the box back from the
    // page and not from the record.
    OnUseTimeColumn();
    const SColumnHeader header = mRecord->GetSelectedEventColumnHeader();
    GDialogs::OSSetControlText(mPlatformDialog, kNameEditID, header.name);
    GDialogs::OSSetControlText(mPlatformDialog, kShortNameEditID, header.shortName);
    GDialogs::OSSetControlText(mPlatformDialog, kUnitsEditID, header.units);
    GDataCollectionDialog::SetAveragingBox(mPlatformDialog, kAveragingID, *mRecord, mRecord->GetSEAverageData(), false);
    GDialogs::OSSetControlText(mPlatformDialog, kInformationID,
                               GDataCollectionDialog::GetHandlerWarnings(*mRecord, GCollectionRecord::kSelectedEvents));
}

void GDataCollectionSEPanel::OnUseTimeColumn()
{
    bool time = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kUseTimeColumnID, &time);
    GDialogs::OSEnableControl(mPlatformDialog, kUnitsLabelID, time);
    GDialogs::OSEnableControl(mPlatformDialog, kUnitsComboID, time);
    // The exact opposite of the unit controls above, so one set is usable at a time.
    for (int id : {kNameLabelID, kNameEditID, kNameButtonID, kShortNameLabelID, kShortNameEditID, kShortNameButtonID,
                   kUnitsTextLabelID, kUnitsEditID, kUnitsButtonID})
        GDialogs::OSEnableControl(mPlatformDialog, id, !time);
}

void GDataCollectionSEPanel::GetControls()
{
    if (!mRecord)
        return;
    bool time = mRecord->GetSelectedEventTime();
    GDialogs::OSIsButtonChecked(mPlatformDialog, kUseTimeColumnID, &time);
    mRecord->SetSelectedEventTime(time);
    // A negative index means no selection, and the record then keeps its unit.
    int unit = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kUnitsComboID, &unit, true);
    if (unit >= 0)
        mRecord->SetTimeUnit(unit);
    // Starts from the record's header, so that any part the three edits do not write keeps its
    // value.
    SColumnHeader header = mRecord->GetSelectedEventColumnHeader();
    GDialogs::OSGetControlText(mPlatformDialog, kNameEditID, &header.name);
    GDialogs::OSGetControlText(mPlatformDialog, kShortNameEditID, &header.shortName);
    GDialogs::OSGetControlText(mPlatformDialog, kUnitsEditID, &header.units);
    mRecord->SetSelectedEventColumnHeader(header);
    // The current setting is the starting value and stands if the box yields nothing.
    bool averaging = mRecord->GetSEAverageData();
    GDialogs::OSIsButtonChecked(mPlatformDialog, kAveragingID, &averaging);
    mRecord->SetSEAverageData(averaging);
}
