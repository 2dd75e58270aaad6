// Evaluation of user equations (models in x, as curve fits, unit
// conversions and function models evaluate them): an accepted tree is
// evaluated at a few x with a few coefficients, and its copy gives the same
// values bit for bit; a model's partial derivative trees (one per
// coefficient occurrence, as curve fits build them) are built, evaluated the
// same way beside their copies, and deleted. Nothing crashes, leaks or
// overflows the stack, whatever the tree.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GMathEngine.h"
#include "GParser.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "TestBrains.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
GApplicationBrain* sBrain;
const double kXs[] = {-2.5, 0.0, 1.0, 3.75, 1e300};
const std::vector<double> kCoefficients = {1.5, -2.0, 0.25, 3.0, 10.0, -0.5, 7.0};

double At(const GTreeNode* tree, double x)
{
    double result = std::numeric_limits<double>::quiet_NaN();
    GTreeNode::EvaluateTreeAtX(tree, x, kCoefficients, &result);
    return result;
}

bool Same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// The tree and its copy give the same value at every x.
void CheckAgainstCopy(const GTreeNode* tree, const std::string& what, const std::string& input)
{
    GTreeNode* copy = GTreeNode::CopyTree(nullptr, tree);
    for (double x : kXs)
    {
        const double value = At(tree, x);
        const double again = At(copy, x);
        FUZZ_CHECK(Same(value, again), what + " of \"" + Fuzz::Show(input) + "\" at " + std::to_string(x) + ": " +
                                           std::to_string(value) + " but its copy " + std::to_string(again));
    }
    GTreeNode::DeleteTree(copy);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    sBrain = new GApplicationBrain(TopLevelObjects(TopLevelObjects::kDataWorld));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    GTreeNode* tree = GParser::ParseFunctionEquation(GTextUtils::ConvertNarrowToWide(input), L"x");
    if (tree)
    {
        CheckAgainstCopy(tree, "the model", input);
        std::vector<GTreeNode*> leaves;
        GTreeNode::GetCoefficientNodes(tree, leaves);
        std::vector<GTreeNode*> derivatives;
        GMathEngine::BuildPartialDerivativeTrees(leaves, derivatives);
        FUZZ_CHECK(derivatives.size() == leaves.size(),
                   std::to_string(derivatives.size()) + " derivatives of " + std::to_string(leaves.size()) +
                       " coefficients in \"" + Fuzz::Show(input) + "\"");
        for (GTreeNode* derivative : derivatives)
        {
            CheckAgainstCopy(derivative, "a derivative", input);
            GTreeNode::DeleteTree(derivative);
        }
        GTreeNode::DeleteTree(tree);
    }
    GTreeNode::ClearCreatedNodes();
    return 0;
}
