/*
 * Turns the raw readings of a continuously measuring device into calibrated points. The calls
 * build on each other: PrepareForStart stops the device and sets its period, SynchronizedStart
 * sends the start command, and SynchronizedStartCleanup takes the reply before the worker begins
 * its passes. DoRetrieveData polls for the newest reading, while RetrieveReadings works through
 * the whole queue for handlers that hold an SOversampling. Both use the retrieval-started flag to
 * recognise a run's first pass and reset their counters, and both report a device that stays
 * silent too long.
 */
#include "ZIVACollectHandlerWrenBase.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "GWrenBaseDevice.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVAWrenBaseSource.h"

#include <cmath>

namespace
{
const int kReplyMs = 1000;
const unsigned kPassPauseMs = 10;
} // namespace

ZIVACollectHandlerWrenBase::ZIVACollectHandlerWrenBase(ZIVASource* source) : ZIVACollectHandler(source) {}

ZIVACollectHandlerWrenBase::~ZIVACollectHandlerWrenBase()
{
    // The worker calls this class's DoRetrieveData.
    EndWorker();
}

std::uint32_t ZIVACollectHandlerWrenBase::GetDisconnectTimeoutMs()
{
    static const std::uint32_t timeout =
        GCheckedNumbers::GetUnsignedByKey(L"ZUZI_WREN_DISCONNECT_DURING_COLLECT_TIMEOUT_MS", 3000);
    return timeout;
}

// Null when there is no source or its device is of another type. The assertion names the calling
// function, and callers must still test the result.
GWrenBaseDevice* ZIVACollectHandlerWrenBase::WrenDevice(const char* function) const
{
    GWrenBaseDevice* device = mSource ? dynamic_cast<GWrenBaseDevice*>(mSource->GetDeviceIO()) : nullptr;
    GUtils::Assert(device != nullptr, __FILE__, function, __LINE__);
    return device;
}

// Not asserted, unlike WrenDevice: callers skip the source's stop step when this is null.
ZIVAWrenBaseSource* ZIVACollectHandlerWrenBase::WrenSource() const
{
    return dynamic_cast<ZIVAWrenBaseSource*>(mSource);
}

int ZIVACollectHandlerWrenBase::PrepareForStart()
{
    const int prepared = ZIVACollectHandler::PrepareForStart();
    if (prepared != 0)
        return prepared;
    // The handler records the first input sensor: without one a run would
    // read the device for nothing.
    if (GetInputSensors().empty())
    {
        GUtils::Trace(L"No sensor to record on " + mSource->GetSourceDescription(false), __FILE__,
                      "ZIVACollectHandlerWrenBase::PrepareForStart", __LINE__);
        return -1;
    }
    GWrenBaseDevice* device = WrenDevice("ZIVACollectHandlerWrenBase::PrepareForStart");
    if (!device)
        return -1;
    // Stopped before the clear, since a device still measuring could queue readings from before
    // the run again. The clear happens even when the stop failed, but the stop's code is kept and
    // the period is then not set.
    int result =
        device->SendCmdAndGetResponse(GWrenBaseDevice::kStopMeasurements, nullptr, 0, nullptr, nullptr, kReplyMs);
    device->ClearDeviceIO();
    if (result == 0)
        result = SetMeasurementPeriod(mSamplePeriod);
    // SetMeasurementPeriod is virtual, so a derived handler may have given the device a period
    // other than mSamplePeriod.
    return result;
}

int ZIVACollectHandlerWrenBase::SetMeasurementPeriod(double period)
{
    GWrenBaseDevice* device = WrenDevice("ZIVACollectHandlerWrenBase::SetMeasurementPeriod");
    if (!device)
        return -1;
    ZIVAWrenBaseSource* source = WrenSource();
    if (source && !source->StopMeasurementsAndClear())
        return -1;
    return device->SetMeasurementPeriod(period, 0, kReplyMs);
}

void ZIVACollectHandlerWrenBase::StopCollection()
{
    ZIVACollectHandler::StopCollection();
    ZIVAWrenBaseSource* source = WrenSource();
    // A failed device stop is only traced; the base's stop has already been carried out.
    if (source && !source->StopMeasurementsAndClear())
        GUtils::Trace(L"Problem with StopAndClear", __FILE__, "ZIVACollectHandlerWrenBase::StopCollection",
                      __LINE__);
}

void ZIVACollectHandlerWrenBase::SynchronizedStart()
{
    // The reply to this command stays pending until SynchronizedStartCleanup takes it, so the two
    // belong together.
    if (GWrenBaseDevice* device = WrenDevice("ZIVACollectHandlerWrenBase::SynchronizedStart"))
        device->SendCmd(GWrenBaseDevice::kStartMeasurements, nullptr, 0);
}

