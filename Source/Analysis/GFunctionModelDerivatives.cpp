// GFunctionModel: the values and partial derivatives a least-squares fit
// asks of a model, and the slope at a point.
#include "CAssertException.h"
#include "GApplicationBrain.h"
#include "GCurveFitException.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GMathEngine.h"
#include "GRealPoint.h"
#include "GTreeNode.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace
{
// The value reported where the model has none. Cases with an amplitude mostly scale it by a[0];
// the logarithms, the peaks and the user expression use it bare.
constexpr double kFailed = GFunctionModel::kFailedValue;
// Derivatives where the model has no value: the fit goes on with them.
constexpr double kFailedDerivative = 1.0;
// exp(90) is about 1e39 and 10^90 also fits a double, so exponentials held to this limit stay
// finite in both directions.
constexpr double kExponentLimit = 90.0;
// Beyond this the sine's phase has run away.
constexpr double kPhaseLimit = 1e30;

double Limited(double t)
{
    return std::clamp(t, -kExponentLimit, kExponentLimit);
}

// Infinities count as whole here, NaN does not, since NaN never equals itself.
bool IsWholeNumber(double value)
{
    return std::floor(value) == value;
}

// std::sin is overloaded; a plain double version can be handed over by name as a function
// argument.
double Sin(double x)
{
    return std::sin(x);
}

double Cos(double x)
{
    return std::cos(x);
}
} // namespace

// The caller checks that k is in range and that the tree exists. Failures during evaluation arrive
// as exceptions.
void GFunctionModel::EvaluateDerivativeTree(std::size_t k, double x, const std::vector<double>& coefficients,
                                            double* value) const
{
    GTreeNode::RecursiveEvaluateTreeAtX(mDerivativeTrees[k], x, coefficients, value);
}

