/*
 * Converts readings through a natural logarithm and fits its two coefficients to two points.
 */
#include "ZIVADataCalibLog.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <cmath>
#include <vector>

double ZIVADataCalibLog::CalibrateData(double raw, bool reverse, double)
{
    if (!std::isfinite(raw) ||
        !HasCoefficients(2, "ZIVADataCalibLog::CalibrateData", L"bad coeffecient size in ZIVADataCalibLog"))
        return raw;
    const std::vector<double>& k = mRecord.coefficients;
    // ln 1 is 0, so a reading of 1 gives k0.
    const double y = k[0] + k[1] * std::log(raw);
    return reverse ? -y : y;
}

std::int32_t ZIVADataCalibLog::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_LOG");
}

// The point check does not look at signs: a reading of 0 or below gives no
// curve, and the calibration then stays as it was.
std::int32_t ZIVADataCalibLog::CalibrateToPoints(const CalibrationPoints& points, const std::wstring&)
{
    if (!GUtils::Assert(points.size() == 2, __FILE__, "ZIVADataCalibLog::CalibrateToPoints", __LINE__))
        return -1;
    const auto [x0, y0] = points[0];
    const auto [x1, y1] = points[1];
    // Points (1, 2) and (10, 5) give k1 = 3 / ln 10 ≈ 1.303 and k0 = 2. Equal readings divide by 0
    // and equal values give a slope of 0; the test below turns both away before anything is
    // stored.
    const double k1 = (y1 - y0) / (std::log(x1) - std::log(x0));
    const double k0 = y0 - k1 * std::log(x0);
    if (!std::isfinite(k0) || !std::isfinite(k1) || k1 == 0.0)
        return -1;
    SetCalibrationCoefficients({k0, k1});
    // The curve runs through both points, so these residuals hold only rounding error; they are
    // traced and do not affect the result.
    const double r0 = k0 + k1 * std::log(x0) - y0;
    const double r1 = k0 + k1 * std::log(x1) - y1;
    GUtils::Trace(L"RMSE on ZIVADataCalibLog::CalibrateToPoints: " +
                      GTextUtils::ConvertNumberToString(std::sqrt((r0 * r0 + r1 * r1) / 2.0), 3, 0, true),
                  __FILE__, "ZIVADataCalibLog::CalibrateToPoints", __LINE__);
    return 0;
}
