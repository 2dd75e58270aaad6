// The column-function library: the messages of its argument checks, the
// elementary functions element by element in both angle units, atan2, the
// aggregates and row-wise operations, the stripping of missing rows, and
// the column names an equation may use. Cases go through parsed equations
// over input columns where the language reaches them.
#include "BrainFixture.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMathEngine.h"
#include "GParser.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GTreeValue.h"
#include "OverriddenStringTables.h"
#include "SColumnValues.h"

#include "GNumericalMethods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
// NaN plays two parts here: in a column it is a blank row, and as a single number it is what a
// function returns when an argument check fails or no value exists. Equations in the cases write
// it as 0/0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.141592653589793;

// Evaluation reads shared state: the angle unit, the last error text and the point counts of the
// document. The fixture resets the first two around each test, while a test that changes a point
// count sets it back to 7 itself.
class ColumnFunctions : public BrainFixture
{
protected:
    // The last error text is static and a successful call leaves it alone, so a message from an
    // earlier test would still be there when the next one reads it. It is therefore emptied before
    // and after each test.
    ColumnFunctions()
    {
        Brain();
        GMathEngine::SetLastErrorText(L"");
    }
    // The angle unit is static as well. Setting radians here rather than at the end of a test body
    // also covers a test that leaves early through a failed ASSERT.
    ~ColumnFunctions() override
    {
        GDocument::SetUseRadians(true);
        GMathEngine::SetLastErrorText(L"");
    }

    // The equation (columns written as "!ID.") evaluated over the columns.
    static GTreeValue Evaluate(const std::wstring& equation, const std::vector<SColumnValues>& columns = {})
    {
        // The tree is taken into the shared pointer before ClearCreatedNodes is called, and that
        // call follows the parse directly. Keep the two in this order wherever an equation is
        // parsed.
        const std::shared_ptr<GTreeNode> tree = GTreeNode::ShareTree(GParser::ParseEquation(equation));
        GTreeNode::ClearCreatedNodes();
        // An EXPECT is used because gtest's fatal ASSERT macros compile only in functions
        // returning void. A failed parse is thus recorded with its equation, and the function
        // still runs on to its return.
        EXPECT_NE(nullptr, tree) << GTextUtils::ConvertWideToNarrow(equation);
        GTreeValue result;
        // The number that starts each SColumnValues is the ID the equation refers to: "!2." reads
        // the entry {2, ...}, whatever its place in the vector.
        GTreeNode::EvaluateTree(tree.get(), columns, &result);
        return result;
    }
};

// A number, or a column of values, NaN matching NaN and the sign of 0 kept.
struct Expected
{
    // A number and a column of one row are different results. smoothAve of the one-row column {4}
    // must give Col({4}), and Num(4) would fail there.
    bool scalar;
    std::vector<double> values;
};

Expected Num(double value)
{
    return {true, {value}};
}

Expected Col(std::vector<double> values)
{
    return {false, std::move(values)};
}

// Shape is compared first, then the row count, then the rows, so the loop never indexes past
// either vector. A failed ASSERT leaves only this function, and the calling test goes on with its
// next case.
void ExpectValue(const Expected& expected, const GTreeValue& actual, const std::string& what)
{
    ASSERT_EQ(expected.scalar, actual.IsScalar) << what;
    const std::vector<double> values = actual.IsScalar ? std::vector<double>{actual.Scalar} : actual.Values;
    ASSERT_EQ(expected.values.size(), values.size()) << what;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const double e = expected.values[i];
        // NaN equals nothing, itself included, so it needs its own test. Infinity is compared
        // exactly because infinity minus infinity is NaN, which no tolerance accepts.
        if (std::isnan(e))
            EXPECT_TRUE(std::isnan(values[i])) << what << " [" << i << "] is " << values[i];
        else if (std::isinf(e))
            EXPECT_EQ(e, values[i]) << what << " [" << i << "]";
        else
        {
            // The tolerance is absolute up to size 1 and relative above it: an expected 0.5 may be
            // off by 1e-12, an expected 180 by 1.8e-10.
            EXPECT_NEAR(e, values[i], 1e-12 * std::max(1.0, std::fabs(e))) << what << " [" << i << "]";
            // 0.0 and -0.0 compare equal, so only the sign bit tells them apart. sqrt(-0.0) must
            // keep its minus and round(-0.5) must not have one. A rounding error of -1e-17 where 0
            // is expected fails here too, although it passes the tolerance.
            EXPECT_EQ(std::signbit(e), std::signbit(values[i])) << what << " [" << i << "] sign";
        }
    }
}

// The equation text is both the input and the label printed with a failure, so a case needs no
// separate name.
struct Case
{
    const wchar_t* equation;
    Expected expected;
};

void ExpectCases(const std::vector<Case>& cases, const std::vector<SColumnValues>& columns)
{
    for (const Case& c : cases)
    {
        // This repeats the steps of the fixture's Evaluate, which is protected and so out of reach
        // for a free function. The lambda also ends the tree's life before the values are
        // compared.
        const GTreeValue result = [&]
        {
            const std::shared_ptr<GTreeNode> tree = GTreeNode::ShareTree(GParser::ParseEquation(c.equation));
            GTreeNode::ClearCreatedNodes();
            EXPECT_NE(nullptr, tree) << GTextUtils::ConvertWideToNarrow(c.equation);
            GTreeValue value;
            GTreeNode::EvaluateTree(tree.get(), columns, &value);
            return value;
        }();
        ExpectValue(c.expected, result, GTextUtils::ConvertWideToNarrow(c.equation));
    }
}

// --- Messages ---

