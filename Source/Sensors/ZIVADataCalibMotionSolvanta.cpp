/*
 * Turns tick counts into seconds and leaves the distance work to ZIVADataCalibMotion, in both
 * directions.
 */
#include "ZIVADataCalibMotionSolvanta.h"

#include "GUtils.h"
#include "ZIVASolvantaBaseSource.h"

#include <cmath>

ZIVADataCalibMotionSolvanta::ZIVADataCalibMotionSolvanta(const SCalibrationRecord& record, ZIVASource* source,
                                                         std::int32_t channelIndex)
    : ZIVADataCalibMotion(record)
{
    // A null source, or one of another type, gives a null pointer here. The source serves only to
    // fetch the tick and is not kept.
    auto* solvanta = dynamic_cast<ZIVASolvantaBaseSource*>(source);
    if (GUtils::Assert(solvanta != nullptr, __FILE__,
                       "ZIVADataCalibMotionSolvanta::ZIVADataCalibMotionSolvanta", __LINE__))
        mTick = solvanta->GetMeasurementTick(channelIndex);
}

double ZIVADataCalibMotionSolvanta::CalibrateData(double raw, bool reverse, double offset)
{
    if (!std::isfinite(raw))
        return raw;
    // Scaled before the call because the base class expects seconds; limits, offset and sign are
    // applied there.
    return ZIVADataCalibMotion::CalibrateData(raw * mTick, reverse, offset);
}

double ZIVADataCalibMotionSolvanta::UnCalibrateData(std::int32_t sensorType, double value, bool reverse,
                                                    double offset)
{
    if (!std::isfinite(value))
        return value;
    // The base class answers seconds, and dividing by the tick gives counts again.
    return ZIVADataCalibMotion::UnCalibrateData(sensorType, value, reverse, offset) / mTick;
}
