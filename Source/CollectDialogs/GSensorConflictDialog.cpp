#include "GSensorConflictDialog.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GHelp.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SAutoIDValue.h"
#include "SSensorRecord.h"
#include "SSourceAutoIDValues.h"
#include "ZIVABrain.h"
#include "ZIVACommon.h"
#include "ZIVASensorMap.h"
#include "ZIVASource.h"

#include <algorithm>

namespace
{
const char* const kClass = "GSensorConflictDialog";

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The ID name the row stands for: the connected sensor's, else the file's.
std::wstring GetRowSensorIDName(const SSensorMatch& conflict)
{
    return conflict.sensorIDName.empty() ? conflict.documentSensorIDName : conflict.sensorIDName;
}

std::vector<int> OnlineSourceIDs(ZIVABrain* controller)
{
    std::vector<int> ids;
    if (controller)
        controller->GetOnlineDUDSourceIDs(ids, 0);
    return ids;
}
} // namespace

GSensorConflictDialog::GSensorConflictDialog(ZIVABrain* controller, std::vector<SSensorMatch>& conflicts)
    : mController(controller), mConflicts(conflicts), mTimerReceiver(this)
{
    mControlsReady = false;
    OSInitialize();
    GMessenger::DeliverAllPendingMessages();

    for (const SSensorMatch& conflict : conflicts)
        AddConflictRow(conflict);
    mConflicts.clear();

    if (mController)
        mController->SetConflictDialogRunning(true);
    mTimer.Initialize(kTimerInterval, &mTimerReceiver, Msg::kTimerTick);
    mTimer.Start();
    mOnlineSourceIDs = OnlineSourceIDs(mController);
    mAllResolved = true;

    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    const bool askAlways = !document || document->GetSensorConflictEnabled();
    if (!askAlways && TryAutomaticAssignment())
        AcceptUserChanges();
    else
    {
        OSRunDialog();
        if (std::any_of(mRows.begin(), mRows.end(),
                        [](const SConflictRow& row) { return row.conflict.status == 1; }))
            mAllResolved = false;
    }

    if (mController)
        mController->SetConflictDialogRunning(false);
}

GSensorConflictDialog::~GSensorConflictDialog()
{
    mTimer.Stop();
    if (mController)
        mController->SensorSetupHasChanged(true);
    OSDestroy();
}

void GSensorConflictDialog::Initialize()
{
    mControlsReady = true;
    GDialogs::OSSetControlText(mPlatformDialog, kInfoID, Text(L"ZUZI_LOCATE_SENSORS_INFO"));
    GDialogs::OSShowControl(mPlatformDialog, kScanInfoID, false);
    GDialogs::OSShowControl(mPlatformDialog, kScanID, false);
    UpdateLists();
}

// --- Rows and popups ---

void GSensorConflictDialog::GetSensorPopup(SConflictRow& row) const
{
    row.sensorNames.clear();
    row.sensorIDNames.clear();
    row.selectedSensorName = Text(L"ZUZI_NONE");
    for (const std::wstring& idName :
         ZIVASensorMap::GetFamilySensorNames(GetRowSensorIDName(row.conflict), false))
    {
        const std::wstring longName = ZIVASensorMap::GetSensorLongName(idName);
        if (idName == row.conflict.representativeIDName)
            row.selectedSensorName = longName;
        row.sensorIDNames.push_back(idName);
        row.sensorNames.push_back(longName);
    }
}

std::wstring GSensorConflictDialog::GetSensorIDNameFromMenu(const SConflictRow& row)
{
    GUtils::Assert(row.sensorNames.size() == row.sensorIDNames.size(), __FILE__,
                   "GSensorConflictDialog::GetSensorIDNameFromMenu", __LINE__);
    for (std::size_t i = 0; i < row.sensorNames.size() && i < row.sensorIDNames.size(); ++i)
        if (row.sensorNames[i] == row.selectedSensorName)
            return row.sensorIDNames[i];
    return std::wstring();
}

