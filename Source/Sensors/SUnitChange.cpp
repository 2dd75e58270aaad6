/*
 * Evaluates a conversion's expression at x with the stored coefficients.
 */
#include "SUnitChange.h"

#include "GTreeNode.h"

#include <limits>

double SUnitChange::Convert(double x) const
{
    // Stays NaN without an expression.
    double value = std::numeric_limits<double>::quiet_NaN();
    if (conversion.expression)
        GTreeNode::EvaluateTreeAtX(conversion.expression.get(), x, coefficients, &value);
    return value;
}
