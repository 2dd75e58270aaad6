/*
 * Takes the reciprocal of a scaled logarithm of the reading, for which it asks for three
 * coefficients.
 */
#include "ZIVADataCalibReciprocalLog.h"

#include <cmath>
#include <vector>

double ZIVADataCalibReciprocalLog::CalibrateData(double raw, bool reverse, double)
{
    if (!std::isfinite(raw) || !HasCoefficients(3, "ZIVADataCalibReciprocalLog::CalibrateData",
                                                L"bad coeffecient size in ZIVADataCalibReciprocalLog"))
        return raw;
    const std::vector<double>& k = mRecord.coefficients;
    // k0 and k1 act only through their product: k = {2, 0.5, 10} and a reading of 10 give 1 / ln
    // 100 ≈ 0.217.
    const double y = 1.0 / (k[0] * k[1] * std::log(k[2] * raw));
    return reverse ? -y : y;
}

std::int32_t ZIVADataCalibReciprocalLog::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_RECIPROCALLOG");
}
