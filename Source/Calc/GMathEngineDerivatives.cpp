// Symbolic partial derivatives of model trees, for the curve fits of
// user-defined models: the Levenberg-Marquardt step evaluates the derivative
// trees at each x with the current coefficients instead of estimating the
// gradient by differences.
//
// The trees are built as they stand, without simplification: factors of 1,
// repeated subtrees and all. Every copy is a deep one, so that a derivative
// tree owns each of its nodes and the model's tree is never changed.
#include "GMathEngine.h"

#include "GDocument.h"
#include "GTreeNode.h"

#include <numbers>
#include <string>

namespace
{
constexpr double kLn10 = 2.302585092994046;

GTreeNode* Copy(const GTreeNode* node)
{
    return GTreeNode::CopyTree(nullptr, node);
}

GTreeNode* Number(double value)
{
    return new GTreeNode(GTreeNode::kTypeNumber, value, std::string());
}

// A new function node of the type over the argument.
GTreeNode* Function(int type, GTreeNode* argument)
{
    GTreeNode* node = new GTreeNode(type, 0.0, std::string());
    node->AddChild(argument);
    return node;
}

// (1 - u^2) ^ 0.5 over the copy u, the root of the arcsine and arccosine rules.
GTreeNode* RootOfOneMinusSquare(GTreeNode* u)
{
    GTreeNode* difference = new GTreeNode(GTreeNode::kTypeSubtract, 0.0, std::string());
    difference->AddChild(Number(1.0));
    difference->AddChild(GTreeNode::MakeSquare(u));
    return GTreeNode::MakePowerOfNumber(difference, 0.5);
}

bool IsCoefficient(int type)
{
    return type >= GTreeNode::kTypeCoefficient1 && type <= GTreeNode::kTypeCoefficient6;
}

// The derivative along the path from this one leaf up to its root.
GTreeNode* ChainFromLeaf(GTreeNode* leaf)
{
    GTreeNode* factor = Number(1.0);
    for (GTreeNode* node = leaf; node->GetParent(); node = node->GetParent())
        factor = GMathEngine::ApplyChainRule(factor, node);
    return factor;
}
} // namespace

void GMathEngine::BuildPartialDerivativeTrees(std::vector<GTreeNode*> leaves, std::vector<GTreeNode*>& trees)
{
    for (GTreeNode* leaf : leaves)
    {
        if (!leaf)
        {
            trees.push_back(Number(0.0));
            continue;
        }
        // A coefficient (or the variable) named more than once depends on
        // every occurrence: A*x + A by A is x + 1, not 1. The paths are
        // summed in walk order; one occurrence keeps its single path.
        std::vector<GTreeNode*> occurrences;
        const int type = leaf->GetNodeType();
        if (IsCoefficient(type) || type == GTreeNode::kTypeVariable)
        {
            GTreeNode* root = leaf;
            while (root->GetParent())
                root = root->GetParent();
            GTreeNode::GetNodesOfType(type, root, occurrences);
        }
        if (occurrences.empty())
            occurrences.push_back(leaf);

        GTreeNode* derivative = nullptr;
        for (GTreeNode* occurrence : occurrences)
        {
            GTreeNode* path = ChainFromLeaf(occurrence);
            derivative = derivative ? GTreeNode::MakeSum(derivative, path) : path;
        }
        trees.push_back(derivative);
    }
}

