// Expression tree nodes: fields, classification, searches, copies, the
// builders and the parser's created-node list.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "GCurveFitException.h"
#include "GDocument.h"
#include "GParser.h"
#include "GTreeNode.h"
#include "GTreeValue.h"
#include "SColumnValues.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Node = GTreeNode;

// Every test starts and ends with an empty created-node list.
class TreeNodes : public ::testing::Test
{
protected:
    // The list is static and outlives a test. Clearing it forgets the pointers without freeing the
    // nodes, so a test still has to free the trees it built.
    TreeNodes() { GTreeNode::ClearCreatedNodes(); }
    ~TreeNodes() override { GTreeNode::ClearCreatedNodes(); }

    // Made with plain new rather than by a builder, so the node stays off the created-node list
    // and the test has to free it.
    static Node* Leaf(int type, const char* name = "") { return new Node(type, 0.0, name); }
    // Children are added in the order given, which fixes their index: With(Leaf(3), {a, b}) is a /
    // b. AddChild also sets the child's parent. Handing the parent back lets calls nest into a
    // whole tree.
    static Node* With(Node* parent, std::initializer_list<Node*> children)
    {
        for (Node* child : children)
            parent->AddChild(child);
        return parent;
    }
    // Counts by pointer, not by content: 0 for a node that was not registered, more than 1 for one
    // registered twice.
    static std::size_t TimesListed(const Node* node)
    {
        const auto& list = GTreeNode::GetCreatedNodes();
        return static_cast<std::size_t>(std::count(list.begin(), list.end(), node));
    }
};

TEST_F(TreeNodes, DefaultNodeIsUnsetAndInNoClass)
{
    // Asking for a child of a childless node gives null instead of failing, so callers may probe
    // an index without checking the count first.
    const Node node;
    EXPECT_EQ(-1, node.GetNodeType());
    EXPECT_EQ(0.0, node.GetValue());
    EXPECT_EQ("", node.GetName());
    EXPECT_EQ(0u, node.GetChildCount());
    EXPECT_EQ(nullptr, node.GetChild(0));
    EXPECT_EQ(nullptr, node.GetParent());
    EXPECT_FALSE(GTreeNode::IsOperator(&node));
    EXPECT_FALSE(GTreeNode::IsDifferentiableFunction(&node));
    EXPECT_FALSE(GTreeNode::IsNonDifferentiableFunction(&node));

    const Node made(90, 2.5, "z0");
    EXPECT_EQ(90, made.GetNodeType());
    EXPECT_EQ(2.5, made.GetValue());
    EXPECT_EQ("z0", made.GetName());
    EXPECT_EQ(nullptr, made.GetParent());
}

TEST_F(TreeNodes, ClassifiesEveryCode)
{
    enum Class
    {
        kNone,
        kOperator,
        kDifferentiable,
        kNonDifferentiable
    };
    // Both ends are included, so a range of one code has first equal to last.
    struct Range
    {
        int first;
        int last;
        Class expected;
    };
    // The ranges join without a gap from -1 to 95, so a code that changes class shows up here. The
    // class changes at 0, 5, 19, 83 and 94; a type added later needs its place in this table.
    const Range ranges[] = {
        {-1, -1, kNone},           {0, 4, kOperator},
        {5, 13, kDifferentiable},  {14, 14, kDifferentiable},
        {15, 18, kDifferentiable}, {19, 82, kNonDifferentiable},
        {83, 93, kNone},           {94, 95, kNonDifferentiable},
    };
    for (const Range& range : ranges)
        for (int type = range.first; type <= range.last; ++type)
        {
            const Node node(type, 0.0, "");
            // The three questions are put for each code, not just the one expected to say yes, so
            // a code that falls into two classes fails as surely as one that falls into none.
            EXPECT_EQ(range.expected == kOperator, GTreeNode::IsOperator(&node)) << type;
            EXPECT_EQ(range.expected == kDifferentiable, GTreeNode::IsDifferentiableFunction(&node)) << type;
            EXPECT_EQ(range.expected == kNonDifferentiable, GTreeNode::IsNonDifferentiableFunction(&node))
                << type;
        }
}

TEST_F(TreeNodes, NullNodeFailsEachCheck)
{
    // The second argument names the method whose own check has to fail, so that a failure
    // somewhere deeper does not pass for it.
    EXPECT_ASSERTION(GTreeNode::IsOperator(nullptr), "GTreeNode::IsOperator");
    EXPECT_ASSERTION(GTreeNode::IsDifferentiableFunction(nullptr), "GTreeNode::IsDifferentiableFunction");
    EXPECT_ASSERTION(GTreeNode::IsNonDifferentiableFunction(nullptr),
                     "GTreeNode::IsNonDifferentiableFunction");
    // Because AddChild refuses null, the tests that need a null entry in a child list put it there
    // through NodeWithGap.
    EXPECT_ASSERTION(Node().AddChild(nullptr), "GTreeNode::AddChild");
}

