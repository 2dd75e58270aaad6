// Equation text (typed by users, read from documents): the bytes parsed as a
// calculated column's equation and as a model in x never crash, overflow the
// stack or leak; an accepted tree prints in English, parses again and prints
// the same text, and its copy prints it too. The fuzz world has no columns
// and no document constants, so references print as nothing to read back:
// trees holding a column reference or an unset seventh coefficient are only
// printed, copied and deleted.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GParser.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "TestBrains.h"

#include <string>
#include <vector>

namespace
{
GApplicationBrain* sBrain;

std::wstring English(const GTreeNode* tree)
{
    std::wstring text;
    GTreeNode::TreeToString(tree, text, true, false, false, 0.0);
    return text;
}

bool PrintsBack(const GTreeNode* tree)
{
    std::vector<GTreeNode*> columns;
    GTreeNode::GetNodesOfType(GTreeNode::kTypeColumn, const_cast<GTreeNode*>(tree), columns);
    bool valid = true;
    GTreeNode::IsTreeValid(tree, &valid);
    return columns.empty() && valid;
}

void Check(GTreeNode* tree, const std::string& input)
{
    if (!tree)
        return;
    const std::wstring text = English(tree);
    GTreeNode* copy = GTreeNode::CopyTree(nullptr, tree);
    FUZZ_CHECK(English(copy) == text, "copy of \"" + Fuzz::Show(input) + "\"");
    GTreeNode::DeleteTree(copy);
    if (PrintsBack(tree))
    {
        GTreeNode* again = GParser::ParseEquation(text);
        FUZZ_CHECK(again != nullptr, "\"" + Fuzz::Show(input) + "\" printed as \"" + Fuzz::Show(text) +
                                         "\" does not parse");
        const std::wstring second = English(again);
        FUZZ_CHECK(second == text, "\"" + Fuzz::Show(input) + "\": " + Fuzz::ShowDifference(text, second));
        GTreeNode::DeleteTree(again);
    }
    GTreeNode::DeleteTree(tree);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    // Equations are rewritten around the data world's column names: an
    // empty world, so there are no columns.
    sBrain = new GApplicationBrain(TopLevelObjects(TopLevelObjects::kDataWorld));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::wstring equation = GTextUtils::ConvertNarrowToWide(input);
    Check(GParser::ParseEquation(equation), input);
    Check(GParser::ParseFunctionEquation(equation, L"x"), input);
    GTreeNode::ClearCreatedNodes();
    return 0;
}
