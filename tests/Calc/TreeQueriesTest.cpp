// Expression trees read without evaluating them and rewritten in place: their
// text in English and in the user's language, the names, constants and
// columns they use, the substitution and renumbering of references, validity
// and the rows a live value needs. Trees are built by hand as the parser
// would build them.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "DialogDoubles.h"
#include "DocumentConstants.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUtils.h"
#include "OverriddenStringTables.h"
#include "ScopedCommaUser.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Node = GTreeNode;

// NaN compares unequal to everything, itself included. The tests that feed it in therefore compare
// the text, the ID or the flag that comes out, and do not compare the value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Adds a null entry to a node's child list, as no builder does. The node
// stays a plain node: only the member is reached through the derived class.
struct NodeWithGap : Node
{
    // Naming the member through NodeWithGap passes the protected access check, yet the resulting
    // pointer has the type of a member of Node, so it can be applied to a plain Node without a
    // cast. The null goes to the end of the list, so its position depends on when this is called
    // between AddChild calls.
    static void AddGap(Node* node) { (node->*(&NodeWithGap::mChildren)).push_back(nullptr); }
};

// The function types with a display key, and the middle part of the key.
struct FunctionKey
{
    // The number that the Node constructor and NewFunctionNode take as the node's type.
    int type;
    // The part between "ZUZI_" and the optional "_ENGLISH". It is also the exact English text
    // expected: type 5 prints "sin" and has the keys ZUZI_sin and ZUZI_sin_ENGLISH.
    const char* name;
};
// Two gaps in the types are deliberate. Type 81 is TTest, which has no display key and a test of
// its own. Types 83 to 93 hold the leaves used below (83 to 88 coefficients, 89 the variable, 90
// numbers, 91 column references) and two types that print nothing.
const FunctionKey kFunctionKeys[] = {
    {5, "sin"},
    {6, "cos"},
    {7, "tan"},
    {8, "exp"},
    {9, "ln"},
    {10, "log"},
    {11, "asin"},
    {12, "acos"},
    {13, "atan"},
    {14, "atan2"},
    {15, "sqrt"},
    {16, "sinh"},
    {17, "cosh"},
    {18, "tanh"},
    {19, "abs"},
    {20, "ceil"},
    {21, "collapse"},
    {22, "collapseIndirect"},
    {23, "systolic"},
    {24, "diastolic"},
    {25, "pulse"},
    {26, "meanArterialPressure"},
    {27, "Oscillations"},
    {28, "OscillatoryPeaks"},
    {29, "floor"},
    {30, "round"},
    {31, "sum"},
    {32, "mean"},
    {33, "median"},
    {34, "stddev"},
    {35, "modulo"},
    {36, "min2"},
    {37, "max2"},
    {38, "min"},
    {39, "max"},
    {40, "dataSets"},
    {41, "analysis"},
    {42, "smoothAve"},
    {43, "smoothSG"},
    {44, "derivative"},
    {45, "derivativeSG"},
    {46, "secondDerivative"},
    {47, "secondDerivativeSG"},
    {48, "derivativeTimeShift"},
    {49, "secondDerivativeTimeShift"},
    {50, "integral"},
    {51, "delta"},
    {52, "rate"},
    {53, "beatsPerMinute"},
    {54, "numRows"},
    {55, "step"},
    {56, "stepColumnBased"},
    {57, "randInt"},
    {58, "randReal"},
    {59, "subset"},
    {60, "constant"},
    {61, "BlockedToBlocked"},
    {62, "BlockedToUnblocked"},
    {63, "UnblockedToBlocked"},
    {64, "UnblockedToUnblocked"},
    {65, "BlockedMidTimes"},
    {66, "BlockedToUnblockedMidTimes"},
    {67, "UnblockedToBlockedMidTimes"},
    {68, "UnblockedMidTimes"},
    {69, "PendulumPeriod"},
    {70, "CountEventsOverTimeX"},
    {71, "CountEventsOverTimeY"},
    {72, "interpolate"},
    {73, "integer"},
    {74, "AND"},
    {75, "OR"},
    {76, "NOT"},
    {77, "XOR"},
    {78, "Value"},
    {79, "GreatCircleDistance"},
    {80, "StraightLineDistance"},
    {82, "ElectrophoresisInterpolate"},
    {94, "period"},
    {95, "amplitude"},
};

std::wstring Wide(const std::string& text)
{
    return GTextUtils::ConvertNarrowToWide(text);
}

