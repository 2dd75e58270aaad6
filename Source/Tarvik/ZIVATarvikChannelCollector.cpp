/*
 * Processes one channel's raw points in place, either singly through SavePoint or in blocks
 * through SavePoints. Without times, values are calibrated samples; with times, they are mostly
 * state words that ConvertGates reduces to transitions, which CountEvents may then turn into
 * running counts. The sensor's current calibration picks the path through its operation code. Gate
 * state, event count and time origin carry over from block to block, so ResetForCollect must run
 * before each collection, after the sensor and records are set.
 */
#include "ZIVATarvikChannelCollector.h"

#include "GUtils.h"
#include "SCalibrationRecord.h"
#include "Tarvik.h"
#include "ZIVACollectHandler.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int kPhotogateProbeType = 7;
constexpr int kTimeProbeType = 1;
constexpr int kEventCountingOperation = 1008;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

ZIVATarvikChannelCollector::ZIVATarvikChannelCollector() : mTimeOffset(kNaN), mLastValue(kNaN)
{
}

ZIVATarvikChannelCollector::~ZIVATarvikChannelCollector() = default;

void ZIVATarvikChannelCollector::SetSensor(ZIVASensor* sensor)
{
    mSensor = sensor;
    mIgnore = false;
    mProbeType = sensor ? sensor->GetSensorTypeCode() : 0;
}

void ZIVATarvikChannelCollector::SetTimeOffset(double offset)
{
    mTimeOffset = offset;
    // A non-finite offset switches the correction off, so ConvertGates leaves the times unshifted.
    mTimeOffsetValid = std::isfinite(offset);
}

void ZIVATarvikChannelCollector::SetEventCount(int count)
{
    // CountEvents increments before it stores. After SetEventCount(0) the first event is therefore
    // number 1 in digital-events mode and number 2 otherwise, before calibration.
    mEventCount = mDigitalEventsMode ? count : count + 1;
}

void ZIVATarvikChannelCollector::ResetForCollect(bool countPoints, bool digitalEventsMode, bool timesFlag)
{
    // The sensor's type is read again in case it changed since SetSensor. Without a sensor, a
    // value record on channel 0 marks this as the time column.
    if (mSensor)
        mProbeType = mSensor->GetSensorTypeCode();
    else if (mValueRecord && mValueRecord->channel == 0)
        mProbeType = kTimeProbeType;
    mBadTimeSeen = false;
    if (mProbeType == 0)
        return;
    mCountPoints = countPoints;
    // The mode has to be stored before SetEventCount and the motion timing test below, which both
    // read it.
    mDigitalEventsMode = digitalEventsMode;
    mTimesFlag = timesFlag;
    mEventCount = 0;
    mPendulum = false;
    mMotionTiming = false;
    mTimeOrigin = 0.0;
    GUtils::Assert(mValueRecord != nullptr, __FILE__, "ZIVATarvikChannelCollector::ResetForCollect", __LINE__);
    if (IsEventCounting())
    {
        // An event counter starts from a real zero, while other channels have no last value until
        // a point arrives.
        mLastValue = 0.0;
        SetEventCount(0);
    }
    else
    {
        if (IsPhotogate())
        {
            mMotionTiming = IsPhotoMotion() && mDigitalEventsMode;
            mPendulum = IsPhotoPendulum();
        }
        mLastValue = kNaN;
    }
    mValuesCounted = 0;
    mTimesCounted = 0;
    // While this is set, ConvertGates keeps a point even when its state equals the one left from
    // the previous run.
    mFirstPointPending = true;
    mResetMarker = -999.999;
    // Clears any earlier request, so a caller that wants points dropped must set the number after
    // this call.
    mPointsToDrop = 0;
    mStateMask = 1;
}