void ZIVACollectHandlerWrenBase::SynchronizedStartCleanup()
{
    if (GWrenBaseDevice* device = WrenDevice("ZIVACollectHandlerWrenBase::SynchronizedStartCleanup"))
        device->GetNextCmdResponse(nullptr, nullptr, nullptr, nullptr, kReplyMs);
    // Started even without a device; the first pass then returns -1.
    StartRetrievalThread(false);
}

int ZIVACollectHandlerWrenBase::DoRetrieveData()
{
    GWrenBaseDevice* device = WrenDevice("ZIVACollectHandlerWrenBase::DoRetrieveData");
    if (!device)
        return -1;
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    const std::uint32_t timeout = GetDisconnectTimeoutMs();
    if (!IsRetrievalStarted())
    {
        // The clock starts before the wait below, so time spent waiting for the first reading
        // counts towards the due times of later points.
        mRunStart = now;
        mPointsTaken = 0;
        // The device's first reading comes some time after its start.
        std::uint32_t waited = 0;
        // Counts sleeps, not clock time: the default 3000 ms allows 300 sleeps of 10 ms.
        while (waited < timeout && device->MeasurementsAvailable() <= 0)
        {
            SleepMs(kPassPauseMs);
            waited += kPassPauseMs;
        }
    }
    const std::int32_t raw = device->GetLatestRawMeasurement();
    // A device that gave nothing since it was cleared, after the wait above,
    // is as silent as one whose last reading is too old.
    const double limitMs = mSamplePeriod * 1000.0 + static_cast<double>(timeout);
    // The tick is read afresh because the reading may have arrived during the wait, after now was
    // taken; now minus a later arrival would wrap to a huge unsigned value and look like silence.
    // With a 2 s period and the default timeout the limit is 5000 ms.
    if (!device->HasLatestReading() ||
        static_cast<double>(GTimeUtils::GetMilliseconds() - device->GetLatestArrivalTime()) >= limitMs)
    {
        mSource->HandleTroubleCommunicating();
        return 0;
    }
    // Point n is due n periods after mRunStart: at 0.5 s with 3 points taken, passes record
    // nothing until 1.5 s. Counting from the start keeps delays from adding up; after a late pass
    // the following ones record the newest reading until the count has caught up.
    if (IsRetrievalStarted() &&
        static_cast<double>(mPointsTaken) * mSamplePeriod > static_cast<double>(now - mRunStart) / 1000.0)
        return 0;
    const std::vector<ZIVASensor*>& sensors = GetInputSensors();
    if (sensors.empty())
        return 0;
    ZIVASensor* sensor = sensors.front();
    DoProcessSinglePoint(sensor->CalibrateValue(device->ConvertRawToValue(raw, sensor->GetSensorTypeCode(), true)));
    ++mPointsTaken;
    // Set only once a point is recorded. A first pass that returned earlier leaves the next one to
    // restart the clock and wait again.
    SetRetrievalStarted(true);
    return 0;
}

// --- What the Wren and the mini GC share ---

void ZIVACollectHandlerWrenBase::SOversampling::ReadSettings()
{
    // With the defaults a 0.5 s period is oversampled and 0.4 s is not, and the 9 readings of a
    // burst span 8 * 0.02 = 0.16 s.
    cutoffPeriod = GTextUtils::GetNumberByKey(L"ZUZI_WREN_COLLECTION_OVERSAMPLE_CUTOFF_PERIOD", 0.5);
    burstSize = GCheckedNumbers::GetIntegerByKey(L"ZUZI_WREN_COLLECTION_OVERSAMPLE_NUM_POINTS", 9);
    oversamplePeriod = GTextUtils::GetNumberByKey(L"ZUZI_WREN_COLLECTION_OVERSAMPLE_PERIOD", 0.02);
}

int ZIVACollectHandlerWrenBase::SetOversampledMeasurementPeriod(double period, const SOversampling& state)
{
    GWrenBaseDevice* device = WrenDevice("ZIVACollectHandlerWrenBase::SetOversampledMeasurementPeriod");
    if (!device)
        return -1;
    const int stopped =
        device->SendCmdAndGetResponse(GWrenBaseDevice::kStopMeasurements, nullptr, 0, nullptr, nullptr, kReplyMs);
    if (stopped != 0)
        return stopped;
    // The choice rests on mSamplePeriod, not on the argument, because RetrieveReadings tests the
    // same member: device speed and averaging have to agree. At 1 s with the defaults the device
    // is given 0.02 s.
    const double devicePeriod = state.IsOversampling(mSamplePeriod) ? state.oversamplePeriod : period;
    return device->SetMeasurementPeriod(devicePeriod, 0, kReplyMs);
}

