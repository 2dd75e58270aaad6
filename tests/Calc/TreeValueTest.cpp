// Expression values: the fields of a fresh value and of a copy, the shape
// rules of the four operators, text concatenation, and the angle functions
// in both angle units.
#include "GDocument.h"
#include "GTreeValue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

GTreeValue S(double value)
{
    return GTreeValue::MakeScalar(value);
}

GTreeValue C(std::vector<double> values)
{
    return GTreeValue::MakeColumn(std::move(values));
}

// The numbers stay empty, so T({L"a"}) reads "texts [a;] [] id 0" in Describe.
GTreeValue T(std::vector<std::wstring> texts)
{
    GTreeValue value;
    value.IsScalar = false;
    value.IsText = true;
    value.Texts = std::move(texts);
    return value;
}

// NaN compares equal to NaN here: NaN is the missing value.
std::string Describe(const GTreeValue& v)
{
    std::ostringstream out;
    // A new stream takes the global locale; the classic one keeps the decimal point and digit
    // grouping fixed, whatever the program has set.
    out.imbue(std::locale::classic());
    const auto number = [&](double x)
    {
        // Libraries print NaN differently, some with a sign, so it gets one spelling here. That
        // lets a plain string comparison treat two NaNs as equal.
        if (std::isnan(x))
            out << "NaN";
        else
            out << x;
    };
    if (v.IsText)
    {
        out << "texts [";
        // Narrowing character by character suits the ASCII texts used in these tests; other
        // characters could be mangled.
        for (const std::wstring& text : v.Texts)
            out << std::string(text.begin(), text.end()) << ";";
        out << "] ";
    }
    // A column's Scalar does not appear in the output, nor do a scalar's Values, so a test that
    // cares about them must check them itself. Numbers print with the stream's default six
    // significant digits, which hides rounding noise: 30.000000000000004 reads as 30.
    if (v.IsScalar)
        number(v.Scalar);
    else
    {
        out << "[";
        for (double x : v.Values)
        {
            number(x);
            out << ";";
        }
        out << "]";
    }
    out << " id " << v.ColumnID;
    return out.str();
}

// The angle unit of the document, put back to radians (the default).
class AngleUnit
{
public:
    // The unit is one setting for the whole program, not a member of this object. The destructor
    // sets radians rather than the previous unit, so an inner guard would end the degrees of an
    // outer one.
    explicit AngleUnit(bool radians) { GDocument::SetUseRadians(radians); }
    ~AngleUnit() { GDocument::SetUseRadians(true); }
};

TEST(TreeValues, FreshValueIsTheScalarZeroAndACopySharesNothing)
{
    const GTreeValue fresh;
    EXPECT_EQ("0 id 0", Describe(fresh));
    EXPECT_FALSE(fresh.IsText);
    EXPECT_TRUE(fresh.Values.empty());
    EXPECT_TRUE(fresh.Texts.empty());

    // All the fields are filled at once, an unusual mix, so that a field forgotten by the copy
    // shows up.
    GTreeValue source = C({1, 2, 3});
    source.ColumnID = 12;
    source.Scalar = 4;
    source.IsText = true;
    source.Texts = {L"a"};
    GTreeValue copy(source);
    EXPECT_EQ(Describe(source), Describe(copy));
    // Describe leaves out the Scalar of a column, hence the separate check.
    EXPECT_EQ(4, copy.Scalar);
    copy.Values[0] = 99;
    copy.Texts[0] = L"changed";
    EXPECT_EQ(1, source.Values[0]);
    EXPECT_EQ(L"a", source.Texts[0]);
}