TEST_F(ColumnFunctions, ArgumentMessagesNameTheArgumentAndTheFunction)
{
    // Each entry is a key followed by its text in quotes. The two SUB entries give the
    // placeholders, #N for the argument's ordinal and @F for the function's display name. The
    // column message holds #N twice to show that every occurrence is replaced, hence
    // "col<1st>(1st)".
    OverriddenStringTables local("ZUZI_ARGUMENT_SHOULD_BE_COLUMN \"col<#N>(#N) in @F\"\n"
                                 "ZUZI_ARGUMENT_SHOULD_BE_POSITIVE \"pos #N @F\"\n"
                                 "ZUZI_WRONG_ARGUMENT_NUMBER_SUB \"#N\"\n"
                                 "ZUZI_WRONG_ARGUMENT_SUB \"@F\"\n"
                                 "ZUZI_FIRST \"1st\"\n"
                                 "ZUZI_SECOND_NUM \"2nd\"\n"
                                 "ZUZI_SEVENTH \"7th\"\n"
                                 "ZUZI_stddev \"StdDev\"\n"
                                 "ZUZI_min2 \"Min2\"\n"
                                 "ZUZI_collapseIndirect \"Pick\"\n");
    const std::vector<SColumnValues> columns{{1, {1, 2, 3}}};

    ExpectValue(Num(kNaN), Evaluate(L"stddev(3)", columns), "stddev(3)");
    EXPECT_EQ(L"col<1st>(1st) in StdDev", GMathEngine::GetLastErrorText());
    GMathEngine::SetLastErrorText(L"");
    // stddev returns the number NaN, and mean accepts a number, so the outer call has nothing to
    // report. The text that remains is the one of the call that really failed.
    ExpectValue(Num(kNaN), Evaluate(L"mean(stddev(3))", columns), "mean(stddev(3))");
    EXPECT_EQ(L"col<1st>(1st) in StdDev", GMathEngine::GetLastErrorText()) << "the inner message stays";
    // The mean of 1, 2 and 3 is 2, yet the old message is still there afterwards. Code that wants
    // to know whether one particular evaluation failed must empty the text before it.
    ExpectValue(Num(2), Evaluate(L"mean(!1.)", columns), "mean");
    EXPECT_EQ(L"col<1st>(1st) in StdDev", GMathEngine::GetLastErrorText()) << "success clears nothing";

    // The two arguments of min2 are not interchangeable: the first must be a column, the second
    // may be a number. min2(!7., 3) is a valid case further down.
    ExpectValue(Num(kNaN), Evaluate(L"min2(3, !1.)", columns), "min2(3, column)");
    EXPECT_EQ(L"col<1st>(1st) in Min2", GMathEngine::GetLastErrorText()) << "replaced, not appended";
    ExpectValue(Num(kNaN), Evaluate(L"collapseIndirect(!1., 2)", columns), "collapseIndirect");
    EXPECT_EQ(L"col<2nd>(2nd) in Pick", GMathEngine::GetLastErrorText());
    // A check that fails on a column names its own kind; ordinals go to 7.
    EXPECT_FALSE(GMathEngine::CheckPositive(GTreeValue::MakeColumn({1}), 7, L"stddev"));
    EXPECT_EQ(L"pos 7th StdDev", GMathEngine::GetLastErrorText());
}

// The table fixes which key each check reports. NaN passes as a number but not as a positive one.
// A column given to the number, integer or non-zero check is reported as not real, while the
// positive and non-negative checks use their own message for it. Minus zero counts as zero.
TEST_F(ColumnFunctions, EachCheckStopsWhatItCannotTake)
{
    using Check = bool (*)(const GTreeValue&, int, const std::wstring&);
    const GTreeValue column = GTreeValue::MakeColumn({1, 2});
    auto number = [](double x) { return GTreeValue::MakeScalar(x); };
    const struct
    {
        const char* what;
        Check check;
        GTreeValue value;
        const wchar_t* kind; // empty when it passes
    } cases[] = {
        {"column given a column", &GMathEngine::CheckColumn, column, L""},
        {"column given a number", &GMathEngine::CheckColumn, number(1), L"ZUZI_ARGUMENT_SHOULD_BE_COLUMN"},
        {"number given a number", &GMathEngine::CheckNumber, number(kNaN), L""},
        {"number given a column", &GMathEngine::CheckNumber, column, L"ZUZI_ARGUMENT_SHOULD_BE_REAL"},
        {"integer", &GMathEngine::CheckInteger, number(-3), L""},
        {"integer given 2.5", &GMathEngine::CheckInteger, number(2.5), L"ZUZI_ARGUMENT_SHOULD_BE_INTEGER"},
        {"integer given a column", &GMathEngine::CheckInteger, column, L"ZUZI_ARGUMENT_SHOULD_BE_REAL"},
        {"positive", &GMathEngine::CheckPositive, number(0.5), L""},
        {"positive given 0", &GMathEngine::CheckPositive, number(0), L"ZUZI_ARGUMENT_SHOULD_BE_POSITIVE"},
        {"positive given NaN", &GMathEngine::CheckPositive, number(kNaN), L"ZUZI_ARGUMENT_SHOULD_BE_POSITIVE"},
        {"positive given a column", &GMathEngine::CheckPositive, column, L"ZUZI_ARGUMENT_SHOULD_BE_POSITIVE"},
        {"count", &GMathEngine::CheckPositiveInteger, number(3), L""},
        {"count given 1.5", &GMathEngine::CheckPositiveInteger, number(1.5),
         L"ZUZI_ARGUMENT_SHOULD_BE_POSITIVE_INTEGER"},
        {"count given 0", &GMathEngine::CheckPositiveInteger, number(0), L"ZUZI_ARGUMENT_SHOULD_BE_POSITIVE_INTEGER"},
        {"non-zero", &GMathEngine::CheckNonZero, number(-1), L""},
        {"non-zero given -0", &GMathEngine::CheckNonZero, number(-0.0), L"ZUZI_ARGUMENT_CANNOT_BE_ZERO"},
        {"non-zero given a column", &GMathEngine::CheckNonZero, column, L"ZUZI_ARGUMENT_SHOULD_BE_REAL"},
        {"non-negative", &GMathEngine::CheckNonNegative, number(0), L""},
        {"non-negative given -1", &GMathEngine::CheckNonNegative, number(-1), L"ZUZI_ARGUMENT_CANNOT_BE_NEGATIVE"},
        {"non-negative given a column", &GMathEngine::CheckNonNegative, column, L"ZUZI_ARGUMENT_CANNOT_BE_NEGATIVE"},
    };
    for (const auto& c : cases)
    {
        // A known text is set first, so that a check that passes can be shown to have left the
        // message untouched, not merely to have returned true.
        GMathEngine::SetLastErrorText(L"before");
        EXPECT_EQ(c.kind[0] == 0, c.check(c.value, 2, L"sum")) << c.what;
        if (c.kind[0] == 0)
        {
            EXPECT_EQ(L"before", GMathEngine::GetLastErrorText()) << c.what;
            continue;
        }
        // The expected text is made by reporting the same key, argument and function directly. The
        // test thus pins the key a check chooses and not the wording of the string table.
        GMathEngine::ReportArgumentError(c.kind, 2, L"sum");
        const std::wstring expected = GMathEngine::GetLastErrorText();
        // Without this reset the text written by ReportArgumentError just above would still be in
        // place, and a check that reports nothing would pass the comparison.
        GMathEngine::SetLastErrorText(L"before");
        c.check(c.value, 2, L"sum");
        EXPECT_EQ(expected, GMathEngine::GetLastErrorText()) << c.what;
        // Comparing two texts made the same way would not notice if both lacked the details, so
        // the ordinal for argument 2 and the function name are looked for separately.
        EXPECT_NE(std::wstring::npos, expected.find(L"second")) << c.what;
        EXPECT_NE(std::wstring::npos, expected.find(L"sum")) << c.what;
    }
    GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Run 1");
    // Unlike the other checks this one takes an object ID, not a value. The ID of a column passes,
    // and the ID of the data set that holds it exists but is refused.
    EXPECT_TRUE(GMathEngine::CheckColumnReference(run->CreateColumn(L"A")->GetID(), 1, L"dataSets"));
    EXPECT_FALSE(GMathEngine::CheckColumnReference(run->GetID(), 1, L"dataSets"));
    EXPECT_NE(std::wstring::npos, GMathEngine::GetLastErrorText().find(L"names no column"));
}