// The parser's function table (argument count, node type) and the fixed arities.
TEST_F(TreeNodes, ArityMatchesWhatTheParserGives)
{
    struct Case
    {
        int type;
        int arity;
    };
    // Holds the function codes 5 to 82 and 94 to 95 once each, grouped by argument count rather
    // than sorted by code.
    const Case functions[] = {{5, 1},  {6, 1},  {7, 1},  {8, 1},  {9, 1},  {10, 1}, {11, 1}, {12, 1}, {13, 1},
                              {16, 1}, {17, 1}, {18, 1}, {19, 1}, {15, 1}, {20, 1}, {29, 1}, {30, 1}, {21, 1},
                              {31, 1}, {32, 1}, {33, 1}, {34, 1}, {72, 1}, {73, 1}, {40, 1}, {76, 1}, {38, 1},
                              {39, 1}, {42, 1}, {51, 1}, {54, 1}, {35, 2}, {74, 2}, {75, 2}, {77, 2}, {78, 2},
                              {79, 2}, {22, 2}, {23, 2}, {24, 2}, {25, 2}, {26, 2}, {27, 2}, {28, 2}, {14, 2},
                              {36, 2}, {37, 2}, {43, 2}, {44, 2}, {45, 2}, {48, 2}, {46, 2}, {47, 2}, {49, 2},
                              {80, 3}, {81, 4}, {50, 2}, {52, 7}, {53, 7}, {57, 3}, {41, 3}, {82, 3}, {55, 5},
                              {56, 5}, {58, 3}, {59, 3}, {60, 2}, {61, 3}, {62, 3}, {63, 3}, {64, 3}, {65, 3},
                              {66, 3}, {67, 3}, {68, 3}, {69, 2}, {70, 3}, {71, 3}, {94, 5}, {95, 5}};
    for (const Case& c : functions)
        EXPECT_EQ(c.arity, GTreeNode::GetArity(c.type)) << c.type;
    // Operators take two operands, leaves none, and the groupings 92 and 93 one. The unset type -1
    // counts as a leaf, while codes beyond either end, -2 and 96, give -1 to say that there is no
    // such type.
    const Case others[] = {{0, 2},  {1, 2},  {2, 2},  {3, 2},  {4, 2},  {83, 0},  {88, 0}, {89, 0},
                           {90, 0}, {91, 0}, {92, 1}, {93, 1}, {-1, 0}, {-2, -1}, {96, -1}};
    for (const Case& c : others)
        EXPECT_EQ(c.arity, GTreeNode::GetArity(c.type)) << c.type;
}

TEST_F(TreeNodes, ChildrenAndParents)
{
    Node* a = Leaf(90);
    Node* b = Leaf(91);
    Node* sum = With(Leaf(0), {a, b});
    EXPECT_EQ(a, sum->GetChild(0));
    EXPECT_EQ(b, sum->GetChild(1));
    // An index past the last child gives null, as it does on a node without children.
    EXPECT_EQ(nullptr, sum->GetChild(2));
    EXPECT_EQ(b, sum->GetOtherChild(a));
    EXPECT_EQ(a, sum->GetOtherChild(b));
    // Null matches neither child, so the first one comes back.
    EXPECT_EQ(a, sum->GetOtherChild(nullptr));
    EXPECT_EQ(sum, a->GetParent());

    // A second parent takes the child without the first one losing it.
    Node* other = Leaf(93);
    other->AddChild(a);
    EXPECT_EQ(other, a->GetParent());
    EXPECT_EQ(a, sum->GetChild(0));
    EXPECT_EQ(2u, sum->GetChildCount());

    delete other; // only its node: a stays with sum
    // DeleteTree reaches a through sum's child list, although sum was no longer its parent. Had
    // other been freed with DeleteTree too, a would have been freed twice. A null tree is accepted
    // and does nothing.
    GTreeNode::DeleteTree(sum);
    GTreeNode::DeleteTree(nullptr);
}

// Adds a null entry to a node's child list, as no builder does. The node
// stays a plain node: only the member is reached through the derived class.
struct NodeWithGap : Node
{
    // Naming mChildren through the derived class is what gives access to it. The member itself is
    // declared in the base, so the resulting pointer-to-member applies to a plain Node and no cast
    // is needed.
    static void AddGap(Node* node) { (node->*(&NodeWithGap::mChildren)).push_back(nullptr); }
};

// randInt(a + 4.5, null, !12.): copied whole, the null entry kept in place,
// every copied node's parent in the copy.
TEST_F(TreeNodes, CopyTreeIsDeepAndKeepsNullEntries)
{
    // A null tree copies to null, which is also how a null entry can stay null inside a larger
    // copy.
    EXPECT_EQ(nullptr, GTreeNode::CopyTree(nullptr, nullptr));

    Node* sum = With(Leaf(0), {new Node(90, 4.5, ""), Leaf(83, "a")});
    Node* root = new Node(57, 0.0, "");
    root->AddChild(sum);
    NodeWithGap::AddGap(root);
    root->AddChild(new Node(91, 12, "!12."));
    // The sum also hangs under another node, which is now its parent.
    Node* holder = With(Leaf(92), {sum});

    // CopyTree points the copy at this parent but does not add it to the parent's children, as the
    // count of 0 below shows. A caller who wants it there has to add it.
    Node parent;
    Node* copy = GTreeNode::CopyTree(&parent, root);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(&parent, copy->GetParent());
    EXPECT_EQ(0u, parent.GetChildCount());
    EXPECT_EQ(57, copy->GetNodeType());
    // The null entry counts as a child. Dropping it would move the column from index 2 to index 1
    // and so change which argument it is.
    ASSERT_EQ(3u, copy->GetChildCount());
    EXPECT_EQ(nullptr, copy->GetChild(1));

    Node* copiedSum = copy->GetChild(0);
    ASSERT_NE(nullptr, copiedSum);
    EXPECT_NE(sum, copiedSum);
    // The source sum names holder as its parent, so this holds only if the parents are set from
    // the copy being built and not taken over from the source.
    EXPECT_EQ(copy, copiedSum->GetParent());
    EXPECT_EQ(4.5, copiedSum->GetChild(0)->GetValue());
    EXPECT_EQ("a", copiedSum->GetChild(1)->GetName());
    EXPECT_EQ(copiedSum, copiedSum->GetChild(0)->GetParent());
    EXPECT_EQ(copiedSum, copiedSum->GetChild(1)->GetParent());
    Node* copiedColumn = copy->GetChild(2);
    EXPECT_EQ("!12.", copiedColumn->GetName());
    EXPECT_EQ(12.0, copiedColumn->GetValue());
    EXPECT_EQ(copy, copiedColumn->GetParent());

    // The stack parent does not list the copy, so the copy is freed by itself. The holder gets a
    // plain delete because its child belongs to root, which frees it on the next line.
    GTreeNode::DeleteTree(copy);
    delete holder;
    GTreeNode::DeleteTree(root); // skips the null entry
}

