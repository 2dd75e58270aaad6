/*
 * Takes a run's points one by one on the host's clock: each worker step checks whether the next
 * point is due, reads it either as a burst mean or as direct readings, calibrates it and passes on
 * one row without a time. Preparation fixes the burst settings before it starts the worker, which
 * only reads them. The start tick and the count of points taken, both kept by the worker, place
 * each later point on one fixed grid, so a slow or failed point does not shift those after it.
 */
#include "ZIVACollectHandlerSlowRT.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "Tarvik.h"
#include "ZIVABrain.h"
#include "ZIVADataCalibration.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"
#include "ZIVATarvikNRTMultiQuery.h"
#include "ZIVATarvikSource.h"

#include <cmath>
#include <limits>
#include <memory>

namespace
{
const unsigned kBurstCommandPauseMs = 10;
const unsigned kBurstPollMs = 100;
// Bursts need points at least this far apart.
const double kShortestBurstPeriod = 1.0;
} // namespace

ZIVACollectHandlerSlowRT::ZIVACollectHandlerSlowRT(ZIVASource* source) : ZIVACollectHandlerTarvik(source) {}

ZIVACollectHandlerSlowRT::~ZIVACollectHandlerSlowRT()
{
    // The worker runs this class's DoRetrieveData, so it must have ended before this part of the
    // object goes.
    EndWorker();
}

int ZIVACollectHandlerSlowRT::PrepareForStart()
{
    ZIVACollectHandler::PrepareForStart();
    bool carbonDioxide = false;
    ZIVABrain* controller = GetDUDBrain(false);
    if (controller && mSource)
    {
        const std::wstring family = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_FAMILY_CO2");
        // A family without a name would select every sensor.
        std::vector<ZIVASensor*> sensors;
        if (!family.empty())
            controller->GetSensorFamilyPtrVector(sensors, family, mSource->GetID());
        carbonDioxide = !sensors.empty();
    }
    if (carbonDioxide)
    {
        // With the defaults this burst lasts 200 * 0.01 = 2 s, against 100 * 0.001 = 0.1 s for the
        // other sensors.
        mBurstPeriod = GTextUtils::GetNumberByKey(L"ZUZI_TARVIK_OVERSAMPLE_PERIOD_CO2", 0.01);
        mBurstCount = GCheckedNumbers::GetUnsignedByKey(L"ZUZI_TARVIK_OVERSAMPLE_NUM_POINTS_CO2", 200);
    }
    else
    {
        mBurstPeriod = GTextUtils::GetNumberByKey(L"ZUZI_TARVIK_OVERSAMPLE_PERIOD", 0.001);
        mBurstCount = GCheckedNumbers::GetUnsignedByKey(L"ZUZI_TARVIK_OVERSAMPLE_NUM_POINTS", 100);
    }
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    mRunOversampling = record && record->GetOversampling();
    // Last, because the worker's first step already uses the burst settings and the oversampling
    // choice.
    StartRetrievalThread(false);
    return 0;
}

bool ZIVACollectHandlerSlowRT::UsesBurst() const
{
    // All three must hold; a period of exactly 1.0 s still qualifies. Otherwise the point is read
    // directly.
    return GetOtherDigitalSensors().empty() && mRunOversampling && mSamplePeriod >= kShortestBurstPeriod;
}

