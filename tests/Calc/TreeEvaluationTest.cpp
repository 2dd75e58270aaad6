// Tree evaluation over columns (the node types' dispatch, column references,
// negation, missing arguments, bad nodes) and parsed equations evaluated end
// to end, over columns, as models at one x and as unit conversions, also on
// two threads at once.
#include "BrainFixture.h"
#include "GDocument.h"
#include "GParser.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GTreeValue.h"
#include "SColumnValues.h"
#include "SUnitChange.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Node = GTreeNode;
// Stands for a missing row in the columns, and presets outputs so that one never written cannot
// pass for a finite result.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Allocates a node without children. The caller holds a raw pointer; the tests hand the root of a
// finished tree to DeleteTree. Value and name have defaults because operator nodes are told apart
// by their type alone.
Node* Leaf(int type, double value = 0.0, const char* name = "")
{
    return new Node(type, value, name);
}

// Adds the children in operand order, which matters for differences and quotients: type 3 with
// column 12 and then 0 is x / 0. Returning the parent lets a whole tree be written as one nested
// expression.
Node* With(Node* parent, std::initializer_list<Node*> children)
{
    for (Node* child : children)
        parent->AddChild(child);
    return parent;
}

// A column reference is a node of type 91 that carries the ID twice, as its value and as the text
// used in equations: 5 becomes "!5.".
Node* Column(int id)
{
    return Leaf(91, id, ("!" + std::to_string(id) + ".").c_str());
}

// Values with NaN equal to NaN, as the missing value.
void ExpectValues(const std::vector<double>& expected, const std::vector<double>& actual, const char* name)
{
    // A size mismatch ends this function before the loop can index past the shorter vector. The
    // calling test goes on.
    ASSERT_EQ(expected.size(), actual.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        // NaN is unequal even to itself, so EXPECT_DOUBLE_EQ would fail on two missing values;
        // they need a check of their own.
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(actual[i])) << name << " row " << i;
        else
            EXPECT_DOUBLE_EQ(expected[i], actual[i]) << name << " row " << i;
    }
}

class TreeEvaluation : public ::testing::Test
{
protected:
    // Runs after each test, also after one that a failed assertion has ended early.
    ~TreeEvaluation() override { GTreeNode::ClearCreatedNodes(); }

    // The lengths differ so that a sum shows which column decides the number of rows, and ID 12
    // occurs twice so that a lookup shows which record is taken.
    const std::vector<SColumnValues> mColumns{{5, {1.0, -2.0, kNaN}}, {12, {4.0, 5.0}}, {12, {99.0}}};
};