// The copy shares the source's children: deleting the copy's tree frees
// them, so only the source node is left to free (the sanitizers see a leak
// or a double free otherwise).
TEST_F(TreeNodes, CopyConstructionSharesChildren)
{
    Node* source = With(Leaf(3), {With(Leaf(5), {Leaf(89, "x")}), new Node(90, 2, "")});
    source->AddChild(Leaf(90));
    // The copy constructor takes over the child pointers, unlike CopyTree, which makes new nodes.
    // Of the two nodes that now list the same children, just one may be freed with DeleteTree.
    Node* copy = new Node(*source);
    EXPECT_EQ(source->GetChild(0), copy->GetChild(0));
    EXPECT_EQ(source->GetChild(2), copy->GetChild(2));
    EXPECT_EQ(3, copy->GetNodeType());
    GTreeNode::DeleteTree(copy);
    delete source;
}

// Trees for the searches; each node's name says where it stands.
class TreeSearches : public TreeNodes
{
protected:
    // Frees the tree even when an ASSERT leaves the test early. A test that fails before setting
    // mRoot leaves it null, which DeleteTree accepts.
    ~TreeSearches() override { GTreeNode::DeleteTree(mRoot); }
    Node* mRoot = nullptr;
};

// A match in a later branch replaces one found in an earlier branch, but a match below another
// does not replace the upper one. With both at work, type 40 yields "later" here, and "upper" when
// only the left branch is searched.
TEST_F(TreeSearches, FindNodeOfType)
{
    // sum(left: 40 "upper" over 40 "lower", right: 40 "later") with a null entry.
    Node* upper = With(Leaf(40, "upper"), {Leaf(40, "lower")});
    Node* root = new Node(0, 0.0, "");
    root->AddChild(With(Leaf(92, "left"), {upper}));
    NodeWithGap::AddGap(root);
    root->AddChild(With(Leaf(93, "right"), {Leaf(40, "later"), Leaf(89, "x")}));
    mRoot = root;

    struct Case
    {
        int type;
        const char* expected; // null: the result stays as it was
    };
    // The root itself is searched as well: type 0 finds it, and its name is empty. Types 83 and -1
    // do not occur in the tree.
    const Case cases[] = {{40, "later"}, {89, "x"}, {92, "left"}, {0, ""}, {83, nullptr}, {-1, nullptr}};
    // Stands outside the tree, so finding it in result afterwards proves that the search wrote
    // nothing. A caller therefore has to preset result to tell a hit from a miss.
    Node before(1, 0, "before");
    for (const Case& c : cases)
    {
        Node* result = &before;
        GTreeNode::FindNodeOfType(c.type, mRoot, result);
        ASSERT_NE(nullptr, result);
        EXPECT_EQ(c.expected ? c.expected : "before", result->GetName()) << c.type;
    }
    // The upper of two nested matches when no later one follows.
    Node* result = nullptr;
    GTreeNode::FindNodeOfType(40, root->GetChild(0), result);
    EXPECT_EQ(upper, result);
    // A null tree is a search without a match: result keeps the node from the search before.
    GTreeNode::FindNodeOfType(40, nullptr, result);
    EXPECT_EQ(upper, result);
}

TEST_F(TreeSearches, GetNodesOfTypeAndDataSetFunctions)
{
    // analysis(dataSets "outer"(dataSets "inner"(!1.)), null, analysis "nested"(!0., 0, 0))
    Node* outer = With(Leaf(40, "outer"), {With(Leaf(40, "inner"), {Leaf(91, "!1.")})});
    Node* nested = With(Leaf(41, "nested"), {Leaf(91), Leaf(90), Leaf(90)});
    Node* root = new Node(41, 0.0, "");
    root->AddChild(outer);
    NodeWithGap::AddGap(root);
    root->AddChild(nested);
    mRoot = root;

    const auto names = [](const std::vector<Node*>& list)
    {
        std::string text;
        for (const Node* node : list)
            text += node->GetName() + ";";
        return text;
    };
    // The entry put in beforehand shows that GetNodesOfType appends. A caller who wants just the
    // new matches has to clear the list first, as is done below.
    std::vector<Node*> list{Leaf(90, "kept")};
    GTreeNode::GetNodesOfType(40, mRoot, list);
    // A node comes before its descendants, and the search goes on below a match, so the nested
    // inner one is found too.
    EXPECT_EQ("kept;outer;inner;", names(list));
    // This node belongs to no tree, so the fixture would not free it. The other entries are owned
    // by mRoot.
    delete list.front();

    list.clear();
    GTreeNode::GetNodesOfType(90, mRoot, list);
    // Both numbers hang under nested, which comes after the null entry, so the walk has to step
    // over the gap to reach them.
    EXPECT_EQ(2u, list.size());
    list.clear();
    GTreeNode::GetNodesOfType(90, nullptr, list);
    EXPECT_TRUE(list.empty());

    // Collects types 40 and 41 in one walk, parents before children. The root is compared by
    // pointer because its name is empty.
    GTreeNode::GetDataSetFunctionNodes(mRoot, list);
    ASSERT_EQ(4u, list.size());
    EXPECT_EQ(mRoot, list[0]);
    EXPECT_EQ("outer;inner;nested;", names({list[1], list[2], list[3]}));
}

