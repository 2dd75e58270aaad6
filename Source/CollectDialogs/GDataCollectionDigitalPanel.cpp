/*
 * Handles the page that collects digital events either without end or up to a given count.
 * SetControls shows the record's choice and count, the radio handler enables the count edit to
 * match, and GetControls stores both. The mode combo is filled here but not read back.
 */
#include "GDataCollectionDigitalPanel.h"

#include "GCollectionRecord.h"
#include "GDataCollectionDialog.h"
#include "GDialogs.h"
#include "GTextUtils.h"

void GDataCollectionDigitalPanel::Initialize(GXPlatformWindow* page, GCollectionRecord* record)
{
    mPlatformDialog = page;
    mRecord = record;
    // Must be set before SetControls, which passes the group on to select one of its buttons.
    mRadioGroup = {kRunForeverID, kEndAfterID};
    SetControls();
}

void GDataCollectionDigitalPanel::SetControls()
{
    if (!mRecord)
        return;
    GDataCollectionDialog::FillModeCombo(mPlatformDialog, kModeComboID, GCollectionRecord::kDigitalEvents);
    GDialogs::SetRadioGroup(mPlatformDialog, mRadioGroup,
                            mRecord->GetEndDigitalAfterNum() ? kEndAfterID : kRunForeverID);
    std::wstring label;
    // Without a text for this key the button keeps the caption it already has.
    if (GTextUtils::FindStringByKey(L"ZUZI_DATACOLLECT_DIGITAL_STOP_RB", &label) && !label.empty())
        GDialogs::OSSetControlText(mPlatformDialog, kRunForeverID, label);
    GDialogs::OSSetControlText(mPlatformDialog, kEventCountID,
                               GTextUtils::ConvertUnsignedToString(mRecord->GetNumDigitalEvents()));
    // Reads the radio button from the page, so it has to follow the SetRadioGroup call.
    UpdateEventCountEdit();
    GDialogs::OSSetControlText(mPlatformDialog, kInformationID,
                               GDataCollectionDialog::GetHandlerWarnings(*mRecord, GCollectionRecord::kDigitalEvents));
}

void GDataCollectionDigitalPanel::OnEndRadio(int clickedID)
{
    GDialogs::SetRadioGroup(mPlatformDialog, mRadioGroup, clickedID);
    UpdateEventCountEdit();
}

void GDataCollectionDigitalPanel::UpdateEventCountEdit()
{
    bool after = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kEndAfterID, &after);
    GDialogs::OSEnableControl(mPlatformDialog, kEventCountID, after);
}

void GDataCollectionDigitalPanel::GetControls()
{
    if (!mRecord)
        return;
    // Starts from the record's flag, so a query that gives no answer leaves the setting as it was.
    bool after = mRecord->GetEndDigitalAfterNum();
    GDialogs::OSIsButtonChecked(mPlatformDialog, kEndAfterID, &after);
    mRecord->SetEndDigitalAfterNum(after);
    std::wstring text;
    if (!GDialogs::OSGetControlText(mPlatformDialog, kEventCountID, &text))
        return;
    int count = 0;
    GTextUtils::IsInteger(text, &count);
    // The count is stored even when collection runs without end; zero, negative or unreadable
    // input is meant to end up as 0.
    mRecord->SetNumDigitalEvents(count > 0 ? static_cast<std::uint32_t>(count) : 0u);
}