// A value in the shortest form, whatever the locale.
std::string Plain(double value)
{
    std::ostringstream stream;
    // A new stream takes the global locale. With a decimal comma there, 2.5 would become "2,5" and
    // no longer match the strings that the rewriting tests expect.
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

constexpr double kPi = 3.141592653589793;

// A brain with its document and data world; every tree a test makes is kept
// and deleted at the end.
class TreeQueries : public BrainFixture
{
protected:
    // The result of Brain() is dropped here. The call is made up front because the tests work with
    // the document, data world and preferences that hang from it.
    TreeQueries()
    {
        GTreeNode::ClearCreatedNodes();
        Brain();
    }
    // Each kept root is deleted with its whole tree, so a root must be kept once and a node inside
    // a kept tree must not be kept as well, or it would be deleted twice. Null roots are passed on
    // too, because some case tables contain one. The clearing comes after the deletions, the same
    // order as in the test that runs without a fixture.
    ~TreeQueries() override
    {
        for (Node* root : mRoots)
            GTreeNode::DeleteTree(root);
        GTreeNode::ClearCreatedNodes();
    }

    // Hands the tree to the fixture and returns it, so that a call can wrap the expression that
    // builds it. Trees in a case table are kept as the loop reaches them, and they stay alive
    // until the test ends.
    Node* Keep(Node* root)
    {
        mRoots.push_back(root);
        return root;
    }

    // Starts from an empty string because TreeToString appends. The defaults give the English form
    // with the bare variable. The offset matters only when showTimeOffset is set, and a symbolic
    // offset then replaces the number.
    static std::wstring Text(const Node* node, bool english = true, bool showTimeOffset = false,
                             bool symbolicOffset = false, double offset = 0.0)
    {
        std::wstring text;
        GTreeNode::TreeToString(node, text, english, showTimeOffset, symbolicOffset, offset);
        return text;
    }

    // Leaves, as the parser makes them.
    static Node* Num(double value, const std::string& name = "")
    {
        // An empty name makes a plain number. A name such as "z1" makes the node a reference to
        // the document's constant with index 1, and the node carries the value beside it.
        return GTreeNode::NewNumberNode(value, name);
    }
    // The type decides the role and the name is only text: 83 to 88 are coefficients, 89 is the
    // variable, and -1 gives an unset node that still has a name.
    static Node* Name(int type, const std::string& name) { return GTreeNode::NewNamedNode(type, name); }
    static Node* X() { return Name(89, "x"); }
    static Node* Ref(const std::string& text) { return GTreeNode::NewColumnNode(text); }
    // Builds the reference text from its parts: '!' and 5 give "!5.". In printed text, '@' puts
    // the data set's name before the column's, while '!' gives the column's name alone.
    static Node* Ref(char marker, int id)
    {
        return GTreeNode::NewColumnNode(marker + std::to_string(id) + ".");
    }

    GDocument& Document() { return *Brain().GetDocument(); }
    GDataWorld& World() { return *Brain().GetDataWorld(); }

    // Creates a named column and hands it to the data set. The tests use the returned pointer to
    // read the ID and do not delete it.
    GColumn* AddColumn(GDataSet* dataSet, const std::wstring& name)
    {
        auto* column = new GColumn(dataSet);
        column->SetName(name, false);
        dataSet->InsertObject(column, 0, false);
        return column;
    }

    // The document's constants replaced by the list, as the constants
    // dialog would leave them (which allows two of one name).
    void SetConstants(const std::vector<std::pair<std::wstring, double>>& list)
    {
        // The position in the list becomes the index that references use. With pi and g in the
        // list, "z0" means pi and "z1" means g, so reordering the list changes what existing nodes
        // refer to.
        SetDocumentConstants(Document(), list);
    }

    // Holds roots only, and may hold nulls. The destructor deletes what is in here.
    std::vector<Node*> mRoots;
};

// --- Text ---

TEST_F(TreeQueries, PrintsTreesAsTheParserBuildsThem)
{
    // 2*(x+1)
    Node* twice =
        GTreeNode::NewProductNode(Num(2), GTreeNode::NewParenthesesNode(GTreeNode::NewSumNode(X(), Num(1))));
    // -A*sin(B*t): the negation binds tighter than the product.
    Node* wave = GTreeNode::NewProductNode(
        GTreeNode::NewNegationNode(Name(83, "A")),
        GTreeNode::NewFunctionNode(5, GTreeNode::NewProductNode(Name(84, "B"), Name(89, "t"))));
    // (2^3)^2, a--b and x/y-z: no parentheses added.
    Node* powers = GTreeNode::NewPowerNode(GTreeNode::NewPowerNode(Num(2), Num(3)), Num(2));
    Node* minus = GTreeNode::NewDifferenceNode(Name(83, "a"), GTreeNode::NewNegationNode(Name(84, "b")));
    Node* quotient =
        GTreeNode::NewDifferenceNode(GTreeNode::NewQuotientNode(X(), Name(83, "y")), Name(84, "z"));
    Node* three = GTreeNode::NewFunctionNode(80, Name(83, "a"), Name(84, "b"), Name(85, "c"));
    // A null argument prints as nothing between its separators.
    Node* gap = new Node(80, 0.0, "");
    // The order of these three calls puts the null between a and c, which is what leaves the empty
    // place between the two separators.
    gap->AddChild(Name(83, "a"));
    NodeWithGap::AddGap(gap);
    gap->AddChild(Name(85, "c"));
    // A two-argument function whose arguments are themselves calls. It checks that separators are
    // written per call, and that a negation prints its sign without parentheses both around a call
    // and inside one.
    Node* nested = GTreeNode::NewFunctionNode(
        37, GTreeNode::NewFunctionNode(44, Ref('!', 5), Ref('!', 6)),
        GTreeNode::NewNegationNode(GTreeNode::NewFunctionNode(5, GTreeNode::NewNegationNode(X()))));

    // The printer does not add grouping that the tree implies. The power of (2^3) and 2 comes out
    // as "2^3^2", whereas "2*(x+1)" has its parentheses because an explicit parentheses node
    // stands in the tree. A tree that needs them must contain that node.
    const struct
    {
        Node* tree;
        const wchar_t* text;
    } cases[] = {
        {twice, L"2*(x+1)"},
        {wave, L"-A*sin(B*t)"},
        {powers, L"2^3^2"},
        {minus, L"a--b"},
        {quotient, L"x/y-z"},
        {three, L"StraightLineDistance(a, b, c)"},
        {gap, L"StraightLineDistance(a, , c)"},
        {nested, L"max2(derivative(, ), -sin(-x))"}, // no columns 5 and 6
    };
    for (const auto& c : cases)
    {
        Keep(c.tree);
        EXPECT_EQ(c.text, Text(c.tree)) << c.text;
        EXPECT_EQ(c.text, Text(c.tree, false)) << "the same names in an English interface";
    }

    // Appends: twice into one text holds the equation twice.
    std::wstring text = L">";
    // The text starts with ">" to show that earlier content is kept. The two calls add the
    // equation twice, and the null tree after them adds nothing.
    GTreeNode::TreeToString(twice, text, true, false, false, 0);
    GTreeNode::TreeToString(twice, text, true, false, false, 0);
    GTreeNode::TreeToString(nullptr, text, true, false, false, 0);
    EXPECT_EQ(L">2*(x+1)2*(x+1)", text);
}

// Every function name is found by its key's distance from ZUZI_sin, in the
// run of display names or in the run of their English twins: with display
// names that differ from the English ones the two runs must keep one order.
TEST_F(TreeQueries, FunctionNamesComeFromTheirRunInEitherLanguage)
{
    // The node gets an empty name and the value 0, so the printed name can come from the type
    // alone. The offset arguments are switched off because they concern the variable.
    const auto printed = [](int type, bool english)
    {
        const Node node(type, 0.0, "");
        return node.GetNodeTypeAsString(english, false, false, 0.0);
    };
    for (const FunctionKey& f : kFunctionKeys)
    {
        const std::wstring key = L"ZUZI_" + Wide(f.name);
        EXPECT_EQ(Wide(f.name), printed(f.type, true)) << f.name;
        // Compares the printed name with the string table as well as with the list above. A wrong
        // table entry and a wrong lookup therefore fail on different lines.
        EXPECT_EQ(GTextUtils::GetStringByKey((key + L"_ENGLISH").c_str()), printed(f.type, true)) << f.name;
        EXPECT_EQ(GTextUtils::GetStringByKey(key.c_str()), printed(f.type, false)) << f.name;
    }

    // Gives each display name the suffix "_lokal" and leaves the English keys alone. As the two
    // sets now differ, a lookup that lands in the wrong run, or one entry off, shows in the text:
    // type 5 must print "sin" in English and "sin_lokal" otherwise.
    std::string definitions = "ZUZI_LOCALIZED_LANGUAGE \"_TESTING\"\n";
    for (const FunctionKey& f : kFunctionKeys)
        definitions += std::string("ZUZI_") + f.name + " \"" + f.name + "_lokal\"\n";
    definitions += "ZUZI_last_function \"\"\n";
    // The override lasts as long as this object, so the nested call below is also printed with the
    // replaced names.
    OverriddenStringTables localized(definitions);
    for (const FunctionKey& f : kFunctionKeys)
    {
        EXPECT_EQ(Wide(f.name), printed(f.type, true)) << f.name;
        EXPECT_EQ(Wide(f.name) + L"_lokal", printed(f.type, false)) << f.name;
    }
    // A call within a call, to check that the language choice is passed down the walk and is not
    // applied to the outermost name alone.
    Node* call = Keep(GTreeNode::NewFunctionNode(36, GTreeNode::NewFunctionNode(8, X()), Num(2)));
    EXPECT_EQ(L"min2(exp(x), 2)", Text(call, true));
    EXPECT_EQ(L"min2_lokal(exp_lokal(x), 2)", Text(call, false));
}

// TTest has no display key: it prints by its English name in both forms, so
// that an equation using it parses again.
TEST_F(TreeQueries, TTestPrintsWithItsEnglishName)
{
    Node* call = Keep(GTreeNode::NewFunctionNode(81, Name(83, "a"), Name(84, "b"), Num(0.05), Num(2)));
    // Captures from before the first print to the last line of the test. The empty trace at the
    // end shows that the absent display key is not reported as an error in any of the steps
    // between.
    TraceCapture trace;
    EXPECT_EQ(L"TTest(a, b, 0.05, 2)", Text(call, true));
    EXPECT_EQ(L"TTest(a, b, 0.05, 2)", Text(call, false));
    // The English key does exist. Only the display key is absent, and the user-language form falls
    // back to the English name.
    EXPECT_EQ(L"TTest", GTextUtils::GetStringByKey(L"ZUZI_TTest_ENGLISH"));
    std::wstring name;
    GTreeNode::GetNonDifferentiableFunctionName(call, name);
    EXPECT_EQ(L"TTest", name);
    {
        // The braces end the override before the trace is checked. Inside them the interface
        // language is no longer English, which is where a lookup of the absent display key would
        // show.
        OverriddenStringTables localized("ZUZI_LOCALIZED_LANGUAGE \"_TESTING\"\n");
        EXPECT_EQ(L"TTest(a, b, 0.05, 2)", Text(call, false));
    }
    EXPECT_EQ(L"", trace.Text());
}

TEST_F(TreeQueries, NumbersInEitherForm)
{
    // The sum 0.1 + 0.2 is stored as slightly more than 0.3, so expecting "0.3" checks that
    // printing rounds off the binary error. For infinity, 1E+308*10 exceeds the largest double,
    // about 1.8E+308, so evaluating the text overflows to infinity again. The parentheses keep
    // that product a single operand inside a larger equation.
    const struct
    {
        double value;
        const wchar_t* english;
        const wchar_t* user; // for a user whose decimal mark is ","
    } cases[] = {
        {1.5, L"1.5", L"1,5"},
        {0.1 + 0.2, L"0.3", L"0,3"},
        {-2, L"-2", L"-2"},
        {1e20, L"1E+020", L"1E+020"},
        // No digit grouping, which would read back as separators.
        {1234567.25, L"1234567.25", L"1234567,25"},
        // The missing value reads back as itself, never as a name.
        {kNaN, L"#NAN", L"#NAN"},
        // An infinity: a product that overflows to it.
        {kInf, L"(1E+308*10)", L"(1E+308*10)"},
        {-kInf, L"(-1E+308*10)", L"(-1E+308*10)"},
    };
    for (const auto& c : cases)
    {
        // The number is printed as the right operand of x, so a negative value gives "x+-2" with
        // no parentheses around it.
        Node* sum = Keep(GTreeNode::NewSumNode(X(), Num(c.value)));
        EXPECT_EQ(std::wstring(L"x+") + c.english, Text(sum, true)) << c.english;
        EXPECT_EQ(std::wstring(L"x+") + c.english, Text(sum, false)) << c.english;
        // Lasts until the end of this pass, so the first two checks of the next case see the
        // decimal point again. Under the comma setting the English form must stay unchanged and
        // only the user's form may switch.
        ScopedCommaUser comma(*Brain().GetPreferences());
        EXPECT_EQ(std::wstring(L"x+") + c.english, Text(sum, true)) << c.english;
        EXPECT_EQ(std::wstring(L"x+") + c.user, Text(sum, false)) << c.english;
    }
}

TEST_F(TreeQueries, ConstantReferencesPrintTheConstantsName)
{
    SetConstants({{L"pi", kPi}, {L"g", 9.81}});
    // The text after the first letter is read as a number, so "z01" is index 1, and "zz" falls
    // back to index 0, which is pi. An index outside the list prints nothing and is not traced. A
    // name with the wrong first letter, or with nothing after it, prints nothing and is traced as
    // bad.
    const struct
    {
        const char* name;
        const wchar_t* text;
        const wchar_t* trace; // part of the trace, or null for none
    } cases[] = {
        {"z1", L"g", nullptr},
        {"z0", L"pi", nullptr},
        {"z01", L"g", nullptr},
        {"z2", L"", nullptr}, // a constant no longer there
        {"z-1", L"", nullptr},
        {"zz", L"pi", nullptr}, // not a number: index 0
        {"q", L"", L"Bad constant in GetNodeTypeAsString: q"},
        {"z", L"", L"Bad constant in GetNodeTypeAsString: z"},
    };
    for (const auto& c : cases)
    {
        TraceCapture trace;
        // The node's value of 1.0 appears in none of the expected texts. A named constant is
        // printed by its name, and a missing one as empty text, without falling back to the value.
        const Node node(90, 1.0, c.name);
        EXPECT_EQ(c.text, node.GetNodeTypeAsString(true, false, false, 0)) << c.name;
        EXPECT_EQ(c.text, node.GetNodeTypeAsString(false, false, false, 0)) << c.name;
        if (c.trace)
        {
            EXPECT_NE(std::wstring::npos, trace.Text().find(c.trace)) << trace.Text();
            EXPECT_NE(std::wstring::npos, trace.Text().find(L"GTreeNode::GetNodeTypeAsString")) << c.name;
        }
        else
            EXPECT_EQ(L"", trace.Text()) << c.name;
    }
    // Three constants take the indexes 0 to 2, so "z3" is the first index past the end. It must
    // give empty text and not read beyond the list.
    SetConstants({{L"pi", kPi}, {L"g", 9.81}, {L"k", 2}});
    EXPECT_EQ(L"", Node(90, 1.0, "z3").GetNodeTypeAsString(true, false, false, 0));

    // In English a constant prints by the English twin of its name.
    OverriddenStringTables localized("ZUZI_LOCALIZED_LANGUAGE \"_TESTING\"\n"
                                     "ZUZI_D_USER_PARAMETER_NAME1 \"Abstand1\"\n");
    // The document stores the name in the user's language. The English form has to find which
    // table entry has the text "Abstand1" and take that entry's English twin, here
    // "PhotogateDistance1".
    SetConstants({{L"pi", kPi}, {L"Abstand1", 0.5}});
    Node* sum = Keep(GTreeNode::NewSumNode(X(), Num(0.5, "z1")));
    EXPECT_EQ(L"x+PhotogateDistance1", Text(sum, true));
    EXPECT_EQ(L"x+Abstand1", Text(sum, false));
}

TEST_F(TreeQueries, TheVariableWithItsTimeOffset)
{
    // This string is the part after the "t" in the symbolic form, so the value "0" makes the
    // variable print as "(t-t0)".
    const std::wstring t0 = GTextUtils::GetStringByKey(L"ZUZI_TIME_OFFSET_T0");
    EXPECT_EQ(L"0", t0);
    // The sign of the offset is not folded in: -1 prints as "(t--1)". The number keeps six
    // significant digits, so 1234567 becomes "1.23457e+06", unlike a number node, which prints
    // 1234567.25 in full.
    const struct
    {
        bool show;
        bool symbolic;
        double offset;
        std::wstring text;
    } cases[] = {
        {false, false, 2.5, L"t"},
        {true, false, 2.5, L"(t-2.5)"},
        {true, false, -1, L"(t--1)"},
        {true, false, 0, L"(t-0)"},
        {true, false, 1234567.0, L"(t-1.23457e+06)"},
        {true, false, 0.000012345678, L"(t-1.23457e-05)"},
        {true, true, 2.5, L"(t-t" + t0 + L")"},
        // An offset read from a damaged file still prints as a number.
        {true, false, kNaN, L"(t-#NAN)"},
    };
    // The coefficient A stands beside the variable so that the expected text also shows that an
    // offset is attached to the variable alone.
    Node* tree = Keep(GTreeNode::NewProductNode(Name(83, "A"), Name(89, "t")));
    for (const auto& c : cases)
    {
        const std::wstring expected = L"A*" + c.text;
        EXPECT_EQ(expected, Text(tree, true, c.show, c.symbolic, c.offset)) << expected;
        EXPECT_EQ(expected, Text(tree, false, c.show, c.symbolic, c.offset)) << expected;
        // The number goes into text that is parsed again: "." for every user.
        ScopedCommaUser comma(*Brain().GetPreferences());
        EXPECT_EQ(expected, Text(tree, true, c.show, c.symbolic, c.offset)) << expected;
        EXPECT_EQ(expected, Text(tree, false, c.show, c.symbolic, c.offset)) << expected;
    }
}

TEST_F(TreeQueries, ColumnReferencesPrintTheColumnsName)
{
    GDataSet* run = World().CreateDataSet(L"Run 7");
    GColumn* speed = AddColumn(run, L"Speed");
    const std::wstring separator = GTextUtils::GetStringByKey(L"ZUZI_SEPARATOR");
    const std::string id = std::to_string(speed->GetID());
    // A reference works with or without its closing point. An ID must belong to a column: the data
    // set's own ID names an existing object and still prints nothing, as do an unknown ID and a
    // marker without a number.
    const struct
    {
        std::string reference;
        std::wstring text;
    } cases[] = {
        {"@" + id + ".", L"\"" + run->GetName() + separator + L"Speed\""},
        {"!" + id + ".", L"\"Speed\""},
        {"!" + id, L"\"Speed\""},
        {"!" + std::to_string(run->GetID()) + ".", L""}, // not a column
        {"!99999.", L""},                                // no object
        {"@", L""},
    };
    // The expected text above is built from the data set's actual name, so it would follow
    // silently if the world had changed it. This line pins the name itself.
    ASSERT_EQ(L"Run 7", run->GetName());
    for (const auto& c : cases)
    {
        Node* reference = Keep(Ref(c.reference));
        EXPECT_EQ(c.text, Text(reference, true)) << c.reference;
        EXPECT_EQ(c.text, Text(reference, false)) << c.reference;
    }
}

// The nodes whose text the walk writes itself, and the unset node.
TEST_F(TreeQueries, NodesWithoutATextOfTheirOwn)
{
    // The braces end this capture before the unset nodes are printed, since those do write to the
    // trace.
    Node* negated = Keep(GTreeNode::NewNegationNode(GTreeNode::NewParenthesesNode(X())));
    {
        TraceCapture trace;
        EXPECT_EQ(L"-(x)", Text(negated));
        EXPECT_EQ(L"", trace.Text()) << "parentheses and negation print without asking their node";
    }
    // An unset node prints as nothing, and the rest of the tree still prints.
    Node* unset = Keep(GTreeNode::NewSumNode(new Node(), GTreeNode::NewNegationNode(new Node())));
    // The operators still print when their operands have no text: the sum gives "+", the negation
    // gives "-", and the two unset nodes add nothing, which leaves "+-".
    TraceCapture trace;
    EXPECT_EQ(L"+-", Text(unset));
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Bad Node in GetNodeTypeAsString")) << trace.Text();

    // -1 is the unset type, 92 and 93 lie inside the range but have no text, and 96 is just past
    // 95, the last function type in the table above.
    for (int type : {-1, 92, 93, 96})
    {
        TraceCapture bad;
        EXPECT_EQ(L"", Node(type, 0, "").GetNodeTypeAsString(true, false, false, 0)) << type;
        EXPECT_NE(std::wstring::npos, bad.Text().find(L"Bad Node in GetNodeTypeAsString")) << type;
        EXPECT_NE(std::wstring::npos, bad.Text().find(L"GTreeNode::GetNodeTypeAsString")) << type;
    }
    // Indexed by node type, so the order here must follow the types 0 to 4.
    const std::wstring signs[] = {L"+", L"-", L"*", L"/", L"^"};
    for (int type = 0; type <= 4; ++type)
        EXPECT_EQ(signs[type], Node(type, 0, "").GetNodeTypeAsString(false, false, false, 0));
    // Time offset display is switched on with an offset of 3, yet the coefficient prints its bare
    // name.
    EXPECT_EQ(L"Kappa", Node(88, 0, "Kappa").GetNodeTypeAsString(true, true, false, 3));
}

// --- Names and references ---

TEST_F(TreeQueries, CoefficientNames)
{
    // A*x+a, then B*(A+c)
    Node* first = Keep(GTreeNode::NewSumNode(GTreeNode::NewProductNode(Name(83, "A"), X()), Name(84, "a")));
    // A has type 84 here and 83 in the first tree. The list goes by name and not by type, so A is
    // not added a second time. Case matters, though: "A" and "a" are two entries.
    Node* second = Keep(GTreeNode::NewProductNode(
        Name(83, "B"), GTreeNode::NewParenthesesNode(GTreeNode::NewSumNode(Name(84, "A"), Name(85, "c")))));
    std::vector<std::wstring> names;
    // The list is added to and not cleared, which is how the names of several equations are
    // gathered into one list in the order they are first met. The variable x is not a coefficient
    // and stays out.
    GTreeNode::GetCoefficientNames(first, &names);
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"a"}), names);
    GTreeNode::GetCoefficientNames(second, &names);
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"a", L"B", L"c"}), names);
    GTreeNode::GetCoefficientNames(nullptr, &names);
    EXPECT_EQ(4u, names.size());
    EXPECT_ASSERTION(GTreeNode::GetCoefficientNames(first, nullptr), "GTreeNode::GetCoefficientNames");
}