// --- Element by element ---

TEST_F(ColumnFunctions, AnglesFollowTheDocumentsUnit)
{
    // In degrees the argument of sin and sinh is converted on the way in, and the result of asin
    // and atan2 on the way out. sinh(90) is therefore sinh(pi/2).
    GDocument::SetUseRadians(false);
    ExpectValue(Num(0.5), Evaluate(L"sin(30)"), "sin(30)");
    ExpectValue(Num(30), Evaluate(L"asin(0.5)"), "asin(0.5)");
    ExpectValue(Num(std::sinh(kPi / 2)), Evaluate(L"sinh(90)"), "sinh(90)");
    ExpectValue(Num(180), Evaluate(L"atan2(0, -1)"), "atan2 in degrees");
    GDocument::SetUseRadians(true);
    // In radians asin(1) is compared with EXPECT_EQ, so not even a last-bit change, such as a
    // conversion factor would bring, is allowed.
    EXPECT_EQ(1.5707963267948966, Evaluate(L"asin(1)").Scalar);
}

TEST_F(ColumnFunctions, ElementaryFunctionsKeepTheShapeAndGiveNaNOutsideTheirDomain)
{
    // Halves round upwards, not away from zero: -2.5 gives -2, -0.5 gives 0 and 2.5 gives 3, where
    // std::round would give -3, -1 and 3. Infinity becomes NaN in round, ceil and floor, and the
    // logarithm of 0 is NaN rather than minus infinity, but exp(1000) is left to overflow to
    // infinity.
    const std::vector<SColumnValues> columns{{1, {4, kNaN, -1}}, {2, {-2.5, -0.5, 0.5, 2.5, kInf}}};
    ExpectCases({
                    {L"sqrt(-0.0)", Num(-0.0)},
                    {L"sqrt(-1)", Num(kNaN)},
                    {L"sqrt(!1.)", Col({2, kNaN, kNaN})},
                    {L"ln(0)", Num(kNaN)},
                    {L"log(0)", Num(kNaN)},
                    {L"log(1000)", Num(3)},
                    {L"ln(!1.)", Col({std::log(4.0), kNaN, kNaN})},
                    {L"exp(1000)", Num(kInf)},
                    {L"exp(0)", Num(1)},
                    {L"abs(!1.)", Col({4, kNaN, 1})},
                    {L"round(-0.5)", Num(0)},
                    {L"round(0.5)", Num(1)},
                    {L"round(-2.5)", Num(-2)},
                    {L"round(!2.)", Col({-2, 0, 1, 3, kNaN})},
                    {L"ceil(!2.)", Col({-2, -0.0, 1, 3, kNaN})},
                    {L"floor(!2.)", Col({-3, -1, 0, 2, kNaN})},
                },
                columns);
}

// atan2 gives every element the angle two numbers would give: a point on
// the negative x axis is at pi, one on the y axis at pi/2, in a column as
// well as alone.
TEST_F(ColumnFunctions, Atan2GivesEachPairItsQuadrant)
{
    // Columns 3 and 4 differ in length on purpose. The result of atan2 takes the longer length and
    // fills the rows without a partner with NaN, so 3 rows against 5 give three angles and two
    // NaN. modulo, min2 and max2 stop at the shorter column instead.
    const std::vector<SColumnValues> columns{{1, {0, 1}}, {2, {-1, 0}}, {3, {1, -1, 1}}, {4, {1, 1, -1, 2, 3}}};
    ExpectCases({
                    {L"atan2(0, -1)", Num(kPi)},
                    {L"atan2(1, 0)", Num(kPi / 2)},
                    {L"atan2(-1, -1)", Num(-3 * kPi / 4)},
                    {L"atan2(!1., !2.)", Col({kPi, kPi / 2})},
                    {L"atan2(!3., !4.)", Col({kPi / 4, -kPi / 4, 3 * kPi / 4, kNaN, kNaN})},
                    {L"atan2(!3., 1)", Col({kPi / 4, -kPi / 4, kPi / 4})},
                    {L"atan2(1, !2.)", Col({3 * kPi / 4, kPi / 2})},
                    {L"atan2(1, 0/0)", Num(kNaN)},
                },
                columns);
}

// --- Over a column ---

TEST_F(ColumnFunctions, AggregatesLeaveMissingValuesOut)
{
    // sum is a running total with one row per input row, and a blank row repeats the total so far:
    // 1, NaN, 2 gives 1, 1, 3. stddev divides by one less than the count, so 1 and 2 give
    // sqrt(0.5) and a single value gives NaN. numRows counts blank rows too, but an empty column
    // gives NaN, not 0. min and max skip a blank, whereas min2 and max2 pass it on to their row.
    const std::vector<SColumnValues> columns{
        {1, {1, kNaN, 2}}, {2, {3, 1, 2, 4}}, {3, {5}}, {4, {1, kNaN}}, {5, {kNaN, kNaN}}, {6, {}}, {7, {1, 5}},
        {8, {2, 2}}};
    ExpectCases({
                    {L"sum(!1.)", Col({1, 1, 3})},
                    {L"sum(!5.)", Col({0, 0})},
                    {L"sum(4)", Num(4)},
                    {L"mean(!1.)", Num(1.5)},
                    {L"mean(!5.)", Num(kNaN)},
                    {L"median(!1.)", Num(1.5)},
                    {L"median(!2.)", Num(2.5)},
                    {L"median(!3.)", Num(5)},
                    {L"stddev(!1.)", Num(std::sqrt(0.5))},
                    {L"stddev(!3.)", Num(kNaN)},
                    {L"stddev(!4.)", Num(kNaN)},
                    {L"numRows(!1.)", Num(3)},
                    {L"numRows(!6.)", Num(kNaN)},
                    {L"numRows(7)", Num(1)},
                    {L"min(!5.)", Num(kNaN)},
                    {L"min(!2.)", Num(1)},
                    {L"max(!1.)", Num(2)},
                    {L"min2(!7., 3)", Col({1, 3})},
                    {L"max2(!7., 3)", Col({3, 5})},
                    {L"min2(!4., !8.)", Col({1, kNaN})},
                    {L"max2(!4., !8.)", Col({2, kNaN})},
                    {L"min2(!7., 0/0)", Col({kNaN, kNaN})},
                    {L"max2(!2., !7.)", Col({3, 5})},
                },
                columns);
}

