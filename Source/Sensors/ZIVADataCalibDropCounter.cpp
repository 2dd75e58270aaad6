/*
 * Turns a drop count into a volume and back, and fits the drops per unit volume from one known
 * point. Both conversions hand their input back unchanged when it is not finite or HasCoefficients
 * refuses.
 */
#include "ZIVADataCalibDropCounter.h"

#include <cmath>
#include <vector>

namespace
{
constexpr const wchar_t* kTooFewText = L"bad coefficient size in ZIVADataCalibDropCounter";
} // namespace

double ZIVADataCalibDropCounter::CalibrateData(double raw, bool reverse, double)
{
    if (!std::isfinite(raw) || !HasCoefficients(2, "ZIVADataCalibDropCounter::CalibrateData", kTooFewText))
        return raw;
    const std::vector<double>& k = mRecord.coefficients;
    // The first drop marks the start: with k0 = 0 and k1 = 20, a count of 1 gives 0 and a count of
    // 21 gives 1.
    const double y = (raw - 1.0) / k[1] + k[0];
    return reverse ? -y : y;
}

double ZIVADataCalibDropCounter::UnCalibrateData(std::int32_t, double value, bool reverse, double)
{
    if (!std::isfinite(value) ||
        !HasCoefficients(2, "ZIVADataCalibDropCounter::UnCalibrateData", kTooFewText))
        return value;
    const std::vector<double>& k = mRecord.coefficients;
    // With k1 = 0 the formula below would answer 1 for every value.
    if (k[1] == 0.0)
        return value;
    return ((reverse ? -value : value) - k[0]) * k[1] + 1.0;
}

std::int32_t ZIVADataCalibDropCounter::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_DROP_COUNTER");
}

// Anything but one point of drops and a volume, both non-zero numbers, fits
// nothing and leaves the calibration as it was.
std::int32_t ZIVADataCalibDropCounter::CalibrateToPoints(const CalibrationPoints& points, const std::wstring&)
{
    if (points.size() != 1)
        return -1;
    // 50 drops of 2.5 units give k1 = 20; a volume of 0 gives infinity or NaN, which the next test
    // catches.
    const double k1 = points[0].first / points[0].second;
    if (!std::isfinite(k1) || k1 == 0.0)
        return -1;
    SetCalibrationCoefficients({0.0, k1});
    return 0;
}