GTreeNode* GMathEngine::ApplyChainRule(GTreeNode* d, GTreeNode* n)
{
    GTreeNode* p = n ? n->GetParent() : nullptr;
    if (!p)
        return d;
    const bool first = p->GetChild(0) == n;
    GTreeNode* result = d;
    // In degrees the evaluators take the arguments of the circular and
    // hyperbolic functions as degrees and give the inverse functions'
    // results in degrees: the derivative carries that factor too.
    double angleFactor = 1.0;
    const double degrees = GDocument::UseRadians() ? 1.0 : 180.0 / std::numbers::pi;
    switch (p->GetNodeType())
    {
    case GTreeNode::kTypeSubtract:
        if (!first)
            result = GTreeNode::MakeNegative(d);
        break;
    case GTreeNode::kTypeMultiply:
        result = GTreeNode::MakeProduct(d, Copy(p->GetOtherChild(n)));
        break;
    case GTreeNode::kTypeDivide:
        if (first)
            result = GTreeNode::MakeQuotient(d, Copy(p->GetChild(1)));
        else
            result = GTreeNode::MakeProduct(GTreeNode::MakeNegative(d),
                                            GTreeNode::MakeQuotient(Copy(p->GetChild(0)),
                                                                    GTreeNode::MakeSquare(Copy(n))));
        break;
    case GTreeNode::kTypePower:
        if (first)
        {
            const GTreeNode* exponent = p->GetChild(1);
            result = GTreeNode::MakeProduct(
                d, GTreeNode::MakeProduct(
                       Copy(exponent),
                       GTreeNode::MakePower(Copy(n), GTreeNode::MakeDifference(Copy(exponent), Number(1.0)))));
        }
        else
        {
            GTreeNode* ln = Function(GTreeNode::kTypeLn, Copy(p->GetChild(0)));
            GTreeNode* exp = Function(GTreeNode::kTypeExp, GTreeNode::MakeProduct(Copy(n), Copy(ln)));
            result = GTreeNode::MakeProduct(d, GTreeNode::MakeProduct(ln, exp));
        }
        break;
    case GTreeNode::kTypeSin:
        result = GTreeNode::MakeProduct(d, Function(GTreeNode::kTypeCos, Copy(n)));
        angleFactor = 1.0 / degrees;
        break;
    case GTreeNode::kTypeCos:
        result = GTreeNode::MakeProduct(d, GTreeNode::MakeNegative(Function(GTreeNode::kTypeSin, Copy(n))));
        angleFactor = 1.0 / degrees;
        break;
    case GTreeNode::kTypeTan:
        result = GTreeNode::MakeQuotient(d, GTreeNode::MakeProduct(Function(GTreeNode::kTypeCos, Copy(n)),
                                                                   Function(GTreeNode::kTypeCos, Copy(n))));
        angleFactor = 1.0 / degrees;
        break;
    case GTreeNode::kTypeExp:
        result = GTreeNode::MakeProduct(d, Function(GTreeNode::kTypeExp, Copy(n)));
        break;
    case GTreeNode::kTypeLn:
        result = GTreeNode::MakeQuotient(d, Copy(n));
        break;
    case GTreeNode::kTypeLog:
        result = GTreeNode::MakeQuotient(d, GTreeNode::MakeProduct(Copy(n), Number(kLn10)));
        break;
    case GTreeNode::kTypeAsin:
        result = GTreeNode::MakeProduct(d, GTreeNode::MakeReciprocal(RootOfOneMinusSquare(Copy(n))));
        angleFactor = degrees;
        break;
    case GTreeNode::kTypeAcos:
        result = GTreeNode::MakeProduct(
            d, GTreeNode::MakeNegative(GTreeNode::MakeReciprocal(RootOfOneMinusSquare(Copy(n)))));
        angleFactor = degrees;
        break;
    case GTreeNode::kTypeAtan:
    {
        GTreeNode* sum = new GTreeNode(GTreeNode::kTypeAdd, 0.0, std::string());
        sum->AddChild(Number(1.0));
        sum->AddChild(GTreeNode::MakeSquare(Copy(n)));
        result = GTreeNode::MakeProduct(d, GTreeNode::MakeReciprocal(sum));
        angleFactor = degrees;
        break;
    }
    case GTreeNode::kTypeAtan2:
    {
        // atan2(y, x): by y x / (x^2 + y^2), by x -y / (x^2 + y^2).
        const GTreeNode* y = p->GetChild(0);
        const GTreeNode* x = p->GetChild(1);
        GTreeNode* numerator = first ? Copy(x) : GTreeNode::MakeNegative(Copy(y));
        GTreeNode* squares = GTreeNode::MakeSum(GTreeNode::MakeSquare(Copy(x)), GTreeNode::MakeSquare(Copy(y)));
        result = GTreeNode::MakeProduct(d, GTreeNode::MakeQuotient(numerator, squares));
        angleFactor = degrees;
        break;
    }
    case GTreeNode::kTypeSqrt:
        result = GTreeNode::MakeProduct(GTreeNode::MakeProduct(Number(0.5), d),
                                        GTreeNode::MakePower(Copy(n), Number(-0.5)));
        break;
    case GTreeNode::kTypeSinh:
        result = GTreeNode::MakeProduct(d, Function(GTreeNode::kTypeCosh, Copy(n)));
        angleFactor = 1.0 / degrees;
        break;
    case GTreeNode::kTypeCosh:
        result = GTreeNode::MakeProduct(d, Function(GTreeNode::kTypeSinh, Copy(n)));
        angleFactor = 1.0 / degrees;
        break;
    case GTreeNode::kTypeTanh:
        result = GTreeNode::MakeQuotient(d, GTreeNode::MakeProduct(Function(GTreeNode::kTypeCosh, Copy(n)),
                                                                   Function(GTreeNode::kTypeCosh, Copy(n))));
        angleFactor = 1.0 / degrees;
        break;
    case GTreeNode::kTypeNegation:
    {
        GTreeNode* negation = new GTreeNode(GTreeNode::kTypeNegation, 0.0, std::string());
        negation->AddChild(d);
        result = negation;
        break;
    }
    default:
        // Sums, the first operand of a difference, parentheses: the factor
        // passes up unchanged.
        break;
    }
    if (angleFactor != 1.0)
        result = GTreeNode::MakeProduct(result, Number(angleFactor));
    return result;
}
