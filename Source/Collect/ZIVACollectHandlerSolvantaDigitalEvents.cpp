#include "ZIVACollectHandlerSolvantaDigitalEvents.h"

#include "GColumn.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVASensor.h"
#include "ZIVASolvantaBaseSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

ZIVACollectHandlerSolvantaDigitalEvents::ZIVACollectHandlerSolvantaDigitalEvents(ZIVASource* source)
    : ZIVACollectHandlerSolvanta(source)
{
}

ZIVACollectHandlerSolvantaDigitalEvents::~ZIVACollectHandlerSolvantaDigitalEvents()
{
    EndWorker();
}

double ZIVACollectHandlerSolvantaDigitalEvents::GetLatestValue(int channel) const
{
    const auto found = mLatestValues.find(channel);
    return found == mLatestValues.end() ? 0.0 : found->second;
}

int ZIVACollectHandlerSolvantaDigitalEvents::PrepareForStart()
{
    ZIVASolvantaBaseSource* source =
        SolvantaSource("ZIVACollectHandlerSolvantaDigitalEvents::PrepareForStart");
    if (!source)
        return -1;
    if (ZIVACollectHandlerSolvanta::PrepareForStart() != 0)
        return -1;
    if (!source->StopAndClear())
        return -1;
    mLatestValues.clear();
    mTimeOffset = -1.0;
    mFirstEventPending = true;
    source->SetupSensorsBeforeCollection();
    const double devicePeriod = GTextUtils::GetNumberByKey(L"ZUZI_SOLVANTA_DROP_COUNTER_DELTA", 0.02);
    int result = source->SetupMeasurementPeriods(devicePeriod, 1, kMotionThreshold, kMotionPeriod, false);
    // Events have no sample period.
    mSamplePeriod = 0.0;
    if (result == 0 && !source->SendChannelMask(true))
        result = -1;
    mDropCounts.clear();
    for (const ZIVASensor* sensor : mDigitalSensors)
        if (sensor->IsDropCounter())
        {
            const auto* column =
                dynamic_cast<const GColumn*>(GStdObject::GetObjectPtrFromID(sensor->GetPrimaryColumnID()));
            if (!GUtils::Assert(column != nullptr, __FILE__,
                                "ZIVACollectHandlerSolvantaDigitalEvents::PrepareForStart", __LINE__))
                return -1;
            mDropCounts[sensor] = column->GetNumValidCells();
        }
    return result;
}

void ZIVACollectHandlerSolvantaDigitalEvents::SynchronizedStart()
{
    SendStartCommand("ZIVACollectHandlerSolvantaDigitalEvents::SynchronizedStart");
}

void ZIVACollectHandlerSolvantaDigitalEvents::SynchronizedStartCleanup()
{
    AwaitStartReplyAndRetrieve("ZIVACollectHandlerSolvantaDigitalEvents::SynchronizedStartCleanup");
}

int ZIVACollectHandlerSolvantaDigitalEvents::DoRetrieveData()
{
    ZIVASolvantaBaseSource* source =
        SolvantaSource("ZIVACollectHandlerSolvantaDigitalEvents::DoRetrieveData");
    if (!source)
        return -1;
    int result = 0;
    std::vector<int> values;
    std::vector<std::int64_t> stamps;
    for (ZIVASensor* sensor : mAnalogSensors)
    {
        const int channel = sensor->GetChannelIndex();
        const int n = source->GetNumMeasurementsAvailable(channel);
        if (n <= 0)
            continue;
        values.assign(static_cast<std::size_t>(n), 0);
        int got = 0;
        if (source->ReadMeasurements(channel, values.data(), nullptr, n, &got) != 0 || got != n)
        {
            TraceSourceProblem(L"Can't get measurements: ",
                               "ZIVACollectHandlerSolvantaDigitalEvents::DoRetrieveData", __LINE__);
            result = -1;
            break;
        }
        mLatestValues[channel] = sensor->CalibrateValue(
            source->ConvertToVoltage(values.back(), channel, sensor->GetSensorTypeCode(), 1));
    }

    // Photogate rows carry their time, drop-counter rows do not: each kind
    // goes on in its own batch, every row one value per input sensor.
    std::vector<double> timedRows;
    std::vector<double> countRows;
    if (result == 0)
        for (ZIVASensor* event : mDigitalSensors)
        {
            const int channel = event->GetChannelIndex();
            const int n = source->GetNumMeasurementsAvailable(channel);
            if (n <= 0)
                continue;
            values.assign(static_cast<std::size_t>(n), 0);
            stamps.assign(static_cast<std::size_t>(n), 0);
            int got = 0;
            if (source->ReadMeasurements(channel, values.data(), stamps.data(), n, &got) != 0 || got != n)
            {
                // The events of the sensors read before are gone from the
                // interface: they are still handed on below.
                TraceSourceProblem(L"Can't get measurements: ",
                                   "ZIVACollectHandlerSolvantaDigitalEvents::DoRetrieveData", __LINE__);
                result = -1;
                break;
            }
            const double tick = source->GetMeasurementTick(channel);
            const bool dropCounter = event->IsDropCounter();
            const bool photogate = event->IsPhotogate();
            for (int i = 0; i < n; ++i)
            {
                const std::int64_t stamp = stamps[static_cast<std::size_t>(i)];
                const int value = values[static_cast<std::size_t>(i)];
                if (stamp <= 0 || (dropCounter && value != 1))
                    continue;
                if (!dropCounter && !photogate)
                {
                    GUtils::Trace(L"Dig Events with a dig sensor that's not a potogate or Drop Counter",
                                  __FILE__, "ZIVACollectHandlerSolvantaDigitalEvents::DoRetrieveData",
                                  __LINE__);
                    continue;
                }
                std::vector<double>& rows = dropCounter ? countRows : timedRows;
                double eventValue = static_cast<double>(value);
                if (dropCounter)
                    eventValue = event->CalibrateValue(static_cast<double>(++mDropCounts[event]));
                else
                {
                    const double t = static_cast<double>(stamp) * tick;
                    if (mFirstEventPending)
                    {
                        mTimeOffset = mCurrentTime != 0.0 ? -mCurrentTime : t - mSamplePeriod;
                        mFirstEventPending = false;
                    }
                    rows.push_back(t - mTimeOffset);
                }
                for (ZIVASensor* sensor : mInputSensors)
                {
                    if (sensor == event)
                        rows.push_back(eventValue);
                    else if (std::find(mAnalogSensors.begin(), mAnalogSensors.end(), sensor) !=
                             mAnalogSensors.end())
                        rows.push_back(GetLatestValue(sensor->GetChannelIndex()));
                    else
                        rows.push_back(std::numeric_limits<double>::quiet_NaN());
                }
            }
        }
    if (!timedRows.empty())
        DoProcessMultiplePoints(timedRows, true, false);
    if (!countRows.empty())
        DoProcessMultiplePoints(countRows, false, false);
    ProcessDeferredCommands();
    return result;
}