TEST_F(TreeQueries, MathConstantNames)
{
    // z0*x + z9 - z0 + 2: constant 0 twice, index 9 missing.
    Node* tree = Keep(GTreeNode::NewSumNode(
        GTreeNode::NewDifferenceNode(
            GTreeNode::NewSumNode(GTreeNode::NewProductNode(Num(3.14, "z0"), X()), Num(0, "z9")),
            Num(3.14, "z0")),
        Num(2)));
    // Stands for the document's constants: the index in a node's name selects an entry here. The
    // plain 2 at the end of the tree has no name and adds nothing to the result.
    const std::vector<std::wstring> all = {L"pi", L"g"};
    std::vector<std::wstring> names;
    GTreeNode::GetMathConstantNames(tree, all, &names);
    EXPECT_EQ((std::vector<std::wstring>{L"pi", L""}), names);
    // Names already listed stay once; every missing index adds an empty text.
    GTreeNode::GetMathConstantNames(tree, all, &names);
    // The second walk finds pi in the list and skips it, but adds another empty text for index 9.
    // The length of the list is therefore not a count of different constants.
    EXPECT_EQ((std::vector<std::wstring>{L"pi", L"", L""}), names);
    names.clear();
    Node* negative = Keep(GTreeNode::NewProductNode(Num(1, "z-1"), Num(1, "z1")));
    GTreeNode::GetMathConstantNames(negative, all, &names);
    EXPECT_EQ((std::vector<std::wstring>{L"", L"g"}), names);
    EXPECT_ASSERTION(GTreeNode::GetMathConstantNames(tree, all, nullptr), "GTreeNode::GetMathConstantNames");
}