// The type codes used here are 0 to 3 for plus, minus, times and divided by, 5 sine, 6 cosine, 13
// arctangent, 81 TTest, 90 a number, 91 a column, 92 parentheses and 93 negation. Column 5 plus
// column 12 gives 1 + 4 and -2 + 5, and the third row of column 5 is dropped.
TEST_F(TreeEvaluation, OverColumns)
{
    const struct
    {
        const char* name;
        Node* tree;
        // Decides which of the next two fields is compared; the other is a filler.
        bool scalar;
        double value;               // when scalar
        std::vector<double> values; // otherwise
        // Only a plain reference, alone or in parentheses, keeps its column's ID. A computed
        // result has 0, and so has a reference that finds no column.
        int columnID;
    } cases[] = {
        {"a column's own values", Column(5), false, 0, {1, -2, kNaN}, 5},
        {"the first record of an ID", Column(12), false, 0, {4, 5}, 12},
        {"12.9 finds ID 12", Leaf(91, 12.9, "!12."), false, 0, {4, 5}, 12},
        {"an ID not among the records: an empty column", Column(7), false, 0, {}, 0},
        {"NaN names no column", Leaf(91, kNaN), false, 0, {}, 0},
        {"-x", With(Leaf(93), {Column(5)}), false, 0, {-1, 2, kNaN}, 0},
        {"-(3)", With(Leaf(93), {With(Leaf(92), {Leaf(90, 3)})}), true, -3, {}, 0},
        {"(x) keeps the column's ID", With(Leaf(92), {Column(12)}), false, 0, {4, 5}, 12},
        {"x + y: the shorter wins, ID 0", With(Leaf(0), {Column(5), Column(12)}), false, 0, {5, 3}, 0},
        {"2 * x - 1",
         With(Leaf(1), {With(Leaf(2), {Leaf(90, 2), Column(5)}), Leaf(90, 1)}),
         false,
         0,
         {1, -5, kNaN},
         0},
        {"x / 0", With(Leaf(3), {Column(12), Leaf(90, 0)}), false, 0, {kNaN, kNaN}, 0},
        {"sin(y) in radians", With(Leaf(5), {Column(12)}), false, 0, {std::sin(4.0), std::sin(5.0)}, 0},
        {"atan(1)", With(Leaf(13), {Leaf(90, 1)}), true, std::atan(1.0), {}, 0},
        // Fewer children than the node type takes: a scalar 0 for each.
        {"x / (missing)", With(Leaf(3), {Column(12)}), false, 0, {kNaN, kNaN}, 0},
        {"a difference without children: 0 - 0", Leaf(1), true, 0, {}, 0},
        {"cos of nothing", Leaf(6), true, 1, {}, 0},
        {"TTest", With(Leaf(81), {Column(5), Column(12), Column(5), Column(12)}), true, 0, {}, 0},
    };
    // The unit is not part of the tree, so it has to be set before the sine of 4 and 5 is
    // evaluated.
    GDocument::SetUseRadians(true);
    for (const auto& c : cases)
    {
        // Declared inside the loop so that no case sees the result of the one before; evaluation
        // can leave a result untouched, as the null tree below shows.
        GTreeValue result;
        GTreeNode::EvaluateTree(c.tree, mColumns, &result);
        EXPECT_EQ(c.scalar, result.IsScalar) << c.name;
        if (c.scalar && std::isnan(c.value))
            EXPECT_TRUE(std::isnan(result.Scalar)) << c.name;
        else if (c.scalar)
            EXPECT_DOUBLE_EQ(c.value, result.Scalar) << c.name;
        else
            ExpectValues(c.values, result.Values, c.name);
        EXPECT_EQ(c.columnID, result.ColumnID) << c.name;
        // The whole table of trees is built before the loop starts, and each tree is released once
        // its case is checked.
        GTreeNode::DeleteTree(c.tree);
    }
    // A null tree leaves the fresh value.
    GTreeValue result;
    GTreeNode::EvaluateTree(nullptr, mColumns, &result);
    EXPECT_TRUE(result.IsScalar);
    EXPECT_EQ(0.0, result.Scalar);
}

// Every node type has its step: only coefficients, the variable and codes
// that are no node type are bad nodes, traced and leaving the result.
TEST_F(TreeEvaluation, EveryNodeTypeHasItsStep)
{
    // Starts one below the first code and ends one above the last, so both edges of the valid
    // range are covered.
    for (int type = -1; type <= GTreeNode::kLastType + 1; ++type)
    {
        // The value and name suit both kinds of leaf: type 90 reads as the number 5, type 91 as a
        // reference to column 5, which exists.
        Node* node = Leaf(type, 5, "!5.");
        for (int i = 0; i < GTreeNode::GetArity(type); ++i)
            node->AddChild(Column(5));
        // Starts from 42 because a fresh value is already a scalar 0; an untouched result could
        // not be told from a computed 0.
        GTreeValue result = GTreeValue::MakeScalar(42);
        // Created anew for each type and before the evaluation, so the text searched below belongs
        // to this node alone.
        const TraceCapture trace;
        GTreeNode::EvaluateTree(node, mColumns, &result);
        const bool bad = type == -1 || (type >= 83 && type <= 89) || type > GTreeNode::kLastType;
        EXPECT_EQ(bad, trace.Text().find(L"Bad Node in EvaluateTree") != std::wstring::npos)
            << type << ": " << GTextUtils::ConvertWideToNarrow(trace.Text());
        if (bad)
        {
            EXPECT_TRUE(result.IsScalar) << type;
            EXPECT_EQ(42.0, result.Scalar) << type;
        }
        GTreeNode::DeleteTree(node);
    }
    // Inside a tree a bad node is the parent's fresh scalar 0: x + 1 gives 1.
    Node* tree = With(Leaf(0), {Leaf(89, 0, "x"), Leaf(90, 1)});
    GTreeValue result;
    GTreeNode::EvaluateTree(tree, mColumns, &result);
    EXPECT_EQ(1.0, result.Scalar);
    GTreeNode::DeleteTree(tree);
}

// Parsed equations, evaluated end to end.
class ParsedEquations : public BrainFixture
{
protected:
    // Brain() is called here so that it has run before a test body parses its first equation.
    ParsedEquations() { Brain(); }
    ~ParsedEquations() override
    {
        // The loops over both units end in degrees, so radians are put back for the tests that
        // follow.
        GDocument::SetUseRadians(true);
        GTreeNode::ClearCreatedNodes();
    }
};

