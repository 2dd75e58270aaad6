/*
 * Scales an exponential of k1 over the reading, so that large readings approach k0.
 */
#include "ZIVADataCalibModExp.h"

#include <cmath>
#include <vector>

double ZIVADataCalibModExp::CalibrateData(double raw, bool reverse, double)
{
    if (!std::isfinite(raw) || !HasCoefficients(2, "ZIVADataCalibModExp::CalibrateData",
                                                L"bad coeffecient size in ZIVADataCalibModExp"))
        return raw;
    // Before any power or logarithm of it.
    if (raw == 0.0)
        return raw;
    const std::vector<double>& k = mRecord.coefficients;
    // k0 = 2, k1 = 4 and a reading of 2 give 2·e^2 ≈ 14.78; the test above keeps 0 out of the
    // division.
    const double y = k[0] * std::exp(k[1] / raw);
    return reverse ? -y : y;
}

std::int32_t ZIVADataCalibModExp::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_MODEXP");
}