TEST_F(TreeQueries, ColumnIDsOfReferencesAndOfTheDataSetFunctions)
{
    // The Time IDs are gathered in the order the data sets are created, which is also the order
    // expected of a data set function below.
    std::vector<int> times;
    for (const wchar_t* name : {L"Run A", L"Run B", L"Run C"})
    {
        GDataSet* dataSet = World().CreateDataSet(name);
        AddColumn(dataSet, L"Other");
        times.push_back(AddColumn(dataSet, L"Time")->GetID());
    }
    ASSERT_EQ(times, World().GetColumnIDsByName(L"Time")) << "no other Time column in the world";
    const int other = World().GetColumnIDsByName(L"Other").front();

    // A data set function first adds the ID of every column that shares its argument's name, in
    // all data sets, and then the walk reaches the argument and adds its own ID. That is why Run
    // B's Time is listed twice. With an unknown column, the first step gives 0 and the second
    // still gives 99999. A plain number gives just the 0, because it is no reference.
    const struct
    {
        Node* tree;
        std::vector<int> ids;
    } cases[] = {
        // dataSets("Run B|Time"): the three, then the argument's own ID again.
        {GTreeNode::NewFunctionNode(40, Ref('@', times[1])), {times[0], times[1], times[2], times[1]}},
        {GTreeNode::NewFunctionNode(41, Ref('!', times[2]), Num(2), Num(0)),
         {times[0], times[1], times[2], times[2]}},
        // An argument that names no column, or is no reference, gives 0.
        {GTreeNode::NewFunctionNode(40, Ref('!', 99999)), {0, 99999}},
        {GTreeNode::NewFunctionNode(40, Num(5)), {0}},
        // Duplicates stay, in pre-order.
        {GTreeNode::NewSumNode(Ref('!', other), GTreeNode::NewProductNode(Ref('!', other), Ref('@', 12))),
         {other, other, 12}},
        {GTreeNode::NewSumNode(X(), Num(1)), {}},
        // A value no ID can have is no column.
        {GTreeNode::NewSumNode(new Node(91, kNaN, ""), new Node(91, 1e12, "")), {0, 0}},
        {new Node(91, -3.9, "!3."), {-3}},
    };
    for (const auto& c : cases)
    {
        Keep(c.tree);
        // Starts with an entry no tree produces here, to show that IDs are appended and that what
        // the caller already had survives. For a reference, the node's value counts and not its
        // text: -3.9 is cut towards zero to -3, although the name says "!3.".
        std::vector<int> ids = {-5};
        GTreeNode::GetColumnIDs(c.tree, ids);
        std::vector<int> expected = {-5};
        expected.insert(expected.end(), c.ids.begin(), c.ids.end());
        EXPECT_EQ(expected, ids) << Text(c.tree);
    }
}