TEST(TreeValues, OperatorsFollowTheShapeRules)
{
    GTreeValue fromColumn = C({10, 20});
    fromColumn.ColumnID = 7;
    GTreeValue textAndNumbers = T({L"a"});
    // This value holds a text and numbers together, with different counts, to show which of them
    // an operator takes.
    textAndNumbers.Values = {1, 2};
    // Two numeric columns give the shorter length: three values plus two give {11, 22}. Two text
    // columns under '+' give the longer one, the unmatched text kept as it is: {a, b} + {c} gives
    // {ac, b}. A scalar is applied to the whole column. Division by zero of either sign gives NaN,
    // not infinity.
    const struct
    {
        const char* name;
        GTreeValue left;
        char op;
        GTreeValue right;
        GTreeValue expected;
    } cases[] = {
        {"[1,2,3] + [10,20]", C({1, 2, 3}), '+', C({10, 20}), C({11, 22})},
        {"[10,20] + [1,2,3]", C({10, 20}), '+', C({1, 2, 3}), C({11, 22})},
        {"2 + 3", S(2), '+', S(3), S(5)},
        {"1 - [10,20]", S(1), '-', C({10, 20}), C({-9, -19})},
        {"[10,20] - 1", C({10, 20}), '-', S(1), C({9, 19})},
        {"[1,NaN] * 2", C({1, kNaN}), '*', S(2), C({2, kNaN})},
        {"5 / [1,0,2]", S(5), '/', C({1, 0, 2}), C({5, kNaN, 2.5})},
        {"[1,2] / 0", C({1, 2}), '/', S(0), C({kNaN, kNaN})},
        {"[6,8] / [3,-0,9]", C({6, 8}), '/', C({3, -0.0, 9}), C({2, kNaN})},
        {"0 / 0", S(0), '/', S(0), S(kNaN)},
        {"1 / -0", S(1), '/', S(-0.0), S(kNaN)},
        {"1 / inf", S(1), '/', S(kInf), S(0)},
        {"inf - inf", S(kInf), '-', S(kInf), S(kNaN)},
        {"[] * 3", C({}), '*', S(3), C({})},
        {"a column's ID is not the result's", fromColumn, '*', S(1), C({10, 20})},
        {"texts [a,b] + [c]", T({L"a", L"b"}), '+', T({L"c"}), T({L"ac", L"b"})},
        {"texts [a] + [b,c]", T({L"a"}), '+', T({L"b", L"c"}), T({L"ab", L"c"})},
        {"texts + 2: the numbers only", textAndNumbers, '+', S(2), C({3, 4})},
        {"texts * texts: the numbers only", textAndNumbers, '*', textAndNumbers, C({1, 4})},
    };
    // Each operator on operands kept, and on copies given up (their
    // storage reused for the result): the same values.
    const auto apply = [](char op, const GTreeValue& l, const GTreeValue& r) {
        // Anything other than '+', '-' or '*' falls through to division, so a new operator in the
        // table needs its own branch here.
        return op == '+' ? l + r : op == '-' ? l - r : op == '*' ? l * r : l / r;
    };
    // The operands arrive by value, so moving from them leaves the table's entries intact for the
    // comparison that follows.
    const auto applyGivenUp = [](char op, GTreeValue l, GTreeValue r)
    {
        return op == '+'   ? std::move(l) + std::move(r)
               : op == '-' ? std::move(l) - std::move(r)
               : op == '*' ? std::move(l) * std::move(r)
                           : std::move(l) / std::move(r);
    };
    for (const auto& c : cases)
    {
        for (const GTreeValue& result : {apply(c.op, c.left, c.right), applyGivenUp(c.op, c.left, c.right)})
        {
            EXPECT_EQ(Describe(c.expected), Describe(result)) << c.name;
            EXPECT_EQ(c.expected.IsText, result.IsText) << c.name;
        }
    }
}

