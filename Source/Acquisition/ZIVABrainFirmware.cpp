// Firmware updates of the interfaces: which need one, the user's choice,
// one updater thread per interface, and the status tick that follows them.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GDialogs.h"
#include "GFirmwareUpdateStatusList.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSelectNamesDlgData.h"
#include "StStopDUDActivity.h"
#include "ZIVASource.h"

#include <cstdio>

namespace
{
const int kControllerID = 4;
// Milliseconds between status ticks: roughly three looks at the updaters a second.
const int kStatusTickMs = 300;
const int kStatusLockMs = 200;
// What an entry's result says when the updater could not be started.
const int kUpdaterNotStarted = -1;

std::wstring Version(double version)
{
    return GTextUtils::ConvertNumberToString(version, 3, 0, true);
}

// The placeholder is looked up by key too, so a translated message and its placeholder both come
// from the string table and must match there.
std::wstring Replace(std::wstring text, const wchar_t* placeholderKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(std::move(text), GTextUtils::GetStringByKey(placeholderKey), value);
}
} // namespace

// A sourceID of 0 means all sources. The answer is true when there is nothing to update and no
// source is updating, and also when the user cancels or picks nothing. Once the choice is made it
// is false, even if no updater could be started.
bool ZIVABrain::UpdateFirmware(int sourceID, bool requiredOnly)
{
    bool result = true;
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    StStopDUDActivity stopActivity;

    // These two lists run in parallel: the dialog shows the lines and answers with positions,
    // which are then used as indexes into updateList. Add to both or to neither.
    std::vector<int> updateList;
    std::vector<std::wstring> lines;
    for (const int id : ids)
    {
        // A source that is already updating is passed over here, so it is never offered a second
        // updater.
        ZIVASource* source = GetSourceByID(id, true);
        if (!source || source->GetDeviceNumber() == -1 || !source->CanUpdateFirmware() ||
            source->IsUpdatingFirmware() || (sourceID != 0 && sourceID != id))
            continue;
        const double latest = source->GetFirmwareFileVersion();
        // Written as a negated comparison so that a NaN version counts as missing too.
        if (!(latest > 0.0))
        {
            // No firmware files ship: the automatic check of every connection
            // passes over a missing one quietly, and only the user's own
            // update command says that it is missing.
            if (requiredOnly)
                continue;
            GUtils::MessageBoxW(Replace(GTextUtils::GetStringByKey(L"ZUZI_NO_FIRMWARE_FILE_FOUND"),
                                        L"ZUZI_NO_FIRMWARE_FILE_FOUND_SUB", source->GetFirmwareFileNamePattern()));
            continue;
        }
        const double required = source->GetRequiredFirmwareVersion();
        // A shipped file older than the required version would not help, so the source is left
        // out: with 1.2 shipped and 1.5 required, nothing is offered.
        if (!(latest >= required))
            continue;
        const double version = source->GetFirmwareVersion();
        // A version of -1 means that it could not be read. Without this test it would be below any
        // shipped version, and the user's command would offer an update for a device whose state
        // is unknown.
        if (version == -1.0)
        {
            std::string address;
            GCheckedNumbers::Format(
                &address, "%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(source)));
            GUtils::Trace(L"*** Invalid firmware version. Get status failed? (source 0x" +
                              std::wstring(address.begin(), address.end()) +
                              L") Continuing with other sources.",
                          __FILE__, "ZIVABrain::UpdateFirmware", __LINE__);
            continue;
        }
        // The string is looked up once and the result kept in the member, so later calls reuse it.
        if (!mForceFirmwareUpgradeRead)
        {
            mForceFirmwareUpgrade = GTextUtils::GetStringByKey(L"ZUZI_FORCE_DEBUG_UPGRADE") == L"yes";
            mForceFirmwareUpgradeRead = true;
        }
        // With 1.1 on the device, 1.0 required and 1.3 shipped, the automatic check finds nothing
        // to do, but the user's command offers 1.3. The forced upgrade overrides both comparisons,
        // though not the filters above.
        const bool needed =
            (requiredOnly && required > version) || (!requiredOnly && latest > version) || mForceFirmwareUpgrade;
        if (!needed)
            continue;
        updateList.push_back(id);
        std::wstring line = GTextUtils::GetStringByKey(L"ZUZI_UPDATE_FIRMWARE_MSG");
        line = Replace(line, L"ZUZI_UPDATE_FIRMWARE_MSG_SOURCE", source->GetSourceDescription(false));
        line = Replace(line, L"ZUZI_UPDATE_FIRMWARE_MSG_ONDEVICE", Version(version));
        line = Replace(line, L"ZUZI_UPDATE_FIRMWARE_MSG_REQUIRED", Version(required));
        line = Replace(line, L"ZUZI_UPDATE_FIRMWARE_MSG_LATEST", Version(latest));
        lines.push_back(line);
    }

    // The list is also empty when the sources were skipped for being busy updating, hence the
    // second look before answering true.
    if (updateList.empty())
        return !IsAnySourceUpdatingFirmware();

    SSelectNamesDlgData choice;
    choice.names = lines;
    choice.allowSeveral = true;
    choice.helpTopic = 118;
    choice.title = GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_UPDATE_FIRMWARE");
    choice.prompt = GTextUtils::GetStringByKey(L"ZUZI_UPDATE_FIRMWARE_MSG_HEADER");
    if (!GDialogs::DoSelectNamesDlg(&choice))
        return result;
    std::vector<int> chosen;
    // After the dialog, preselected holds the positions the user picked; any outside the list is
    // dropped.
    for (const int position : choice.preselected)
        if (position >= 0 && static_cast<std::size_t>(position) < updateList.size())
            chosen.push_back(updateList[static_cast<std::size_t>(position)]);
    // The dialog's OK needs a choice; an empty one starts nothing.
    if (chosen.empty())
        return result;

    // CheckFirmwareUpdates undoes this with AllowSleep when the last update has ended.
    GApplicationBrain* brain = GetAppBrain();
    if (brain)
        brain->PreventSleep();
    StopAllActivity();
    GMessenger::SendMessage(Msg::kHideInterfaceWindows, nullptr);
    OSCreateFirmwareUpdateWindow();
    // Queued messages wait while the updaters have the devices.
    GMessenger::sDeliveryEnabled = false;

    bool anyStarted = false;
    for (const int id : chosen)
    {
        // Looked up again by ID, since the dialog and the stopping of activity ran after the first
        // lookup; a source that has gone is skipped.
        ZIVASource* source = GetSourceByID(id, true);
        if (!source)
            continue;
        // A source that the status list refuses is not started at all and takes the failure path
        // below.
        const bool listed = mFirmwareStatusList->AddSource(id);
        if (listed)
            OSAddDeviceForUpdating(id);
        if (listed && source->StartFirmwareUpdate())
        {
            anyStarted = true;
            continue;
        }
        // No updater runs for it: its device goes back to the source and the
        // row says so, or nothing would ever clear its updating flag.
        source->EndFirmwareUpdate();
        mFirmwareStatusList->SetState(id, kUpdaterNotStarted);
        mFirmwareStatusList->SetStatusText(id, GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_UPDATE_NOT_STARTED"));
        GUtils::Trace(L"*** The firmware updater of source " + std::to_wstring(id) + L" did not start.", __FILE__,
                      "ZIVABrain::UpdateFirmware", __LINE__);
    }
    // Only an updater that ends gives the queue back.
    if (!anyStarted)
        GMessenger::sDeliveryEnabled = true;

    // The timer runs even when no updater started, because the cleanup in CheckFirmwareUpdates
    // (timer, window, list, sleep) is still due.
    mFirmwareStatusTimer = std::make_unique<GQZTTimer>();
    mFirmwareStatusTimer->Initialize(kStatusTickMs, this, Msg::kFirmwareStatusTick);
    mFirmwareStatusTimer->Start();
    GMessenger::PostMessageToObject(kControllerID, Msg::kWantLiveReadouts, "ZIVABrain::UpdateFirmware",
                                    __FILE__, __LINE__);
    return false;
}

// Passes changed entries to the window, then returns while any source is still updating. The
// entries are taken first so that the final states reach the window before the cleanup.
void ZIVABrain::CheckFirmwareUpdates()
{
    mFirmwareStatusList->TakeChangedEntries(kStatusLockMs,
                                            [this](const SFirmwareUpdateStatus& entry)
                                            {
                                                if (mFirmwareUpdateWindow)
                                                    OSDeviceUpdateStatus(entry);
                                            });
    if (IsAnySourceUpdatingFirmware())
        return;
    // Stopped before the window is dealt with, so no further tick comes while the user still has
    // it open.
    if (mFirmwareStatusTimer)
    {
        mFirmwareStatusTimer->Stop();
        mFirmwareStatusTimer.reset();
    }
    if (mFirmwareUpdateWindow)
    {
        OSWaitForUserToCloseUpdateWindow();
        const GPreferences* prefs = GetAppPrefs();
        // Modes 0 and 1 close the window here and then report old firmware; any other mode,
        // including the 2 used without preferences, leaves the window open.
        const int mode = prefs ? prefs->mFirmwareUpdateWindowMode : 2;
        if (mode == 0 || mode == 1)
        {
            CloseFirmwareUpdateWindow();
            TellOldFirmware();
        }
    }
    mFirmwareStatusList->Clear();
    if (GApplicationBrain* brain = GetAppBrain())
        brain->AllowSleep();
    // The last update has ended, however its updater did: the queue flows
    // again.
    GMessenger::sDeliveryEnabled = true;
}

// --- Messages of firmware updates ---

int ZIVABrain::MsgFirmwareUpdating(int, void* data)
{
    if (data)
        WriteAnswer(data, IsAnySourceUpdatingFirmware());
    return 0;
}

int ZIVABrain::MsgCheckFirmware(int, void*)
{
    CheckFirmwareUpdates();
    return 0;
}

// The data points to a source ID, 0 for all. This is the user's own command, so newer firmware is
// offered even when it isn't required.
int ZIVABrain::MsgUpdateFirmware(int, void* data)
{
    if (CheckMessage(data != nullptr, __FILE__, __LINE__))
        UpdateFirmware(*static_cast<int*>(data), false);
    return 0;
}
