// Symbolic partial derivatives of model trees: the shapes the chain rule
// builds, their values against central differences of the model, in radians
// and in degrees, and the ownership of the trees.
#include "BrainFixture.h"
#include "GDocument.h"
#include "GMathEngine.h"
#include "GParser.h"
#include "GTextUtils.h"
#include "GTreeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace
{
using Node = GTreeNode;

// The tree written out node by node: every operator in parentheses, a
// parentheses node in brackets, a negation node as neg(...), numbers in their
// shortest form.
std::string Shape(const Node* node)
{
    // A null node gives a text of its own, so a missing child shows up in a failed comparison
    // instead of crashing the test.
    if (!node)
        return "null";
    const int type = node->GetNodeType();
    auto child = [&](std::size_t i) { return Shape(node->GetChild(i)); };
    // Indexed by the node type itself, so the entries have to stay in the order of the type
    // constants from kTypeAdd to kTypePower, with kTypeAdd being 0. The function names below are
    // indexed by their offset from kTypeSin and need the same order.
    static const char* const kOperators[] = {" + ", " - ", " * ", " / ", " ^ "};
    static const char* const kFunctions[] = {"sin",  "cos",   "tan",  "exp",  "ln",   "log", "asin",
                                             "acos", "atan",  "atan2", "sqrt", "sinh", "cosh", "tanh"};
    if (type >= Node::kTypeAdd && type <= Node::kTypePower)
        return "(" + child(0) + kOperators[type] + child(1) + ")";
    if (type >= Node::kTypeSin && type <= Node::kTypeTanh)
    {
        std::string text = std::string(kFunctions[type - Node::kTypeSin]) + "(";
        // Walks all children because atan2 has two; they are joined as "atan2(A, x)".
        for (std::size_t i = 0; i < node->GetChildCount(); ++i)
            text += (i ? ", " : "") + child(i);
        return text + ")";
    }
    if (type == Node::kTypeNumber)
    {
        char buffer[32];
        // to_chars writes no terminating zero, so the string is built from the start and end
        // pointers. Its shortest form reads back to the same double, which is why the expected
        // shapes can hold 2.302585092994046 exactly.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, node->GetValue()).ptr;
        return std::string(buffer, end);
    }
    if (type == Node::kTypeParentheses)
        return "[" + child(0) + "]";
    if (type == Node::kTypeNegation)
        return "neg(" + child(0) + ")";
    // What remains are the leaves known by name, the variable and the coefficients, such as "x"
    // and "A".
    return node->GetName();
}

// The value of a tree at x with the coefficients, computed here for every
// node type a model or a derivative holds: in degrees the circular and
// hyperbolic functions take their arguments in degrees and the inverse
// functions give degrees, as the evaluators of the equation language do.
double Value(const Node* node, double x, const std::vector<double>& k)
{
    // Read anew for every node, so a tree follows the unit set at the time of the call. Arguments
    // are multiplied by the factor and inverse results divided by it: asin(1) in degrees is (pi/2)
    // / (pi/180) = 90.
    const double toRadians = GDocument::UseRadians() ? 1.0 : std::numbers::pi / 180.0;
    auto c = [&](std::size_t i) { return Value(node->GetChild(i), x, k); };
    const int type = node->GetNodeType();
    switch (type)
    {
    case Node::kTypeAdd: return c(0) + c(1);
    case Node::kTypeSubtract: return c(0) - c(1);
    case Node::kTypeMultiply: return c(0) * c(1);
    case Node::kTypeDivide: return c(0) / c(1);
    case Node::kTypePower: return std::pow(c(0), c(1));
    case Node::kTypeSin: return std::sin(c(0) * toRadians);
    case Node::kTypeCos: return std::cos(c(0) * toRadians);
    case Node::kTypeTan: return std::tan(c(0) * toRadians);
    case Node::kTypeExp: return std::exp(c(0));
    case Node::kTypeLn: return std::log(c(0));
    case Node::kTypeLog: return std::log10(c(0));
    case Node::kTypeAsin: return std::asin(c(0)) / toRadians;
    case Node::kTypeAcos: return std::acos(c(0)) / toRadians;
    case Node::kTypeAtan: return std::atan(c(0)) / toRadians;
    case Node::kTypeAtan2: return std::atan2(c(0), c(1)) / toRadians;
    case Node::kTypeSqrt: return std::sqrt(c(0));
    case Node::kTypeSinh: return std::sinh(c(0) * toRadians);
    case Node::kTypeCosh: return std::cosh(c(0) * toRadians);
    case Node::kTypeTanh: return std::tanh(c(0) * toRadians);
    case Node::kTypeVariable: return x;
    case Node::kTypeNumber: return node->GetValue();
    case Node::kTypeParentheses: return c(0);
    case Node::kTypeNegation: return -c(0);
    default:
        // Coefficient types are consecutive, so the first one reads k[0]. at() throws if the model
        // holds a coefficient for which the list has no value.
        if (type >= Node::kTypeCoefficient1 && type <= Node::kTypeCoefficient6)
            return k.at(static_cast<std::size_t>(type - Node::kTypeCoefficient1));
        ADD_FAILURE() << "no value for node type " << type;
        return std::nan("");
    }
}

// Gathers the addresses of a tree's nodes and checks on the way down that each child points back
// to the node that holds it. The root's own parent is left to the caller.
void CollectNodes(const Node* node, std::set<const Node*>& nodes)
{
    if (!node)
        return;
    nodes.insert(node);
    for (std::size_t i = 0; i < node->GetChildCount(); ++i)
    {
        EXPECT_EQ(node, node->GetChild(i)->GetParent());
        CollectNodes(node->GetChild(i), nodes);
    }
}

// A brain (the parser needs its data world) and the document's angle unit
// put back at the end; every tree a test makes is deleted.
class PartialDerivatives : public BrainFixture
{
protected:
    PartialDerivatives() { Brain(); }
    // Runs even when an ASSERT leaves a test early, so the unit and the trees are dealt with there
    // too. Each tree is deleted separately, which needs the trees to share no nodes.
    ~PartialDerivatives() override
    {
        GDocument::SetUseRadians(mRadians);
        for (Node* root : mTrees)
            GTreeNode::DeleteTree(root);
    }

    // Parses an equation and hands the tree to the fixture, so a test must not delete it. A failed
    // parse is recorded as a failure and returned as null; loops over several models then go on to
    // the next.
    Node* Model(const std::string& equation, const std::string& variable = "x")
    {
        Node* tree =
            GParser::ParseFunctionEquation(GTextUtils::ConvertNarrowToWide(equation), GTextUtils::ConvertNarrowToWide(variable));
        EXPECT_NE(nullptr, tree) << equation;
        // The tree stays in use after this call; from here on mTrees is what keeps track of it.
        GTreeNode::ClearCreatedNodes();
        if (tree)
            mTrees.push_back(tree);
        return tree;
    }
    // One derivative tree per coefficient present, as a function model asks.
    std::vector<Node*> Derivatives(Node* model)
    {
        std::vector<Node*> leaves;
        // The leaves are nodes inside the model. A coefficient that occurs twice is listed once:
        // A*x+A gives one leaf and one tree.
        GTreeNode::GetCoefficientNodes(model, leaves);
        std::vector<Node*> trees;
        GMathEngine::BuildPartialDerivativeTrees(leaves, trees);
        EXPECT_EQ(leaves.size(), trees.size());
        mTrees.insert(mTrees.end(), trees.begin(), trees.end());
        return trees;
    }

    std::vector<Node*> mTrees;

private:
    // Initialised before the constructor body and the test run, so it holds the unit as it was
    // before the test changed it.
    bool mRadians = GDocument::UseRadians();
};

// Compares the exact trees, which are not simplified: factors such as (1 * x) and exponents such
// as (2 - 1) stay as built. For A/(B+x) by B, the shape ((-1 * 1) * (A / ([(B + x)] ^ 2))) at A =
// 0.2, B = 0.5, x = 3 is -0.2 / 12.25, about -0.0163.
TEST_F(PartialDerivatives, ShapesFollowTheChainRule)
{
    // Has to come before the trees are built: in degrees the derivatives of the circular functions
    // need an extra factor of pi/180, which the shapes below don't have.
    GDocument::SetUseRadians(true);
    const struct
    {
        const char* model;
        std::vector<std::string> shapes; // by each coefficient in type order
    } cases[] = {
        {"A+B*x", {"1", "(1 * x)"}},
        {"sin(A*x)", {"((1 * x) * cos((A * x)))"}},
        {"A*x^B", {"(1 * (x ^ B))", "((1 * (ln(x) * exp((B * ln(x))))) * A)"}},
        {"A/(B+x)", {"(1 / [(B + x)])", "((-1 * 1) * (A / ([(B + x)] ^ 2)))"}},
        {"sqrt(A*x)", {"((0.5 * (1 * x)) * ((A * x) ^ -0.5))"}},
        {"-A*x", {"(neg(1) * x)"}},
        {"asin(A*x)", {"((1 * x) * (1 / ((1 - ((A * x) ^ 2)) ^ 0.5)))"}},
        {"acos(A*x)", {"((1 * x) * (-1 * (1 / ((1 - ((A * x) ^ 2)) ^ 0.5))))"}},
        {"atan(A*x)", {"((1 * x) * (1 / (1 + ((A * x) ^ 2))))"}},
        {"A", {"1"}},
        {"x-A", {"(-1 * 1)"}},
        {"(A*x)^2", {"((1 * x) * (2 * ([(A * x)] ^ (2 - 1))))"}},
        {"tan(A*x)", {"((1 * x) / (cos((A * x)) * cos((A * x))))"}},
        {"cos(A*x)", {"((1 * x) * (-1 * sin((A * x))))"}},
        {"exp(A*x)+ln(A)", {"(((1 * x) * exp((A * x))) + (1 / A))"}},
        {"sinh(A)+cosh(B)+tanh(C)", {"(1 * cosh(A))", "(1 * sinh(B))", "(1 / (cosh(C) * cosh(C)))"}},
        {"log(A*x)", {"((1 * x) / ((A * x) * 2.302585092994046))"}},
        {"atan2(A, x)+atan2(x, B)",
         {"(1 * (x / ((x ^ 2) + (A ^ 2))))", "(1 * ((-1 * x) / ((B ^ 2) + (x ^ 2))))"}},
        // Every occurrence counts, summed in walk order.
        {"A*x+A", {"((1 * x) + 1)"}},
    };
    for (const auto& c : cases)
    {
        Node* model = Model(c.model);
        if (!model)
            continue;
        const std::string before = Shape(model);
        const std::vector<Node*> trees = Derivatives(model);
        // Fatal, because the loop below indexes both lists with the same i.
        ASSERT_EQ(c.shapes.size(), trees.size()) << c.model;
        for (std::size_t i = 0; i < trees.size(); ++i)
        {
            EXPECT_EQ(c.shapes[i], Shape(trees[i])) << c.model << " by coefficient " << i;
            EXPECT_EQ(nullptr, trees[i]->GetParent());
        }
        // Building the derivatives must leave the model as it was.
        EXPECT_EQ(before, Shape(model)) << c.model;
    }
}

TEST_F(PartialDerivatives, ValuesMatchCentralDifferencesInBothAngleUnits)
{
    // Every model that uses B also uses A, so tree i belongs to point[i]. A model with B alone
    // would be shifted by one.
    const char* const models[] = {
        "A+B*x",         "sin(A*x)",          "A*x^B",          "A/(B+x)",           "sqrt(A*x)",
        "-A*x",          "asin(A*x)",         "acos(A*x)+B",    "atan(A*x)*B",       "atan2(A, x)*B",
        "atan2(x, A*B)", "log(A*x)+B",        "ln(A*x)*B",      "exp(-B*x)*A",       "tan(A*x)+cos(B*x)",
        "sinh(A*x)*B",   "cosh(A*x)-tanh(B)", "A*x+A",          "A*sin(A*x)+B*B",    "(A*x)^B-x^A",
        "B-A/x",         "A*x^2+B*x+A*B",     "atan2(A*x, A)+B", "2(x+A)^B",          "-(A+B)*x",
    };
    // With x = 3 the product A*x is 0.6, inside the domain of asin and acos and positive for the
    // logarithms, roots and powers.
    const std::vector<double> point{0.2, 0.5};
    const double x = 3.0;
    for (bool radians : {true, false})
    {
        GDocument::SetUseRadians(radians);
        for (const char* text : models)
        {
            Node* model = Model(text);
            if (!model)
                continue;
            const std::vector<Node*> trees = Derivatives(model);
            for (std::size_t i = 0; i < trees.size(); ++i)
            {
                std::vector<double> up = point;
                std::vector<double> down = point;
                // Small enough for the error of the difference, which shrinks with h squared, and
                // large enough that rounding divided by 2h stays far below the tolerance.
                const double h = 1e-5;
                up[i] += h;
                down[i] -= h;
                const double difference = (Value(model, x, up) - Value(model, x, down)) / (2 * h);
                const double derivative = Value(trees[i], x, point);
                // Absolute below a slope of 1, relative above it. In degrees sin(A*x) by A is 3 *
                // cos(0.6°) * pi/180, about 0.0524; without the angle factor it would be about 3.
                EXPECT_NEAR(difference, derivative, 1e-6 * std::max(1.0, std::fabs(difference)))
                    << text << " by coefficient " << i << (radians ? " in radians" : " in degrees");
                // The tree evaluator agrees wherever it gives a value.
                double evaluated = std::nan("");
                GTreeNode::EvaluateTreeAtX(trees[i], x, point, &evaluated);
                if (!std::isnan(evaluated))
                {
                    // Tighter than above, since both sides compute the same tree and differ by
                    // rounding only.
                    EXPECT_NEAR(derivative, evaluated, 1e-9 * std::max(1.0, std::fabs(derivative))) << text;
                }
            }
        }
    }
}

// Fixed figures that don't depend on a numerical difference. For A*x+A at x = 3 both occurrences
// add up to 3 + 1 = 4; asin(A) at 0 has slope 1 in radians, hence 180/pi in degrees.
TEST_F(PartialDerivatives, KnownValues)
{
    const struct
    {
        const char* model;
        bool radians;
        std::vector<double> coefficients;
        double x;
        double expected;
    } cases[] = {
        {"log(A*x)", true, {2}, 3, 1 / (2 * std::log(10.0))},           // 0.2171472
        {"atan2(A, x)", true, {1}, 2, 0.4},                             // x / (x^2 + A^2)
        {"atan2(A, x)", false, {1}, 2, 0.4 * 180 / std::numbers::pi},
        {"A*x+A", true, {5}, 3, 4},
        {"sin(A*x)", false, {30}, 1, std::cos(std::numbers::pi / 6) * std::numbers::pi / 180}, // 0.0151150
        {"asin(A)", false, {0}, 1, 180 / std::numbers::pi},
    };
    for (const auto& c : cases)
    {
        GDocument::SetUseRadians(c.radians);
        Node* model = Model(c.model);
        if (!model)
            continue;
        const std::vector<Node*> trees = Derivatives(model);
        ASSERT_EQ(1u, trees.size()) << c.model;
        EXPECT_NEAR(c.expected, Value(trees[0], c.x, c.coefficients), 1e-12) << c.model;
    }
    // The evaluator at one x has atan2 in the document's unit.
    GDocument::SetUseRadians(false);
    Node* model = Model("atan2(x, 1)");
    double value = std::nan("");
    GTreeNode::EvaluateTreeAtX(model, 1.0, {}, &value);
    EXPECT_NEAR(45.0, value, 1e-12);
    // The value still holds 45 from the call before, so NaN here shows that the evaluator wrote
    // it, although std::atan2 itself would have a limit of 90 degrees to give.
    GTreeNode::EvaluateTreeAtX(model, INFINITY, {}, &value);
    EXPECT_TRUE(std::isnan(value));
}

// The derivatives own their nodes: none is the model's, none is on the
// parser's list, and the trees can go in either order.
TEST_F(PartialDerivatives, TreesShareNoNodeWithTheModel)
{
    for (bool modelFirst : {true, false})
    {
        // Parsed directly and not through Model, because this test deletes the trees itself and
        // the fixture would delete them a second time.
        Node* model = GParser::ParseFunctionEquation(L"A*x^B+sin(A*x)/(B+x)+atan2(C, x)-log(C)", L"x");
        ASSERT_NE(nullptr, model);
        GTreeNode::ClearCreatedNodes();
        const std::string before = Shape(model);
        std::vector<Node*> leaves;
        GTreeNode::GetCoefficientNodes(model, leaves);
        // The null entry stands for earlier content of the list: with one tree each for A, B and C
        // the size becomes 4, and the checks start at index 1.
        std::vector<Node*> trees{nullptr};
        GMathEngine::BuildPartialDerivativeTrees(leaves, trees);
        ASSERT_EQ(4u, trees.size()); // appended to what the list held
        EXPECT_TRUE(GTreeNode::GetCreatedNodes().empty());

        std::set<const Node*> modelNodes;
        CollectNodes(model, modelNodes);
        std::set<const Node*> seen;
        for (std::size_t i = 1; i < trees.size(); ++i)
        {
            std::set<const Node*> nodes;
            CollectNodes(trees[i], nodes);
            for (const Node* node : nodes)
            {
                EXPECT_EQ(0u, modelNodes.count(node));
                // The insertion fails if an earlier derivative already held the node.
                EXPECT_TRUE(seen.insert(node).second) << "a node in two derivatives";
            }
        }
        EXPECT_EQ(before, Shape(model));
        // With the model gone first, deleting the derivatives must not touch any of its nodes; the
        // second round tries the reverse.
        if (modelFirst)
            GTreeNode::DeleteTree(model);
        // The list still begins with the null entry, so DeleteTree has to accept null.
        for (Node* tree : trees)
            GTreeNode::DeleteTree(tree);
        if (!modelFirst)
            GTreeNode::DeleteTree(model);
    }
}
} // namespace
