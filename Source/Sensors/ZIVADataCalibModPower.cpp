/*
 * Raises the fixed base k1 to the power of the reading, and fits k0 and k1 to two points. New
 * coefficients are stored only once they have passed the checks in CalibrateToPoints.
 */
#include "ZIVADataCalibModPower.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <cmath>
#include <vector>

double ZIVADataCalibModPower::CalibrateData(double raw, bool reverse, double)
{
    if (!std::isfinite(raw) || !HasCoefficients(2, "ZIVADataCalibModPower::CalibrateData",
                                                L"bad coeffecient size in ZIVADataCalibModPower"))
        return raw;
    const std::vector<double>& k = mRecord.coefficients;
    const double y = k[0] * std::pow(k[1], raw);
    return reverse ? -y : y;
}

bool ZIVADataCalibModPower::IsZeroCoefficientValueOK(std::int32_t)
{
    // A k0 of 0 flattens the curve to 0, and a k1 of 0 does the same for positive readings.
    return false;
}

std::int32_t ZIVADataCalibModPower::GetCoefficientLabelIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_POWER_LABEL1");
}

std::int32_t ZIVADataCalibModPower::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_MODPOWER");
}

// The point check does not look at signs: values of opposite signs or of 0
// give no curve, and the calibration then stays as it was.
std::int32_t ZIVADataCalibModPower::CalibrateToPoints(const CalibrationPoints& points, const std::wstring&)
{
    if (!GUtils::Assert(points.size() == 2, __FILE__, "ZIVADataCalibModPower::CalibrateToPoints", __LINE__))
        return -1;
    const auto [x0, y0] = points[0];
    const auto [x1, y1] = points[1];
    // Dividing the two curve equations cancels k0 and leaves y1 / y0 = k1^(x1 - x0). Points (1, 6)
    // and (3, 24) give k1 = √4 = 2 and k0 = 6 / 2 = 3.
    const double k1 = std::exp(std::log(y1 / y0) / (x1 - x0));
    const double k0 = y0 / std::pow(k1, x0);
    // Equal readings end here too: dividing by x1 - x0 = 0 makes k1 zero, infinite or NaN.
    if (!std::isfinite(k0) || !std::isfinite(k1) || k1 == 0.0)
        return -1;
    SetCalibrationCoefficients({k0, k1});
    // Both points lie on the fitted curve, so the traced error shows rounding only.
    const double r0 = k0 * std::pow(k1, x0) - y0;
    const double r1 = k0 * std::pow(k1, x1) - y1;
    GUtils::Trace(L"RMSE on ZIVADataCalibModPower::CalibrateToPoints: " +
                      GTextUtils::ConvertNumberToString(std::sqrt((r0 * r0 + r1 * r1) / 2.0), 3, 0, true),
                  __FILE__, "ZIVADataCalibModPower::CalibrateToPoints", __LINE__);
    return 0;
}