// The list follows the type codes, not the tree: 83 comes before 85 although "C" stands first. Of
// the two nodes of type 83 the later, "A2", is the one kept, so the result is "A2", "C".
TEST_F(TreeSearches, CoefficientNodesComeOncePerTypeInTypeOrder)
{
    // (85 "C" + 83 "A1") * 83 "A2"
    Node* second83 = Leaf(83, "A2");
    mRoot = With(Leaf(2), {With(Leaf(0), {Leaf(85, "C"), Leaf(83, "A1")}), second83});
    // Unlike GetNodesOfType, this search empties the list before filling it. The old entry is
    // dropped without being freed, so its pointer is saved here to delete it afterwards.
    std::vector<Node*> list{Leaf(90)};
    Node* stale = list.front();
    GTreeNode::GetCoefficientNodes(mRoot, list);
    delete stale;
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(second83, list[0]);
    EXPECT_EQ("C", list[1]->GetName());

    // The list is emptied for a null tree too, so no result of the last call lingers.
    GTreeNode::GetCoefficientNodes(nullptr, list);
    EXPECT_TRUE(list.empty());
}
TEST_F(TreeNodes, ColumnReferences)
{
    struct Case
    {
        const char* text;
        int id;
    };
    // The digits after the first character are read up to the first one that is no digit: "@12a3."
    // gives 12, "@x" has none and gives 0. 2147483647 is the largest 32-bit int and still reads
    // whole; one more gives 0.
    const Case cases[] = {
        {"!12.", 12},
        {"@7.", 7},
        {"@x", 0},
        {"@.", 0},
        {"!0012.", 12},
        {"@12a3.", 12},
        {"@2147483647.", 2147483647},
        // Too long for an ID: no column, never an overflow.
        {"@2147483648.", 0},
        {"@99999999999.", 0},
        {"!18446744073709551616.", 0},
        {"@", 0},
        {"", 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.id, GParser::GetColumnIDFromReference(c.text)) << c.text;
        // The node keeps both forms: the ID as its value and the text unchanged as its name, so
        // "!0012." has the value 12 and the name "!0012.".
        Node* node = GTreeNode::NewColumnNode(c.text);
        EXPECT_EQ(91, node->GetNodeType()) << c.text;
        EXPECT_EQ(double(c.id), node->GetValue()) << c.text;
        EXPECT_EQ(c.text, node->GetName());
        // NewColumnNode has also put the node on the created-node list, where the pointer remains.
        // The fixture's destructor may still clear the list, since clearing does not touch the
        // nodes.
        GTreeNode::DeleteTree(node);
    }
}

// The derivative's shapes, none of them on the created-node list.
TEST_F(TreeNodes, UnregisteredBuilders)
{
    struct Case
    {
        Node* (*build)(Node*);
        int type;
        int operandIndex;
        double number;
    };
    // The operand's place depends on the shape: (-1) * x and 1 / x have the number first, x ^ 2
    // and x ^ 1 have it second. With two children, 1 - operandIndex is the number's index.
    const Case cases[] = {
        {GTreeNode::NewNegatedNode, 2, 1, -1.0},
        {GTreeNode::NewReciprocalNode, 3, 1, 1.0},
        {GTreeNode::NewSquareNode, 4, 0, 2.0},
        {GTreeNode::NewPowerOfOneNode, 4, 0, 1.0},
    };
    for (const Case& c : cases)
    {
        // Made with Leaf because NewNamedNode would register the operand, and the list could not
        // be found empty at the end.
        Node* x = Leaf(89, "x");
        Node* node = c.build(x);
        EXPECT_EQ(c.type, node->GetNodeType());
        ASSERT_EQ(2u, node->GetChildCount());
        EXPECT_EQ(x, node->GetChild(c.operandIndex));
        EXPECT_EQ(node, x->GetParent());
        const Node* number = node->GetChild(1 - c.operandIndex);
        EXPECT_EQ(90, number->GetNodeType());
        EXPECT_EQ(c.number, number->GetValue());
        EXPECT_EQ("", number->GetName());
        EXPECT_EQ(node, number->GetParent());
        GTreeNode::DeleteTree(node);
    }
    EXPECT_TRUE(GTreeNode::GetCreatedNodes().empty());
}