bool ZIVATarvikChannelCollector::PrepareValue(double* value, const double* time)
{
    if (!time && HasCalibration())
    {
        mFirstPointPending = false;
        *value = mSensor->CalibrateValue(*value);
    }
    // A dropped point may already have been calibrated in place, but it changes neither the
    // counters nor the last value.
    if (mPointsToDrop > 0)
    {
        --mPointsToDrop;
        return true;
    }
    return false;
}

bool ZIVATarvikChannelCollector::SavePoint(double* value, double* time)
{
    if (!GUtils::Assert(value != nullptr, __FILE__, "ZIVATarvikChannelCollector::SavePoint", __LINE__))
        return false;
    if (mIgnore)
        return false;
    if (PrepareValue(value, time))
        return false;
    if (!GUtils::Assert(mValueRecord != nullptr, __FILE__, "ZIVATarvikChannelCollector::SavePoint", __LINE__))
        return false;
    if (mCountPoints)
        ++mValuesCounted;
    mLastValue = *value;
    if (time)
    {
        if (!GUtils::Assert(mTimeRecord != nullptr, __FILE__, "ZIVATarvikChannelCollector::SavePoint", __LINE__))
            return false;
        if (mCountPoints)
            ++mTimesCounted;
        // For a timed point the last value is its time, which replaces the value stored above.
        mLastValue = *time;
    }
    return true;
}

int ZIVATarvikChannelCollector::SavePoints(bool live, std::vector<double>& values, std::vector<double>* times)
{
    if (mIgnore)
    {
        // Emptying the vectors leaves the handler nothing to append for an ignored channel.
        values.clear();
        if (times)
            times->clear();
        return 0;
    }
    // This must precede the live branch, because ConvertGates brings mLastState up to date.
    ProcessPoints(values, times);
    if (!GUtils::Assert(mValueRecord != nullptr, __FILE__, "ZIVATarvikChannelCollector::SavePoints", __LINE__))
        return 0;
    if (live && IsPhotogate() && !IsEventCounting())
    {
        if (!GUtils::Assert(mSensor != nullptr, __FILE__, "ZIVATarvikChannelCollector::SavePoints", __LINE__))
            return 0;
        // Live readouts show the gate as it stands, not its transitions.
        const double state = mLastState ? 1.0 : 0.0;
        mValueRecord->values.push_back(state);
        mLastValue = state;
        return 0;
    }
    if (mCountPoints)
        mValuesCounted += static_cast<int>(values.size());
    if (!values.empty())
        mLastValue = values.back();
    // Event counting in digital-events mode without the times flag skips this step, so the last
    // value stays the event count and no times are counted.
    if (times && !times->empty() && !(IsEventCounting() && mDigitalEventsMode && !mTimesFlag))
    {
        if (!GUtils::Assert(mTimeRecord != nullptr, __FILE__, "ZIVATarvikChannelCollector::SavePoints", __LINE__))
            return static_cast<int>(values.size());
        if (mCountPoints)
            mTimesCounted += static_cast<int>(times->size());
        mLastValue = times->back();
    }
    return static_cast<int>(values.size());
}

void ZIVATarvikChannelCollector::ProcessPoints(std::vector<double>& values, std::vector<double>* times)
{
    if (!times)
    {
        if (!HasCalibration())
            return;
        const bool dropFirst = mPointsToDrop > 0;
        for (double& value : values)
            value = mSensor->CalibrateValue(value);
        // At most one point goes per block: with mPointsToDrop at 2, two non-empty blocks lose
        // their first value each.
        if (dropFirst && !values.empty())
        {
            values.erase(values.begin());
            --mPointsToDrop;
        }
        return;
    }
    if (IsEventCounting())
    {
        // Counting needs transitions, not raw state words, so the gates are converted first.
        ConvertGates(values, *times);
        CountEvents(values, *times);
        return;
    }
    const int operation = OperationCode();
    if (operation == 0 || (operation >= 1001 && operation <= 1005))
        ConvertGates(values, *times);
    else
        GUtils::Assert(!IsPhotogate(), __FILE__, "ZIVATarvikChannelCollector::ProcessPoints", __LINE__);
}