TEST_F(ColumnFunctions, RowWiseOperations)
{
    // modulo takes the sign of the divisor: -1 by 3 is 2 and 1 by -3 is -2, where C's fmod gives
    // -1 and 1. delta subtracts the last value that is not blank, so 1, 2, NaN, 5 ends in 5 - 2 =
    // 3. collapseIndirect keeps the rows whose partner in the second column is not blank. A
    // partner of 0 counts as a value, and a partner beyond the first column's end is ignored.
    const std::vector<SColumnValues> columns{
        {1, {5, 6, 7}}, {2, {2, 4}}, {3, {1, 2, kNaN, 5}}, {4, {1, kNaN, 3}}, {5, {1, 2, 3}}, {6, {kNaN, 0, 0, 0}}};
    ExpectCases({
                    {L"modulo(7, 0)", Num(kNaN)},
                    {L"modulo(-1, 3)", Num(2)},
                    {L"modulo(1, -3)", Num(-2)},
                    {L"modulo(!1., !2.)", Col({1, 2})},
                    {L"modulo(!1., 4)", Col({1, 2, 3})},
                    {L"modulo(9, !2.)", Col({1, 1})},
                    {L"delta(!3.)", Col({kNaN, 1, kNaN, 3})},
                    {L"delta(4)", Num(kNaN)},
                    {L"collapse(!4.)", Col({1, 3})},
                    {L"collapse(0/0)", Num(kNaN)},
                    {L"collapseIndirect(!5., !6.)", Col({2, 3})},
                },
                columns);
    // An empty column gives the number NaN and not an empty column, so a caller cannot rely on
    // delta keeping the column shape.
    ExpectValue(Num(kNaN), GMathEngine::tv_delta(GTreeValue::MakeColumn({})), "delta of an empty column");
}

TEST_F(ColumnFunctions, StrippingMissingRowsCountsTheGapsBeforeEachKeptRow)
{
    std::vector<double> a;
    std::vector<double> b;
    std::vector<std::uint32_t> gaps;
    // A row goes when either column is blank in it: row 1 for the first column, row 2 for the
    // second. Rows 0 and 3 stay, and the 2 says that two rows were dropped before the second kept
    // one, which is what a caller needs to put the blanks back.
    GMathEngine::StripOutNANs({1, kNaN, 3, 4}, {5, 6, kNaN, 8}, &a, &b, &gaps);
    EXPECT_EQ((std::vector<double>{1, 4}), a);
    EXPECT_EQ((std::vector<double>{5, 8}), b);
    EXPECT_EQ((std::vector<std::uint32_t>{0, 2}), gaps);

    a.clear();
    b.clear();
    gaps.clear();
    // Infinity is stripped like NaN, so the third row goes although both columns have it. The
    // fourth and fifth rows have no partner in the shorter column.
    GMathEngine::StripOutNANs({1, 2, kInf}, {1, 2, 3, 4, 5}, &a, &b, &gaps);
    EXPECT_EQ((std::vector<double>{1, 2}), a) << "only the rows both have";
    EXPECT_EQ((std::vector<std::uint32_t>{0, 0}), gaps);
}

// --- Along x: integral, smoothing and derivatives ---

TEST_F(ColumnFunctions, IntegralAccumulatesTrapezoidsFromTheFirstValidRow)
{
    // Over x = 0, 1, 3 the trapezoids of y = x are 0.5 and (1 + 3) / 2 * 2 = 4, so the total is
    // 4.5. A blank row stays blank and the next trapezoid spans it, from x = 0 to 2 in column 3. A
    // blank first row moves the starting 0 to the next row. Where x falls, as from 2 to 1 in
    // column 5, the area is subtracted.
    const std::vector<SColumnValues> columns{{1, {1, 1, 1}},      {2, {0, 1, 2}},    {3, {1, kNaN, 1}},
                                             {4, {kNaN, 2, 2}},   {5, {0, 2, 1}},    {6, {0, 1, 2, 3, 4}},
                                             {7, {}},             {8, {0, 1, 3}}};
    ExpectCases({
                    // y = x over uneven steps: trapezoids, which no rectangle rule gives.
                    {L"integral(!8., !8.)", Col({0, 0.5, 4.5})},
                    {L"integral(!1., !2.)", Col({0, 1, 2})},
                    {L"integral(!3., !2.)", Col({0, kNaN, 2})},
                    {L"integral(!4., !2.)", Col({kNaN, 0, 2})},
                    {L"integral(!1., !5.)", Col({0, 2, 1})},
                    {L"integral(!1., !6.)", Col({0, 1, 2})},
                    {L"integral(!7., !2.)", Num(kNaN)},
                },
                columns);

    OverriddenStringTables local("ZUZI_ARGUMENT_SHOULD_BE_COLUMN \"col #N @F\"\n"
                                 "ZUZI_WRONG_ARGUMENT_NUMBER_SUB \"#N\"\n"
                                 "ZUZI_WRONG_ARGUMENT_SUB \"@F\"\n"
                                 "ZUZI_FIRST \"1st\"\n"
                                 "ZUZI_SECOND_NUM \"2nd\"\n"
                                 "ZUZI_integral \"Integral\"\n"
                                 "ZUZI_derivative \"Derivative\"\n");
    ExpectValue(Num(kNaN), Evaluate(L"integral(!1., 2)", columns), "integral of a column over a number");
    EXPECT_EQ(L"col 2nd Integral", GMathEngine::GetLastErrorText());
    // Both arguments are wrong here and the message names the first, so the arguments are checked
    // in order and the first failure is the one reported.
    ExpectValue(Num(kNaN), Evaluate(L"integral(1, 2)", columns), "integral of two numbers");
    EXPECT_EQ(L"col 1st Integral", GMathEngine::GetLastErrorText());
    ExpectValue(Num(kNaN), Evaluate(L"derivative(3, !1.)", columns), "derivative of a number");
    EXPECT_EQ(L"col 1st Derivative", GMathEngine::GetLastErrorText());
}