TEST_F(TreeNodes, RegisteredBuildersListEachNodeOnceInCreationOrder)
{
    std::vector<Node*> made;
    // Notes a node as soon as its builder returns and passes it on, so the calls can be nested
    // like the expression they build.
    const auto keep = [&](Node* node)
    {
        made.push_back(node);
        return node;
    };
    const auto number = [&](double value) { return keep(GTreeNode::NewNumberNode(value, "")); };
    // The compiler may evaluate the two arguments in either order. The comparison with the list
    // does not depend on it, since a node is noted right after it is created, but an operator
    // comes after its operands in both.
    Node* sum = keep(GTreeNode::NewSumNode(number(1), number(2)));
    keep(GTreeNode::NewDifferenceNode(number(3), number(4)));
    keep(GTreeNode::NewProductNode(number(5), keep(GTreeNode::NewColumnNode("@3."))));
    keep(GTreeNode::NewQuotientNode(number(6), keep(GTreeNode::NewNamedNode(89, "x"))));
    keep(GTreeNode::NewPowerNode(number(7), keep(GTreeNode::NewNamedNode(83, "a"))));
    keep(GTreeNode::NewParenthesesNode(number(8)));
    keep(GTreeNode::NewNegationNode(number(9)));
    // Whatever order the operands were created in, they become children in argument order: 1 is
    // the left one.
    EXPECT_EQ(1.0, sum->GetChild(0)->GetValue());
    EXPECT_EQ(2.0, sum->GetChild(1)->GetValue());

    // One function builder per argument count, arguments in order.
    // No function takes six arguments; the builder does not check.
    const int types[] = {5, 14, 41, 81, 55, 60, 52};
    for (int count = 1; count <= 7; ++count)
    {
        Node* a[7];
        // Gives the arguments values of their own across the rounds: count 3 makes 30, 31 and 32.
        // Entries of a from count on stay unset, and the switch below does not pass them.
        for (int i = 0; i < count; ++i)
            a[i] = number(10 * count + i);
        Node* node = nullptr;
        const int type = types[count - 1];
        switch (count)
        {
        case 1:
            node = GTreeNode::NewFunctionNode(type, a[0]);
            break;
        case 2:
            node = GTreeNode::NewFunctionNode(type, a[0], a[1]);
            break;
        case 3:
            node = GTreeNode::NewFunctionNode(type, a[0], a[1], a[2]);
            break;
        case 4:
            node = GTreeNode::NewFunctionNode(type, a[0], a[1], a[2], a[3]);
            break;
        case 5:
            node = GTreeNode::NewFunctionNode(type, a[0], a[1], a[2], a[3], a[4]);
            break;
        case 6:
            node = GTreeNode::NewFunctionNode(type, a[0], a[1], a[2], a[3], a[4], a[5]);
            break;
        default:
            node = GTreeNode::NewFunctionNode(type, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
            break;
        }
        keep(node);
        EXPECT_EQ(type, node->GetNodeType());
        ASSERT_EQ(std::size_t(count), node->GetChildCount());
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(a[i], node->GetChild(std::size_t(i))) << count;
            EXPECT_EQ(node, a[i]->GetParent());
        }
    }

    // Copied into a vector so that it can be compared with made as a whole: the same nodes, in the
    // same order, with none left out.
    const std::vector<Node*> listed(GTreeNode::GetCreatedNodes().begin(), GTreeNode::GetCreatedNodes().end());
    EXPECT_EQ(made, listed);
    for (const Node* node : made)
        EXPECT_EQ(1u, TimesListed(node));

    // Emptying forgets the nodes; they stay with their trees.
    std::vector<Node*> roots;
    // Only nodes without a parent are freed below, each with its whole tree. They have to be
    // gathered before the first DeleteTree, because asking a freed node for its parent would read
    // released memory.
    for (Node* node : made)
        if (!node->GetParent())
            roots.push_back(node);
    GTreeNode::ClearCreatedNodes();
    EXPECT_TRUE(GTreeNode::GetCreatedNodes().empty());
    for (Node* root : roots)
        GTreeNode::DeleteTree(root);
}

// After a failed parse the list's nodes are deleted one by one; nodes the
// derivative built stay (the test frees them), and nothing is freed twice.
TEST_F(TreeNodes, DeletingTheCreatedNodesFreesExactlyThoseOnce)
{
    Node* x = GTreeNode::NewNamedNode(89, "x");
    // NewSquareNode registers neither the power nor its exponent 2, while its operand x is
    // registered. That makes one tree with listed and unlisted nodes mixed.
    Node* square = GTreeNode::NewSquareNode(x);
    Node* unlisted = square->GetChild(1);
    Node* sum = GTreeNode::NewSumNode(GTreeNode::NewNumberNode(1, ""), GTreeNode::NewColumnNode("!4."));
    GTreeNode::NewProductNode(sum, square);
    // The five are x, the number 1, the column, the sum and the product.
    EXPECT_EQ(5u, GTreeNode::GetCreatedNodes().size());

    GTreeNode::DeleteCreatedNodes();
    EXPECT_TRUE(GTreeNode::GetCreatedNodes().empty());
    // DeleteTree(square) would be wrong here: x, its first child, went with the list and would be
    // freed again. The two unlisted nodes are therefore deleted singly, the exponent through the
    // pointer saved earlier.
    delete unlisted;
    delete square;
}

TEST_F(TreeNodes, ASharedTreeIsFreedWholeOnce)
{
    Node* root = With(Leaf(3), {With(Leaf(0), {Leaf(89, "x"), new Node(90, 32, "")}), new Node(90, 1.8, "")});
    // DeleteTree has to be given as the deleter, since the default delete would free the root
    // alone and leak its children.
    std::shared_ptr<GTreeNode> owner(root, GTreeNode::DeleteTree);
    std::vector<std::shared_ptr<GTreeNode>> copies(4, owner);
    std::shared_ptr<GTreeNode> moved = owner;
    owner.reset();
    copies.clear();
    // Six owners existed: owner, the four copies and moved. With five gone the tree is still
    // alive, and the next reset frees it.
    EXPECT_EQ(1, moved.use_count());
    moved.reset();
}