TEST(TreeValues, AngleFunctionsInBothUnits)
{
    using F = GTreeValue (*)(const GTreeValue&);
    const struct
    {
        const char* name;
        bool radians;
        // The pointer type selects the form taking a const reference; the form for a column given
        // up is exercised in the next test.
        F function;
        double argument;
        double expected;
    } cases[] = {
        {"sin 90 in degrees", false, tv_sin, 90, 1},
        {"cos 180 in degrees", false, tv_cos, 180, -1},
        {"tan 45 in degrees", false, tv_tan, 45, std::tan(45 * 3.141592653589793 / 180)},
        {"asin 1 in degrees", false, tv_asin, 1, 90},
        {"acos -1 in degrees", false, tv_acos, -1, 180},
        {"atan 1 in degrees", false, tv_atan, 1, 45},
        {"sinh 180 in degrees", false, tv_sinh, 180, std::sinh(3.141592653589793)},
        {"cosh 90 in degrees", false, tv_cosh, 90, std::cosh(3.141592653589793 / 2)},
        {"tanh 90 in degrees", false, tv_tanh, 90, std::tanh(3.141592653589793 / 2)},
        {"sin 90 in radians", true, tv_sin, 90, 0.8939966636005579},
        {"cos 2 in radians", true, tv_cos, 2, std::cos(2.0)},
        {"tan 1 in radians", true, tv_tan, 1, std::tan(1.0)},
        {"asin 1 in radians", true, tv_asin, 1, 1.5707963267948966},
        {"acos 0.5 in radians", true, tv_acos, 0.5, std::acos(0.5)},
        {"atan 2 in radians", true, tv_atan, 2, std::atan(2.0)},
        {"sinh 2 in radians", true, tv_sinh, 2, std::sinh(2.0)},
        {"cosh 2 in radians", true, tv_cosh, 2, std::cosh(2.0)},
        {"tanh 0.5 in radians", true, tv_tanh, 0.5, std::tanh(0.5)},
    };
    for (const auto& c : cases)
    {
        // The guard must exist before the function is called, and it ends with the iteration, so
        // no case inherits the unit of the one before.
        const AngleUnit unit(c.radians);
        const GTreeValue result = c.function(S(c.argument));
        EXPECT_TRUE(result.IsScalar) << c.name;
        // This comparison allows a few units in the last place, which the conversion between
        // degrees and radians needs.
        EXPECT_DOUBLE_EQ(c.expected, result.Scalar) << c.name;
    }
}

TEST(TreeValues, AngleFunctionsOverColumnsAndUnusableArguments)
{
    for (bool radians : {false, true})
    {
        const AngleUnit unit(radians);
        SCOPED_TRACE(radians ? "radians" : "degrees");
        for (double x : {kNaN, kInf, -kInf})
            EXPECT_TRUE(std::isnan(tv_sin(S(x)).Scalar)) << x;

        // For the arcsine, 0.5 and -1 are in the domain, while 2, NaN and minus infinity must
        // become NaN in their own positions without shortening the column.
        GTreeValue column = C({0.5, 2, kNaN, -kInf, -1});
        column.ColumnID = 5;
        const double half = radians ? std::asin(0.5) : 30;
        const double minusRight = radians ? -1.5707963267948966 : -90;
        // The description includes the ID, so the 5 set on the argument must not reach the result.
        EXPECT_EQ(Describe(C({half, kNaN, kNaN, kNaN, minusRight})), Describe(tv_asin(column)));
        // A column given up holds its own result.
        EXPECT_EQ(Describe(C({half, kNaN, kNaN, kNaN, minusRight})), Describe(tv_asin(GTreeValue(column))));
        EXPECT_EQ(5u, tv_cosh(column).Values.size());
    }
}

// The document's angle unit is switched on the window's thread while a
// calculation thread evaluates: each value is in one unit or the other
// (and, run under ThreadSanitizer, the flag is no data race).
TEST(TreeValues, TheAngleUnitSwitchesWhileAnotherThreadEvaluates)
{
    // Declared before the thread, the guard is destroyed after it and restores radians whichever
    // unit the switching loop ended on.
    const AngleUnit unit(true);
    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    std::thread evaluator(
        [&]
        {
            for (int i = 0; i < 20000; ++i)
            {
                const double value = tv_sin(S(90)).Scalar;
                // Exact comparison is intended: 90 gives 1 in degrees and about 0.894 in radians,
                // and a value between the two would fail.
                EXPECT_TRUE(value == 1.0 || value == std::sin(90.0)) << value;
                started.store(true);
            }
            done.store(true);
        });
    // Waiting for the first value makes sure the evaluator is running before the switching begins.
    while (!started.load())
        std::this_thread::yield();
    for (bool radians = false; !done.load(); radians = !radians)
        GDocument::SetUseRadians(radians);
    // The thread uses both flags by reference, so it must finish before they go out of scope;
    // destroying a thread not yet joined would also terminate the program.
    evaluator.join();
}

} // namespace
