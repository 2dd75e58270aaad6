#include "GFirmwareUpdater.h"

#include "GApplicationBrain.h"
#include "GDeviceIO.h"
#include "GFirmwareUpdateStatusList.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASource.h"

namespace
{
const int kControllerID = 4;
const int kDeviceLockMs = 1000;
const int kStateSucceeded = 1;
const int kStateFailed = 2;

// Set by the start callback of a worker that could not take its device; the
// loop and end callbacks run on the same thread and then do nothing.
thread_local bool tDeviceNotTaken = false;

std::wstring Replaced(const wchar_t* key, const wchar_t* placeholderKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(key), GTextUtils::GetStringByKey(placeholderKey),
                                  value);
}

GFirmwareUpdateStatusList* StatusList()
{
    ZIVABrain* controller = GetDUDBrain(false);
    return controller ? &controller->GetFirmwareUpdateStatusList() : nullptr;
}

// The end of an update, whatever became of it: the source leaves the
// updating state on 312, a failed one is removed so that polling finds it
// again, and the queue flows again (the controller held it while the
// updaters had the devices).
void EndUpdate(ZIVASource& source, bool succeeded, const char* function)
{
    const int sourceID = source.GetID();
    GMessenger::PostFrontMessageToObject(sourceID, Msg::kFirmwareUpdateDone, function, __FILE__, __LINE__);
    if (!succeeded)
    {
        source.MarkFirmwareUpdateFailed();
        SPendingMessage record;
        record.target = kControllerID;
        record.message = Msg::kSourceTrouble;
        record.data = new std::int32_t(sourceID);
        record.ownsData = true;
        GMessenger::PostAsyncMessage(std::move(record), function, __FILE__, __LINE__);
    }
}
} // namespace

std::wstring GFirmwareUpdater::MakeProgressText(unsigned bytesRemaining)
{
    return Replaced(L"ZUZI_FIRMWAREUPDATER_BYTES_REMAINING", L"ZUZI_FIRMWAREUPDATER_BYTES_REMAINING_BYTES",
                    GTextUtils::ConvertUnsignedToString(bytesRemaining));
}

void GFirmwareUpdater::SetStatusText(const std::wstring& text) const
{
    if (GFirmwareUpdateStatusList* list = StatusList())
        list->SetStatusText(mSource->GetID(), text);
}

void GFirmwareUpdater::SetInfoText(const std::wstring& text) const
{
    if (GFirmwareUpdateStatusList* list = StatusList())
        list->SetInfoText(mSource->GetID(), text);
}

void GFirmwareUpdater::SetTotal(int total) const
{
    if (GFirmwareUpdateStatusList* list = StatusList())
        list->SetTotal(mSource->GetID(), total);
}

void GFirmwareUpdater::SetProgress(int progress) const
{
    if (GFirmwareUpdateStatusList* list = StatusList())
        list->SetStatus(mSource->GetID(), progress);
}

void GFirmwareUpdater::SetState(int state) const
{
    if (GFirmwareUpdateStatusList* list = StatusList())
        list->SetState(mSource->GetID(), state);
}

bool GFirmwareUpdater::UpdateFirmware(std::int32_t* result)
{
    if (!GUtils::Assert(mSource != nullptr, __FILE__, "GFirmwareUpdater::UpdateFirmware", __LINE__))
        return false;
    SetStatusText(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_UPDATE_BEGIN"));
    SetProgress(0);
    // Without a device nothing can be written: that is no success.
    const int code = mSource->GetDeviceNumber() != -1 ? DoFirmwareUpdate() : 1;
    if (result)
        *result = code;
    const std::wstring description = mSource->GetSourceDescription(false);
    std::wstring text;
    switch (code)
    {
    case 0:
        SetState(kStateSucceeded);
        text = Replaced(L"ZUZI_FIRMWAREUPDATER_SUCCESS", L"ZUZI_FIRMWAREUPDATER_SUCCESS_SUB", description);
        break;
    case 1:
        SetState(kStateFailed);
        text = Replaced(L"ZUZI_FIRMWAREUPDATER_FAILED", L"ZUZI_FIRMWAREUPDATER_FAILED_SUB", description);
        break;
    case 2:
        SetState(kStateFailed);
        text = GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_NUMERINE_FAILED");
        break;
    default:
        break;
    }
    SetStatusText(text);
    return code == 0;
}

int GFirmwareUpdater::gThreadMainFunction(void* data)
{
    if (!GUtils::Assert(data != nullptr, __FILE__, "GFirmwareUpdater::gThreadMainFunction", __LINE__))
        return -1;
    if (tDeviceNotTaken)
        return -1;
    ZIVASource* source = static_cast<ZIVASource*>(data);
    GFirmwareUpdater* updater = source->CreateFirmwareUpdater();
    const bool ok = updater && updater->UpdateFirmware(nullptr);
    EndUpdate(*source, ok, "GFirmwareUpdater::gThreadMainFunction");
    delete updater;
    GMessenger::sDeliveryEnabled = true;
    return -1;
}

int GFirmwareUpdater::gLockThreadFunction(void* data)
{
    if (!GUtils::Assert(data != nullptr, __FILE__, "GFirmwareUpdater::gLockThreadFunction", __LINE__))
        return 0;
    ZIVASource* source = static_cast<ZIVASource*>(data);
    GDeviceIO* device = source->GetDeviceIO();
    tDeviceNotTaken = !(device && device->Lock(kDeviceLockMs));
    if (!tDeviceNotTaken)
        return 1;
    // End the update here as a failed one, or the source would stay updating
    // and the queue (312 included) would stay held for the rest of the run.
    // The thread goes on (a refused start is an internal error to the thread
    // layer), but its loop and end callbacks leave the device alone.
    const int sourceID = source->GetID();
    if (GFirmwareUpdateStatusList* list = StatusList())
    {
        list->SetState(sourceID, kStateFailed);
        list->SetStatusText(sourceID,
                            Replaced(L"ZUZI_FIRMWAREUPDATER_FAILED", L"ZUZI_FIRMWAREUPDATER_FAILED_SUB",
                                     source->GetSourceDescription(false)));
    }
    GUtils::Trace(L"*** The firmware updater could not take the device of source " +
                      std::to_wstring(sourceID),
                  __FILE__, "GFirmwareUpdater::gLockThreadFunction", __LINE__);
    EndUpdate(*source, false, "GFirmwareUpdater::gLockThreadFunction");
    GMessenger::sDeliveryEnabled = true;
    return 1;
}

int GFirmwareUpdater::gUnlockThreadFunction(void* data)
{
    if (!GUtils::Assert(data != nullptr, __FILE__, "GFirmwareUpdater::gUnlockThreadFunction", __LINE__))
        return 1;
    if (tDeviceNotTaken)
    {
        tDeviceNotTaken = false;
        return 1;
    }
    if (GDeviceIO* device = static_cast<ZIVASource*>(data)->GetDeviceIO())
        device->Unlock();
    return 1;
}
