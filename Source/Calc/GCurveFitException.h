// GCurveFitException: a value that cannot be computed at one x. Thrown where
// an equation leaves its domain and caught by the evaluation that called the
// failing node (and by the models' own code), so it never ends a fit.
#pragma once

class GCurveFitException
{
public:
    // Division by zero, or zero to a negative power.
    static constexpr int kDivisionByZero = 0;
    // A logarithm or square root outside its domain.
    static constexpr int kLogarithmOrRootDomain = 1;
    // An arcsine or arccosine outside [-1, 1].
    static constexpr int kInverseSineOrCosineDomain = 2;
    // A negative number to a non-integer power.
    static constexpr int kNegativeToFractionalPower = 3;

    explicit GCurveFitException(int code) : mCode(code) {}
    virtual ~GCurveFitException() = default;

    int GetCode() const { return mCode; }

private:
    int mCode;
};
