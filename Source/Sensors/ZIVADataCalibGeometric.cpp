/*
 * Raises the reading to a power that itself depends on the reading, then scales it by k0.
 */
#include "ZIVADataCalibGeometric.h"

#include <cmath>
#include <vector>

double ZIVADataCalibGeometric::CalibrateData(double raw, bool reverse, double)
{
    if (!std::isfinite(raw) || !HasCoefficients(2, "ZIVADataCalibGeometric::CalibrateData",
                                                L"bad coeffecient size in ZIVADataCalibGeometric"))
        return raw;
    const std::vector<double>& k = mRecord.coefficients;
    // k0 = 2, k1 = 1 and a reading of 3 give 2·3^3 = 54.
    const double y = k[0] * std::pow(raw, k[1] * raw);
    return reverse ? -y : y;
}

std::int32_t ZIVADataCalibGeometric::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_GEOMETRIC");
}
