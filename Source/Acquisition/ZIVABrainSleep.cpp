// The computer's sleep and wake: devices are left quiet and the interfaces
// whose connections do not survive sleep are disconnected; on waking they are
// found again, the others destroyed, and the settings of before come back.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDeviceIDs.h"
#include "GDeviceIO.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVASource.h"

#include <string>

namespace
{
const int kControllerID = 4;
const int kOhausType = 37;
const int kSpectrometerType = 38;
const int kHGPSType = 45;
const int kPowerMeterType = 46;
// The sleep demand gives a finishing updater this many rounds of pending
// messages, 100 ms apart, to report its end.
const int kUpdaterWaitRounds = 10;
const unsigned kUpdaterWaitMs = 100;

// The connection does not survive sleep: the maker's USB interfaces, those
// on a stack address, and the instruments that hold a port.
bool IsDisconnectedForSleep(const ZIVASource& source)
{
    const GPortRef port = source.GetPortRef();
    const int portType = port.GetPortType();
    if (portType == GPortRef::kUSB && GDeviceIDs::IsMakerUSBVendorID(port.GetVendorID()))
        return true;
    if (portType == GPortRef::kStackAddress)
        return true;
    const int type = source.GetType();
    return (type == kOhausType || type == kSpectrometerType || type == kHGPSType || type == kPowerMeterType) &&
           portType != GPortRef::kNoPort;
}
} // namespace

void ZIVABrain::EndFirmwareUpdater(ZIVASource& source)
{
    // An updater that has just finished reports through the queue (312),
    // which ends its thread; it gets a moment to do so.
    for (int round = 0; round < kUpdaterWaitRounds && source.HasFirmwareUpdaterThread(); ++round)
    {
        GMessenger::DeliverAllPendingMessages();
        if (source.HasFirmwareUpdaterThread())
            GUtils::Sleep(kUpdaterWaitMs);
    }
    // One still running is told to stop and waited for, so that it no longer
    // uses the transport the disconnection is about to delete. This also
    // clears the source's updating flag.
    source.EndFirmwareUpdate();
    if (!IsAnySourceUpdatingFirmware())
        GMessenger::sDeliveryEnabled = true;
}

void ZIVABrain::HandleSleepDemand()
{
    if (IsCollecting())
        mCollectionInterrupted = true;
    mLiveReadoutsAtSleep = AreLiveReadoutsRunning();
    StopDUDActivity(0);
    mSavedCollectionRecord = GetCollectionRecordCopy();

    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    for (const int id : ids)
    {
        ZIVASource* source = GetSourceByID(id, true);
        if (!source)
            continue;
        if (source->IsUpdatingFirmware() || source->HasFirmwareUpdaterThread())
            EndFirmwareUpdater(*source);
        if (source->CanStoreDeviceID())
        {
            // The interface is known by this ID again after waking.
            const std::wstring text = std::to_wstring(id);
            source->SetDeviceID(text);
            source->SetSerialNumber(text);
        }
        if (IsDisconnectedForSleep(*source))
        {
            source->SetAsleep(true);
            // No search finds a balance on a serial port again: it keeps its
            // port through sleep, so that waking opens it there, or drops it
            // when it is gone.
            const GPortRef port = source->GetPortRef();
            const bool serialBalance = source->GetType() == kOhausType && port.GetPortType() == GPortRef::kSerial;
            DisconnectDUDSource(id);
            if (ZIVASource* kept = serialBalance ? GetSourceByID(id, false) : nullptr)
                kept->SetPortRef(port);
        }
    }
}

void ZIVABrain::HandleWakeup()
{
    ConnectOrCreateUSBDevices(false);
    ReconnectWirelessSourcesAfterWakeup();

    std::vector<int> ids;
    GetDUDSourceIDs(ids, kOhausType);
    for (const int id : ids)
    {
        ZIVASource* source = GetSourceByID(id, false);
        if (!source || source->GetPortRef().GetPortType() != GPortRef::kSerial)
            continue;
        const std::wstring name = source->GetPortRef().GetDisplayName();
        const GPortRef port(GPortRef::kSerial, name, name);
        source->SetPortRef(port);
        source->InitDevice(&port);
        source->OpenDevice(&port);
        if (!source->IsDeviceOpen())
        {
            source->SetPortRef(GPortRef());
            continue;
        }
        // Set up for the balance's line and started clean, as a connection does.
        source->ConfigureSerialDevice();
        if (GDeviceIO* device = source->GetDeviceIO())
            device->ClearIO();
    }

    GetDUDSourceIDs(ids, 0);
    for (const int id : ids)
    {
        ZIVASource* source = GetSourceByID(id, false);
        if (!source)
            continue;
        if (source->IsAsleep() && source->GetPortRef().GetPortType() == GPortRef::kNoPort)
            DestroyDUDSource(id, true);
        else
            source->SetAsleep(false);
    }

    if (mCollectionInterrupted)
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_SLEEP_COLLECTION_WAS_INTERRUPTED"));
        mCollectionInterrupted = false;
    }
    GMessenger::PostMessageToObject(kControllerID, Msg::kWoke, "ZIVABrain::HandleWakeup", __FILE__, __LINE__);
    if (mLiveReadoutsAtSleep)
        StartLiveReadouts();
}

int ZIVABrain::MsgWoke(int, void*)
{
    // The computer woke up: the settings kept at sleep come back.
    *GetCollectionRecord(true) = mSavedCollectionRecord;
    return 0;
}
