/*
 * Scales an exponential of the reading by k0, so that a reading of 0 gives k0 itself.
 */
#include "ZIVADataCalibExp.h"

#include <cmath>
#include <vector>

double ZIVADataCalibExp::CalibrateData(double raw, bool reverse, double)
{
    if (!std::isfinite(raw) ||
        !HasCoefficients(2, "ZIVADataCalibExp::CalibrateData", L"bad coeefecient size in ZIVADataCalibExp"))
        return raw;
    const std::vector<double>& k = mRecord.coefficients;
    // k0 = 2 and k1 = 0.5 turn a reading of 2 into 2·e ≈ 5.44.
    const double y = k[0] * std::exp(k[1] * raw);
    return reverse ? -y : y;
}

std::int32_t ZIVADataCalibExp::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_EXP");
}