TEST_F(TreeQueries, FlagsAreOnlySetOrOnlyCleared)
{
    Node* plain = Keep(GTreeNode::NewFunctionNode(5, GTreeNode::NewProductNode(Name(83, "A"), Num(2))));
    Node* withVariable = Keep(GTreeNode::NewSumNode(Name(83, "A"), GTreeNode::NewNegationNode(X())));
    Node* withDataSets = Keep(GTreeNode::NewSumNode(
        Num(1), GTreeNode::NewFunctionNode(32, GTreeNode::NewFunctionNode(40, Ref('!', 3)))));
    Node* withAnalysis = Keep(GTreeNode::NewFunctionNode(41, Ref('!', 3), Num(1), Num(0)));
    // A seventh coefficient leaves an unset node.
    Node* withUnset =
        Keep(GTreeNode::NewSumNode(Name(83, "A"), GTreeNode::NewParenthesesNode(Name(-1, "G"))));

    // The three flags are independent of each other. A data set function does not count as the
    // variable, and an unset node affects validity alone. A null tree contains nothing and is
    // valid.
    const struct
    {
        Node* tree;
        bool variable;
        bool dataSets;
        bool valid;
    } cases[] = {
        {plain, false, false, true},       {withVariable, true, false, true},
        {withDataSets, false, true, true}, {withAnalysis, false, true, true},
        {withUnset, false, false, false},  {nullptr, false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Text(c.tree));
        // Each query runs with its flag starting at false and at true. The two searches can only
        // turn it to true, and the validity check can only turn it to false. A caller must
        // therefore start with false for the searches and true for validity, or the answer is
        // lost.
        for (bool before : {false, true})
        {
            bool variable = before;
            GTreeNode::ContainsVariable(c.tree, variable);
            EXPECT_EQ(before || c.variable, variable);
            bool dataSets = before;
            GTreeNode::ContainsDataSetFunction(c.tree, dataSets);
            EXPECT_EQ(before || c.dataSets, dataSets);
            bool valid = before;
            GTreeNode::IsTreeValid(c.tree, &valid);
            EXPECT_EQ(before && c.valid, valid);
        }
    }
    EXPECT_ASSERTION(GTreeNode::IsTreeValid(plain, nullptr), "GTreeNode::IsTreeValid");
}

