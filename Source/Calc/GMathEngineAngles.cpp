// GMathEngine: the angle unit of the equation language and the element-wise
// application of one-number functions, shared by the column values, the
// evaluation at one x and the sine-type models.
#include "GDocument.h"
#include "GMathEngine.h"

#include <cmath>
#include <limits>
#include <utility>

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
    result.Values.reserve(value.Values.size());
    for (double x : value.Values)
        result.Values.push_back(f(x));
    return result;
}

GTreeValue GMathEngine::ApplyElementwise(GTreeValue&& value, double (*f)(double))
{
    if (value.IsScalar)
        return ApplyElementwise(value, f);
    GTreeValue result;
    result.IsScalar = false;
    for (double& x : value.Values)
        x = f(x);
    result.Values = std::move(value.Values);
    return result;
}