TEST_F(ColumnFunctions, SmoothAveWeighsTheNearestRowsMostInAWindowHeldInsideTheColumn)
{
    // The setting of 7 is cut to the 5 rows of column 1, and 6 of 10 rows
    // gives windows of 7 rows, the first four of them blank only.
    const std::vector<SColumnValues> columns{{1, {1, 2, 3, 4, 5}},
                                             {2, {1, 3}},
                                             {3, {4}},
                                             {4, {}},
                                             {5, {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, 10, 20, 30}}};
    // The weight falls in equal steps with distance, as window length minus distance. In row 0 of
    // column 1 the weights 5, 4, 3, 2, 1 give 35 / 15, which is 70 / 30. Near an end the window
    // shifts inwards rather than shrinking. Blank rows count in neither sum: row 5 of column 5
    // sees 10 at distance 2 and 20 at distance 3, so (5 * 10 + 4 * 20) / 9 = 260 / 18.
    ExpectCases({
                    {L"smoothAve(!1.)", Col({70.0 / 30, 96.0 / 36, 3, 120.0 / 36, 110.0 / 30})},
                    {L"smoothAve(!2.)", Col({2, 2})},
                    {L"smoothAve(!3.)", Col({4})},
                    {L"smoothAve(!4.)", Col({kNaN})},
                    {L"smoothAve(!5.)", Col({kNaN, kNaN, kNaN, kNaN, 10, 260.0 / 18, 560.0 / 30, 680.0 / 36,
                                             20, 760.0 / 36})},
                    {L"smoothAve(2.5)", Num(2.5)},
                },
                columns);
}

TEST_F(ColumnFunctions, SmoothSGIsTheFilterWithTheSmoothingSetting)
{
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i < 12; ++i)
    {
        x.push_back(i * 0.25);
        y.push_back(std::cos(i * 0.7) + (i % 3));
    }
    // The blank row makes the comparison cover the stripping and refilling of rows as well as the
    // weights.
    y[4] = kNaN;
    const std::vector<SColumnValues> columns{{1, y}, {2, x}};
    // Two settings are tried so that a function with a fixed window would fail one of them. The
    // last two arguments of the filter ask for a quadratic and for the value itself, the zeroth
    // derivative.
    for (int setting : {7, 5})
    {
        Brain().GetDocument()->SetNumSmoothingPoints(setting);
        ExpectValue(Col(GMathEngine::SavitzkyGolayFilter(x, y, setting, 2, 0)), Evaluate(L"smoothSG(!1., !2.)", columns),
                    "smoothSG");
    }
    Brain().GetDocument()->SetNumSmoothingPoints(7);
    ExpectValue(Num(kNaN), Evaluate(L"smoothSG(!1., 2)", columns), "smoothSG over a number");
}

namespace
{
// The row number equals x in these columns, so Values[4] is the result at x = 4 and expected
// values can be worked out from the row.
std::vector<double> ZeroToNine(double (*f)(double))
{
    std::vector<double> values;
    for (int i = 0; i < 10; ++i)
        values.push_back(f(i));
    return values;
}

// Which rows hold a value, as a string of '+' and '-'.
std::string FiniteRows(const GTreeValue& value)
{
    // An infinite slope shows as '-', just like a blank one, so a division by a zero step in x
    // cannot pass for a value.
    std::string rows;
    for (double v : value.Values)
        rows += std::isfinite(v) ? '+' : '-';
    return rows;
}
} // namespace

TEST_F(ColumnFunctions, DerivativesAverageCentralDifferencesOverTheKeptPoints)
{
    std::vector<double> square = ZeroToNine([](double v) { return v * v; });
    std::vector<double> squareGap = square;
    squareGap[2] = kNaN;
    std::vector<double> squareGap4 = square;
    squareGap4[4] = kNaN;
    // Blank rows at the end are treated differently from one in the middle: the derivative of this
    // column has 8 rows and not 10, whereas an inner blank row comes back as NaN in its place.
    std::vector<double> lineEnding = ZeroToNine([](double v) { return 2 * v; });
    lineEnding[8] = kNaN;
    lineEnding[9] = kNaN;
    const std::vector<SColumnValues> columns{{1, ZeroToNine([](double v) { return v; })},
                                             {2, ZeroToNine([](double v) { return 2 * v; })},
                                             {3, {0, 1, 1, 1, 2}},
                                             {4, {0, 1, 2, 3, 4}},
                                             {5, lineEnding},
                                             {6, ZeroToNine([](double v) { return 2 * v + 1; })},
                                             {7, squareGap},
                                             {8, squareGap4},
                                             {9, ZeroToNine([](double v) { return v * v * v; })}};
    // The window is clamped at both ends, where a line keeps its slope.
    ExpectCases({{L"derivative(!2., !1.)", Col(std::vector<double>(10, 2))},
                 {L"derivative(!5., !1.)", Col(std::vector<double>(8, 2))},
                 {L"secondDerivative(!6., !1.)", Col(std::vector<double>(10, 0))}},
                columns);
    // Only the row whose nearest pair has one x value twice has no slope.
    EXPECT_EQ("++-++", FiniteRows(Evaluate(L"derivative(!4., !3.)", columns)));
    // Both passes strip the blank row and put it back.
    EXPECT_EQ("++++-+++++", FiniteRows(Evaluate(L"secondDerivative(!8., !1.)", columns)));

    // The setting is read at each evaluation of the same tree.
    const std::shared_ptr<GTreeNode> tree = GTreeNode::ShareTree(GParser::ParseEquation(L"derivative(!9., !1.)"));
    GTreeNode::ClearCreatedNodes();
    ASSERT_NE(nullptr, tree);
    // The first evaluation runs at the setting of 7, three pairs around each row, the second at 3,
    // a single pair. The true slope of the cube at 4 is 48. Both windows miss it, by different
    // amounts, so the two results show which window was used.
    GTreeValue wide;
    GTreeNode::EvaluateTree(tree.get(), columns, &wide);
    Brain().GetDocument()->SetNumDerivativePoints(3);
    GTreeValue narrow;
    GTreeNode::EvaluateTree(tree.get(), columns, &narrow);
    Brain().GetDocument()->SetNumDerivativePoints(7);
    // (125 - 27) / 2 over one pair, (3 x 49 + 2 x 52 + 1 x 57) / 6 over three.
    EXPECT_DOUBLE_EQ(49, narrow.Values[4]);
    EXPECT_DOUBLE_EQ(308.0 / 6, wide.Values[4]);

    // Rows 1 and 3 take their slopes across the blank row 2, where the kept
    // points stand unevenly: the slope at each row of a parabola, exact for
    // the square, row 0 too. Further on x is even again, and the chords stay,
    // the one-sided chord at the last row as well.
    Brain().GetDocument()->SetNumDerivativePoints(3);
    const GTreeValue across = Evaluate(L"derivative(!7., !1.)", columns);
    Brain().GetDocument()->SetNumDerivativePoints(7);
    // At row 1 the neighbours are x = 0 and 3, and the plain chord would give 9 / 3 = 3 instead of
    // 2. At row 3 it would give 15 / 3 = 5 instead of 6. The last row does keep its chord, 81 - 64
    // = 17, and not the exact 18.
    const std::vector<double> twiceX{0, 2, kNaN, 6, 8, 10, 12, 14, 16, 17};
    ASSERT_EQ(twiceX.size(), across.Values.size());
    EXPECT_EQ("++-+++++++", FiniteRows(across));
    // Row 2 is left out because NaN fails any EXPECT_NEAR. The added 1e-15 is there for row 0,
    // where the relative part of the tolerance is 0.
    for (std::size_t i : {0, 1, 3, 4, 5, 6, 7, 8, 9})
        EXPECT_NEAR(twiceX[i], across.Values[i], 1e-12 * twiceX[i] + 1e-15) << "row " << i;
    EXPECT_EQ("++-+++++++", FiniteRows(Evaluate(L"derivative(!7., !1.)", columns)));
}

