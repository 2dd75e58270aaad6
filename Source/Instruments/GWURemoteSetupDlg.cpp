/*
 * Keeps a borrowed record, the meter and the window in step: an edit goes into the record first, a
 * channel change then goes to the meter, and the summaries are rebuilt from both. The capacity
 * read by ReadMaxRecords feeds the duration text, so it has to be read before
 * UpdateCollectionSettings runs. The source is looked up by its ID at each use instead of being
 * held. A missing source or answer leads to Fail, whose flag keeps Initialize and OnChannelBox
 * from going on.
 */
#include "GWURemoteSetupDlg.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SWURemoteSetupRecord.h"
#include "ZIVABrain.h"
#include "ZIVAWattsUpSource.h"

#include <cmath>

namespace
{
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Indexed by memoryFullMode, so the order must stay stop, overwrite, condense, the same as the
// list entries Initialize fills in.
const wchar_t* const kDurationKeys[] = {L"ZUZI_WU_RS_DURATION_SUMMARY_STOP", L"ZUZI_WU_RS_DURATION_SUMMARY_OVERWRITE",
                                        L"ZUZI_WU_RS_DURATION_SUMMARY_AUTOCONDENSE"};
} // namespace

// One ID for each of the kBoxCount boxes, 2850 to 2854. UpdateChannelBoxes indexes this list by
// box number, so it must not become shorter than kBoxCount.
GWURemoteSetupDlg::GWURemoteSetupDlg()
    : mChannelBoxIDs{kFirstChannelBoxID, kFirstChannelBoxID + 1, kFirstChannelBoxID + 2, kFirstChannelBoxID + 3,
                     kFirstChannelBoxID + 4}
{
}

ZIVAWattsUpSource* GWURemoteSetupDlg::GetSource() const
{
    // Null without a controller, a record or a source of that ID, and also when the ID belongs to
    // another type of source, so each caller has to test the result.
    const ZIVABrain* controller = GetDUDBrain(false);
    if (!controller || !mRecord)
        return nullptr;
    return dynamic_cast<ZIVAWattsUpSource*>(controller->GetSourceByID(mRecord->sourceID, false));
}

void GWURemoteSetupDlg::Initialize(GXPlatformWindow* window, SWURemoteSetupRecord* record)
{
    // Stored before anything can go wrong, because Fail needs the window to end the dialog. The
    // later handlers use the record as well, so it must outlive the open dialog.
    mPlatformDialog = window;
    mRecord = record;
    if (!GUtils::Assert(record != nullptr, __FILE__, "GWURemoteSetupDlg::Initialize", __LINE__))
        return;
    GDialogs::OSSetControlText(window, kInfoID, Key(L"ZUZI_WU_RS_INFO"));
    GDialogs::OSSetControlText(window, kIntervalPrefixID, Key(L"ZUZI_WU_RS_INTERVAL_PREFIX"));
    GDialogs::OSSetControlText(window, kIntervalPostfixID, Key(L"ZUZI_WU_RS_INTERVAL_POSTFIX"));
    GDialogs::OSSetControlText(window, kFullMemoryLabelID, Key(L"ZUZI_WU_RS_FULL_MEM_LABEL"));
    GDialogs::OSSetControlText(window, kChannelGroupID, Key(L"ZUZI_WU_RS_CHANNEL_BOX_NAME"));
    GDialogs::OSSetControlText(window, kSettingsGroupID, Key(L"ZUZI_WU_RS_SETTINGS_BOX_NAME"));
    GDialogs::OSSetControlText(window, kOKID, Key(L"ZUZI_WU_RS_OKAY_BUTTON_TITLE"));

    // The mode selects a list entry and indexes kDurationKeys, so a value outside 0 to 2 becomes 0
    // (stop) before either use.
    if (record->memoryFullMode < 0 || record->memoryFullMode > 2)
        record->memoryFullMode = 0;
    GDialogs::OSSetListContents(window, kFullMemoryListID,
                                {Key(L"ZUZI_WU_RS_FULL_MEM_STOP"), Key(L"ZUZI_WU_RS_FULL_MEM_OVERWRITE"),
                                 Key(L"ZUZI_WU_RS_FULL_MEM_AUTOCONDENSE")},
                                L"", record->memoryFullMode, true);

    GDialogs::OSSetScrollRange(window, kScrollBarID, 0, static_cast<int>(record->channelNames.size()) - 1,
                               kBoxCount);
    GDialogs::OSSetScrollPosition(window, kScrollBarID, 1);

    // A failed read leaves mCapacity as it is, so zeroing it here keeps an earlier meter's number
    // out of the duration text.
    mCapacity = 0;
    ReadMaxRecords();

    // A whole number of seconds; an interval that is not a number shows
    // nothing.
    std::wstring interval;
    if (int seconds = 0; GCheckedNumbers::ToInteger(record->interval, &seconds))
        interval = GTextUtils::ConvertIntToString(seconds);
    GDialogs::OSSetControlText(window, kIntervalID, interval);

    // Runs even after a failed read; a second Fail from here is silent.
    UpdateCollectionSettings();
    UpdateChannelBoxes();

    // A meter that did not answer is not asked again: the dialog is closing.
    if (ZIVAWattsUpSource* source = GetSource(); source && !mFailed)
        source->StartDefaultInternalLogging();
}