TEST_F(TreeQueries, NonDifferentiableFunctionName)
{
    // The walk goes through differentiable functions, so sin(period(...)) gives "period", but
    // stops at the first one that is not differentiable, so abs(floor(x)) gives "abs". Siblings
    // are still visited and each find overwrites the last, which makes "floor" the answer in the
    // first case.
    const struct
    {
        Node* tree;
        const wchar_t* name; // the text stays "before" when null
    } cases[] = {
        // The last one met, and nothing inside one.
        {GTreeNode::NewSumNode(GTreeNode::NewFunctionNode(31, GTreeNode::NewFunctionNode(19, X())),
                               GTreeNode::NewFunctionNode(29, X())),
         L"floor"},
        {GTreeNode::NewFunctionNode(19, GTreeNode::NewFunctionNode(29, X())), L"abs"},
        {GTreeNode::NewFunctionNode(5, GTreeNode::NewFunctionNode(94, X(), Num(1), Num(2), Num(3), Num(4))),
         L"period"},
        {GTreeNode::NewFunctionNode(14, X(), GTreeNode::NewFunctionNode(8, X())), nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        Keep(c.tree);
        std::wstring name = L"before";
        GTreeNode::GetNonDifferentiableFunctionName(c.tree, name);
        EXPECT_EQ(c.name ? c.name : L"before", name) << Text(c.tree);
    }
    // The name in the user's language.
    OverriddenStringTables localized("ZUZI_LOCALIZED_LANGUAGE \"_TESTING\"\nZUZI_abs \"Betrag\"\n");
    std::wstring name;
    // The tree from the table is still alive, because the fixture deletes kept trees only when the
    // test ends.
    GTreeNode::GetNonDifferentiableFunctionName(cases[1].tree, name);
    EXPECT_EQ(L"Betrag", name);
}

// --- Rewriting ---

class CoefficientsForConstants : public TreeQueries
{
protected:
    // A*x + B*x^2 + K*B
    Node* Build()
    {
        // B occurs twice with the same type, and K has the type directly above it. A replacement
        // must reach both occurrences and then move K down.
        return Keep(GTreeNode::NewSumNode(
            GTreeNode::NewSumNode(
                GTreeNode::NewProductNode(Name(83, "A"), X()),
                GTreeNode::NewProductNode(Name(84, "B"), GTreeNode::NewPowerNode(X(), Num(2)))),
            GTreeNode::NewProductNode(Name(85, "K"), Name(84, "B"))));
    }
    // Lists nodes as type:name=value, grouped by type and not by place in the tree, so "84:K=0" is
    // coefficient K of type 84. The exponent 2 has no name and appears as "90:=2". Types outside
    // the four in the loop are left out.
    static std::string Shape(Node* tree)
    {
        std::vector<Node*> nodes;
        std::string shape;
        for (int type : {83, 84, 85, 90})
        {
            nodes.clear();
            GTreeNode::GetNodesOfType(type, tree, nodes);
            for (const Node* node : nodes)
                shape += std::to_string(type) + ":" + node->GetName() + "=" + Plain(node->GetValue()) + " ";
        }
        return shape;
    }
};

TEST_F(CoefficientsForConstants, AConstantTakesTheCoefficientsPlace)
{
    SMathConstant b;
    b.name = L"B";
    b.value = 2.5;

    SetConstants({{L"pi", kPi}, {L"B", 2.5}});
    Node* tree = Build();
    GTreeNode::UseConstantForCoefficient(tree, b);
    // Both B nodes become number nodes that refer to constant 1, and K moves from 85 to 84 to fill
    // the type that B gave up. The text still reads B, now taken from the constant's name.
    EXPECT_EQ("83:A=0 84:K=0 90:z1=2.5 90:=2 90:z1=2.5 ", Shape(tree));
    EXPECT_EQ(L"A*x+B*x^2+K*B", Text(tree));

    // Of two constants of the name, the last one.
    SetConstants({{L"pi", kPi}, {L"B", 1}, {L"g", 9.81}, {L"B", 2.5}});
    tree = Build();
    GTreeNode::UseConstantForCoefficient(tree, b);
    EXPECT_EQ("83:A=0 84:K=0 90:z3=2.5 90:=2 90:z3=2.5 ", Shape(tree));

    // Without a constant of the name the tree stays as it was.
    SetConstants({{L"pi", kPi}, {L"b", 2.5}});
    tree = Build();
    const std::string before = Shape(tree);
    GTreeNode::UseConstantForCoefficient(tree, b);
    EXPECT_EQ(before, Shape(tree));
    GTreeNode::UseConstantForCoefficient(nullptr, b);
}

TEST_F(CoefficientsForConstants, StepsOfTheReplacement)
{
    SetConstants({{L"pi", kPi}, {L"B", 2.5}});
    SMathConstant b;
    b.name = L"B";
    b.value = 2.5;
    Node* tree = Build();
    int replaced = -1;
    GTreeNode::ReplaceCoeficientToConstant(tree, b, replaced);
    // Reports the type that was freed. This step alone leaves K at 85. Closing the gap is the
    // separate renumbering step tested next, and UseConstantForCoefficient gives the result of
    // both.
    EXPECT_EQ(84, replaced);
    EXPECT_EQ("83:A=0 85:K=0 90:z1=2.5 90:=2 90:z1=2.5 ", Shape(tree));
    // Everything above the type moves down one; the type itself stays.
    Node* other =
        Keep(GTreeNode::NewSumNode(Name(84, "P"), GTreeNode::NewSumNode(Name(86, "Q"), Name(88, "R"))));
    // Each type above 84 drops by exactly one: 86 becomes 85 and 88 becomes 87. The types are not
    // packed together, so the gap that was there before remains.
    GTreeNode::RenumberCoefficientsAbove(other, 84);
    EXPECT_EQ(L"P+Q+R", Text(other));
    std::vector<Node*> list;
    GTreeNode::GetCoefficientNodes(other, list);
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(84, list[0]->GetNodeType());
    EXPECT_EQ(85, list[1]->GetNodeType());
    EXPECT_EQ(87, list[2]->GetNodeType());

    // Two coefficients of one name must have one type.
    Node* clash = Keep(GTreeNode::NewSumNode(Name(83, "B"), Name(84, "B")));
    // With B under both 83 and 84, no single type could be reported as freed for the renumbering.
    // The assertion is raised in the inner step, hence the other method's name.
    EXPECT_ASSERTION(GTreeNode::UseConstantForCoefficient(clash, b),
                     "GTreeNode::ReplaceCoeficientToConstant");
}

TEST_F(TreeQueries, ConstantIndexesFollowTheMap)
{
    // z0 + z1*z0 + z5 + 2
    Node* tree = Keep(GTreeNode::NewSumNode(
        GTreeNode::NewSumNode(GTreeNode::NewSumNode(Num(3.14, "z0"), GTreeNode::NewProductNode(
                                                                         Num(9.81, "z1"), Num(3.14, "z0"))),
                              Num(7, "z5")),
        Num(2)));
    // Each node must be looked up once, by its old index. Applying the two entries one after the
    // other would send z0 to z1 and then back to z0.
    const std::map<int, int> swap = {{0, 1}, {1, 0}};
    TraceCapture trace;
    GTreeNode::ChangeConstantIndex(tree, &swap);
    std::vector<Node*> numbers;
    GTreeNode::GetNodesOfType(90, tree, numbers);
    std::string names;
    for (const Node* node : numbers)
        names += node->GetName() + "=" + Plain(node->GetValue()) + " ";
    // Only the names change: the node with 3.14 keeps its value and is now called z1. Index 5 is
    // not in the map, so that node stays as it was and the trace reports it. The unnamed 2 is left
    // alone.
    EXPECT_EQ("z1=3.14 z0=9.81 z1=3.14 z5=7 =2 ", names);
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Bad Constant!"));
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"GTreeNode::ChangeConstantIndex"));
    EXPECT_ASSERTION(GTreeNode::ChangeConstantIndex(tree, nullptr), "GTreeNode::ChangeConstantIndex");
}