TEST_F(ColumnFunctions, SavitzkyGolayDerivativesFitAQuarticFromFivePoints)
{
    const std::vector<double> x = ZeroToNine([](double v) { return v; });
    const std::vector<double> cube = ZeroToNine([](double v) { return v * v * v; });
    const std::vector<SColumnValues> columns{{1, cube}, {2, x}};
    // ExpectValue is too strict for fitted results: it allows 1e-12 and compares the sign of zero,
    // while a fit may give a tiny negative number where 0 is expected.
    auto expectNear = [](const std::vector<double>& expected, const GTreeValue& actual, const char* what)
    {
        ASSERT_FALSE(actual.IsScalar) << what;
        ASSERT_EQ(expected.size(), actual.Values.size()) << what;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(expected[i], actual.Values[i], 1e-8) << what << " [" << i << "]";
    };
    expectNear(ZeroToNine([](double v) { return 6 * v; }), Evaluate(L"secondDerivativeSG(!1., !2.)", columns),
               "second derivative of a cubic");
    Brain().GetDocument()->SetNumDerivativePoints(5);
    expectNear(ZeroToNine([](double v) { return 3 * v * v; }), Evaluate(L"derivativeSG(!1., !2.)", columns),
               "a quartic over 5 points");
    // Three points hold a quadratic only, which misses the cubic.
    Brain().GetDocument()->SetNumDerivativePoints(3);
    const GTreeValue narrow = Evaluate(L"derivativeSG(!1., !2.)", columns);
    Brain().GetDocument()->SetNumDerivativePoints(7);
    expectNear(GMathEngine::SavitzkyGolayFilter(x, cube, 3, 2, 1), narrow, "a quadratic over 3 points");
    // The quadratic through three points has the slope of the chord, (125 - 27) / 2 = 49, where
    // the cubic's is 48. The bound of 0.5 proves that the small window really lowered the order of
    // the fit.
    EXPECT_GT(std::fabs(narrow.Values[4] - 48), 0.5);
}

// y = 3x^2 - 2x + 1 at x that manual entry, events or a dropped video frame
// give: 60 random x rising, the same falling, with a blank row, and (for the
// Savitzky-Golay functions, whose weights once took the first spacing for
// all, and its size for its sign) 0.1 s steps turning into 0.05 s steps and
// even steps of x falling. Every derivative function at
// every window gives the exact 6x - 2 (and 6) at every row, and smoothSG the
// values themselves, to 1e-9 of their size.
TEST_F(ColumnFunctions, DerivativesOfAQuadraticAtUnevenXAreExactAtEveryRow)
{
    // The seed is fixed, so a failure comes back with the same points on the next run with the
    // same standard library.
    std::mt19937_64 random(276);
    std::uniform_real_distribution<double> draw(0.0, 10.0);
    std::vector<double> rising(60);
    for (double& v : rising)
        v = draw(random);
    std::sort(rising.begin(), rising.end());
    const std::vector<double> falling(rising.rbegin(), rising.rend());
    std::vector<double> twoRates;
    std::vector<double> fallingEvenly;
    for (int i = 0; i < 60; ++i)
    {
        // The two halves join without a repeated x: row 29 is at 2.9, row 30 at 3.0 and row 31 at
        // 3.05. A repeated x would leave a zero step.
        twoRates.push_back(i < 30 ? 0.1 * i : 3.0 + 0.05 * (i - 30));
        fallingEvenly.push_back(10 - 0.25 * i);
    }
    auto f = [](double x) { return 3 * x * x - 2 * x + 1; };
    auto valuesOf = [&](const std::vector<double>& x)
    {
        std::vector<double> y;
        for (double v : x)
            y.push_back(f(v));
        return y;
    };
    std::vector<double> withGap = valuesOf(rising);
    withGap[30] = kNaN;
    const std::vector<SColumnValues> columns{{1, valuesOf(rising)},        {2, rising},
                                             {3, valuesOf(falling)},       {4, falling},
                                             {5, withGap},                 {6, valuesOf(twoRates)},
                                             {7, twoRates},                {8, valuesOf(fallingEvenly)},
                                             {9, fallingEvenly}};
    const struct
    {
        const wchar_t* y;
        const wchar_t* x;
        // The entries refer to the vectors above without copying them, so those must outlive the
        // table and stay unchanged while it is in use.
        const std::vector<double>& xs;
        // The chord functions are skipped where x is evenly spaced around the ends. There they
        // keep the one-sided chord in the last row, which is not exact for a quadratic.
        bool savitzkyGolayOnly;
    } series[] = {{L"!1.", L"!2.", rising, false},
                  {L"!3.", L"!4.", falling, false},
                  {L"!5.", L"!2.", rising, false},
                  {L"!6.", L"!7.", twoRates, true},
                  {L"!8.", L"!9.", fallingEvenly, true}};
    enum class Exact
    {
        kValue,
        kSlope,
        kCurvature
    };
    const struct
    {
        const wchar_t* function;
        Exact exact;
        bool savitzkyGolay;
    } functions[] = {{L"derivative", Exact::kSlope, false},
                     {L"secondDerivative", Exact::kCurvature, false},
                     {L"derivativeSG", Exact::kSlope, true},
                     {L"secondDerivativeSG", Exact::kCurvature, true},
                     {L"smoothSG", Exact::kValue, true}};
    // The widest window, 51, still fits into the 59 rows left when the blank one is stripped. Both
    // settings are changed together because smoothSG reads the smoothing count and the other
    // functions the derivative count.
    for (int window : {3, 5, 7, 15, 51})
    {
        Brain().GetDocument()->SetNumDerivativePoints(window);
        Brain().GetDocument()->SetNumSmoothingPoints(window);
        for (const auto& s : series)
            for (const auto& function : functions)
            {
                if (s.savitzkyGolayOnly && !function.savitzkyGolay)
                    continue;
                const std::wstring equation = std::wstring(function.function) + L"(" + s.y + L", " + s.x + L")";
                SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(equation) + " over " + std::to_string(window));
                const GTreeValue result = Evaluate(equation, columns);
                ASSERT_EQ(s.xs.size(), result.Values.size());
                for (std::size_t i = 0; i < s.xs.size(); ++i)
                {
                    const double x = s.xs[i];
                    // The wstring makes this a comparison of text. Two wchar_t pointers would be
                    // compared by address.
                    if (s.y == std::wstring(L"!5.") && i == 30)
                    {
                        EXPECT_TRUE(std::isnan(result.Values[i]));
                        continue;
                    }
                    const double exact = function.exact == Exact::kValue   ? f(x)
                                         : function.exact == Exact::kSlope ? 6 * x - 2
                                                                           : 6.0;
                    // The tolerance is scaled by the sum of the sizes of the terms, not by the
                    // exact result. The slope 6x - 2 passes through 0 at x = 1/3, where a
                    // tolerance relative to it would shrink to nothing although the rounding
                    // errors do not.
                    const double size = function.exact == Exact::kValue   ? 3 * x * x + 2 * std::fabs(x) + 1
                                        : function.exact == Exact::kSlope ? 6 * std::fabs(x) + 2
                                                                          : 6.0;
                    EXPECT_NEAR(exact, result.Values[i], 1e-9 * size) << "row " << i << " at x " << x;
                }
            }
    }
    Brain().GetDocument()->SetNumDerivativePoints(7);
    Brain().GetDocument()->SetNumSmoothingPoints(7);
}

