/*
 * Scales counts to seconds by a fixed step and leaves the distance, limits, offset and sign to
 * ZIVADataCalibMotion.
 */
#include "ZIVADataCalibMotionTarvik.h"

#include <cmath>

namespace
{
constexpr double kSecondsPerCount = 1.6e-6;
} // namespace

double ZIVADataCalibMotionTarvik::CalibrateData(double raw, bool reverse, double offset)
{
    if (!std::isfinite(raw))
        return raw;
    // 6250 counts are 0.01 s, which is 1.715 m at 20 °C with no offset.
    return ZIVADataCalibMotion::CalibrateData(raw * kSecondsPerCount, reverse, offset);
}

double ZIVADataCalibMotionTarvik::UnCalibrateData(std::int32_t sensorType, double value, bool reverse,
                                                  double offset)
{
    if (!std::isfinite(value))
        return value;
    return ZIVADataCalibMotion::UnCalibrateData(sensorType, value, reverse, offset) / kSecondsPerCount;
}
