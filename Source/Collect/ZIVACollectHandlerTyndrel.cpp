/*
 * Collects motion detector points on the worker, one DoRetrieveData call per step, in one of two
 * ways chosen by comparing the sample period with a configurable threshold. Slow runs are timed by
 * the host clock and query one value when it is due; fast runs drain the readings the device has
 * queued. Both hand their values to DoProcessMultiplePoints and advance the same point counter,
 * which sets the due times in the first way and marks the opening point in the second. A non-zero
 * result is reported to the source as a communication failure.
 */
#include "ZIVACollectHandlerTyndrel.h"

#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "GWrenBaseDevice.h"
#include "ZIVASensor.h"
#include "ZIVATyndrelSource.h"

#include <algorithm>
#include <cmath>

namespace
{
const int kControllerID = 4;
// Serves both as the size of the status buffer and as the length passed with it; bytes up to index
// 3 are read for the trace.
const int kStatusLength = 6;
const int kReplyMs = 1000;
} // namespace

ZIVACollectHandlerTyndrel::ZIVACollectHandlerTyndrel(ZIVASource* source) : ZIVACollectHandlerWrenBase(source)
{
    mTimeBaseThreshold =
        GTextUtils::GetNumberByKey(L"ZUZI_TYNDREL_COLLECTION_HOST_COMPUTER_TIMEBASE_THRESHOLD_PERIOD", 1.0);
    // The delay is never shorter than the threshold: a configured 0.5 with a threshold of 1.0
    // becomes 1.0.
    mTriggerCheckDelay =
        std::max(GTextUtils::GetNumberByKey(L"ZUZI_TYNDREL_TRIGGER_CHECK_DELAY", 2.0), mTimeBaseThreshold);
}

ZIVACollectHandlerTyndrel::~ZIVACollectHandlerTyndrel()
{
    // The worker may be inside this class's DoRetrieveData, so it has to end before this part of
    // the object is destroyed.
    EndWorker();
}

int ZIVACollectHandlerTyndrel::DoRetrieveData()
{
    GWrenBaseDevice* device = WrenDevice("ZIVACollectHandlerTyndrel::DoRetrieveData");
    if (!device)
        return -1;
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    // The first step of a run sets the counter and both clocks, so nothing carries over from an
    // earlier run on the same handler.
    if (!IsRetrievalStarted())
    {
        mTyndrelPointsTaken = 0;
        mLastActivity = now;
        mTyndrelRunStart = now;
        SetRetrievalStarted(true);
    }
    const std::vector<ZIVASensor*>& sensors = GetInputSensors();
    ZIVASensor* sensor = sensors.empty() ? nullptr : sensors.front();
    int result = 0;
    if (mTimeBaseThreshold <= mSamplePeriod)
    {
        // Point k is due at k periods plus the start time: with a 2 s period and start 0, point 3
        // waits until 6 s have passed. A late worker catches up by one point per call.
        if (static_cast<double>(mTyndrelPointsTaken) * mSamplePeriod + mStartTime <=
            static_cast<double>(now - mTyndrelRunStart) / 1000.0)
        {
            double value = NAN;
            auto* source = dynamic_cast<ZIVATyndrelSource*>(mSource);
            // A failed query still yields a point, as NaN, so the counter and the due times stay
            // in step with the clock.
            if (!source || !source->QueryForLiveData(0, &value))
                value = NAN;
            if (sensor)
                value = sensor->CalibrateValue(value);
            result = DoProcessMultiplePoints(std::vector<double>(1, value), false, true);
            ++mTyndrelPointsTaken;
        }
    }
    else if (mTyndrelPointsTaken == 0)
    {
        // The device's first reading is not at the run's time 0.
        DoProcessMultiplePoints(std::vector<double>(1, NAN), false, true);
        // Counting the placeholder makes the next step go on to the queued readings.
        mTyndrelPointsTaken = 1;
    }
    else
    {
        const std::vector<std::int32_t> readings = device->ReadRawMeasurements(-1);
        if (!readings.empty())
        {
            mLastActivity = now;
            std::vector<double> values;
            values.reserve(readings.size());
            // Each raw reading is converted by the sensor's type code first and calibrated
            // afterwards. Without a sensor a NaN takes its place, so the number of points still
            // matches the number of readings.
            for (const std::int32_t reading : readings)
                values.push_back(sensor ? sensor->CalibrateValue(
                                              device->ConvertRawToValue(reading, sensor->GetSensorTypeCode(), true))
                                        : NAN);
            result = DoProcessMultiplePoints(values, false, true);
            mTyndrelPointsTaken += static_cast<std::uint32_t>(readings.size());
        }
        else if (static_cast<double>(now - mLastActivity) / 1000.0 > mSamplePeriod + mTriggerCheckDelay)
        {
            // Restarting the clock before asking spaces the questions out: at a period of 0.05 s
            // and a delay of 2 s, the next one comes after another 2.05 s of silence.
            mLastActivity = now;
            unsigned char status[kStatusLength] = {};
            int length = kStatusLength;
            const int asked = device->SendCmdAndGetResponse(GWrenBaseDevice::kGetMeasurementStatus, nullptr, 0,
                                                            status, &length, kReplyMs);
            if (asked == 0)
            {
                GUtils::Trace(L"Tyndrel trigger button pressed, so stop collection.\n"
                              L"WREN_CMD_ID_GET_MEASUREMENT_STATUS flags = " +
                                  GTextUtils::ConvertIntToHexString(status[0], true) +
                                  L"h; lsbyteMeasurementCount = " +
                                  GTextUtils::ConvertIntToHexString(status[2], true) +
                                  L"h; msbyteMeasurementCount = " +
                                  GTextUtils::ConvertIntToHexString(status[3], true) + L"h",
                              __FILE__, "ZIVACollectHandlerTyndrel::DoRetrieveData", __LINE__);
                // The stop is only posted; this step still returns 0 and the worker goes on until
                // the controller ends the run.
                GMessenger::PostMessageToObject(kControllerID, Msg::kStopCollection,
                                                "ZIVACollectHandlerTyndrel::DoRetrieveData", __FILE__, __LINE__);
            }
            else
                result = asked;
        }
    }
    if (result != 0)
        mSource->HandleTroubleCommunicating();
    return result;
}
