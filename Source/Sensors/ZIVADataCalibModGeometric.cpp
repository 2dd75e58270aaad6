/*
 * Raises the reading to a power that shrinks as the reading grows, then scales it by k0.
 */
#include "ZIVADataCalibModGeometric.h"

#include <cmath>
#include <vector>

double ZIVADataCalibModGeometric::CalibrateData(double raw, bool reverse, double)
{
    if (!std::isfinite(raw) || !HasCoefficients(2, "ZIVADataCalibModGeometric::CalibrateData",
                                                L"bad coeffecient size in ZIVADataCalibModGepmetric"))
        return raw;
    // Before any power or logarithm of it.
    if (raw == 0.0)
        return raw;
    const std::vector<double>& k = mRecord.coefficients;
    // k0 = 2, k1 = 4 and a reading of 2 give 2·2^2 = 8; the exponent divides by the reading, hence
    // the early return for 0.
    const double y = k[0] * std::pow(raw, k[1] / raw);
    return reverse ? -y : y;
}

std::int32_t ZIVADataCalibModGeometric::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_MODGEOMETRIC");
}