int GSensorConflictDialog::GetChannelPopup(SConflictRow& row, const std::wstring& sensorIDName) const
{
    row.channelTexts.clear();
    row.channelValues.clear();
    int result = -1;
    const SSensorMatch& conflict = row.conflict;
    const auto entryText = [](ZIVASource* source, int channel)
    {
        std::wstring text =
            GTextUtils::ReplaceAll(Text(L"ZUZI_CHANNEL_SOURCE"), Text(L"ZUZI_CHANNEL_SOURCE_CHANNEL"),
                                   source->GetChannelShortName(channel));
        return GTextUtils::ReplaceAll(text, Text(L"ZUZI_CHANNEL_SOURCE_SOURCE"),
                                      source->GetSourceDescription(false));
    };

    if (conflict.documentSourceID != 0)
    {
        SSensorRecord record;
        ZIVASensorMap::FindSensorRecordByName(sensorIDName, &record);
        bool separator = false;
        for (const int sourceID : OnlineSourceIDs(mController))
        {
            ZIVASource* source = mController->GetSourceByID(sourceID, false);
            if (!source || !ZIVASensorMap::IsSensorOrFamilySupportedOnInterface(record, source->GetType()))
                continue;
            std::vector<SAutoIDValue> autoIDs;
            source->AutoIDAllChannels(autoIDs, false);
            for (int channel = source->GetFirstChannelIndex(); channel <= source->GetLastChannelIndex();
                 ++channel)
            {
                const int kind = source->DUDGetChannelType(channel);
                int autoID = 0;
                for (const SAutoIDValue& value : autoIDs)
                    if (value.channel == channel)
                        autoID = value.autoIDValue;
                const bool taken = std::any_of(mRows.begin(), mRows.end(),
                                               [&](const SConflictRow& other) {
                                                   return other.connected &&
                                                          other.connectedSourceID == sourceID &&
                                                          other.connectedChannel == channel;
                                               });
                if (kind != record.channelKind || kind == 2 || autoID > 0 ||
                    !ZIVASensorMap::IsSensorSupportedOnInterface(sensorIDName, source->GetType()) || taken)
                    continue;
                if (separator)
                {
                    row.channelTexts.push_back(Text(L"ZUZI_MENU_SEPARATOR"));
                    row.channelValues.emplace_back(0, -1);
                    separator = false;
                }
                row.channelTexts.push_back(entryText(source, channel));
                row.channelValues.emplace_back(sourceID, channel);
                const int index = static_cast<int>(row.channelTexts.size()) - 1;
                if (result == -1)
                {
                    if (!conflict.targetHoldsSetupSensor && channel == conflict.onlineChannel &&
                        sourceID == conflict.onlineSourceID)
                        result = index;
                    else if (conflict.onlineChannel == -1 && conflict.onlineSourceID == 0)
                        result = index;
                }
            }
            separator = true;
        }
    }
    else if (conflict.onlineSourceID != 0)
    {
        if (ZIVASource* source =
                mController ? mController->GetSourceByID(conflict.onlineSourceID, false) : nullptr)
        {
            row.channelTexts.push_back(entryText(source, conflict.onlineChannel));
            row.channelValues.emplace_back(0, -1);
        }
    }
    if (result == -1 && !row.channelTexts.empty())
        result = 0;
    return result;
}

void GSensorConflictDialog::AddConflictRow(const SSensorMatch& conflict)
{
    SConflictRow row;
    row.conflict = conflict;
    row.conflict.matched = false;
    GetSensorPopup(row);
    row.selectedChannel = GetChannelPopup(row, GetSensorIDNameFromMenu(row));
    row.assignable = conflict.documentSourceID != 0;
    mRows.push_back(row);
    // A new row undoes every connection made so far.
    for (SConflictRow& each : mRows)
        each.connected = false;
    UpdateLists();
}

int GSensorConflictDialog::GetRowIndexFromListIndex(int listIndex) const
{
    int n = -1;
    for (std::size_t r = 0; r < mRows.size(); ++r)
        if (mRows[r].conflict.status == 1 && !mRows[r].connected && ++n == listIndex)
            return static_cast<int>(r);
    return -1;
}

int GSensorConflictDialog::SelectedRow() const
{
    int selected = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kUndetectedListID, &selected, false);
    return selected < 0 ? -1 : GetRowIndexFromListIndex(selected);
}

bool GSensorConflictDialog::AllUndetectedSensorsConnected() const
{
    return std::all_of(mRows.begin(), mRows.end(),
                       [](const SConflictRow& row) { return row.conflict.status != 1 || row.connected; });
}

void GSensorConflictDialog::UpdateLists()
{
    if (!mControlsReady)
        return;
    std::vector<std::wstring> undetected;
    for (const SConflictRow& row : mRows)
        if (row.conflict.status == 1 && !row.connected)
            undetected.push_back(ZIVASensorMap::GetSensorLongName(GetRowSensorIDName(row.conflict)));
    if (!undetected.empty())
    {
        GDialogs::OSSetListContents(mPlatformDialog, kUndetectedListID, undetected, std::wstring(), 0, false);
        GDialogs::OSSetCurSel(mPlatformDialog, kUndetectedListID, 0, false);
        OnUndetectedSensors();
    }

    std::wstring active;
    for (const SConflictRow& row : mRows)
    {
        if (row.conflict.status == 0)
            active += ZIVASensorMap::GetSensorLongName(GetRowSensorIDName(row.conflict)) + L"\n";
        else if (row.connected)
            active += ZIVASensorMap::GetSensorLongName(row.connectedIDName) + L"\n";
    }
    GDialogs::OSSetControlText(mPlatformDialog, kActiveSensorsID, active);
}