// On evenly spaced x (even only to rounding: 0.5 + 0.1 i) every value is the
// one the plain forms give, to the last bit: the weighted mean of the chords
// across 1 to 3 pairs clamped at the ends, and the Savitzky-Golay weights of
// integer offsets over the first spacing.
TEST_F(ColumnFunctions, DerivativesOnEvenSpacingAreThePlainFormsToTheBit)
{
    std::mt19937_64 random(5);
    std::normal_distribution<double> noise(0.0, 0.01);
    const int n = 40;
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i < n; ++i)
    {
        x.push_back(0.5 + 0.1 * i);
        y.push_back(std::sin(x.back()) + noise(random));
    }
    const std::vector<SColumnValues> columns{{1, y}, {2, x}};
    Brain().GetDocument()->SetNumDerivativePoints(7);
    Brain().GetDocument()->SetNumSmoothingPoints(7);

    // The rows are compared for equality, so the order of arithmetic counts: multiply by the
    // weight first, then divide by the step in x. The weights are 3, 2, 1 for the pairs 1, 2, 3
    // rows away. At row 0 the lower end stays at 0, which leaves three one-sided chords to rows 1,
    // 2 and 3.
    std::vector<double> chords(n);
    for (int k = 0; k < n; ++k)
    {
        double sum = 0;
        double total = 0;
        for (int i = 1; i <= 3; ++i)
        {
            const int lo = std::max(k - i, 0);
            const int hi = std::min(k + i, n - 1);
            sum += (y[hi] - y[lo]) * (4 - i) / (x[hi] - x[lo]);
            total += 4 - i;
        }
        chords[k] = sum / total;
    }
    const GTreeValue slopes = Evaluate(L"derivative(!1., !2.)", columns);
    EXPECT_EQ(chords, slopes.Values);

    // Seven points, a quartic for the derivatives, a quadratic to smooth.
    auto convolved = [&](int derivative, int order, double divisor)
    {
        std::vector<double> values(n);
        for (int p = 0; p < n; ++p)
        {
            // nl is the number of points to the left of p, and 6 - nl the number to the right, so
            // seven rows are used everywhere. It is 0 at row 0, 3 in the middle, 4 at row 37 and 6
            // at the last row, 39.
            const int nl = p < 3 ? p : p >= n - 3 ? 6 - (n - 1 - p) : 3;
            // SavitskyGolay fills its weights from index 1, hence eight places for seven weights
            // and the j + 1 in the sum.
            double weights[8] = {};
            GNumericalMethods::SavitskyGolay(weights, 7, nl, 6 - nl, derivative, order);
            double value = 0;
            for (int j = 0; j < 7; ++j)
                value += weights[j + 1] * y[p - nl + j];
            values[p] = derivative > 0 ? value / divisor : value;
        }
        return values;
    };
    // The first spacing stands for all of them, although the others differ from it in the last
    // bits. Using a mean spacing would break the exact comparison.
    const double h = x[1] - x[0];
    EXPECT_EQ(convolved(1, 4, h), Evaluate(L"derivativeSG(!1., !2.)", columns).Values);
    // The weights give the coefficient of the squared term of the fit in steps of one row, which
    // is half the second derivative. Dividing by 0.5 * h * h brings in both the factor 2 and the
    // spacing.
    EXPECT_EQ(convolved(2, 4, 0.5 * h * h), Evaluate(L"secondDerivativeSG(!1., !2.)", columns).Values);
    EXPECT_EQ(convolved(0, 2, 1), Evaluate(L"smoothSG(!1., !2.)", columns).Values);
}

TEST_F(ColumnFunctions, TimeShiftDerivativesAreExactForAQuadraticAtAnySpacing)
{
    // Each pair is y = x * x at uneven x, so the slope is 2 at x = 1 and 6 at x = 3, and the
    // second derivative is 2. The first and last rows have no result, and three rows give an empty
    // column, not three blanks. Blank rows are taken out for the calculation and return as NaN in
    // their own place.
    const std::vector<SColumnValues> columns{{1, {0, 1, 9, 36}}, {2, {0, 1, 3, 6}},     {3, {0, 1, 9}},
                                             {4, {0, 1, 3}},     {5, {0, 1, kNaN, 9, 36}}, {6, {0, 1, 2, 3, 6}},
                                             {7, {0, 1, 9, kNaN, 36}}, {8, {0, 1, 3, 4, 6}}};
    ExpectCases({
                    {L"derivativeTimeShift(!1., !2.)", Col({kNaN, 2, 6, kNaN})},
                    {L"secondDerivativeTimeShift(!1., !2.)", Col({kNaN, 2, 2, kNaN})},
                    {L"derivativeTimeShift(!3., !4.)", Col({})},
                    {L"derivativeTimeShift(!5., !6.)", Col({kNaN, 2, kNaN, 6, kNaN})},
                    // A blank row just before the last point keeps that
                    // point's row where it is.
                    {L"secondDerivativeTimeShift(!7., !8.)", Col({kNaN, 2, 2, kNaN, kNaN})},
                    {L"derivativeTimeShift(!1., 2)", Num(kNaN)},
                },
                columns);
}

// --- The function table ---

