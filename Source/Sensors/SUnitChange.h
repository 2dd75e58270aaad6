// A change of units of one column's values (the data of message 328): the
// column, its display ranges before and after, the decimal places of the
// converted values and the conversion with its coefficient values. Sent
// when a sensor's display units are switched, and when a new calibration
// leaves a column's values in other units.
#pragma once

#include "SUnitRecord.h"

#include <cstdint>
#include <vector>

struct SUnitChange
{
    std::int32_t columnID = 0;
    double oldDisplayMin = 0.0;
    double oldDisplayMax = 0.0;
    double newDisplayMin = 0.0;
    double newDisplayMax = 0.0;
    // Decimal places of the converted values; negative for automatic.
    std::int32_t precision = 0;
    SUnitRecord conversion;
    std::vector<double> coefficients;

    // x converted by the equation with the coefficient values; NaN when the
    // equation cannot be evaluated.
    double Convert(double x) const;
};
