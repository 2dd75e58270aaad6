#include "ZIVACollectHandlerGPS.h"

#include "GDUDGPSSource.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ZIVASensor.h"

#include <cmath>

ZIVACollectHandlerGPS::ZIVACollectHandlerGPS(ZIVASource* source) : ZIVACollectHandler(source) {}

int ZIVACollectHandlerGPS::DoRetrieveData()
{
    auto* source = dynamic_cast<GDUDGPSSource*>(mSource);
    const std::vector<ZIVASensor*>& sensors = GetInputSensors();
    if (!GUtils::Assert(source != nullptr && sensors.size() == 5, __FILE__,
                        "ZIVACollectHandlerGPS::DoRetrieveData", __LINE__))
        return -1;
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    if (!IsRetrievalStarted())
    {
        mStartTick = now;
        mPointsTaken = 0;
        DropUnansweredPoints();
        // Only a position reported from here on is the run's.
        mPositionsTaken = source->GetPositionsReceived();
        SetRetrievalStarted(true);
    }
    const double elapsed = static_cast<double>(now - mStartTick) / 1000.0;
    if (static_cast<double>(mPointsTaken) * mSamplePeriod > elapsed)
        return 0;
    if (!source->UpdatePosition() || source->GetTroubleReported())
    {
        // Lost: the points it left unanswered are no rows.
        DropUnansweredPoints();
        return -1;
    }
    const std::uint64_t received = source->GetPositionsReceived();
    if (received == mPositionsTaken)
    {
        // Nothing new yet: the point waits until the next one is due.
        if (static_cast<double>(mPointsTaken + 1) * mSamplePeriod > elapsed)
            return 0;
        HoldUnansweredPoint();
        ++mPointsTaken;
        return 0;
    }
    mPositionsTaken = received;
    std::vector<double> values;
    values.reserve(sensors.size());
    for (const ZIVASensor* sensor : sensors)
    {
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
            values.push_back(NAN);
            break;
        }
    }
    DoProcessAnsweredPoint(values);
    ++mPointsTaken;
    return 0;
}
