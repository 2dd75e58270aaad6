// GTreeNode: evaluation of a tree at one x. The functions of the whole-column
// evaluator (and the angle functions) come with the expression engine; until
// then such nodes answer as nodes that cannot be evaluated at one x.
#include "GTreeNode.h"

#include "CAssertException.h"
#include "GDocument.h"
#include "GUtils.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace
{
// A domain error at one node: the node's evaluation is abandoned and its
// caller's preset stays. The code says which rule was broken (0 division by
// zero or zero to a negative power, 1 logarithm or root outside its domain,
// 2 arcsine or arccosine outside [-1, 1], 3 negative number to a
// non-integer power, -1 a coefficient without a value).
struct DomainError
{
    int code;
};
} // namespace

std::shared_ptr<GTreeNode> GTreeNode::ShareTree(GTreeNode* root)
{
    if (!root)
        return nullptr;
    return std::shared_ptr<GTreeNode>(root, &GTreeNode::DeleteTree);
}

void GTreeNode::EvaluateTreeAtX(const GTreeNode* tree, double x, const std::vector<double>& coefficients,
                                double* result)
{
    if (!GUtils::Assert(result != nullptr, __FILE__, "GTreeNode::EvaluateTreeAtX", __LINE__))
        return;
    double working = *result;
    try
    {
        RecursiveEvaluateTreeAtX(tree, x, coefficients, &working);
    }
    catch (const CAssertException&)
    {
        throw;
    }
    catch (...)
    {
        return;
    }
    *result = working;
}

void GTreeNode::RecursiveEvaluateTreeAtX(const GTreeNode* node, double x,
                                         const std::vector<double>& coefficients, double* result)
{
    if (!node)
        return;
    const int type = node->mNodeType;
    // Each child into a working double of this step; a child that fails
    // leaves its preset, NaN.
    auto child = [&](std::size_t index)
    {
        double value = std::nan("");
        EvaluateTreeAtX(node->GetChild(index), x, coefficients, &value);
        return value;
    };
    switch (type)
    {
    case kTypeAdd:
    case kTypeSubtract:
    case kTypeMultiply:
    case kTypeDivide:
    case kTypePower:
    {
        const double a = child(0);
        const double b = child(1);
        switch (type)
        {
        case kTypeAdd:
            *result = a + b;
            break;
        case kTypeSubtract:
            *result = a - b;
            break;
        case kTypeMultiply:
            *result = a * b;
            break;
        case kTypeDivide:
            if (b == 0.0)
                throw DomainError{0};
            *result = a / b;
            break;
        default:
            if (b < 0.0 && a == 0.0)
                throw DomainError{0};
            if (std::floor(b) < b && a < 0.0)
                throw DomainError{3};
            *result = GUtils::LimitMagnitude(std::pow(a, b));
            break;
        }
        break;
    }
    case kTypeCoefficient1:
    case kTypeCoefficient2:
    case kTypeCoefficient3:
    case kTypeCoefficient4:
    case kTypeCoefficient5:
    case kTypeCoefficient6:
    {
        // A coefficient the caller gave no value for cannot be evaluated.
        const auto index = static_cast<std::size_t>(type - kTypeCoefficient1);
        if (index >= coefficients.size())
            throw DomainError{-1};
        *result = coefficients[index];
        break;
    }
    case kTypeVariable:
        *result = x;
        break;
    case kTypeNumber:
        *result = node->mValue;
        break;
    case kTypeParentheses:
        if (node->GetChildCount() > 0)
            EvaluateTreeAtX(node->GetChild(0), x, coefficients, result);
        break;
    case kTypeNegation:
        if (node->GetChildCount() > 0)
            EvaluateTreeAtX(node->GetChild(0), x, coefficients, result);
        *result = -*result;
        break;
    case kTypeAtan2:
    {
        // The two-argument arctangent of (y, x), in the document's angle unit.
        const double y = child(0);
        const double xValue = child(1);
        if (!IsFiniteNumber(y) || !IsFiniteNumber(xValue))
            *result = std::nan("");
        else
        {
            *result = std::atan2(y, xValue);
            if (!GDocument::UseRadians())
                *result *= 180.0 / std::numbers::pi;
        }
        break;
    }
    default:
        // The node has no value here: the result stays as it was.
        GUtils::Trace(L"Bad Node in EvaluateTreeAtX", __FILE__, "GTreeNode::RecursiveEvaluateTreeAtX",
                      __LINE__);
        break;
    }
}
