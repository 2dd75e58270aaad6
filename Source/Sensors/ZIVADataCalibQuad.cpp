/*
 * Evaluates a second-degree polynomial of the reading, for which it asks for three coefficients.
 */
#include "ZIVADataCalibQuad.h"

#include <cmath>
#include <vector>

double ZIVADataCalibQuad::CalibrateData(double raw, bool reverse, double)
{
    if (!std::isfinite(raw) ||
        !HasCoefficients(3, "ZIVADataCalibQuad::CalibrateData", L"bad coeffecient size in ZIVADataCalibQuad"))
        return raw;
    const std::vector<double>& k = mRecord.coefficients;
    // k = {1, 2, 3} and a reading of 2 give 1 + 4 + 12 = 17.
    const double y = k[0] + k[1] * raw + k[2] * raw * raw;
    return reverse ? -y : y;
}

std::int32_t ZIVADataCalibQuad::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_QUAD");
}
