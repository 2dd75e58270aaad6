#include "ZIVACollectHandlerGPS.h"

#include "GDUDGPSSource.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ZIVASensor.h"

#include <cmath>

ZIVACollectHandlerGPS::ZIVACollectHandlerGPS(ZIVASource* source) : ZIVACollectHandler(source) {}

int ZIVACollectHandlerGPS::DoRetrieveData()
{
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    if (!IsRetrievalStarted())
    {
        mStartTick = now;
        mPointsTaken = 0;
    }
    else if (static_cast<double>(mPointsTaken) * mSamplePeriod > static_cast<double>(now - mStartTick) / 1000.0)
        return 0;
    auto* source = dynamic_cast<GDUDGPSSource*>(mSource);
    const std::vector<ZIVASensor*>& sensors = GetInputSensors();
    if (!GUtils::Assert(source != nullptr && sensors.size() == 5, __FILE__,
                        "ZIVACollectHandlerGPS::DoRetrieveData", __LINE__))
        return -1;
    const int result = source->UpdatePosition() ? 0 : -1;
    std::vector<double> values;
    values.reserve(sensors.size());
    for (const ZIVASensor* sensor : sensors)
    {
        if (result != 0)
        {
            values.push_back(NAN);
            continue;
        }
        switch (sensor->GetChannelIndex())
        {
        case 1:
            values.push_back(source->GetLatitude());
            break;
        case 2:
            values.push_back(source->GetLongitude());
            break;
        case 3:
            values.push_back(source->GetAltitude());
            break;
        case 4:
            values.push_back(source->GetSpeed());
            break;
        case 5:
            values.push_back(source->GetDirection());
            break;
        default:
            GUtils::Assert(false, __FILE__, "ZIVACollectHandlerGPS::DoRetrieveData", __LINE__);
            break;
        }
    }
    DoProcessMultiplePoints(values, false, true);
    ++mPointsTaken;
    SetRetrievalStarted(true);
    return result;
}