// --- Handlers ---

void GSensorConflictDialog::OnUndetectedSensors()
{
    const int r = SelectedRow();
    if (r < 0)
        return;
    SConflictRow& row = mRows[static_cast<std::size_t>(r)];
    GetSensorPopup(row);
    GDialogs::OSSetListContents(mPlatformDialog, kSensorPopupID, row.sensorNames, row.selectedSensorName, -1,
                                true);
    int sensor = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kSensorPopupID, &sensor, true);
    if (sensor >= 0 && sensor < static_cast<int>(row.sensorIDNames.size()))
        row.selectedChannel = GetChannelPopup(row, row.sensorIDNames[static_cast<std::size_t>(sensor)]);
    const bool usable = sensor >= 0 && !row.channelTexts.empty();
    if (usable)
        GDialogs::OSSetListContents(mPlatformDialog, kChannelPopupID, row.channelTexts, std::wstring(),
                                    row.selectedChannel, true);
    else
        GDialogs::OSSetListContents(mPlatformDialog, kChannelPopupID,
                                    {Text(L"ZUZI_LOCATE_SENSORS_NO_SOURCE_AVAILABLE")}, std::wstring(), 0,
                                    true);
    for (const int id : {kChannelPopupID, kSensorPopupID, kConnectID})
        GDialogs::OSEnableControl(mPlatformDialog, id, usable);
}

void GSensorConflictDialog::OnInterfaceAndChannel()
{
    const int r = SelectedRow();
    int channel = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kChannelPopupID, &channel, true);
    if (!GUtils::Assert(r >= 0 && channel >= 0, __FILE__, "GSensorConflictDialog::OnInterfaceAndChannel",
                        __LINE__))
        return;
    SConflictRow& row = mRows[static_cast<std::size_t>(r)];
    if (channel >= static_cast<int>(row.channelValues.size()))
        return;
    if (row.channelValues[static_cast<std::size_t>(channel)].first != 0)
        row.selectedChannel = channel;
    else
        GDialogs::OSSetCurSel(mPlatformDialog, kChannelPopupID, row.selectedChannel, true);
}

void GSensorConflictDialog::OnSensorType()
{
    const int r = SelectedRow();
    int sensor = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kSensorPopupID, &sensor, true);
    if (!GUtils::Assert(r >= 0 && sensor >= 0, __FILE__, "GSensorConflictDialog::OnSensorType", __LINE__))
        return;
    SConflictRow& row = mRows[static_cast<std::size_t>(r)];
    if (sensor >= static_cast<int>(row.sensorIDNames.size()))
        return;
    int oldIndex = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kChannelPopupID, &oldIndex, true);
    const std::wstring oldText = oldIndex >= 0 && oldIndex < static_cast<int>(row.channelTexts.size())
                                     ? row.channelTexts[oldIndex]
                                     : L"";
    const int preselection = GetChannelPopup(row, row.sensorIDNames[static_cast<std::size_t>(sensor)]);
    const bool keep = oldIndex >= 0 && oldIndex < static_cast<int>(row.channelTexts.size()) &&
                      row.channelTexts[static_cast<std::size_t>(oldIndex)] == oldText;
    GDialogs::OSSetListContents(mPlatformDialog, kChannelPopupID, row.channelTexts, std::wstring(),
                                keep ? oldIndex : preselection, true);
    if (row.selectedChannel < 0 || row.selectedChannel >= static_cast<int>(row.channelTexts.size()))
        OnUndetectedSensors();
}

void GSensorConflictDialog::OnConnect()
{
    const char* const function = "GSensorConflictDialog::OnConnect";
    const int r = SelectedRow();
    if (!GUtils::Assert(r >= 0, __FILE__, function, __LINE__))
        return;
    SConflictRow& row = mRows[static_cast<std::size_t>(r)];
    int channel = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kChannelPopupID, &channel, true);
    if (!GUtils::Assert(channel >= 0 && channel < static_cast<int>(row.channelValues.size()), __FILE__,
                        function, __LINE__))
        return;
    int sensor = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kSensorPopupID, &sensor, true);
    if (!GUtils::Assert(sensor >= 0 && sensor < static_cast<int>(row.sensorIDNames.size()), __FILE__,
                        function, __LINE__))
        return;
    row.connected = true;
    row.connectedSourceID = row.channelValues[static_cast<std::size_t>(channel)].first;
    row.connectedChannel = row.channelValues[static_cast<std::size_t>(channel)].second;
    row.connectedIDName = row.sensorIDNames[static_cast<std::size_t>(sensor)];
    UpdateLists();
    if (AllUndetectedSensorsConnected())
        ApplyConnectionsAndClose();
}

