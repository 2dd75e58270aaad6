// GTreeNode: the builders of derivative trees. Their nodes stay off the
// parser's created-node list: a failed parse deletes what is on that list,
// and a derivative tree belongs to whoever asked for it.
#include "GTreeNode.h"

namespace
{
GTreeNode* Number(double value)
{
    return new GTreeNode(GTreeNode::kTypeNumber, value, std::string());
}

GTreeNode* Operator(int type, GTreeNode* left, GTreeNode* right)
{
    GTreeNode* node = new GTreeNode(type, 0.0, std::string());
    node->AddChild(left);
    node->AddChild(right);
    return node;
}
} // namespace

GTreeNode* GTreeNode::MakeNegative(GTreeNode* node)
{
    return Operator(kTypeMultiply, Number(-1.0), node);
}

GTreeNode* GTreeNode::MakeReciprocal(GTreeNode* node)
{
    return Operator(kTypeDivide, Number(1.0), node);
}

GTreeNode* GTreeNode::MakeSquare(GTreeNode* node)
{
    return Operator(kTypePower, node, Number(2.0));
}

GTreeNode* GTreeNode::MakePowerOfNumber(GTreeNode* node, double exponent)
{
    return Operator(kTypePower, node, Number(exponent));
}

GTreeNode* GTreeNode::MakeSum(GTreeNode* left, GTreeNode* right)
{
    return Operator(kTypeAdd, left, right);
}

GTreeNode* GTreeNode::MakeDifference(GTreeNode* left, GTreeNode* right)
{
    return Operator(kTypeSubtract, left, right);
}

GTreeNode* GTreeNode::MakeProduct(GTreeNode* left, GTreeNode* right)
{
    return Operator(kTypeMultiply, left, right);
}

GTreeNode* GTreeNode::MakeQuotient(GTreeNode* left, GTreeNode* right)
{
    return Operator(kTypeDivide, left, right);
}

GTreeNode* GTreeNode::MakePower(GTreeNode* left, GTreeNode* right)
{
    return Operator(kTypePower, left, right);
}