// Evaluation at one x of what unit conversions and models are made of: a
// failing node leaves the caller's preset, and the rest of the tree goes on.
TEST_F(TreeNodes, EvaluationAtOneX)
{
    const auto number = [](double value) { return new Node(90, value, ""); };
    const auto x = [] { return Leaf(89, "x"); };
    const auto f = [](int type, Node* argument) { return With(Leaf(type), {argument}); };
    const double nan = std::nan("");
    // Both markers are negative so that they cannot be mistaken for the codes 0 to 3 in the table.
    // The second stands for an exception of another type than GCurveFitException.
    constexpr int none = -1;
    constexpr int notADomainError = -2;
    // In the rows below, code 0 goes with a zero divisor or zero to a negative power, 1 with a
    // logarithm or root outside its range, 2 with asin or acos beyond 1 in size, and 3 with a
    // negative base under a fractional exponent. A power is also limited in size: 10^200 gives
    // 1e99 and 10^-200 gives 1.1e-99.
    const struct
    {
        const char* name;
        Node* tree;
        double x;
        double expected; // NaN: the preset stays, unless nanResult
        int code;        // of the domain error the root's own step throws
        // Separates a NaN that was computed from a preset left alone, as expected is NaN in both
        // cases. Rows that leave it out get false.
        bool nanResult = false;
    } cases[] = {
        {"x*1.8+32 at 100", With(Leaf(0), {With(Leaf(2), {x(), number(1.8)}), number(32)}), 100.0, 212.0,
         none},
        {"x-273.15", With(Leaf(1), {x(), number(273.15)}), 300.0, 300.0 - 273.15, none},
        {"x/0", With(Leaf(3), {x(), number(0)}), 5.0, nan, 0},
        {"1/-0", With(Leaf(3), {number(1), number(-0.0)}), 5.0, nan, 0},
        {"(x)/4", With(Leaf(3), {With(Leaf(92), {x()}), number(4)}), 10.0, 2.5, none},
        {"-x", With(Leaf(93), {x()}), 2.0, -2.0, none},
        {"(-8)^3", With(Leaf(4), {number(-8), number(3)}), 0.0, -512.0, none},
        {"(-8)^(1/3)", With(Leaf(4), {number(-8), number(1.0 / 3.0)}), 0.0, nan, 3},
        {"0^-1", With(Leaf(4), {number(0), number(-1)}), 0.0, nan, 0},
        {"0^0", With(Leaf(4), {number(0), number(0)}), 0.0, 1.0, none},
        {"10^200", With(Leaf(4), {number(10), number(200)}), 0.0, 1e99, none},
        {"-(10^201)", With(Leaf(93), {With(Leaf(4), {number(10), number(201)})}), 0.0, -1e99, none},
        {"10^-200", With(Leaf(4), {number(10), number(-200)}), 0.0, 1.1e-99, none},
        {"ln 0", f(9, x()), 0.0, nan, 1},
        {"log -1", f(10, x()), -1.0, nan, 1},
        {"ln e", f(9, x()), std::exp(2.0), 2.0, none},
        {"log 1000", f(10, x()), 1000.0, 3.0, none},
        {"exp 1", f(8, x()), 1.0, std::exp(1.0), none},
        {"sqrt -1", f(15, x()), -1.0, nan, 1},
        {"sqrt -0", f(15, x()), -0.0, 0.0, none},
        {"acos 1.5", f(12, x()), 1.5, nan, 2},
        {"asin -1.5", f(11, x()), -1.5, nan, 2},
        {"ln NaN passes every check", f(9, x()), nan, nan, none, true},
        {"sqrt NaN", f(15, x()), nan, nan, none, true},
        {"asin NaN", f(11, x()), nan, nan, none, true},
        {"(-8)^NaN", With(Leaf(4), {number(-8), x()}), nan, nan, none, true},
        {"coefficients a*x+c", With(Leaf(0), {With(Leaf(2), {Leaf(83, "a"), x()}), Leaf(85, "c")}), 2.0, 9.0,
         none},
        {"coefficient 85 reads the third value", Leaf(85, "c"), 0.0, 7.0, none},
        {"a coefficient without a value", Leaf(86, "d"), 1.0, nan, notADomainError},
        {"a column function is no node here", f(31, x()), 1.0, nan, none},
        {"atan2(x, 1), radians", With(Leaf(14), {x(), number(1)}), 1.0, std::atan2(1.0, 1.0), none},
        {"atan2(1, x) left of the origin", With(Leaf(14), {number(1), x()}), -1.0, std::atan2(1.0, -1.0), none},
        {"atan2 of NaN", With(Leaf(14), {x(), number(1)}), nan, nan, none, true},
        {"nor a column reference", new Node(91, 5, "!5."), 1.0, nan, none},
        {"NaN passes", With(Leaf(0), {x(), number(1)}), nan, nan, none, true},
        // A failing child makes its parent NaN, whatever the preset.
        {"1 + ln x at 0", With(Leaf(0), {number(1), f(9, x())}), 0.0, nan, none, true},
        {"-ln x at 0", f(93, f(9, x())), 0.0, nan, none, true},
        {"(ln x) at 0", f(92, f(9, x())), 0.0, nan, none, true},
        {"sqrt(ln x) at 0", f(15, f(9, x())), 0.0, nan, none, true},
    };
    // Type 83 reads the first value and 85 the third, so a*x+c at 2 is 1 * 2 + 7 = 9. Type 86
    // finds no value in a list of three.
    const std::vector<double> coefficients{1.0, 2.0, 7.0};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One preset is not enough: starting from NaN, an untouched result looks like a computed
        // NaN. From 5.0 they differ: x/0 leaves 5.0, while 1 + ln x at 0 turns it into NaN.
        // Ordinary rows must give the same result from both.
        for (double preset : {nan, 5.0})
        {
            double result = preset;
            GTreeNode::EvaluateTreeAtX(c.tree, c.x, coefficients, &result);
            if (c.nanResult)
                EXPECT_TRUE(std::isnan(result)) << result;
            else if (std::isnan(c.expected) && std::isnan(preset))
                EXPECT_TRUE(std::isnan(result)) << "the preset stays, not " << result;
            else if (std::isnan(c.expected))
                EXPECT_EQ(preset, result) << "the preset stays";
            else
                EXPECT_DOUBLE_EQ(c.expected, result);
        }
        // The step of the root itself throws the domain error.
        int thrown = none;
        double working = nan;
        try
        {
            // EvaluateTreeAtX keeps a failure to itself; this step lets the root's own error out.
            // A child's error does not get through: sqrt(ln x) at 0 throws nothing here and turns
            // the result to NaN.
            GTreeNode::RecursiveEvaluateTreeAtX(c.tree, c.x, coefficients, &working);
        }
        catch (const GCurveFitException& e)
        {
            thrown = e.GetCode();
        }
        catch (...)
        {
            thrown = notADomainError;
        }
        EXPECT_EQ(c.code, thrown);
        // The trees were built along with the table, so each row frees its own once both
        // evaluators are done with it.
        GTreeNode::DeleteTree(c.tree);
    }
    double preset = 7.0;
    // With no tree there is nothing to evaluate, and the preset stays as it does after a failure.
    GTreeNode::EvaluateTreeAtX(nullptr, 1.0, {}, &preset);
    EXPECT_EQ(7.0, preset);
}

