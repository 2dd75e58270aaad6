/*
 * Converts readings through the logarithm of their reciprocal, which equals -ln x.
 */
#include "ZIVADataCalibModLog.h"

#include <cmath>
#include <vector>

double ZIVADataCalibModLog::CalibrateData(double raw, bool reverse, double)
{
    if (!std::isfinite(raw) || !HasCoefficients(2, "ZIVADataCalibModLog::CalibrateData",
                                                L"bad coeffecient size in ZIVADataCalibModLog"))
        return raw;
    // Before any power or logarithm of it.
    if (raw == 0.0)
        return raw;
    const std::vector<double>& k = mRecord.coefficients;
    // With a positive k1 the value falls as the reading rises, passing k0 at a reading of 1; a
    // reading of 0 would divide by 0 here.
    const double y = k[0] + k[1] * std::log(1.0 / raw);
    return reverse ? -y : y;
}

std::int32_t ZIVADataCalibModLog::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_MODLOG");
}