void GWURemoteSetupDlg::ReadMaxRecords()
{
    ZIVAWattsUpSource* source = GetSource();
    int records = 0;
    if (!source || !source->ReadMaxRecords(&records))
    {
        Fail();
        return;
    }
    mCapacity = static_cast<unsigned>(records);
}

void GWURemoteSetupDlg::UpdateCollectionSettings()
{
    ZIVAWattsUpSource* source = GetSource();
    if (!source)
    {
        Fail();
        return;
    }
    GXPlatformWindow* window = mPlatformDialog;
    std::wstring summary = Key(L"ZUZI_WU_RS_SETTINGS_SUMMARY");
    // The placeholders are texts looked up by key themselves. A summary text must contain exactly
    // what ZUZI_WU_SUB_1 to ZUZI_WU_SUB_3 give, or the value has no place to go.
    summary = GTextUtils::ReplaceAll(summary, Key(L"ZUZI_WU_SUB_1"), source->GetModelName());
    summary = GTextUtils::ReplaceAll(summary, Key(L"ZUZI_WU_SUB_2"), source->GetMemorySizeText());
    summary = GTextUtils::ReplaceAll(summary, Key(L"ZUZI_WU_SUB_3"),
                                     GTextUtils::ConvertIntToString(mRecord->channelMap.CountSelected()));
    GDialogs::OSSetControlText(window, kSummaryID, summary);
    GDialogs::OSInvalidateControl(window, kSummaryID);

    const int mode = mRecord->memoryFullMode;
    // Guards the array index below. The settings summary is already shown at this point; only the
    // duration text stays as it was.
    if (!GUtils::Assert(mode >= 0 && mode <= 2, __FILE__, "GWURemoteSetupDlg::UpdateCollectionSettings", __LINE__))
        return;
    // Records times seconds between them, turned into hours: 7200 records at 2 s make 14400 s,
    // shown as 4 hours, with rounding to 2 places.
    const std::wstring hours =
        GTextUtils::ConvertNumberToRoundedString(static_cast<double>(mCapacity) * mRecord->interval / 3600.0, 2);
    std::wstring duration = Key(kDurationKeys[mode]);
    duration = GTextUtils::ReplaceAll(duration, Key(L"ZUZI_WU_SUB_1"), GTextUtils::ConvertUnsignedToString(mCapacity));
    duration = GTextUtils::ReplaceAll(duration, Key(L"ZUZI_WU_SUB_2"), hours);
    GDialogs::OSSetControlText(window, kDurationID, duration);
    GDialogs::OSInvalidateControl(window, kDurationID);
}

