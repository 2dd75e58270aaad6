// A unit conversion applied to the values of one column when a sensor's
// display units are switched: the column, its display ranges before and
// after, the precision of the converted values and the conversion equation
// with its coefficient values.
#pragma once

#include "SUnitRecord.h"

#include <cstdint>
#include <vector>

struct SUnitConversion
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
