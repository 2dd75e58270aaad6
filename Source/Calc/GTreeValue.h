// GTreeValue: the value of an expression evaluated over columns: one number,
// one number per row of a column, or a list of texts. Tree evaluation
// combines the values of a node's children with the operators below and the
// angle functions; the column functions of GMathEngine take and return the
// same values. Every operation builds a new value and leaves its operands
// alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GTreeValue
{
public:
    // A fresh value is the scalar 0.
    GTreeValue() = default;
    // A copy shares nothing with its source: the vectors are copied element
    // by element.
    GTreeValue(const GTreeValue& other) = default;
    GTreeValue& operator=(const GTreeValue& other) = default;
    // Moving hands a column's storage on without copying it; evaluation over
    // columns of a million rows relies on it.
    GTreeValue(GTreeValue&& other) noexcept = default;
    GTreeValue& operator=(GTreeValue&& other) noexcept = default;
    virtual ~GTreeValue() = default;

    // A scalar holding the number.
    static GTreeValue MakeScalar(double value);
    // A column value holding the numbers.
    static GTreeValue MakeColumn(std::vector<double> values);

    // Element-wise, with the shape rules: a scalar with a scalar gives a
    // scalar; a scalar with a column (either side) gives a column of the
    // column's length; two columns give a column of the shorter length.
    // The result has ColumnID 0 and is no text value.
    // Two text values are concatenated element by element instead (a
    // missing text counts as empty); with one text value the numeric rules
    // apply to the numeric fields of both.
    GTreeValue operator+(const GTreeValue& right) const;
    GTreeValue operator-(const GTreeValue& right) const;
    GTreeValue operator*(const GTreeValue& right) const;
    // A divisor of 0 (of either sign) gives NaN whatever the dividend.
    GTreeValue operator/(const GTreeValue& right) const;

    // The value is one number.
    bool IsScalar = true;
    double Scalar = 0.0;
    // One number per row when the value is a column; NaN for a missing value.
    std::vector<double> Values;
    // The column whose data the value holds (set for a column reference);
    // 0 for any computed value.
    std::int32_t ColumnID = 0;
    // The value is a list of texts.
    bool IsText = false;
    std::vector<std::wstring> Texts;
};

// The operators for operands the caller gives up (as tree evaluation does
// with its children's values): the same results, written into the storage
// of a column operand instead of a new column.
GTreeValue operator+(GTreeValue&& left, GTreeValue&& right);
GTreeValue operator-(GTreeValue&& left, GTreeValue&& right);
GTreeValue operator*(GTreeValue&& left, GTreeValue&& right);
GTreeValue operator/(GTreeValue&& left, GTreeValue&& right);

// The angle functions of the expression language, element by element. The
// circular and hyperbolic functions take their argument in the document's
// angle unit; the inverse functions give their result in it. A missing or
// infinite element, and an arcsine or arccosine argument outside [-1, 1],
// give NaN at its place. Results have ColumnID 0.
GTreeValue tv_sin(const GTreeValue& value);
GTreeValue tv_cos(const GTreeValue& value);
GTreeValue tv_tan(const GTreeValue& value);
GTreeValue tv_asin(const GTreeValue& value);
GTreeValue tv_acos(const GTreeValue& value);
GTreeValue tv_atan(const GTreeValue& value);
GTreeValue tv_sinh(const GTreeValue& value);
GTreeValue tv_cosh(const GTreeValue& value);
GTreeValue tv_tanh(const GTreeValue& value);
// The same for a value the caller gives up: a column's storage holds the result.
GTreeValue tv_sin(GTreeValue&& value);
GTreeValue tv_cos(GTreeValue&& value);
GTreeValue tv_tan(GTreeValue&& value);
GTreeValue tv_asin(GTreeValue&& value);
GTreeValue tv_acos(GTreeValue&& value);
GTreeValue tv_atan(GTreeValue&& value);
GTreeValue tv_sinh(GTreeValue&& value);
GTreeValue tv_cosh(GTreeValue&& value);
GTreeValue tv_tanh(GTreeValue&& value);
