// GMathEngine: the angle unit of the equation language and the element-wise
// application of one-number functions, shared by the column values, the
// evaluation at one x and the sine-type models.
#include "GDocument.h"
#include "GMathEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

double GMathEngine::CallWithAngleArgument(double x, double (*f)(double))
{
    if (!std::isfinite(x))
        return std::numeric_limits<double>::quiet_NaN();
    if (!GDocument::UseRadians())
        x = (x * kPi) / kHalfTurnDegrees;
    return f(x);
}

double GMathEngine::CallWithAngleResult(double x, double (*f)(double))
{
    if (!std::isfinite(x))
        return std::numeric_limits<double>::quiet_NaN();
    double r = f(x);
    if (!GDocument::UseRadians())
        r = (r * kHalfTurnDegrees) / kPi;
    return r;
}

GTreeValue GMathEngine::ApplyElementwise(const GTreeValue& value, double (*f)(double))
{
    GTreeValue result;
    if (value.IsScalar)
    {
        result.Scalar = f(value.Scalar);
        return result;
    }
    result.IsScalar = false;
    result.Values.resize(value.Values.size());
    std::transform(value.Values.begin(), value.Values.end(), result.Values.begin(), f);
    return result;
}