void GWURemoteSetupDlg::UpdateChannelBoxes()
{
    if (!mRecord)
        return;
    const int names = static_cast<int>(mRecord->channelNames.size());
    for (int box = 0; box < kBoxCount; ++box)
    {
        // The boxes are a window of five onto the name list: with an offset of 2, box 0 stands for
        // entry 2. A box past the last name is hidden and keeps its old text and check mark.
        const int n = box + mScrollOffset;
        const int id = mChannelBoxIDs[static_cast<std::size_t>(box)];
        const bool listed = n >= 0 && n < names;
        if (listed)
        {
            // The test for n comes first so that the map is read only at entries 0 to 3. A box for
            // a later name shows unchecked, and OnChannelBox ignores clicks on it.
            GDialogs::OSSetButtonChecked(mPlatformDialog, id,
                                         n < 4 && mRecord->channelMap[static_cast<std::size_t>(n)]);
            GDialogs::OSSetControlText(mPlatformDialog, id, mRecord->channelNames[static_cast<std::size_t>(n)]);
        }
        GDialogs::OSShowControl(mPlatformDialog, id, listed);
    }
}

void GWURemoteSetupDlg::OnChannelBox(int box)
{
    const int n = box + mScrollOffset;
    if (!mRecord || n < 0 || n > 3)
        return;
    const std::size_t entry = static_cast<std::size_t>(n);
    mRecord->channelMap[entry] = !mRecord->channelMap[entry];
    // No channel left: OK refuses until one is chosen again.
    if (mRecord->channelMap.CountSelected() == 0)
        return;
    // The selection is written before the capacity is read, because the capacity depends on the
    // channels the meter was told to record.
    ZIVAWattsUpSource* source = GetSource();
    if (source && source->WriteChannelSelection(mRecord->channelMap))
    {
        ReadMaxRecords();
        if (!mFailed)
            UpdateCollectionSettings();
    }
    else
        Fail();
}

void GWURemoteSetupDlg::OnMemoryFullHandlerPopup()
{
    // Starts out invalid, so that a list without a selection is caught by the check below and not
    // stored as mode 0.
    int selected = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kFullMemoryListID, &selected, true);
    if (!GUtils::Assert(selected >= 0 && selected <= 2 && mRecord, __FILE__,
                        "GWURemoteSetupDlg::OnMemoryFullHandlerPopup", __LINE__))
        return;
    mRecord->memoryFullMode = selected;
    UpdateCollectionSettings();
}

void GWURemoteSetupDlg::OnIntervalEdited()
{
    if (!mRecord)
        return;
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kIntervalID, &text);
    // Kept as typed so that the duration follows the edit: 0.5 stays 0.5 here and becomes 1 only
    // in OnOK.
    mRecord->interval = GTextUtils::ConvertStringToNumber(text);
    UpdateCollectionSettings();
}

void GWURemoteSetupDlg::OnScroll()
{
    int position = 0;
    GDialogs::OSGetScrollPosition(mPlatformDialog, kScrollBarID, &position);
    // The scroll position is used directly as the index of the channel shown in box 0.
    mScrollOffset = position;
    UpdateChannelBoxes();
}

bool GWURemoteSetupDlg::OnOK()
{
    if (!mRecord)
        return false;
    // Done before the channel check, so the interval is raised in the record even when OK is then
    // refused.
    if (mRecord->interval < 1.0)
        mRecord->interval = 1.0;
    if (mRecord->channelMap.CountSelected() == 0)
    {
        GUtils::MessageBoxW(Key(L"ZUZI_WU_REMOTE_SETUP_NO_CHANNELS_SELECTED"));
        return false;
    }
    return true;
}

void GWURemoteSetupDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GWURemoteSetupDlg::Fail()
{
    // One failure closes the dialog: later steps of the same action that
    // fail as well tell the user nothing new.
    if (mFailed)
        return;
    // Set before the message is shown, so that another failure arriving while the message is open
    // returns at once.
    mFailed = true;
    GUtils::MessageBoxW(Key(L"ZUZI_WU_REMOTE_SETUP_FAIL"));
    if (mPlatformDialog)
        GDialogs::OSEndDialog(mPlatformDialog, false);
}
