#include "GTreeValue.h"

#include "GMathEngine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The shape rules shared by the four operators.
template <typename Operation>
GTreeValue Combine(const GTreeValue& left, const GTreeValue& right, Operation operation)
{
    GTreeValue result;
    if (left.IsScalar && right.IsScalar)
    {
        result.Scalar = operation(left.Scalar, right.Scalar);
        return result;
    }
    result.IsScalar = false;
    std::vector<double>& out = result.Values;
    if (left.IsScalar)
    {
        out.resize(right.Values.size());
        const double l = left.Scalar;
        std::transform(right.Values.begin(), right.Values.end(), out.begin(),
                       [&](double r) { return operation(l, r); });
    }
    else if (right.IsScalar)
    {
        out.resize(left.Values.size());
        const double r = right.Scalar;
        std::transform(left.Values.begin(), left.Values.end(), out.begin(),
                       [&](double l) { return operation(l, r); });
    }
    else
    {
        // The surplus rows of the longer column have no partner: dropped.
        const std::size_t n = std::min(left.Values.size(), right.Values.size());
        out.resize(n);
        std::transform(left.Values.begin(), left.Values.begin() + static_cast<std::ptrdiff_t>(n),
                       right.Values.begin(), out.begin(), operation);
    }
    return result;
}

double Quotient(double dividend, double divisor)
{
    // Either zero: -0 divides no better than +0.
    return divisor == 0.0 ? kNaN : dividend / divisor;
}

double Sin(double x)
{
    return GMathEngine::CallWithAngleArgument(x, static_cast<double (*)(double)>(std::sin));
}
double Cos(double x)
{
    return GMathEngine::CallWithAngleArgument(x, static_cast<double (*)(double)>(std::cos));
}
double Tan(double x)
{
    return GMathEngine::CallWithAngleArgument(x, static_cast<double (*)(double)>(std::tan));
}
double Sinh(double x)
{
    return GMathEngine::CallWithAngleArgument(x, static_cast<double (*)(double)>(std::sinh));
}
double Cosh(double x)
{
    return GMathEngine::CallWithAngleArgument(x, static_cast<double (*)(double)>(std::cosh));
}
double Tanh(double x)
{
    return GMathEngine::CallWithAngleArgument(x, static_cast<double (*)(double)>(std::tanh));
}
double Asin(double x)
{
    return GMathEngine::CallWithAngleResult(x, static_cast<double (*)(double)>(std::asin));
}
double Acos(double x)
{
    return GMathEngine::CallWithAngleResult(x, static_cast<double (*)(double)>(std::acos));
}
double Atan(double x)
{
    return GMathEngine::CallWithAngleResult(x, static_cast<double (*)(double)>(std::atan));
}
} // namespace

GTreeValue GTreeValue::MakeScalar(double value)
{
    GTreeValue result;
    result.Scalar = value;
    return result;
}

GTreeValue GTreeValue::MakeColumn(std::vector<double> values)
{
    GTreeValue result;
    result.IsScalar = false;
    result.Values = std::move(values);
    return result;
}

GTreeValue GTreeValue::operator+(const GTreeValue& right) const
{
    if (IsText && right.IsText)
    {
        GTreeValue result;
        result.IsScalar = false;
        result.IsText = true;
        const std::size_t n = std::max(Texts.size(), right.Texts.size());
        result.Texts.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
        {
            std::wstring text = i < Texts.size() ? Texts[i] : std::wstring();
            if (i < right.Texts.size())
                text += right.Texts[i];
            result.Texts.push_back(std::move(text));
        }
        return result;
    }
    return Combine(*this, right, [](double l, double r) { return l + r; });
}

GTreeValue GTreeValue::operator-(const GTreeValue& right) const
{
    return Combine(*this, right, [](double l, double r) { return l - r; });
}

GTreeValue GTreeValue::operator*(const GTreeValue& right) const
{
    return Combine(*this, right, [](double l, double r) { return l * r; });
}

GTreeValue GTreeValue::operator/(const GTreeValue& right) const
{
    return Combine(*this, right, Quotient);
}

GTreeValue tv_sin(const GTreeValue& value)
{
    return GMathEngine::ApplyElementwise(value, Sin);
}
GTreeValue tv_cos(const GTreeValue& value)
{
    return GMathEngine::ApplyElementwise(value, Cos);
}
GTreeValue tv_tan(const GTreeValue& value)
{
    return GMathEngine::ApplyElementwise(value, Tan);
}
GTreeValue tv_asin(const GTreeValue& value)
{
    return GMathEngine::ApplyElementwise(value, Asin);
}
GTreeValue tv_acos(const GTreeValue& value)
{
    return GMathEngine::ApplyElementwise(value, Acos);
}
GTreeValue tv_atan(const GTreeValue& value)
{
    return GMathEngine::ApplyElementwise(value, Atan);
}
GTreeValue tv_sinh(const GTreeValue& value)
{
    return GMathEngine::ApplyElementwise(value, Sinh);
}
GTreeValue tv_cosh(const GTreeValue& value)
{
    return GMathEngine::ApplyElementwise(value, Cosh);
}
GTreeValue tv_tanh(const GTreeValue& value)
{
    return GMathEngine::ApplyElementwise(value, Tanh);
}