void ZIVATarvikChannelCollector::ConvertGates(std::vector<double>& values, std::vector<double>& times)
{
    std::vector<double> newValues;
    std::vector<double> newTimes;
    // A value without a matching time, or the reverse, is left out.
    const size_t count = std::min(values.size(), times.size());
    for (size_t i = 0; i < count; ++i)
    {
        int word = 0;
        double time = times[i];
        if (!std::isfinite(time))
        {
            // The point is dropped without touching the gate state, and the flag stays set until
            // the next ResetForCollect.
            mBadTimeSeen = true;
            continue;
        }
        // A state word the device garbled cannot say which way the gate went.
        if (!Tarvik::ConvertReplyNumberToInt(values[i], &word))
            continue;
        // The state is true when the masked bit is clear: with mask 1, word 0 gives 1.0 and word 1
        // gives 0.0.
        const bool state = (word & mStateMask) == 0;
        if (mTimeOffsetValid)
            time += mTimeOffset;
        const bool transition = mFirstPointPending || state != mLastState;
        mLastState = state;
        // A pendulum run has to open with a true state. Earlier false states are skipped and the
        // first point stays pending.
        if (mPendulum && mFirstPointPending && !state)
            continue;
        if (!transition)
            continue;
        // The origin is taken after the offset is added, so the first kept time becomes 0. Times
        // 2.5 and 2.75 come out as 0 and 0.25.
        if (mFirstPointPending && mMotionTiming)
            mTimeOrigin = time;
        newTimes.push_back(time - mTimeOrigin);
        newValues.push_back(state ? 1.0 : 0.0);
        mFirstPointPending = false;
    }
    values.swap(newValues);
    times.swap(newTimes);
}

void ZIVATarvikChannelCollector::CountEvents(std::vector<double>& values, std::vector<double>& times)
{
    if (!GUtils::Assert(values.size() == times.size(), __FILE__, "ZIVATarvikChannelCollector::CountEvents",
                        __LINE__))
        return;
    std::vector<double> newValues;
    std::vector<double> newTimes;
    if (HasCalibration())
    {
        for (size_t i = 0; i < values.size(); ++i)
        {
            // Only changes to the true state count. Transitions 1, 0, 1 starting from a count of 0
            // give events 1 and 2 with the first and third times.
            if (values[i] != 1.0)
                continue;
            ++mEventCount;
            newValues.push_back(mSensor->CalibrateValue(static_cast<double>(mEventCount)));
            newTimes.push_back(times[i]);
        }
    }
    values.swap(newValues);
    times.swap(newTimes);
}

bool ZIVATarvikChannelCollector::IsPhotogate() const
{
    return mProbeType == kPhotogateProbeType;
}

bool ZIVATarvikChannelCollector::IsEventCounting() const
{
    return OperationCode() == kEventCountingOperation;
}

bool ZIVATarvikChannelCollector::IsPhotoMotion() const
{
    SCalibrationRecord record;
    return IsPhotogate() && mSensor && mSensor->GetCurrentCalibrationRecord(&record) &&
           record.idName == L"PHOTO_MOTION";
}

bool ZIVATarvikChannelCollector::IsPhotoPendulum() const
{
    SCalibrationRecord record;
    return IsPhotogate() && mSensor && mSensor->GetCurrentCalibrationRecord(&record) &&
           record.idName == L"PHOTO_PENDULUM";
}

int ZIVATarvikChannelCollector::OperationCode() const
{
    SCalibrationRecord record;
    // No sensor and no calibration both give 0, which ProcessPoints treats like the gate
    // operations.
    return mSensor && mSensor->GetCurrentCalibrationRecord(&record) ? record.interfaceOp : 0;
}

bool ZIVATarvikChannelCollector::HasCalibration() const
{
    return mSensor && mSensor->GetCurrentCalibrationRecord(nullptr);
}