TEST_F(ParsedEquations, OverColumnsInBothAngleUnits)
{
    // The shared pointer owns the parsed tree, so these tests have no DeleteTree call of their
    // own.
    const std::shared_ptr<Node> tree = GTreeNode::ShareTree(GParser::ParseEquation(L"2*!1.+sin(!2.)"));
    ASSERT_NE(nullptr, tree);
    const std::vector<SColumnValues> columns{{1, {0.5, 1.0, kNaN, 3.0}}, {2, {30.0, kNaN, 90.0}}};
    // The same tree is evaluated in both units, so the unit must take effect during evaluation and
    // not while parsing. In degrees the first row is 2 * 0.5 + sin(30) = 1.5.
    for (bool radians : {true, false})
    {
        GDocument::SetUseRadians(radians);
        const double scale = radians ? 1.0 : 3.141592653589793 / 180;
        std::vector<double> expected;
        // Column 2 has three rows and column 1 four, so three are expected. Rows 2 and 3 are
        // missing because one of the two columns is NaN there.
        for (std::size_t i = 0; i < 3; ++i)
        {
            const double b = columns[1].values[i];
            expected.push_back(2 * columns[0].values[i] + (std::isfinite(b) ? std::sin(b * scale) : kNaN));
        }
        GTreeValue result;
        GTreeNode::EvaluateTree(tree.get(), columns, &result);
        EXPECT_FALSE(result.IsScalar);
        EXPECT_EQ(0, result.ColumnID);
        ExpectValues(expected, result.Values, radians ? "radians" : "degrees");
    }
}

// The coefficients are passed in the order A, B: with 3 and 0.5 at x = 2 the model is 3 * exp(1).
// For a conversion x is the value to convert, so 100 gives 100 * 1.8 + 32 = 212.
TEST_F(ParsedEquations, ModelsAndUnitConversionsAtOneX)
{
    const std::shared_ptr<Node> model =
        GTreeNode::ShareTree(GParser::ParseFunctionEquation(L"A*exp(B*x)", L"x"));
    ASSERT_NE(nullptr, model);
    double value = kNaN;
    GTreeNode::EvaluateTreeAtX(model.get(), 2.0, {3.0, 0.5}, &value);
    EXPECT_DOUBLE_EQ(3.0 * std::exp(1.0), value);

    SUnitChange fahrenheit;
    fahrenheit.conversion.expression =
        GTreeNode::ShareTree(GParser::ParseFunctionEquation(L"x*1.8+32", L"x"));
    ASSERT_NE(nullptr, fahrenheit.conversion.expression);
    EXPECT_DOUBLE_EQ(212.0, fahrenheit.Convert(100.0));
    EXPECT_DOUBLE_EQ(32.0, fahrenheit.Convert(0.0));

    SUnitChange broken;
    // The equation parses, so the tree is not null; the division fails only when a value is
    // converted, and Convert then returns NaN.
    broken.conversion.expression = GTreeNode::ShareTree(GParser::ParseFunctionEquation(L"x/0", L"x"));
    ASSERT_NE(nullptr, broken.conversion.expression);
    EXPECT_TRUE(std::isnan(broken.Convert(100.0)));
}

