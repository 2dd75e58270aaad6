#include "ZIVASolvantaBaseSource.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerSolvanta.h"
#include "ZIVACollectHandlerSolvantaDigitalEvents.h"
#include "ZIVACollectHandlerSolvantaRT.h"
#include "ZIVACollectHandlerSolvantaSlow.h"
#include "ZIVASensor.h"

#include <cmath>

ZIVASolvantaBaseSource::ZIVASolvantaBaseSource(int type, GStdObject* parent)
    : ZIVABufferedMeasurementSource(type, parent)
{
}

void ZIVASolvantaBaseSource::GetUnusedPortsOfType(int, bool, std::vector<std::wstring>* names,
                                                  std::vector<int>* portTypes)
{
    if (!GUtils::Assert(names != nullptr, __FILE__, "ZIVASolvantaBaseSource::GetUnusedPortsOfType", __LINE__))
        return;
    names->clear();
    if (portTypes)
        portTypes->clear();
}

double ZIVASolvantaBaseSource::GetMeasurementTick(int)
{
    return std::nan("");
}

double ZIVASolvantaBaseSource::GetMinimumSamplePeriod(double, const GCollectionRecord*, bool)
{
    return 0.0;
}

int ZIVASolvantaBaseSource::GetSynchronizationClass()
{
    return 0;
}

double ZIVASolvantaBaseSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    return GetCollectionPeriod(record);
}

// --- The collection ---

double ZIVASolvantaBaseSource::GetSlowCollectionThreshold() const
{
    const ZIVABrain* controller = GetDUDBrain(false);
    bool carbonDioxide = false;
    if (controller)
    {
        const std::wstring family = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_FAMILY_CO2");
        std::vector<ZIVASensor*> sensors;
        // A family without a name would select every sensor.
        if (!family.empty())
            controller->GetSensorFamilyPtrVector(sensors, family, GetID());
        carbonDioxide = !sensors.empty();
    }
    return carbonDioxide ? GTextUtils::GetNumberByKey(L"ZUZI_SLOW_COLLECTION_PERIOD_CO2", 4.0)
                         : GTextUtils::GetNumberByKey(L"ZUZI_SLOW_COLLECTION_PERIOD", 0.5);
}

void ZIVASolvantaBaseSource::DUDCreateCollectHandler()
{
    // No worker of the old handler may read the unit while it goes; the
    // live readouts start again with the new one.
    const StStopDUDActivity stopped;
    DUDDeleteCollectHandlers();
    ZIVABrain* controller = GetDUDBrain(false);
    GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    ZIVACollectHandler* handler = nullptr;
    const int mode = record ? record->GetCollectMode() : 0;
    if (mode == 3)
        handler = new ZIVACollectHandlerSolvantaDigitalEvents(this);
    else if (mode == 0 && record && controller)
    {
        std::vector<ZIVASensor*> digital;
        controller->GetSensorPtrVector(digital, 6, GetID());
        if (digital.empty() && record->GetDeltaT() >= GetSlowCollectionThreshold())
        {
            std::vector<ZIVASensor*> heatPulsers;
            controller->GetSensorPtrVector(heatPulsers, std::wstring(L"HP"), GetID());
            if (heatPulsers.empty())
                handler = new ZIVACollectHandlerSolvantaSlow(this);
            else
                // The pulses need the interface sampling all the time: the
                // slow run becomes an oversampled real-time one.
                record->SetOversampling(true);
        }
    }
    if (!handler)
        handler = new ZIVACollectHandlerSolvantaRT(this);
    DUDAddCollectHandler(handler);
    GUtils::Assert(GetCollectHandler(0) != nullptr, __FILE__,
                   "ZIVASolvantaBaseSource::DUDCreateCollectHandler", __LINE__);
}

void ZIVASolvantaBaseSource::Stop()
{
    auto* handler = dynamic_cast<ZIVACollectHandlerSolvanta*>(GetCollectHandler(0));
    if (!GUtils::Assert(handler != nullptr, __FILE__, "ZIVASolvantaBaseSource::Stop", __LINE__))
        return;
    handler->StopAndClear();
}

// --- Over the unit. The handhelds' library is not wired in yet: every
// operation that would speak to the unit answers failure and changes
// nothing. ---

int ZIVASolvantaBaseSource::SendCmd(unsigned char, const unsigned char*, int, unsigned char*)
{
    return -1;
}

int ZIVASolvantaBaseSource::GetNextResponse(unsigned char*, int*, unsigned char*, bool*, const unsigned char*,
                                            int, const bool*)
{
    return -1;
}

int ZIVASolvantaBaseSource::SendCmdAndGetResponse(unsigned char, const unsigned char*, int, unsigned char*,
                                                  int*, int, const bool*)
{
    return -1;
}

double ZIVASolvantaBaseSource::GetMeasurementPeriodTick()
{
    return std::nan("");
}

int ZIVASolvantaBaseSource::SetMeasurementPeriod(double, int, int)
{
    GUtils::Assert(false, __FILE__, "ZIVASolvantaBaseSource::SetMeasurementPeriod", __LINE__);
    return 0;
}

double ZIVASolvantaBaseSource::GetMeasurementPeriod(int, int)
{
    return std::nan("");
}

double ZIVASolvantaBaseSource::GetMinimumMeasurementPeriod(int)
{
    return std::nan("");
}

double ZIVASolvantaBaseSource::GetMaximumMeasurementPeriod(int)
{
    return std::nan("");
}

int ZIVASolvantaBaseSource::GetNumMeasurementsAvailable(int)
{
    return -1;
}

std::vector<int> ZIVASolvantaBaseSource::ReadAvailableMeasurements(int, int)
{
    return {};
}

int ZIVASolvantaBaseSource::ReadMeasurements(int, int*, std::int64_t*, int, int* count)
{
    if (count)
        *count = 0;
    return -1;
}

int ZIVASolvantaBaseSource::GetLatestMeasurement(int)
{
    return 0;
}

int ZIVASolvantaBaseSource::ClearIO()
{
    return 0;
}

int ZIVASolvantaBaseSource::ClearMeasurementBuffer(int)
{
    return -1;
}

int ZIVASolvantaBaseSource::ClearResponseBuffer()
{
    return 0;
}

double ZIVASolvantaBaseSource::ConvertToVoltage(int, int, int, int)
{
    return std::nan("");
}

int ZIVASolvantaBaseSource::SetupMeasurementPeriods(double, unsigned, double, double, bool)
{
    mMDFactor = 1;
    return -1;
}

bool ZIVASolvantaBaseSource::StopAndClear()
{
    return false;
}

bool ZIVASolvantaBaseSource::StartMeasurements(bool)
{
    ClearRunningCounterTotals();
    return false;
}

bool ZIVASolvantaBaseSource::SendChannelMask(bool)
{
    return false;
}

bool ZIVASolvantaBaseSource::SetupSensorsBeforeCollection()
{
    return false;
}

void ZIVASolvantaBaseSource::GetRemoteRetrievalNames(std::vector<std::wstring>* names,
                                                     std::vector<unsigned>* familyIndices,
                                                     std::vector<std::wstring>* remoteNames,
                                                     std::vector<int>* remoteSourceIDs, bool includePorts)
{
    (void)includePorts;
    ZIVABrain::ClearPortOffers(names, familyIndices, remoteNames, remoteSourceIDs);
}

bool ZIVASolvantaBaseSource::IsRegisteredMini(const std::wstring& location)
{
    (void)location;
    return false;
}

std::wstring ZIVASolvantaBaseSource::GetVersionText() const
{
    return mVersion.ToString(2);
}
