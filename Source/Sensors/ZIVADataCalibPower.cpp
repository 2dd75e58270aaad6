#include "ZIVADataCalibPower.h"

#include <cmath>
#include <vector>

// Reverse is not applied: power calibrations have always answered their
// value as it is, and stored calibrations rely on it.
double ZIVADataCalibPower::CalibrateData(double raw, bool, double)
{
    if (!std::isfinite(raw) || !HasCoefficients(2, "ZIVADataCalibPower::CalibrateData",
                                                L"bad coeffecient size in ZIVADataCalibPower"))
        return raw;
    const std::vector<double>& k = mRecord.coefficients;
    return k[0] * std::pow(raw, k[1]);
}

std::int32_t ZIVADataCalibPower::GetCoefficientLabelIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_POWER_LABEL1");
}

std::int32_t ZIVADataCalibPower::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_POWER");
}