// Long columns are evaluated in parts on several threads: the column must
// be the one the rows give evaluated a short stretch at a time (short
// stretches are evaluated whole), in both angle units, with the shorter
// column deciding the length and a bare reference keeping its column ID.
TEST_F(ParsedEquations, LongColumnsComeOutAsEvaluatedAStretchAtATime)
{
    // Neither length is a multiple of the stretch. There are five stretches, and the last, from
    // row 120000, holds only 7 rows of the shorter column.
    constexpr std::size_t kLong = 140001, kShorter = 120007, kStretch = 30000;
    std::vector<SColumnValues> columns{{1, {}}, {2, {}}};
    // The values run from -7 to 133, so they change sign near row 7000, and a missing value recurs
    // every 997 rows.
    for (std::size_t i = 0; i < kLong; ++i)
        columns[0].values.push_back(i % 997 == 5 ? kNaN : 0.001 * static_cast<double>(i) - 7.0);
    // The changing factor gives asin arguments on both sides of its limits: row 0 is 0.5, row 1 is
    // nearly 2.
    for (std::size_t i = 0; i < kShorter; ++i)
        columns[1].values.push_back(std::cos(1e-3 * static_cast<double>(i)) * (i % 3 == 0 ? 0.5 : 2.0));
    // Builds the reference result by joining the results of the stretches in row order. The column
    // ID it reports is that of the last stretch.
    const auto stretchAtATime = [&](const Node* tree, std::int32_t* columnID)
    {
        std::vector<double> whole;
        for (std::size_t begin = 0; begin < kLong; begin += kStretch)
        {
            std::vector<SColumnValues> stretch = columns;
            for (SColumnValues& column : stretch)
            {
                const std::size_t end = std::min(column.values.size(), begin + kStretch);
                column.values.assign(column.values.begin() + static_cast<std::ptrdiff_t>(std::min(begin, end)),
                                     column.values.begin() + static_cast<std::ptrdiff_t>(end));
            }
            GTreeValue part;
            GTreeNode::EvaluateTree(tree, stretch, &part);
            whole.insert(whole.end(), part.Values.begin(), part.Values.end());
            *columnID = part.ColumnID;
        }
        return whole;
    };
    const struct
    {
        const wchar_t* equation;
        std::size_t rows;
        std::int32_t columnID;
    } cases[] = {
        {L"2*!1.+sin(!2.)", kShorter, 0},
        {L"-(!2.)/!1.-cos(!1.)*tan(!2.)+atan(!1.)", kShorter, 0},
        {L"(!1.)", kLong, 1},
        {L"asin(!2.)*3", kShorter, 0},
    };
    for (const auto& c : cases)
        for (bool radians : {true, false})
        {
            GDocument::SetUseRadians(radians);
            const std::shared_ptr<Node> tree = GTreeNode::ShareTree(GParser::ParseEquation(c.equation));
            ASSERT_NE(nullptr, tree);
            // Starts from a value that no case expects, so an ID that was never written is
            // noticed.
            std::int32_t expectedID = -1;
            const std::vector<double> expected = stretchAtATime(tree.get(), &expectedID);
            GTreeValue result;
            GTreeNode::EvaluateTree(tree.get(), columns, &result);
            const std::string label = GTextUtils::ConvertWideToNarrow(c.equation) + (radians ? " rad" : " deg");
            EXPECT_FALSE(result.IsScalar) << label;
            EXPECT_EQ(c.columnID, result.ColumnID) << label;
            EXPECT_EQ(c.columnID, expectedID) << label;
            ASSERT_EQ(c.rows, result.Values.size()) << label;
            ASSERT_EQ(c.rows, expected.size()) << label;
            // Comparing the bytes is stricter than ==: it tells 0.0 from -0.0, and it lets two NaN
            // with the same bits match. Every differing row is counted, but only the first three
            // are printed.
            std::size_t differing = 0;
            for (std::size_t i = 0; i < c.rows; ++i)
                if (std::memcmp(&expected[i], &result.Values[i], sizeof(double)) != 0 && ++differing < 4)
                    ADD_FAILURE() << label << ": row " << i << " is " << result.Values[i] << ", not "
                                  << expected[i];
            EXPECT_EQ(0u, differing) << label;
        }
}

// A model evaluated on collection threads while the main thread evaluates
// it too: the tree is only read, and the angle unit is read atomically.
TEST_F(ParsedEquations, OneTreeAtXOnTwoThreads)
{
    // The sine makes each evaluation depend on the angle unit, and the logarithm makes the rows
    // with x of 0 or less fail.
    const std::shared_ptr<Node> model =
        GTreeNode::ShareTree(GParser::ParseFunctionEquation(L"A*exp(B*x)+sin(x)-ln(x)", L"x"));
    ASSERT_NE(nullptr, model);
    const std::vector<double> coefficients{3.0, 0.001};
    constexpr std::size_t kCount = 20000;
    const auto run = [&](std::vector<double>& out)
    {
        // Each run fills a vector of its own; the threads share only the tree, the coefficients
        // and the angle unit.
        out.assign(kCount, kNaN);
        for (std::size_t i = 0; i < kCount; ++i)
            GTreeNode::EvaluateTreeAtX(model.get(), static_cast<double>(i) - 10.0, coefficients, &out[i]);
    };
    std::vector<double> alone;
    // This run ends before the second thread starts and serves as the yardstick for both later
    // ones.
    run(alone);
    std::vector<double> first, second;
    // The lambda captures by reference, so the model, the coefficients and the vector must outlive
    // the thread.
    std::thread other([&] { run(first); });
    run(second);
    // The unit is set while the other thread reads it: atomic, so no race.
    GDocument::SetUseRadians(true);
    // The other thread writes to its vector until this returns, so the comparison has to come
    // after it.
    other.join();
    ExpectValues(alone, first, "first thread");
    ExpectValues(alone, second, "second thread");
    // Row 10 is x = 10 - 10 = 0.
    EXPECT_TRUE(std::isnan(alone[10])) << "ln 0 fails, and so does the sum";
}
} // namespace
