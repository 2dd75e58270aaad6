#include "ZIVABrightwingSource.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerBrightwing.h"
#include "ZIVASensor.h"

#include <cmath>

namespace
{
const int kSourceType = 41;
const int kStopReplyMs = 2500;
const int kReplyMs = 2000;
} // namespace

ZIVABrightwingSource::ZIVABrightwingSource(GStdObject* parent) : ZIVABlobSource(kSourceType, parent) {}

ZIVABrightwingSource::~ZIVABrightwingSource()
{
    // The handler's worker takes this source for what it is: it ends while
    // the whole source still exists.
    ShutDownActivity();
}

int ZIVABrightwingSource::InitDevice(const GPortRef* portRef)
{
    if (!mDeviceIO)
        return 0;
    return ZIVABlobSource::InitDevice(portRef);
}

int ZIVABrightwingSource::GetMaxNonVolatileMemAddr(int memoryID)
{
    if (memoryID == -1)
        return 0x5FFF;
    if (memoryID >= 1 && memoryID <= 7)
        return 127;
    return 0;
}

double ZIVABrightwingSource::ConvertToVoltage(int raw, int, int, int)
{
    return static_cast<double>(raw);
}

int ZIVABrightwingSource::ComputeChannelMaskFromActiveSensors()
{
    int mask = 0;
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return mask;
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, 1, GetID());
    for (const ZIVASensor* sensor : sensors)
        if (const int channel = sensor->GetChannelIndex(); channel >= 0 && channel < kChannelCount)
            mask |= 1 << channel;
    return mask;
}

int ZIVABrightwingSource::SetSensorMask()
{
    const unsigned char mask = static_cast<unsigned char>(ComputeChannelMaskFromActiveSensors());
    return SendCmdAndGetResponse(kSetSensorMask, &mask, 1, nullptr, nullptr, kReplyMs, nullptr);
}

bool ZIVABrightwingSource::PrepareMeasurements()
{
    const bool stopped = SendCmdAndGetResponse(kStopMeasurements, nullptr, 0, nullptr, nullptr, kStopReplyMs,
                                               nullptr) == 0;
    const bool cleared = ClearMeasurementBuffer(-1) == 0;
    return stopped && cleared;
}

void ZIVABrightwingSource::DUDCreateCollectHandler()
{
    if (!GetCollectHandler(0))
        DUDAddCollectHandler(new ZIVACollectHandlerBrightwing(this));
}

double ZIVABrightwingSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    if (!record)
        return NAN;
    const double period = record->GetDeltaT();
    return period >= 0.0 ? CalculateNearestLegalMeasurementPeriod(period, 1) : NAN;
}

namespace
{
std::vector<GPortRef>& KnownDevices()
{
    static std::vector<GPortRef> devices;
    return devices;
}
} // namespace

std::vector<GPortRef> ZIVABrightwingSource::GetKnownDevices()
{
    return KnownDevices();
}

void ZIVABrightwingSource::SetKnownDevices(const std::vector<GPortRef>& devices)
{
    KnownDevices() = devices;
}

bool ZIVABrightwingSource::FindKnownDevice(const std::wstring& location, GPortRef* port)
{
    for (const GPortRef& device : KnownDevices())
        if (device.GetLocation() == location)
        {
            if (port)
                *port = device;
            return true;
        }
    return false;
}

bool ZIVABrightwingSource::FindKnownDeviceByName(const std::wstring& displayName, GPortRef* port)
{
    for (const GPortRef& device : KnownDevices())
        if (device.GetDisplayName() == displayName)
        {
            if (port)
                *port = device;
            return true;
        }
    return false;
}

void ZIVABrightwingSource::ScanForDevices(void* parentWindow)
{
    (void)parentWindow;
}

bool ZIVABrightwingSource::ChooseDevicesToConnect(std::vector<GPortRef>* picked)
{
    (void)picked;
    return false;
}

void ZIVABrightwingSource::GetRemoteRetrievalNames(std::vector<std::wstring>* names,
                                                   std::vector<unsigned>* familyIndices,
                                                   std::vector<std::wstring>* remoteNames,
                                                   std::vector<int>* remoteSourceIDs, bool includePorts)
{
    (void)includePorts;
    ZIVABrain::ClearPortOffers(names, familyIndices, remoteNames, remoteSourceIDs);
}
