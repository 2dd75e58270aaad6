/*
 * Polls the balance for one mass reading per sample period and passes each answered one,
 * calibrated, to the base class's point processing. The worker started by PrepareForStart drives
 * DoRetrieveData, whose clock is the start tick plus the number of points taken. Unanswered points
 * are held in the base until an answer flushes them or a reported trouble drops them.
 */
#include "ZIVACollectHandlerOhausScoutPro.h"

#include "GDeviceIO.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ZIVAOhausScoutProSource.h"
#include "ZIVASensor.h"

#include <cmath>
#include <string>

ZIVACollectHandlerOhausScoutPro::ZIVACollectHandlerOhausScoutPro(ZIVASource* source) : ZIVACollectHandler(source) {}

ZIVACollectHandlerOhausScoutPro::~ZIVACollectHandlerOhausScoutPro()
{
    // The worker must end here, while this class's DoRetrieveData override still exists.
    EndWorker();
}

int ZIVACollectHandlerOhausScoutPro::PrepareForStart()
{
    return PrepareAndStartWorker("ZIVACollectHandlerOhausScoutPro::PrepareForStart");
}

int ZIVACollectHandlerOhausScoutPro::DoRetrieveData()
{
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    // The first pass queries at once. With a period of 0.5 s and 3 points taken, the next is due
    // 1.5 s after the start tick; the unsigned difference survives a tick wrap.
    if (!IsRetrievalStarted())
    {
        mStartTick = now;
        mPointsTaken = 0;
        DropUnansweredPoints();
    }
    else if (static_cast<double>(now - mStartTick) / 1000.0 < static_cast<double>(mPointsTaken) * mSamplePeriod)
        return 0;
    const std::vector<ZIVASensor*>& sensors = GetInputSensors();
    if (sensors.empty())
        return 0;
    ZIVASensor* sensor = sensors.front();
    double reading = NAN;
    const bool answered = mSource->QueryForLiveData(sensor->GetChannelIndex(), &reading);
    // Counted whether answered or not, so a silent point still uses up its period.
    ++mPointsTaken;
    SetRetrievalStarted(true);
    if (mSource->GetTroubleReported())
    {
        // Lost: the run ends at the balance's last answer.
        DropUnansweredPoints();
        return -1;
    }
    if (!answered)
        HoldUnansweredPoint();
    else
        DoProcessAnsweredPoint({sensor->CalibrateValue(reading)});
    return 0;
}

bool ZIVACollectHandlerOhausScoutPro::GetScaleData(double* mass, double* time)
{
    if (!GUtils::Assert(mass != nullptr && time != nullptr, __FILE__, "ZIVACollectHandlerOhausScoutPro::GetScaleData",
                        __LINE__))
        return false;
    *mass = 0.0;
    *time = 0.0;
    auto* source = dynamic_cast<ZIVAOhausScoutProSource*>(mSource);
    if (!GUtils::Assert(source != nullptr, __FILE__, "ZIVACollectHandlerOhausScoutPro::GetScaleData", __LINE__))
        return false;
    std::string reply;
    return source->ReadReplyLine(reply) && source->ParseScaleData(reply, mass, time);
}
