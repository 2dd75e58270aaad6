/*
 * Converts an echo time to a distance and back, using the temperature preference instead of
 * coefficients. CalibrateData goes from time to metres, checks the limits, then applies offset,
 * feet and sign; UnCalibrateData undoes these steps backwards without a limit check.
 */
#include "ZIVADataCalibMotion.h"

#include "GApplicationBrain.h"
#include "GPreferences.h"

#include <cmath>

namespace
{
constexpr double kMetresPerFoot = 0.3048;
} // namespace

double ZIVADataCalibMotion::SpeedOfSound()
{
    return 331.0 + 0.6 * GetAppPrefs()->GetTemperatureCelsius();
}

double ZIVADataCalibMotion::CalibrateData(double raw, bool reverse, double offset)
{
    if (!std::isfinite(raw))
        return raw;
    // Halved because the echo covers the distance twice: at 20 °C the speed is 343 m/s, and 0.01 s
    // gives 1.715 m.
    double d = raw * SpeedOfSound() / 2.0;
    if (std::isfinite(mRecord.legalMin) && std::isfinite(mRecord.legalMax) &&
        (d < mRecord.legalMin || d > mRecord.legalMax))
        return std::nan("");
    // The offset is added in metres, after the limit check and before the change to feet.
    d += offset;
    if (mRecord.idName == L"MDFT")
        d /= kMetresPerFoot;
    return reverse ? -d : d;
}

double ZIVADataCalibMotion::UnCalibrateData(std::int32_t, double value, bool reverse, double offset)
{
    if (!std::isfinite(value))
        return value;
    double y = reverse ? -value : value;
    if (mRecord.idName == L"MDFT")
        y *= kMetresPerFoot;
    return (y - offset) * 2.0 / SpeedOfSound();
}

double ZIVADataCalibMotion::ZeroCalibration(double reading, bool)
{
    return -reading;
}

std::int32_t ZIVADataCalibMotion::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_MOTION");
}

std::int32_t ZIVADataCalibMotion::CalibrateToPoints(const CalibrationPoints&, const std::wstring&)
{
    return -1;
}
