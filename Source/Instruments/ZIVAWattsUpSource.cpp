#include "ZIVAWattsUpSource.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerWattsUp.h"

#include <cmath>

namespace
{
const int kWattsUpSourceType = 46;
}

ZIVAWattsUpSource::ZIVAWattsUpSource(GStdObject* parent) : ZIVASource(kWattsUpSourceType, parent) {}

ZIVAWattsUpSource::~ZIVAWattsUpSource()
{
    // The handler's worker calls this source's operations.
    ShutDownActivity();
}

// The meter's records are parsed with the instruments: nothing new is
// queued yet.
int ZIVAWattsUpSource::ReadMeterData()
{
    return static_cast<int>(mReadings.size());
}

void ZIVAWattsUpSource::PopReading(double values[4])
{
    for (int k = 0; k < 4; ++k)
        values[k] = NAN;
    if (mReadings.empty())
        return;
    for (int k = 0; k < 4; ++k)
        values[k] = mReadings.front()[static_cast<size_t>(k)];
    mReadings.pop_front();
}

bool ZIVAWattsUpSource::SetLoggingInterval(unsigned)
{
    return false;
}

bool ZIVAWattsUpSource::HasChannelSensor(int channel) const
{
    const ZIVABrain* controller = GetDUDBrain(false);
    return controller && controller->GetSensorForChannelIndex(GetID(), channel) != nullptr;
}

// The meters' listing comes with the instruments.
void ZIVAWattsUpSource::GetUnusedPorts(bool typeNames, std::vector<std::wstring>* names,
                                       std::vector<unsigned>* kinds)
{
    (void)typeNames;
    ZIVABrain::ClearPortOffers(names, kinds, nullptr, nullptr);
}

void ZIVAWattsUpSource::DUDCreateCollectHandler()
{
    DUDDeleteCollectHandlers();
    DUDAddCollectHandler(new ZIVACollectHandlerWattsUp(this));
}

double ZIVAWattsUpSource::GetMinimumSamplePeriod(double period, const GCollectionRecord*, bool)
{
    return period;
}

double ZIVAWattsUpSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    return record ? record->GetDeltaT() : NAN;
}