// The table the parser and tree evaluation share holds every function with
// its routine and the argument count the language gives it, and its name
// keys stand in type order in the run of display names, each with its
// English twin at the same place of the English run.
TEST_F(ColumnFunctions, TheFunctionTableHoldsEveryFunctionWithItsNameArityAndRoutine)
{
    // Each pair is a function type and its argument count. A new function needs an entry here, in
    // the engine's table and in both runs of names, and a changed count must change here too.
    const std::vector<std::pair<int, int>> arities{
        {19, 1}, {20, 1}, {21, 1}, {22, 2}, {23, 2}, {24, 2}, {25, 2}, {26, 2}, {27, 2}, {28, 2}, {29, 1},
        {30, 1}, {31, 1}, {32, 1}, {33, 1}, {34, 1}, {35, 2}, {36, 2}, {37, 2}, {38, 1}, {39, 1}, {40, 1},
        {41, 3}, {42, 1}, {43, 2}, {44, 2}, {45, 2}, {46, 2}, {47, 2}, {48, 2}, {49, 2}, {50, 2}, {51, 1},
        {52, 7}, {53, 7}, {54, 1}, {55, 5}, {56, 5}, {57, 3}, {58, 3}, {59, 3}, {60, 2}, {61, 3}, {62, 3},
        {63, 3}, {64, 3}, {65, 3}, {66, 3}, {67, 3}, {68, 3}, {69, 2}, {70, 3}, {71, 3}, {72, 1}, {73, 1},
        {74, 2}, {75, 2}, {76, 1}, {77, 2}, {78, 2}, {79, 2}, {80, 3}, {81, 4}, {82, 3}, {94, 5}, {95, 5}};
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_sin");
    const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_last_function");
    const unsigned firstEnglish = GTextUtils::GetStringIndexByKey(L"ZUZI_sin_ENGLISH");
    // The comparison below is strict, so ZUZI_sin only marks where the run of names begins and is
    // not the name of the first type listed. ZUZI_last_function closes the run in the same way.
    unsigned previous = first;
    for (const auto& [type, arity] : arities)
    {
        const GMathEngine::SFunction* function = GMathEngine::FindFunction(type);
        ASSERT_NE(nullptr, function) << type;
        EXPECT_EQ(type, function->type);
        EXPECT_NE(nullptr, function->routine) << type;
        EXPECT_EQ(arity, function->arity) << type;
        EXPECT_EQ(arity, GTreeNode::GetArity(type)) << type;
        ASSERT_NE(nullptr, function->englishKey) << type;
        EXPECT_FALSE(GTextUtils::GetStringByKey(function->englishKey).empty()) << type;
        // A type without a display name has no place in the run, so it skips the order checks and
        // leaves the previous index as it was.
        if (type == GTreeNode::kTypeTTest)
        {
            EXPECT_EQ(nullptr, function->nameKey) << "known by its English name only";
            continue;
        }
        ASSERT_NE(nullptr, function->nameKey) << type;
        // Names are paired by their distance from the start of each run: one standing 5 places
        // after ZUZI_sin must have its English twin 5 places after ZUZI_sin_ENGLISH. A name added
        // to one run alone shifts the pairing of all that follow.
        const unsigned index = GTextUtils::GetStringIndexByKey(function->nameKey);
        EXPECT_LT(previous, index) << type;
        EXPECT_LT(index, last) << type;
        EXPECT_EQ(GTextUtils::GetStringByKey(function->englishKey),
                  GTextUtils::GetStringByIndex(index - first + firstEnglish))
            << type;
        previous = index;
    }
    // The addresses are compared, so a second entry with the same type fails, since the lookup can
    // return just one of them. The loop variable must stay a reference for this, as a copy would
    // have an address of its own.
    for (const GMathEngine::SFunction& function : GMathEngine::GetFunctions())
        EXPECT_EQ(&function, GMathEngine::FindFunction(function.type));
    for (int type : {-1, 0, 4, 83, 89, 90, 91, 92, 93, 96, 1000})
        EXPECT_EQ(nullptr, GMathEngine::FindFunction(type)) << type;
    // The parser takes each English name with the table's argument count.
    ExpectValue(Num(2), Evaluate(L"median(2)"), "a name read through the table");
    // modulo takes two arguments, so with one the parser returns null rather than a tree that
    // fails later. The nodes are cleared here by hand because this parse does not go through
    // Evaluate.
    EXPECT_EQ(nullptr, GParser::ParseEquation(L"modulo(7)"));
    GTreeNode::ClearCreatedNodes();
}

// --- Names an equation may use ---

TEST_F(ColumnFunctions, ColumnNamesLeaveOutTheEditedColumnsAndWhatIsComputedFromThem)
{
    EXPECT_TRUE(GMathEngine::GetColumnNames({}, {}).empty());
    GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Run 1");
    GColumn* a = run->CreateColumn(L"A");
    run->CreateColumn(L"B");
    GColumn* c = run->CreateColumn(L"C");
    // D from C, E from D.
    auto calculated = [&](const wchar_t* name, const wchar_t* equation)
    {
        GColumn* column = run->CreateColumn(name);
        auto* source = new GCalcColumnSource(Brain().GetSourceServer());
        // The source goes to the source server first, and only then gets its equation and has its
        // ID read. The link is set from both ends, the source's output column and the column's
        // data source. The columns named in the equation already exist when it is set.
        Brain().GetSourceServer()->AddSource(source);
        source->SetEquation(equation);
        source->SetOutputColumnID(column->GetID());
        column->SetDataSourceID(source->GetID());
        return column;
    };
    calculated(L"D", L"\"C\"*2");
    calculated(L"E", L"\"D\"+\"A\"");
    GDataSet* other = Brain().GetDataWorld()->CreateDataSet(L"Run 2");
    other->CreateColumn(L"A");

    const std::vector<std::wstring> all{L"Run 1|A", L"Run 1|B", L"Run 1|C", L"Run 1|D", L"Run 1|E", L"Run 2|A"};
    EXPECT_EQ(all, GMathEngine::GetColumnNames({}, {run->GetID()}));
    // With C edited, D goes because it is computed from C, and E because it is computed from D, so
    // the dependence is followed through more than one step.
    EXPECT_EQ((std::vector<std::wstring>{L"Run 1|A", L"Run 1|B", L"Run 2|A"}),
              GMathEngine::GetColumnNames({c->GetID()}, {}));
    // With A edited, A and E go but D stays. The A of the other data set stays too, because
    // columns are told apart by ID and not by name. For C and A together the list is that of C,
    // followed by what A may use and C may not: C and D. So C appears although it is itself
    // edited.
    EXPECT_EQ((std::vector<std::wstring>{L"Run 1|B", L"Run 1|C", L"Run 1|D", L"Run 2|A"}),
              GMathEngine::GetColumnNames({a->GetID()}, {}));
    // Over several edited columns: what each may use, once.
    EXPECT_EQ((std::vector<std::wstring>{L"Run 1|A", L"Run 1|B", L"Run 2|A", L"Run 1|C", L"Run 1|D"}),
              GMathEngine::GetColumnNames({c->GetID(), a->GetID()}, {}));
    // Plain names are looked up in the edited column's data set.
    EXPECT_EQ((std::vector<std::wstring>{L"B"}), GMathEngine::FilterReferableColumnNames({a->GetID()}, {L"B", L"Z"}));
}
} // namespace