// Without a child, parentheses leave the preset and a negation reverses it.
TEST_F(TreeNodes, EvaluationAtOneXOfChildlessGroupings)
{
    Node* parentheses = Leaf(92);
    Node* negation = Leaf(93);
    double result = 5.0;
    GTreeNode::EvaluateTreeAtX(parentheses, 1.0, {}, &result);
    EXPECT_EQ(5.0, result);
    // Starts from the 5.0 that the parentheses left in result. The negation reverses whatever it
    // finds there, which is why a missing child gives -5.
    GTreeNode::EvaluateTreeAtX(negation, 1.0, {}, &result);
    EXPECT_EQ(-5.0, result);
    GTreeNode::DeleteTree(parentheses);
    GTreeNode::DeleteTree(negation);
}

TEST_F(TreeNodes, EvaluationAtOneXInBothAngleUnits)
{
    const auto f = [](int type, double value) { return With(Leaf(type), {new Node(90, value, "")}); };
    const double pi = 3.141592653589793;
    const struct
    {
        const char* name;
        bool radians;
        Node* tree;
        double expected;
    } cases[] = {
        {"sin 90 in degrees", false, f(5, 90), 1.0},
        {"cos 60 in degrees", false, f(6, 60), std::cos(60 * pi / 180)},
        {"tan 45 in degrees", false, f(7, 45), std::tan(45 * pi / 180)},
        {"asin 1 in degrees", false, f(11, 1), 90.0},
        {"acos 0 in degrees", false, f(12, 0), 90.0},
        {"atan 1 in degrees", false, f(13, 1), 45.0},
        {"sinh 180 in degrees", false, f(16, 180), std::sinh(pi)},
        {"cosh 90 in degrees", false, f(17, 90), std::cosh(pi / 2)},
        {"tanh 90 in degrees", false, f(18, 90), std::tanh(pi / 2)},
        {"sin 90 in radians", true, f(5, 90), 0.8939966636005579},
        {"asin 1 in radians", true, f(11, 1), 1.5707963267948966},
        {"cosh 2 in radians", true, f(17, 2), std::cosh(2.0)},
    };
    for (const auto& c : cases)
    {
        GDocument::SetUseRadians(c.radians);
        double result = std::nan("");
        GTreeNode::EvaluateTreeAtX(c.tree, 0.0, {}, &result);
        // The unit is a static setting shared by the whole program. It goes back to radians before
        // anything is checked, since other tests here, such as the atan2 rows, count on radians.
        GDocument::SetUseRadians(true);
        EXPECT_DOUBLE_EQ(c.expected, result) << c.name;
        GTreeNode::DeleteTree(c.tree);
    }
    // A non-finite argument gives NaN rather than the preset.
    for (double value : {HUGE_VAL, -HUGE_VAL})
    {
        Node* tree = f(5, value);
        double result = 5.0;
        GTreeNode::EvaluateTreeAtX(tree, 0.0, {}, &result);
        EXPECT_TRUE(std::isnan(result)) << value;
        GTreeNode::DeleteTree(tree);
    }
}

TEST_F(TreeNodes, EvaluationAtOneXTracesNodesWithoutAValueThere)
{
    Node* tree = With(Leaf(31), {Leaf(89, "x")});
    // Has to exist before the evaluation, whose message it is meant to catch.
    const TraceCapture trace;
    double result = 5.0;
    GTreeNode::EvaluateTreeAtX(tree, 1.0, {}, &result);
    EXPECT_EQ(5.0, result);
    // Looks for part of the text, so whatever else is traced around it does not matter. A node
    // without a value at x is thus reported in the trace while the caller's number stays.
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Bad Node in EvaluateTreeAtX")) << trace.Text();
    GTreeNode::DeleteTree(tree);
}