bool ZIVACollectHandlerSlowRT::TakeBurst(std::vector<double>& values)
{
    const std::vector<ZIVASensor*>& inputs = GetInputSensors();
    std::vector<std::vector<double>> columns;
    {
        // The query is given the address of columns to fill. The inner block ends its life before
        // columns is examined, and columns, declared outside, outlives it.
        auto query = std::make_unique<ZIVATarvikNRTMultiQuery>(mSource, true);
        SetupNRTBinaryInput(mBurstCount);
        SendToInterface(Tarvik::MakeCollectCommand(mBurstPeriod, static_cast<long>(mBurstCount)));
        SleepMs(kBurstCommandPauseMs);
        query->Start(false, static_cast<int>(inputs.size()), static_cast<int>(mBurstCount), &columns);
        bool complete = query->DataReady();
        unsigned waited = 0;
        // Counts only the sleeps: 4000 / 100 gives at most 40 further polls, and the time spent in
        // DataReady comes on top.
        while (waited < kBurstTimeoutMs && !complete)
        {
            waited += kBurstPollMs;
            SleepMs(kBurstPollMs);
            complete = query->DataReady();
        }
        if (!complete)
        {
            if (GUtils::IsLogging())
                GUtils::WriteToLog(L"Slow Collection failed to get NRT in 4 seconds.", __FILE__,
                                   "ZIVACollectHandlerSlowRT::TakeBurst", __LINE__);
            mSource->HandleTroubleCommunicating();
        }
    }
    // The timeout is not tested again here: what arrived decides, and it must be one column per
    // input sensor.
    if (columns.size() != inputs.size())
        return false;
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        if (columns[i].empty())
        {
            GUtils::Trace(L"Bad matrix in ZIVACollectHandlerSlowRT -- unplug?", __FILE__,
                          "ZIVACollectHandlerSlowRT::TakeBurst", __LINE__);
            return false;
        }
        // The raw readings are averaged first and the mean is calibrated once. With a curved
        // calibration this differs from the mean of calibrated readings.
        values.push_back(inputs[i]->CalibrateValue(GUtils::CalculateMean(columns[i])));
    }
    return true;
}

bool ZIVACollectHandlerSlowRT::TakeDirectReadings(std::vector<double>& values)
{
    ZIVATarvikSource* source = TarvikSource("ZIVACollectHandlerSlowRT::TakeDirectReadings");
    if (!source)
        return false;
    bool keep = true;
    for (ZIVASensor* sensor : GetInputSensors())
    {
        // Starts as NaN, so a read that leaves it untouched counts as failed; the call's own
        // result is not looked at.
        double value = std::numeric_limits<double>::quiet_NaN();
        source->ReadChannelInputValue(sensor->GetChannelIndex(), &value, 1);
        if (!std::isfinite(value))
        {
            // The other sensors are still read: the interface expects it.
            keep = false;
            // Leaves values one short, out of step with the sensors. The false returned at the end
            // makes the caller replace the whole row.
            continue;
        }
        // The interface reports a motion detector's distance: its own
        // calibration makes it a distance again.
        ZIVADataCalibration* calibration = sensor->GetCalibrationPtr();
        if (sensor->GetIDName() == L"MD" && calibration)
            value = calibration->UnCalibrateData(sensor->GetSensorTypeCode(), value, false, 0.0);
        values.push_back(sensor->CalibrateValue(value));
    }
    return keep;
}

int ZIVACollectHandlerSlowRT::DoRetrieveData()
{
    if (!GUtils::Assert(mSource != nullptr && mSource->GetDeviceIO() != nullptr, __FILE__,
                        "ZIVACollectHandlerSlowRT::DoRetrieveData", __LINE__))
        return 0;
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    if (!IsRetrievalStarted())
    {
        // The first point is taken at once and its tick becomes the origin for the due times of
        // all later ones.
        mStartTick = now;
        mPointsTaken = 0;
    }
    else
    {
        // The middle of a burst falls on its point's time.
        const double due = mPointsTaken * mSamplePeriod - static_cast<double>(mBurstCount / 2) * mBurstPeriod;
        // With a 2 s period and a burst of 100 at 0.001 s, point 1 is due at 2 - 50 * 0.001 = 1.95
        // s. The unsigned tick difference stays right when the millisecond counter wraps.
        if (due > static_cast<double>(now - mStartTick) / 1000.0)
            return 0;
    }
    mSource->DUDHaltInterface();
    std::vector<double> values;
    const bool keep = UsesBurst() ? TakeBurst(values) : TakeDirectReadings(values);
    int result = 0;
    const std::size_t sensors = GetInputSensors().size();
    if (sensors > 0)
    {
        // A point that could not be read stands as missing values, so that
        // every later point keeps its time.
        if (!keep || values.size() != sensors)
            values.assign(sensors, std::numeric_limits<double>::quiet_NaN());
        result = DoProcessMultiplePoints(values, false, true);
    }
    // Counted whether or not the reading succeeded, since due times are multiples of this count.
    // After a late point the next can be due immediately.
    ++mPointsTaken;
    SetRetrievalStarted(true);
    // Reached only after a point: a step that finds nothing due returns earlier and leaves queued
    // commands waiting.
    ProcessDeferredCommands();
    return result;
}
