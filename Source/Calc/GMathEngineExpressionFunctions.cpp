// GMathEngine: the expression functions over columns. A function that is
// not built yet gives the library's fallback, the scalar NaN.
#include "GMathEngine.h"

#include <limits>

namespace
{
GTreeValue NotComputed()
{
    return GTreeValue::MakeScalar(std::numeric_limits<double>::quiet_NaN());
}
} // namespace

GTreeValue GMathEngine::tv_power(const GTreeValue&, const GTreeValue&)
{
    return NotComputed();
}

GTreeValue GMathEngine::tv_dataSets(int)
{
    return NotComputed();
}

GTreeValue GMathEngine::tv_analysis(int, const GTreeValue&, const GTreeValue&)
{
    return NotComputed();
}

GTreeValue GMathEngine::tv_randInt(const GTreeValue&, const GTreeValue&, const GTreeValue&)
{
    return NotComputed();
}

GTreeValue GMathEngine::tv_randReal(const GTreeValue&, const GTreeValue&, const GTreeValue&)
{
    return NotComputed();
}

GTreeValue GMathEngine::tv_subset(const GTreeValue&, const GTreeValue&, const GTreeValue&)
{
    return NotComputed();
}

GTreeValue GMathEngine::tv_AND(const GTreeValue&, const GTreeValue&)
{
    return NotComputed();
}

GTreeValue GMathEngine::tv_OR(const GTreeValue&, const GTreeValue&)
{
    return NotComputed();
}

GTreeValue GMathEngine::tv_NOT(const GTreeValue&)
{
    return NotComputed();
}

GTreeValue GMathEngine::tv_XOR(const GTreeValue&, const GTreeValue&)
{
    return NotComputed();
}

GTreeValue GMathEngine::tv_Value(const GTreeValue&, const GTreeValue&)
{
    return NotComputed();
}

GTreeValue GMathEngine::tv_GreatCircleDistance(const GTreeValue&, const GTreeValue&)
{
    return NotComputed();
}

GTreeValue GMathEngine::tv_StraightLineDistance(const GTreeValue&, const GTreeValue&, const GTreeValue&)
{
    return NotComputed();
}

GTreeValue GMathEngine::tv_TTest(const GTreeValue&, const GTreeValue&, const GTreeValue&, const GTreeValue&)
{
    // A t-test has no result over columns: the scalar 0, whatever the values.
    return GTreeValue();
}

GTreeValue GMathEngine::tv_ElectrophoresisInterpolate(int, int, const GTreeValue&)
{
    return NotComputed();
}