TEST_F(TreeQueries, ColumnIDsFollowARenumbering)
{
    // !12. + @12.*@120. - !7. + dataSets(!12.)
    Node* tree = Keep(GTreeNode::NewSumNode(
        GTreeNode::NewDifferenceNode(
            GTreeNode::NewSumNode(Ref("!12."), GTreeNode::NewProductNode(Ref("@12."), Ref("@120."))),
            Ref("!7.")),
        GTreeNode::NewFunctionNode(40, Ref("!12."))));
    // The pair is the old ID and the new one. The whole number is compared, so 120 is untouched
    // although it begins with 12. Each reference keeps its marker, and its name and value change
    // together: printing goes by the name and GetColumnIDs by the value, so changing one alone
    // would make them disagree.
    GTreeNode::ChangeColumnID(tree, {12, 40});
    std::vector<Node*> references;
    GTreeNode::GetNodesOfType(91, tree, references);
    std::string seen;
    for (const Node* node : references)
        seen += node->GetName() + "=" + std::to_string(int(node->GetValue())) + " ";
    EXPECT_EQ("!40.=40 @40.=40 @120.=120 !7.=7 !40.=40 ", seen);

    // The text names the renumbered column, as the values do.
    GDataSet* run = World().CreateDataSet(L"Run R");
    GColumn* before = AddColumn(run, L"Before");
    GColumn* after = AddColumn(run, L"After");
    Node* reference = Keep(GTreeNode::NewFunctionNode(40, Ref('!', before->GetID())));
    GTreeNode::ChangeColumnID(reference, {before->GetID(), after->GetID()});
    EXPECT_EQ(L"dataSets(\"After\")", Text(reference));
    std::vector<int> ids;
    GTreeNode::GetColumnIDs(reference, ids);
    // The ID appears twice because dataSets adds the one column named "After" and the walk then
    // adds the argument itself.
    EXPECT_EQ((std::vector<int>{after->GetID(), after->GetID()}), ids);
}

