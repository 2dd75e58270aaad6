/*
 * Adds the chromatograph's own requests and collection rules to the family's source. Run
 * parameters, commands, state and sensor memory pass through AssertedMiniGCDevice to the device,
 * and answer -1 when there is none of the right type. InitDevice therefore has to succeed before
 * these calls can work. The period methods do without a device by falling back to fixed values,
 * and Disconnect also looks after the document's collection mode.
 */
#include "ZIVAMiniGCSource.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GFileIO.h"
#include "GMiniGCDevice.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerMiniGC.h"

#include <cmath>

namespace
{
const int kInitTimeoutMs = 10000;
// In seconds; the answer when there is no device to ask, and for a null record.
const double kMinimumPeriod = 0.005;
const double kDefaultSlowPeriod = 0.5;
const double kSecondsPerMinute = 60.0;
// The collection mode a run falls back to when no chromatograph is left.
const int kTimeBasedMode = 0;
} // namespace

ZIVAMiniGCSource::ZIVAMiniGCSource(GStdObject* parent) : ZIVAWrenBaseSource(kSourceType, parent) {}

ZIVAMiniGCSource::~ZIVAMiniGCSource()
{
    // Stopped here while this class's part of the object still exists; activity running on into
    // the base destructors would meet a half-destroyed source.
    ShutDownActivity();
}

GMiniGCDevice* ZIVAMiniGCSource::AssertedMiniGCDevice(const char* function) const
{
    // The cast gives null both for no device and for one of another type; the assert reports
    // either case and the callers turn it into -1.
    auto* device = dynamic_cast<GMiniGCDevice*>(GetDeviceIO());
    GUtils::Assert(device != nullptr, __FILE__, function, __LINE__);
    return device;
}

// --- The mailbox ---

int ZIVAMiniGCSource::SetGCParameters(double startTemperature, double holdTime, double rampRate,
                                      double finalTemperature, double finalHoldTime, double pressure)
{
    GMiniGCDevice* device = AssertedMiniGCDevice("ZIVAMiniGCSource::SetGCParameters");
    if (!device)
        return -1;
    // Only the two hold times are converted: 1.5 minutes go out as 90 seconds. The temperatures,
    // the ramp rate and the pressure pass unchanged.
    return device->SetGCParameters(startTemperature, holdTime * kSecondsPerMinute, rampRate, finalTemperature,
                                   finalHoldTime * kSecondsPerMinute, pressure);
}

int ZIVAMiniGCSource::WriteGCCommand(const std::string& command)
{
    GMiniGCDevice* device = AssertedMiniGCDevice("ZIVAMiniGCSource::WriteGCCommand");
    return device ? device->WriteGCCommand(command) : -1;
}

int ZIVAMiniGCSource::ZIVAMiniGCSourceGetGCState(double* temperature, double* pressure, char* state)
{
    GMiniGCDevice* device = AssertedMiniGCDevice("ZIVAMiniGCSource::ZIVAMiniGCSourceGetGCState");
    return device ? device->GetGCState(temperature, pressure, state) : -1;
}

// --- Persistence and messages ---

void ZIVAMiniGCSource::WriteToXDUDStream(std::wostream& stream)
{
    WriteFamilyElement(stream, GFileIO::kTagDUDMiniGCSource);
}

bool ZIVAMiniGCSource::ProcessTag(GFileIO& reader, int tag)
{
    // The guard lives until the return, so it covers the whole of the base class's handling of the
    // tag.
    StSuspendedBroadcasts suspended(*this);
    return ZIVAWrenBaseSource::ProcessTag(reader, tag);
}

// --- The device ---

int ZIVAMiniGCSource::InitDevice(const GPortRef* portRef)
{
    // The family's routine is handed two steps, one that makes the device and one that resets it.
    // The reset's result is passed back even after the trouble was reported, so the routine learns
    // of the failure too.
    return InitJotDevice(
        portRef, [this](const GPortRef* port) { return new GMiniGCDevice(GMiniGCDevice::kDeviceType, this, port); },
        [this](GWrenBaseDevice& device)
        {
            GUtils::Assert(dynamic_cast<GMiniGCDevice*>(&device) != nullptr, __FILE__,
                           "ZIVAMiniGCSource::InitDevice", __LINE__);
            // No parameter bytes go out and no response data is kept; only the result counts.
            const int result =
                device.SendCmdAndGetResponse(WREN_CMD_ID_INIT, nullptr, 0, nullptr, nullptr, kInitTimeoutMs);
            if (result != 0)
                HandleTroubleCommunicating();
            return result;
        });
}

void ZIVAMiniGCSource::DUDCreateCollectHandler()
{
    // Data generation stops before the old handlers are deleted, since a running collection would
    // still be using them. Deleting them first also leaves the new handler as the only one.
    StopGeneratingData();
    DUDDeleteCollectHandlers();
    auto* handler = new ZIVACollectHandlerMiniGC(this);
    GUtils::Assert(handler != nullptr, __FILE__, "ZIVAMiniGCSource::DUDCreateCollectHandler", __LINE__);
    DUDAddCollectHandler(handler);
}