// Without a brain or a source the list stays empty, so the assertion fails and null is returned;
// callers then record no point.
ZIVASensor* ZIVACollectHandlerWrenBase::OnlySensor(const char* function) const
{
    std::vector<ZIVASensor*> sensors;
    if (ZIVABrain* controller = GetDUDBrain(false); controller && mSource)
        controller->GetSensorPtrVector(sensors, 0, mSource->GetID());
    if (!GUtils::Assert(sensors.size() == 1, __FILE__, function, __LINE__))
        return nullptr;
    return sensors.front();
}

// Returns the code of the last processing call, 0 when the pass completed no point, or -1 without
// a device.
int ZIVACollectHandlerWrenBase::RetrieveReadings(SOversampling& state)
{
    GWrenBaseDevice* device = WrenDevice("ZIVACollectHandlerWrenBase::RetrieveReadings");
    if (!device)
        return -1;
    int result = 0;
    const std::vector<std::int32_t> readings = device->ReadRawMeasurements(-1);
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    if (!IsRetrievalStarted())
        state.firstPassTick = now;
    // Until the device's first reading the silence counts from the first pass.
    const std::uint32_t newest = device->HasLatestReading() ? device->GetLatestArrivalTime() : state.firstPassTick;
    // No sample period is added to the limit, unlike in DoRetrieveData: with the default settings
    // the device reads every 0.02 s or at a period below 0.5 s, far inside 3000 ms. Readings taken
    // from the queue in such a pass are dropped.
    if (now - newest >= GetDisconnectTimeoutMs())
        mSource->HandleTroubleCommunicating();
    else if (state.IsOversampling(mSamplePeriod))
    {
        if (!IsRetrievalStarted())
        {
            // Reset on the first pass so that a second run with the same handler does not inherit
            // a half-filled burst or the former schedule.
            state.elapsed = 0.0;
            state.pointsTaken = 0;
            state.windowStart = static_cast<double>(now) / 1000.0;
            state.burst.clear();
        }
        // Half a burst, by integer division: 9 / 2 = 4 readings, or 0.08 s. At a 1 s period the
        // burst for point 1 opens at 0.92 s, while the one for point 0 opens at once.
        const double lead = static_cast<double>(state.burstSize / 2) * state.oversamplePeriod;
        for (const std::int32_t reading : readings)
        {
            // Readings before the window opens are discarded. Once open it stays open until the
            // burst is full, since pointsTaken changes only then; a burst may therefore run over
            // several passes.
            if (static_cast<double>(state.pointsTaken) * mSamplePeriod - lead <= state.elapsed)
            {
                state.burst.push_back(reading);
                if (static_cast<std::int32_t>(state.burst.size()) == state.burstSize)
                {
                    // Summed in 64 bits, as a few large 32-bit readings could overflow. The raw
                    // values are averaged first and the mean, truncated towards zero, is converted
                    // and calibrated once.
                    std::int64_t sum = 0;
                    for (const std::int32_t value : state.burst)
                        sum += value;
                    const auto mean = static_cast<std::int32_t>(sum / state.burstSize);
                    if (ZIVASensor* sensor = OnlySensor("ZIVACollectHandlerWrenBase::RetrieveReadings"))
                    {
                        const double value =
                            sensor->CalibrateValue(device->ConvertRawToValue(mean, sensor->GetSensorTypeCode(), true));
                        result = DoProcessMultiplePoints(std::vector<double>(1, value), false, true);
                    }
                    // Advanced even when no sensor was found, so the schedule moves on to the next
                    // due time.
                    ++state.pointsTaken;
                    state.burst.clear();
                }
            }
            // Host time at handling, not a device time stamp. The value carries over, so the first
            // reading of the next pass is tested against the moment the last one was handled.
            state.elapsed = static_cast<double>(GTimeUtils::GetMilliseconds()) / 1000.0 - state.windowStart;
        }
        SetRetrievalStarted(true);
    }
    else
    {
        SetRetrievalStarted(true);
        if (!readings.empty())
            if (ZIVASensor* sensor = OnlySensor("ZIVACollectHandlerWrenBase::RetrieveReadings"))
            {
                std::vector<double> values;
                values.reserve(readings.size());
                for (const std::int32_t reading : readings)
                    values.push_back(
                        sensor->CalibrateValue(device->ConvertRawToValue(reading, sensor->GetSensorTypeCode(), true)));
                result = DoProcessMultiplePoints(values, false, true);
            }
    }
    // Reached after a silent pass as well, so that case pauses too.
    SleepMs(kPassPauseMs);
    return result;
}
