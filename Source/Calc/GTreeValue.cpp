/*
 * Arithmetic and angle functions over values that are either one number or a column of numbers,
 * plus the joining of text lists. The operators on const operands go through Combine, which builds
 * a new column; those on operands given up go through CombineInPlace, which reuses a column
 * operand's storage. Both decide the result's shape from the operands' IsScalar flags, so that
 * flag must agree with the field that holds the data. The tv_ functions pair a one-number wrapper
 * with GMathEngine::ApplyElementwise, and the wrapper leaves the angle unit to GMathEngine.
 * Nothing is kept between calls here.
 */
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
    // Starts as a fresh value, so ColumnID stays 0 and IsText false whatever the operands carry.
    GTreeValue result;
    if (left.IsScalar && right.IsScalar)
    {
        result.Scalar = operation(left.Scalar, right.Scalar);
        return result;
    }
    // Must be cleared for a column result: the default is true, and a later operator would then
    // read Scalar (still 0) and ignore Values.
    result.IsScalar = false;
    std::vector<double>& out = result.Values;
    // Filled by appending: a column of a million rows is written once, not
    // zeroed first.
    if (left.IsScalar)
    {
        out.reserve(right.Values.size());
        // The scalar keeps its side of the operation, which matters for - and /: 10 - {1, 2} gives
        // {9, 8}, while {1, 2} - 10 gives {-9, -8}.
        const double l = left.Scalar;
        for (double r : right.Values)
            out.push_back(operation(l, r));
    }
    else if (right.IsScalar)
    {
        out.reserve(left.Values.size());
        const double r = right.Scalar;
        for (double l : left.Values)
            out.push_back(operation(l, r));
    }
    else
    {
        // The surplus rows of the longer column have no partner: dropped.
        const std::size_t n = std::min(left.Values.size(), right.Values.size());
        out.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(operation(left.Values[i], right.Values[i]));
    }
    return result;
}

// The same rules, the result written over a column operand's elements.
template <typename Operation>
GTreeValue CombineInPlace(GTreeValue&& left, GTreeValue&& right, Operation operation)
{
    // Two scalars have no column storage to reuse. Past this point at least one operand is a
    // column.
    if (left.IsScalar && right.IsScalar)
        return Combine(left, right, operation);
    GTreeValue result;
    result.IsScalar = false;
    if (left.IsScalar)
    {
        const double l = left.Scalar;
        for (double& r : right.Values)
            r = operation(l, r);
        // Only the vector moves into the result, not the operand's ColumnID or text fields, so a
        // changed column no longer passes for the data of its source column.
        result.Values = std::move(right.Values);
    }
    else if (right.IsScalar)
    {
        const double r = right.Scalar;
        for (double& l : left.Values)
            l = operation(l, r);
        result.Values = std::move(left.Values);
    }
    else
    {
        const std::size_t n = std::min(left.Values.size(), right.Values.size());
        // Can only shrink the left column or leave it as it is, since n is at most its size; no
        // new storage is needed. {1, 2, 3} + {10, 20} is cut to {1, 2} and becomes {11, 22}.
        left.Values.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            left.Values[i] = operation(left.Values[i], right.Values[i]);
        result.Values = std::move(left.Values);
    }
    return result;
}

// Tests the divisor before dividing, so 5 / 0 gives NaN and not the infinity of IEEE division. A
// quotient too large for a double still becomes infinite.
double Quotient(double dividend, double divisor)
{
    // Either zero: -0 divides no better than +0.
    return divisor == 0.0 ? kNaN : dividend / divisor;
}

double Sin(double x)
{
    // The cast picks the double overload of std::sin; the overloaded name alone would not tell the
    // compiler which function to pass. The wrappers below do the same.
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

// Takes the vector by value and moves it on, so a caller that passes a temporary or a moved vector
// pays for no element copy. An empty vector gives a column of no rows, not a scalar.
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
        // Text lists take the longer length, unlike numeric columns, which take the shorter: {"a",
        // "b"} + {"c"} gives {"ac", "b"}.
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

GTreeValue operator+(GTreeValue&& left, GTreeValue&& right)
{
    // Inside this function left and right are lvalues, so the sum resolves to the const member
    // operator, which joins texts, and does not call this overload again.
    if (left.IsText && right.IsText)
        return left + right;
    return CombineInPlace(std::move(left), std::move(right), [](double l, double r) { return l + r; });
}

GTreeValue operator-(GTreeValue&& left, GTreeValue&& right)
{
    return CombineInPlace(std::move(left), std::move(right), [](double l, double r) { return l - r; });
}

GTreeValue operator*(GTreeValue&& left, GTreeValue&& right)
{
    return CombineInPlace(std::move(left), std::move(right), [](double l, double r) { return l * r; });
}

GTreeValue operator/(GTreeValue&& left, GTreeValue&& right)
{
    return CombineInPlace(std::move(left), std::move(right), Quotient);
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
    // Shares Quotient with the overload for given-up operands, so both forms treat a zero divisor
    // alike.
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
GTreeValue tv_sin(GTreeValue&& value)
{
    // The named parameter is itself an lvalue; without std::move the call would pass it as one and
    // the column's storage would not be offered for reuse.
    return GMathEngine::ApplyElementwise(std::move(value), Sin);
}
GTreeValue tv_cos(GTreeValue&& value)
{
    return GMathEngine::ApplyElementwise(std::move(value), Cos);
}
GTreeValue tv_tan(GTreeValue&& value)
{
    return GMathEngine::ApplyElementwise(std::move(value), Tan);
}
GTreeValue tv_asin(GTreeValue&& value)
{
    return GMathEngine::ApplyElementwise(std::move(value), Asin);
}
GTreeValue tv_acos(GTreeValue&& value)
{
    return GMathEngine::ApplyElementwise(std::move(value), Acos);
}
GTreeValue tv_atan(GTreeValue&& value)
{
    return GMathEngine::ApplyElementwise(std::move(value), Atan);
}
GTreeValue tv_sinh(GTreeValue&& value)
{
    return GMathEngine::ApplyElementwise(std::move(value), Sinh);
}
GTreeValue tv_cosh(GTreeValue&& value)
{
    return GMathEngine::ApplyElementwise(std::move(value), Cosh);
}
GTreeValue tv_tanh(GTreeValue&& value)
{
    return GMathEngine::ApplyElementwise(std::move(value), Tanh);
}

// The functions of two numbers take the operators' shapes.
GTreeValue GMathEngine::ApplyPairwise(const GTreeValue& a, const GTreeValue& b, double (*f)(double, double))
{
    // A scalar argument is paired with each row of a column, and two columns stop at the shorter
    // one. The order of a and b is kept for functions where it matters.
    return Combine(a, b, f);
}