// --- Rows a live value needs ---

TEST_F(TreeQueries, LiveValueWindows)
{
    // Two different sizes, so that the expected windows show which setting a function reads.
    // Neither setting affects the time-shift derivatives, whose window is 3.
    Document().SetNumDerivativePoints(7);
    Document().SetNumSmoothingPoints(5);
    const auto derivative = [](Node* y) { return GTreeNode::NewFunctionNode(44, y, X()); };
    // Nested windows overlap in one row, so their sizes add up less one: a derivative of a
    // derivative needs 7 + 7 - 1 = 13 rows, and smoothing a derivative needs 5 + 7 - 1 = 11. A
    // window of 0 means every row and wins over any other, whether it comes from an argument or
    // from a neighbouring branch.
    const struct
    {
        Node* tree;
        int window;
    } cases[] = {
        {derivative(Name(83, "y")), 7},
        {derivative(derivative(Name(83, "y"))), 13},
        {GTreeNode::NewFunctionNode(47, Ref('!', 1), Ref('!', 2)), 7},
        {GTreeNode::NewFunctionNode(48, X(), Name(89, "t")), 3},
        {GTreeNode::NewFunctionNode(42, X()), 5},
        {GTreeNode::NewFunctionNode(43, X(), Name(89, "t")), 5},
        {GTreeNode::NewFunctionNode(42, derivative(X())), 11},
        {GTreeNode::NewFunctionNode(5, X()), 1},
        {GTreeNode::NewSumNode(X(), Num(1)), 1},
        {Ref('!', 3), 1},
        {GTreeNode::NewFunctionNode(31, X()), 0},
        {GTreeNode::NewFunctionNode(5, GTreeNode::NewFunctionNode(31, X())), 0},
        {GTreeNode::NewSumNode(GTreeNode::NewFunctionNode(42, X()),
                               GTreeNode::NewFunctionNode(82, X(), X(), X())),
         0},
        {nullptr, 1},
    };
    for (const auto& c : cases)
    {
        Keep(c.tree);
        // A starting value no tree can give, to show that the result is set and not added to. A
        // null tree sets it as well, to 1.
        int window = -7;
        GTreeNode::GetTreeWindow(c.tree, window);
        EXPECT_EQ(c.window, window) << Text(c.tree);
    }

    // The whole-column functions need every row.
    for (int type = -1; type <= 95; ++type)
    {
        // Written out apart from the code under test. The loop also covers the unset type, the
        // operators and the leaves, which need a single row.
        const bool whole = (type >= 31 && type <= 34) || (type >= 38 && type <= 41) || type == 50 ||
                           type == 51 || (type >= 54 && type <= 60) || type == 82;
        const int expected = whole                        ? 0
                             : (type == 42 || type == 43) ? 5
                             : (type >= 44 && type <= 47) ? 7
                             : (type == 48 || type == 49) ? 3
                                                          : 1;
        EXPECT_EQ(expected, Node(type, 0, "").GetFunctionWindow()) << type;
    }
}

// Unit conversions and tools hold trees before there is a brain: no
// constants, one row per function, nothing rewritten, nothing fails.
TEST(TreesWithoutADocument, AnswerAsADocumentWithoutConstants)
{
    // Needs a process state in which no brain is left from an earlier fixture. Stops here
    // otherwise, since the answers below would then come from that brain's document.
    ASSERT_EQ(nullptr, GetAppBrain());
    Node* tree = GTreeNode::NewSumNode(
        GTreeNode::NewFunctionNode(44, GTreeNode::NewNamedNode(83, "B"), GTreeNode::NewNamedNode(89, "x")),
        GTreeNode::NewNumberNode(2, "z0"));
    std::wstring text;
    GTreeNode::TreeToString(tree, text, true, false, false, 0);
    // With no constants to look in, "z0" prints nothing, which leaves the plus sign at the end.
    EXPECT_EQ(L"derivative(B, x)+", text);
    int window = 0;
    GTreeNode::GetTreeWindow(tree, window);
    // The derivative takes its width from the document's setting. Without a document it counts as
    // one row, not 0, which would mean every row.
    EXPECT_EQ(1, window);
    SMathConstant b;
    b.name = L"B";
    GTreeNode::UseConstantForCoefficient(tree, b);
    // The first child is the derivative and its first child is B, which must still be coefficient
    // 83.
    EXPECT_EQ(83, tree->GetChild(0)->GetChild(0)->GetNodeType());
    // There is no fixture to keep this tree, so the test deletes it and clears the created nodes
    // itself.
    GTreeNode::DeleteTree(tree);
    GTreeNode::ClearCreatedNodes();
}

TEST(TreeNumbers, IsFiniteNumber)
{
    // Covers both ends of the finite range: a value near the largest magnitude and the smallest
    // positive denormal, which must not be mistaken for an invalid number.
    const struct
    {
        double value;
        bool finite;
    } cases[] = {{0, true},     {-1e308, true}, {std::numeric_limits<double>::denorm_min(), true},
                 {kNaN, false}, {kInf, false},  {-kInf, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.finite, GTreeNode::IsFiniteNumber(c.value)) << c.value;
}
} // namespace
