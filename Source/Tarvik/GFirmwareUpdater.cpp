#include "GFirmwareUpdater.h"

#include "GDeviceIO.h"
#include "GMessenger.h"
#include "GUtils.h"
#include "ZIVASource.h"

namespace
{
const int kFirmwareDoneMessage = 312;
} // namespace

// The status records, texts and failure reaction come with the updaters'
// own step; this runs the family's work and reports its code.
bool GFirmwareUpdater::UpdateFirmware(std::int32_t* result)
{
    if (!GUtils::Assert(mSource != nullptr, __FILE__, "GFirmwareUpdater::UpdateFirmware", __LINE__))
        return false;
    const int code = DoFirmwareUpdate();
    if (result)
        *result = code;
    return code == 0;
}

int GFirmwareUpdater::gThreadMainFunction(void* data)
{
    if (!GUtils::Assert(data != nullptr, __FILE__, "GFirmwareUpdater::gThreadMainFunction", __LINE__))
        return -1;
    ZIVASource* source = static_cast<ZIVASource*>(data);
    const int sourceID = source->GetID();
    if (GFirmwareUpdater* updater = source->CreateFirmwareUpdater())
    {
        updater->UpdateFirmware(nullptr);
        delete updater;
    }
    GMessenger::PostFrontMessageToObject(sourceID, kFirmwareDoneMessage, "GFirmwareUpdater::gThreadMainFunction",
                                         __FILE__, __LINE__);
    // The controller held the queue back while the updates ran.
    GMessenger::sDeliveryEnabled = true;
    return -1;
}

int GFirmwareUpdater::gLockThreadFunction(void* data)
{
    if (!GUtils::Assert(data != nullptr, __FILE__, "GFirmwareUpdater::gLockThreadFunction", __LINE__))
        return 0;
    GDeviceIO* device = static_cast<ZIVASource*>(data)->GetDeviceIO();
    return device && device->Lock(1000) ? 1 : 0;
}

int GFirmwareUpdater::gUnlockThreadFunction(void* data)
{
    if (!GUtils::Assert(data != nullptr, __FILE__, "GFirmwareUpdater::gUnlockThreadFunction", __LINE__))
        return 1;
    if (GDeviceIO* device = static_cast<ZIVASource*>(data)->GetDeviceIO())
        device->Unlock();
    return 1;
}