TEST_F(TreeNodes, EvaluationAtOneXInPlaceAndForEach)
{
    // 1 / (x - 2): fails at 2, where the number stays.
    Node* tree = With(Leaf(3), {new Node(90, 1, ""), With(Leaf(1), {Leaf(89, "x"), new Node(90, 2, "")})});
    double number = 2.0;
    // The number is both the x that goes in and the place for the result. After a failure the
    // caller finds its x again and gets no other sign of it.
    GTreeNode::EvaluateAtXInPlace(tree, number);
    EXPECT_EQ(2.0, number);
    number = 4.0;
    GTreeNode::EvaluateAtXInPlace(tree, number);
    EXPECT_EQ(0.5, number);
    std::vector<double> numbers{3.0, 2.0, 1.0, 2.5};
    GTreeNode::EvaluateAtXForEach(tree, numbers);
    // A failure at one entry does not stop the rest. The first 2.0 is the input left in place
    // where x - 2 is zero; the last one is computed, as 1 / 0.5.
    EXPECT_EQ((std::vector<double>{1.0, 2.0, -1.0, 2.0}), numbers);
    GTreeNode::DeleteTree(tree);
    // A coefficient has no value without a list: the number stays.
    Node* coefficient = Leaf(83, "a");
    number = 3.0;
    GTreeNode::EvaluateAtXInPlace(coefficient, number);
    EXPECT_EQ(3.0, number);
    GTreeNode::DeleteTree(coefficient);
}

// A null result pointer is the caller's mistake, not a failed evaluation. The assertion therefore
// has to get out of EvaluateTreeAtX, although that method holds back the errors of the nodes it
// evaluates.
TEST_F(TreeNodes, AFailedAssertionLeavesEitherEvaluator)
{
    Node* tree = new Node(90, 1, "");
    EXPECT_ASSERTION(GTreeNode::EvaluateTreeAtX(tree, 1.0, {}, nullptr), "GTreeNode::EvaluateTreeAtX");
    EXPECT_ASSERTION(GTreeNode::EvaluateTree(tree, {}, nullptr), "GTreeNode::EvaluateTree");
    GTreeNode::DeleteTree(tree);
}

// Identifiers: "z" and an index name a math constant of the open document.
class NamedNodes : public BrainFixture
{
protected:
    // The base's constructor runs first, so nodes it may have listed are forgotten as well before
    // a test counts the list.
    NamedNodes() { GTreeNode::ClearCreatedNodes(); }
    ~NamedNodes() override { GTreeNode::ClearCreatedNodes(); }
};

struct NamedCase
{
    int type;
    const char* text;
    bool constant;
    int index; // of the constant when one
};

// Builds a node per case and checks that a constant turns into a number node, type 90, with the
// constant's value, while other text keeps the type asked for and the value 0. The name is the
// text in both cases. The list has to be empty on entry.
void ExpectNamedNodes(const std::vector<double>& constants, const std::vector<NamedCase>& cases)
{
    for (const NamedCase& c : cases)
    {
        Node* node = GTreeNode::NewNamedNode(c.type, c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.constant ? 90 : c.type, node->GetNodeType());
        // The index is used only for a constant, so constants may be empty when no case is one.
        EXPECT_EQ(c.constant ? constants[std::size_t(c.index)] : 0.0, node->GetValue());
        EXPECT_EQ(c.text, node->GetName());
        EXPECT_EQ(0u, node->GetChildCount());
        // Listed once, also when NewNumberNode made the constant reference.
        ASSERT_EQ(1u, GTreeNode::GetCreatedNodes().size());
        EXPECT_EQ(node, GTreeNode::GetCreatedNodes().front());
        // Frees the node and empties the list, without which the next case would find two entries.
        GTreeNode::DeleteCreatedNodes();
    }
}

TEST_F(NamedNodes, WithTheDocumentsConstants)
{
    GDocument* document = Brain().GetDocument();
    ASSERT_NE(nullptr, document);
    // Every document starts with pi.
    ASSERT_EQ(1u, document->GetMathConstants().size());
    // Taken from the document rather than written out, so the exact comparison does not hang on
    // how many digits the document keeps.
    const double pi = document->GetMathConstants()[0].value;
    // With one constant, index 0 is the only one that counts, so "z1" stays a plain name. "zz" and
    // "zeta" have no number after the z and read as 0. A lone "z" and the negative "z-1" name no
    // constant.
    ExpectNamedNodes({pi}, {
                               {83, "z1", false, 0},
                               {84, "z0", true, 0},
                               {84, "zz", true, 0},
                               {84, "zeta", true, 0},
                               {83, "z", false, 0},
                               {-1, "K", false, 0},
                               {89, "z-1", false, 0},
                           });
    // The new constant comes second, so the text "z1", refused above, now names it, and "z2" is
    // the first index past the end.
    document->AddMathConstant(L"g", 3.0, 1, L"");
    ExpectNamedNodes({pi, 3.0}, {
                                    {83, "z1", true, 1},
                                    {84, "zz", true, 0},
                                    {83, "z2", false, 0},
                                    {83, "z", false, 0},
                                    // Overflow reads as 0, like any text that is not an integer.
                                    {89, "z99999999999", true, 0},
                                    {-1, "K", false, 0},
                                });
}

// Brain() is not called here, so no document supplies constants. Even "z0" and "zz", which name pi
// when a document is open, keep their type and the value 0.
TEST_F(NamedNodes, WithoutABrainNoTextIsAConstant)
{
    ExpectNamedNodes({},
                     {{89, "z1", false, 0}, {83, "z0", false, 0}, {84, "zz", false, 0}, {-1, "K", false, 0}});
}
} // namespace