void ZIVAMiniGCSource::Disconnect()
{
    if (ZIVABrain* controller = GetDUDBrain(false))
    {
        std::vector<int> ids;
        controller->GetDUDSourceIDs(ids, kSourceType);
        // The count is taken before the base class disconnects, while this source is still
        // expected in the list: 1 means it is the last, and with 2 the mode stays.
        if (ids.size() <= 1)
            if (GCollectionRecord* record = controller->GetCollectionRecord(false))
                record->SetCollectMode(kTimeBasedMode);
    }
    ZIVASource::Disconnect();
}

// --- Periods ---

double ZIVAMiniGCSource::GetMinimumSamplePeriod(double, const GCollectionRecord*, bool)
{
    // The arguments play no part; the device alone decides.
    GWrenBaseDevice* device = GetWrenDevice();
    return device ? device->GetMinimumPeriod(0) : kMinimumPeriod;
}

int ZIVAMiniGCSource::GetSynchronizationClass()
{
    return GCheckedNumbers::GetIntegerByKey(L"ZUZI_SYNCHRONIZATION_JOT_LINK", 0);
}

double ZIVAMiniGCSource::GetCollectionPeriod(const GCollectionRecord* record)
{
    if (!GUtils::Assert(record != nullptr, __FILE__, "ZIVAMiniGCSource::GetCollectionPeriod", __LINE__))
        return kMinimumPeriod;
    // Worked out up front, but used only when neither the event period nor the slow period
    // applies.
    const double clamped = ClampPeriodToMinimum(record, nullptr);
    if (record->IsEntryMode())
        return GetEventsPeriod();
    // With the default threshold of 0.5 s, a period of 2 s is returned unchanged, while 0.1 s goes
    // on to be fitted to a period the device can measure at.
    if (record->GetDeltaT() >= GTextUtils::GetNumberByKey(L"ZUZI_SLOW_COLLECTION_PERIOD", kDefaultSlowPeriod))
        return record->GetDeltaT();
    if (GWrenBaseDevice* device = GetWrenDevice())
        return device->CalculateNearestLegalMeasurementPeriod(clamped, 0);
    return clamped;
}

// --- Channels ---

bool ZIVAMiniGCSource::QueryForLiveData(int, double*)
{
    // Nothing is written to the value, so a caller has to give it a start value of its own.
    return true;
}

bool ZIVAMiniGCSource::QueryChannelForID(int, int* autoID)
{
    if (!GUtils::Assert(autoID != nullptr, __FILE__, "ZIVAMiniGCSource::QueryChannelForID", __LINE__))
        return false;
    *autoID = kAutoID;
    return true;
}

// --- Sensor memory ---

int ZIVAMiniGCSource::DUDReadSensorDDSMemory(unsigned char* buffer, int, int length, int timeoutMs, int flags)
{
    // The caller's address is not used; 0 is passed in its place here and in the write below.
    GMiniGCDevice* device = AssertedMiniGCDevice("ZIVAMiniGCSource::DUDReadSensorDDSMemory");
    return device ? device->ReadNonVolatileMemory(0, buffer, 0, length, timeoutMs, flags) : -1;
}

int ZIVAMiniGCSource::DUDWriteSensorDDSMemory(const unsigned char* buffer, int, int length, int timeoutMs, int flags)
{
    GMiniGCDevice* device = AssertedMiniGCDevice("ZIVAMiniGCSource::DUDWriteSensorDDSMemory");
    return device ? device->WriteSensorMemoryImage(0, buffer, 0, length, timeoutMs, flags) : -1;
}

// --- Attached devices ---

void ZIVAMiniGCSource::GetUnusedPorts(bool forMenu, std::vector<std::wstring>* texts, std::vector<unsigned>* kinds)
{
    if (!GUtils::Assert(texts != nullptr, __FILE__, "ZIVAMiniGCSource::GetUnusedPorts", __LINE__))
        return;
    // Only the texts are emptied. The kinds are appended to, so the two lists match by index only
    // if the caller passes the kinds empty.
    texts->clear();
    std::vector<std::wstring> devices;
    ZIVABrain::GetAvailableMiniGCDevices(devices);
    const ZIVABrain* controller = GetDUDBrain(false);
    for (const std::wstring& device : devices)
    {
        // Without a controller no port counts as in use, and each attached device is listed.
        if (controller && controller->IsPortInUse(device))
            continue;
        // In a menu two free devices give two entries with the same text.
        texts->push_back(forMenu ? GTextUtils::GetStringByKey(L"ZUZI_CONNECT_MINIGC") : device);
        if (kinds)
            kinds->push_back(kConnectionKind);
    }
}