void GSensorConflictDialog::OnScanForWirelessSensors()
{
    if (mController)
        mController->AddOnlineSourceOrCheckForRemoteData(0, kWirelessSensorType);
}

void GSensorConflictDialog::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

// --- Ending ---

void GSensorConflictDialog::ApplyConnectionsAndClose()
{
    // No tick may reach a dialog that is ending.
    mTimer.Stop();
    mClosing = true;
    mConflicts.clear();
    for (SConflictRow& row : mRows)
    {
        if (row.connected)
        {
            row.conflict.status = 0;
            row.conflict.onlineSourceID = row.connectedSourceID;
            row.conflict.onlineChannel = row.connectedChannel;
            row.conflict.sensorIDName = row.connectedIDName;
        }
        mConflicts.push_back(row.conflict);
    }
    OSCloseDialog();
}

bool GSensorConflictDialog::TryAutomaticAssignment()
{
    for (std::size_t r = 0; r < mRows.size(); ++r)
    {
        SConflictRow& row = mRows[r];
        if (row.conflict.status != 1 || !row.assignable)
            continue;
        GetSensorPopup(row);
        row.selectedChannel = GetChannelPopup(row, GetSensorIDNameFromMenu(row));
        if (row.selectedChannel == -1)
        {
            for (std::size_t before = 0; before < r; ++before)
            {
                mRows[before].connected = false;
                mRows[before].connectedSourceID = 0;
                mRows[before].connectedChannel = -1;
            }
            return false;
        }
        row.connected = true;
        row.connectedSourceID = row.channelValues[static_cast<std::size_t>(row.selectedChannel)].first;
        row.connectedChannel = row.channelValues[static_cast<std::size_t>(row.selectedChannel)].second;
    }
    return true;
}

void GSensorConflictDialog::AcceptUserChanges()
{
    for (SConflictRow& row : mRows)
    {
        if (row.conflict.status != 1)
            continue;
        if (row.assignable && row.selectedChannel >= 0 &&
            row.selectedChannel < static_cast<int>(row.channelValues.size()))
        {
            row.conflict.onlineSourceID =
                row.channelValues[static_cast<std::size_t>(row.selectedChannel)].first;
            row.conflict.onlineChannel =
                row.channelValues[static_cast<std::size_t>(row.selectedChannel)].second;
            row.conflict.sensorIDName = GetSensorIDNameFromMenu(row);
            GUtils::Assert(!row.conflict.sensorIDName.empty(), __FILE__,
                           "GSensorConflictDialog::AcceptUserChanges", __LINE__);
        }
        else
        {
            row.conflict.onlineChannel = -1;
            row.conflict.onlineSourceID = 0;
            row.conflict.sensorIDName = Text(L"ZUZI_BLANK");
        }
        row.conflict.status = 0;
    }
    for (const SConflictRow& row : mRows)
        mConflicts.push_back(row.conflict);
}

// --- The second's re-identification ---

void GSensorConflictDialog::OnTimer()
{
    if (mClosing || !mController)
        return;
    const std::vector<int> online = OnlineSourceIDs(mController);
    const bool onlineChanged = online != mOnlineSourceIDs;
    mOnlineSourceIDs = online;

    std::vector<SSourceAutoIDValues> autoIDs;
    std::vector<SSourceAutoIDValues> allChannels;
    mController->AutoIDAllSources(&autoIDs, false, false);
    mController->GetAllChannelAutoIDValues(&allChannels);
    ZIVACommon::FixSourcesWithChangableSensors(&autoIDs);
    std::vector<SSensorMatch> fresh;
    ZIVACommon::IdentifySensorConflicts(&autoIDs, &allChannels, &fresh);

    for (SConflictRow& row : mRows)
    {
        const bool stillOnline =
            row.connectedSourceID == 0 ||
            std::find(online.begin(), online.end(), row.connectedSourceID) != online.end();
        auto found = std::find_if(fresh.begin(), fresh.end(),
                                  [&](const SSensorMatch& record) {
                                      return !record.matched && record.status == row.conflict.status &&
                                             record == row.conflict;
                                  });
        if (stillOnline && found != fresh.end())
            found->matched = true;
        else
            row.stale = true;
    }
    const std::size_t before = mRows.size();
    std::erase_if(mRows, [](const SConflictRow& row) { return row.stale; });
    const bool dropped = mRows.size() != before;
    bool added = false;
    for (const SSensorMatch& record : fresh)
        if (!record.matched)
        {
            AddConflictRow(record);
            added = true;
        }
    if (dropped || added || onlineChanged)
        UpdateLists();
    if (std::none_of(fresh.begin(), fresh.end(),
                     [](const SSensorMatch& record) { return record.status == 1; }))
        ApplyConnectionsAndClose();
}
