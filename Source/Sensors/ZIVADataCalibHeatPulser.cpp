/*
 * Passes readings through in both directions, changing only the sign on reverse, so no
 * coefficients are needed.
 */
#include "ZIVADataCalibHeatPulser.h"

#include <cmath>

double ZIVADataCalibHeatPulser::CalibrateData(double raw, bool reverse, double)
{
    if (!std::isfinite(raw))
        return raw;
    return reverse ? -raw : raw;
}

double ZIVADataCalibHeatPulser::UnCalibrateData(std::int32_t, double value, bool reverse, double)
{
    if (!std::isfinite(value))
        return value;
    // Negating twice restores the reading, which makes this the exact inverse of CalibrateData.
    return reverse ? -value : value;
}

std::int32_t ZIVADataCalibHeatPulser::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_HEATPULSER");
}