bool GFunctionModel::CalculateValueAndDerivatives(double x, const double* a, double* y, double* dyda, int)
{
    switch (mModelType)
    {
    case 0:
        *y = a[0] * x;
        dyda[0] = x;
        return true;
    case 1:
        *y = a[0] * x + a[1];
        dyda[0] = x;
        dyda[1] = 1.0;
        return true;
    case 2:
        *y = (a[0] * x + a[1]) * x + a[2];
        dyda[0] = x * x;
        dyda[1] = x;
        dyda[2] = 1.0;
        return true;
    case 3:
    case 4:
    case 5:
    {
        // Coefficients run from the constant term upwards here, the reverse of the line and the
        // quadratic above. The count comes from the stored coefficients, so a must hold at least
        // as many.
        const std::size_t count = mCoefficients.size();
        double value = 0.0;
        // Horner's scheme down to a[1]; a[0] is added afterwards. With a = {1, 2, 3} and x = 2 the
        // value goes 6, then 16, and y is 17.
        for (std::size_t k = count; k-- > 1;)
            value = (value + a[k]) * x;
        *y = count > 0 ? value + a[0] : 0.0;
        double power = 1.0;
        for (std::size_t k = 0; k < count; ++k)
        {
            // The derivative by a[k] is x^k, built up by multiplication: 1, 2, 4 for x = 2.
            dyda[k] = power;
            power *= x;
        }
        return true;
    }
    case 6:
    {
        // Zero to a negative power is a division by zero, and a negative number to a fractional
        // power is not real. Whole exponents of negative x go on below.
        if ((x == 0.0 && a[1] < 0.0) || (x < 0.0 && !IsWholeNumber(a[1])))
        {
            *y = a[0] * kFailed;
            dyda[0] = kFailedDerivative;
            dyda[1] = kFailedDerivative;
            return true;
        }
        const double b = Limited(a[1]);
        const double power = std::pow(x, b);
        *y = a[0] * power;
        dyda[0] = power;
        dyda[1] = std::exp(b * std::log(x)) * a[0] * std::log(x);
        return true;
    }
    case 7:
    {
        // The limited power is stored back, so a power of 120 becomes 90 for everything that later
        // reads mPower.
        mPower = Limited(mPower);
        const double n = mPower;
        if ((x == 0.0 && n < 0.0) || (x < 0.0 && !IsWholeNumber(n)))
        {
            *y = a[0] * kFailed;
            dyda[0] = kFailedDerivative;
            return true;
        }
        const double power = std::pow(x, n);
        *y = a[0] * power;
        dyda[0] = power;
        return true;
    }
    case 8:
    case 9:
    {
        if (x == 0.0)
        {
            *y = a[0] * kFailed;
            dyda[0] = kFailedDerivative;
            return true;
        }
        const double reciprocal = mModelType == 8 ? 1.0 / x : 1.0 / (x * x);
        *y = a[0] * reciprocal;
        dyda[0] = reciprocal;
        return true;
    }
    case 10:
    {
        // The power is negated below, so only a positive mPower has a pole at zero.
        if (x == 0.0 && mPower > 0.0)
        {
            *y = a[0] * kFailed;
            dyda[0] = kFailedDerivative;
            dyda[1] = kFailedDerivative;
            return true;
        }
        const double power = std::pow(x, -mPower);
        *y = a[0] * power + a[1];
        dyda[0] = power;
        dyda[1] = 1.0;
        return true;
    }
    case 11:
    {
        // The whole exponent is limited, not a[1]: a[1] = 2 at x = -60 gives 120, taken as 90.
        const double e = std::exp(Limited(-a[1] * x));
        *y = a[0] * e + a[2];
        dyda[0] = e;
        dyda[1] = -x * a[0] * e;
        dyda[2] = 1.0;
        return true;
    }
    case 12:
    case 14:
    {
        const double t = a[1] * x;
        // Only the product must be positive: a[1] = -2 with x = -3 gives 6 and is valid. Passing
        // this test also rules out a zero a[1] in the divisions below.
        if (t <= 0.0)
        {
            *y = kFailed;
            dyda[0] = kFailedDerivative;
            dyda[1] = kFailedDerivative;
            return true;
        }
        if (mModelType == 12)
        {
            *y = a[0] * std::log(t);
            dyda[0] = std::log(t);
            // This equals a[0] / a[1]: for a[0] = 4, a[1] = 2, x = 3 it is 12 / 6 = 2.
            dyda[1] = (a[0] * x) / t;
        }
        else
        {
            *y = a[0] * std::log10(t);
            dyda[0] = std::log10(t);
            dyda[1] = std::numbers::log10e * a[0] / a[1];
        }
        return true;
    }
    case 13:
    {
        const double p = std::pow(10.0, Limited(a[1] * x));
        *y = a[0] * p;
        dyda[0] = p;
        dyda[1] = std::numbers::ln10 * a[0] * p * x;
        return true;
    }
    case 15:
    {
        const double e = std::exp(Limited(-a[1] * x));
        *y = (1.0 - e) * a[0] + a[2];
        dyda[0] = 1.0 - e;
        // Positive, unlike the plain decay of type 11, because the exponential is subtracted here.
        dyda[1] = x * a[0] * e;
        dyda[2] = 1.0;
        return true;
    }
    case kSineType:
    {
        const double t = a[1] * x + a[2];
        if (t > kPhaseLimit)
        {
            // The code tells the caller why the call failed; y and dyda are left unwritten.
            mFitErrorCode = kFitErrorPhaseOverflow;
            return false;
        }
        const double sine = GMathEngine::CallWithAngleArgument(t, Sin);
        const double cosine = GMathEngine::CallWithAngleArgument(t, Cos);
        // In degrees the argument is scaled by pi/180 before the sine, and
        // so are its derivatives by frequency and phase.
        const double unit = GDocument::UseRadians() ? 1.0 : std::numbers::pi / 180.0;
        *y = a[0] * sine + a[3];
        dyda[0] = sine;
        dyda[1] = a[0] * x * cosine * unit;
        dyda[2] = a[0] * cosine * unit;
        dyda[3] = 1.0;
        return true;
    }
    case 17:
    {
        // The width comes first and the centre second. The height follows from the width, as the
        // curve has unit area.
        const double sigma = a[0];
        if (sigma == 0.0)
        {
            *y = kFailed;
            dyda[0] = kFailedDerivative;
            dyda[1] = kFailedDerivative;
            return true;
        }
        const double d = x - a[1];
        // The exponent is never positive, so only its lower end needs a limit.
        const double e = std::max(-(d * d) / (2.0 * sigma * sigma), -kExponentLimit);
        const double g = std::exp(e) / (std::sqrt(2.0 * std::numbers::pi) * sigma);
        *y = g;
        // Widening lowers the peak but lifts the flanks, and the two balance one sigma out: d = 2,
        // sigma = 2 gives 4/8 - 1/2 = 0.
        dyda[0] = g * ((d * d) / (sigma * sigma * sigma) - 1.0 / sigma);
        dyda[1] = d * g / (sigma * sigma);
        return true;
    }
    case 18:
    {
        const double width = a[2];
        if (width == 0.0)
        {
            *y = kFailed;
            for (int k = 0; k < 4; ++k)
                dyda[k] = kFailedDerivative;
            return true;
        }
        const double d = x - a[1];
        const double w2 = width * width;
        // There is no factor 2 under the fraction, unlike type 17, so this width is the standard
        // deviation times the square root of 2.
        const double e = std::exp(std::max(-(d * d) / w2, -kExponentLimit));
        *y = a[0] * e + a[3];
        dyda[0] = e;
        dyda[1] = 2.0 * d / w2 * a[0] * e;
        dyda[2] = 2.0 * d * d / (w2 * width) * a[0] * e;
        dyda[3] = 1.0;
        return true;
    }
    case kUserExpression:
    {
        const std::vector<double> coefficients(a, a + GetCoefficientCount());
        double value = kFailed;
        try
        {
            GTreeNode::RecursiveEvaluateTreeAtX(mExpressionTree, x, coefficients, &value);
        }
        catch (const CAssertException&)
        {
            // Assertion failures must reach the caller, so this handler has to stand before the
            // catch-all.
            throw;
        }
        catch (...)
        {
            value = kFailed;
        }
        *y = value;
        for (std::size_t k = 0; k < coefficients.size(); ++k)
        {
            // NaN marks a derivative that has no tree or could not be evaluated.
            double derivative = std::numeric_limits<double>::quiet_NaN();
            if (k < mDerivativeTrees.size() && mDerivativeTrees[k])
            {
                try
                {
                    EvaluateDerivativeTree(k, x, coefficients, &derivative);
                }
                catch (const GCurveFitException& failure)
                {
                    // These failures give a finite, non-zero derivative chosen by the code,
                    // instead of NaN.
                    derivative = failure.GetCode() == 5 ? 1e-5 : failure.GetCode() == 6 ? 10000.0 : 0.001;
                }
                catch (const CAssertException&)
                {
                    throw;
                }
                catch (...)
                {
                    derivative = std::numeric_limits<double>::quiet_NaN();
                }
            }
            dyda[k] = derivative;
        }
        return true;
    }
    // Other types leave y and dyda as the caller passed them.
    default:
        return true;
    }
}

// Samples the model at 2n + 1 evenly spaced points centred on x and takes the weighted derivative
// at the middle one.
bool GFunctionModel::CalculateTangent(double x, double dx, double* slope)
{
    if (!GUtils::Assert(slope != nullptr, __FILE__, "GFunctionModel::CalculateTangent", __LINE__))
        return true;
    GApplicationBrain* brain = GetAppBrain();
    const GDocument* document = brain ? brain->GetDocument() : nullptr;
    // Without an open document, 7 points are taken on each side.
    const int n = document ? document->GetNumDerivativePoints() : 7;
    // Puts sample n exactly at x: for x = 10, dx = 0.5, n = 7 the samples run from 6.5 to 13.5.
    const double x0 = x - n * dx;
    std::vector<GRealPoint> points;
    points.reserve(2 * static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= 2 * n; ++i)
    {
        // Computed from the index, so rounding errors do not pile up along the samples.
        const double xi = x0 + i * dx;
        points.emplace_back(xi, CalculateValue(xi));
    }
    *slope = GMathEngine::WeightedDerivativeAt(points, n, n);
    return true;
}
