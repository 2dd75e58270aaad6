/*
 * Hands x to evaluate when that is set, and answers NaN otherwise.
 */
#include "SUnitConversion.h"

#include <limits>

double SUnitConversion::Convert(double x) const
{
    if (evaluate)
        return evaluate(x);
    return std::numeric_limits<double>::quiet_NaN();
}
