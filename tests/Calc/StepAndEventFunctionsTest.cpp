// The functions that make columns row by row or from event rows: the
// stepped sequences, the photogate intervals, the event histogram,
// interpolate, integer and constant. Cases go through parsed equations over
// input columns.
#include "BrainFixture.h"
#include "GMathEngine.h"
#include "GParser.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GTreeValue.h"
#include "SColumnValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class StepAndEventFunctions : public BrainFixture
{
protected:
    StepAndEventFunctions()
    {
        Brain();
        GMathEngine::SetLastErrorText(L"");
        // Messages that show the kind, the ordinal and the function plainly.
        SetSetting("ZUZI_ARGUMENT_SHOULD_BE_COLUMN", "col #N @F");
        SetSetting("ZUZI_ARGUMENT_SHOULD_BE_REAL", "real #N @F");
        SetSetting("ZUZI_ARGUMENT_SHOULD_BE_POSITIVE", "pos #N @F");
        SetSetting("ZUZI_ARGUMENT_CANNOT_BE_ZERO", "zero #N @F");
        SetSetting("ZUZI_ARGUMENT_CANNOT_BE_NEGATIVE", "neg #N @F");
        SetSetting("ZUZI_WRONG_ARGUMENT_NUMBER_SUB", "#N");
        SetSetting("ZUZI_WRONG_ARGUMENT_SUB", "@F");
        const char* ordinals[] = {"FIRST", "SECOND_NUM", "THIRD", "FOURTH", "FIFTH"};
        for (int i = 0; i < 5; ++i)
            SetSetting(std::string("ZUZI_") + ordinals[i], std::to_string(i + 1));
        for (const char* name : {"step", "stepColumnBased", "BlockedToBlocked", "PendulumPeriod",
                                 "CountEventsOverTimeX", "CountEventsOverTimeY", "interpolate", "constant"})
            SetSetting(std::string("ZUZI_") + name, name);
    }
    ~StepAndEventFunctions() override { GMathEngine::SetLastErrorText(L""); }
};

// A number, or a column of values; NaN matches NaN, the sign of 0 counts,
// and values are equal unless a tolerance is given.
struct Expected
{
    bool scalar;
    std::vector<double> values;
    double tolerance = 0;
};

Expected Num(double value)
{
    return {true, {value}};
}

Expected Col(std::vector<double> values, double tolerance = 0)
{
    return {false, std::move(values), tolerance};
}

struct Case
{
    const wchar_t* equation;
    Expected expected;
    // The message the call leaves; none when empty.
    const wchar_t* message = L"";
};

GTreeValue Evaluate(const std::wstring& equation, const std::vector<SColumnValues>& columns)
{
    const std::shared_ptr<GTreeNode> tree = GTreeNode::ShareTree(GParser::ParseEquation(equation));
    GTreeNode::ClearCreatedNodes();
    EXPECT_NE(nullptr, tree) << GTextUtils::ConvertWideToNarrow(equation);
    GTreeValue result;
    if (tree)
        GTreeNode::EvaluateTree(tree.get(), columns, &result);
    return result;
}

void ExpectCase(const Case& c, const std::vector<SColumnValues>& columns)
{
    const std::string what = GTextUtils::ConvertWideToNarrow(c.equation);
    GMathEngine::SetLastErrorText(L"");
    const GTreeValue actual = Evaluate(c.equation, columns);
    EXPECT_EQ(c.message, GMathEngine::GetLastErrorText()) << what;
    ASSERT_EQ(c.expected.scalar, actual.IsScalar) << what;
    const std::vector<double> values = actual.IsScalar ? std::vector<double>{actual.Scalar} : actual.Values;
    ASSERT_EQ(c.expected.values.size(), values.size()) << what;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const double e = c.expected.values[i];
        if (std::isnan(e))
            EXPECT_TRUE(std::isnan(values[i])) << what << " [" << i << "] is " << values[i];
        else if (c.expected.tolerance > 0)
            EXPECT_NEAR(e, values[i], c.expected.tolerance) << what << " [" << i << "]";
        else
        {
            EXPECT_EQ(e, values[i]) << what << " [" << i << "]";
            EXPECT_EQ(std::signbit(e), std::signbit(values[i])) << what << " [" << i << "] sign";
        }
    }
}

void ExpectCases(const std::vector<Case>& cases, const std::vector<SColumnValues>& columns)
{
    for (const Case& c : cases)
        ExpectCase(c, columns);
}

TEST_F(StepAndEventFunctions, StepsPlaceRoundedValuesAfterBlankRows)
{
    const std::vector<SColumnValues> columns{
        {1, {1, 2, 3, 4, 5}}, {2, {5, kNaN, 7, 8}}, {3, {kNaN, 5, 6, 7, 8, 9}}, {4, {1, 2, 3, 4}}};
    ExpectCases(
        {
            {L"step(0, 0.1, 4, 1, 0)", Col({0, 0.1, 0.2, 0.3})},
            {L"step(1, 1, 3, 2, 1)", Col({kNaN, 1, kNaN, 2, kNaN, 3, kNaN})},
            {L"step(1, 1, 2.9, 1, 0)", Col({1, 2})},
            {L"step(1, 1, !1., 1, 0)", Col({1, 2, 3, 4, 5})},
            {L"step(!1., 1, 3, 1, 0)", Num(kNaN), L"real 1 step"},
            {L"step(0, 0, 3, 1, 0)", Num(kNaN), L"zero 2 step"},
            {L"step(0, !1., 3, 1, 0)", Num(kNaN), L"real 2 step"},
            {L"step(0, 1, -1, 1, 0)", Num(kNaN), L"pos 3 step"},
            {L"step(0, 1, 3, 0, 0)", Num(kNaN), L"pos 4 step"},
            {L"step(0, 1, 3, 1, -1)", Num(kNaN), L"neg 5 step"},
            // On the rows that have a reference value; the last row of the
            // reference never takes one.
            {L"stepColumnBased(!2., 10, 1, 1, 0)", Col({10, kNaN, 11})},
            {L"stepColumnBased(!3., 1, 1, 2, 1)", Col({kNaN, kNaN, 1, kNaN, 2, kNaN})},
            {L"stepColumnBased(!4., 0.1, 0.2, 1, 0)", Col({0.1, 0.3, 0.5})},
            {L"stepColumnBased(4, 0.1, 0.2, 1, 0)", Num(kNaN), L"col 1 stepColumnBased"},
            {L"stepColumnBased(!4., 0.1, 0, 1, 0)", Num(kNaN), L"zero 3 stepColumnBased"},
            {L"stepColumnBased(!4., 0.1, 0.2, 0, 0)", Num(kNaN), L"pos 4 stepColumnBased"},
            {L"stepColumnBased(!4., 0.1, 0.2, 1, -2)", Num(kNaN), L"neg 5 stepColumnBased"},
        },
        columns);
}

TEST_F(StepAndEventFunctions, PhotogateIntervalsStandAtTheRowThatClosesThem)
{
    const std::vector<SColumnValues> columns{{1, {0, 0.1, 1, 1.1, 2}},
                                             {2, {1, 0, 1, 0, 1}},
                                             {3, {0, 0.1, 1.0, 1.12}},
                                             {4, {1, 0, 1, 0}},
                                             {5, {0, 0.1, 1, 1.1, 2, 2.1, 3}},
                                             {6, {1, 0, 1, 0, 1, 0, 1}},
                                             {7, {0, 0, 0, 0, 0}},
                                             {8, {2, 0.5, 1, 0.5, 1}},
                                             {9, {0, 1}},
                                             {10, {0, 1, 2, 3, 4}}};
    const double t = 1e-12;
    ExpectCases(
        {
            {L"BlockedToBlocked(!1., !2., !2.)", Col({kNaN, kNaN, 1, kNaN, 1})},
            {L"BlockedMidTimes(!1., !2., !2.)", Col({kNaN, kNaN, 0.5, kNaN, 1.5})},
            {L"UnblockedToUnblocked(!1., !2., !2.)", Col({kNaN, kNaN, kNaN, 1, kNaN}, t)},
            {L"UnblockedMidTimes(!1., !2., !2.)", Col({kNaN, kNaN, kNaN, 0.6, kNaN}, t)},
            {L"UnblockedToBlocked(!1., !2., !2.)", Col({kNaN, kNaN, 0.9, kNaN, 0.9, kNaN}, t)},
            {L"UnblockedToBlockedMidTimes(!1., !2., !2.)", Col({kNaN, kNaN, 0.55, kNaN, 1.55, kNaN}, t)},
            // The closing row opens nothing: one NaN beyond the last row.
            {L"BlockedToUnblocked(!3., !4., !4.)", Col({kNaN, 0.1, kNaN, 0.12, kNaN}, t)},
            {L"BlockedToUnblockedMidTimes(!3., !4., !4.)", Col({kNaN, 0.05, kNaN, 1.06, kNaN}, t)},
            // The blocking after a start is passed over; the next one closes
            // the period and opens the next.
            {L"PendulumPeriod(!5., !6.)", Col({kNaN, kNaN, kNaN, kNaN, 2, kNaN, kNaN})},
            {L"BlockedToBlocked(!1., !7., !7.)", Col({kNaN, kNaN, kNaN, kNaN, kNaN})},
            // Only exactly 1 is blocked and 0 unblocked.
            {L"BlockedToBlocked(!10., !8., !8.)", Col({kNaN, kNaN, kNaN, kNaN, 2})},
            {L"UnblockedToUnblocked(!10., !8., !8.)", Col({kNaN, kNaN, kNaN, kNaN, kNaN})},
            // The scan ends with the gate column it reads.
            {L"BlockedToBlocked(!1., !2., !9.)", Col({kNaN, 0.1, kNaN})},
            {L"BlockedToBlocked(!1., !2., 1)", Num(kNaN), L"col 3 BlockedToBlocked"},
            {L"BlockedToBlocked(0, !2., !2.)", Num(kNaN), L"col 1 BlockedToBlocked"},
            {L"PendulumPeriod(!5., 1)", Num(kNaN), L"col 2 PendulumPeriod"},
        },
        columns);
}

TEST_F(StepAndEventFunctions, EventsAreCountedInBinsFromTheEarliestEvent)
{
    const std::vector<SColumnValues> columns{{1, {0, 0.5, 1.2, 2.7, 3.0}},
                                             {2, {1, 0, 1, 1, 1}},
                                             {3, {0, 1, 2, 3, 4}},
                                             {4, {2, 1, 0.999, 1, 2}},
                                             {5, {0, 0, 0, 0, 0}},
                                             {6, {2, 0, 1}},
                                             {7, {1, 1, 1}},
                                             {8, {1e20, 1e20 + 163840}},
                                             {9, {0, 1}}};
    std::vector<double> far(164, 0);
    far.front() = 1;
    far.back() = 1;
    ExpectCases(
        {
            {L"CountEventsOverTimeX(!1., !2., 1)", Col({0, 1, 2, 3})},
            {L"CountEventsOverTimeY(!1., !2., 1)", Col({1, 1, 1, 1})},
            {L"CountEventsOverTimeX(!1., !2., 2)", Col({0, 2})},
            {L"CountEventsOverTimeY(!1., !2., 2)", Col({2, 2})},
            {L"CountEventsOverTimeX(!3., !4., 1)", Col({1, 2, 3})},
            {L"CountEventsOverTimeY(!3., !4., 1)", Col({1, 0, 1})},
            {L"CountEventsOverTimeX(!3., !5., 1)", Col({})},
            {L"CountEventsOverTimeY(!3., !5., 1)", Col({})},
            // Times out of order: the bins start at the earliest event.
            {L"CountEventsOverTimeX(!6., !7., 1)", Col({0, 1, 2})},
            {L"CountEventsOverTimeY(!6., !7., 1)", Col({1, 1, 1})},
            // 100,000 bins or more make none.
            {L"CountEventsOverTimeX(!9., !7., 0.00001)", Col({})},
            {L"CountEventsOverTimeY(!9., !7., 0.00001)", Col({})},
            {L"CountEventsOverTimeX(!9., !7., 1e-90)", Col({})},
            // A width below the spacing of the doubles at the times adds
            // nothing to them: one start.
            {L"CountEventsOverTimeX(!8., !7., 1000)", Col({1e20})},
            {L"CountEventsOverTimeY(!8., !7., 1000)", Col(far)},
            {L"CountEventsOverTimeX(!1., !2., 0)", Num(kNaN), L"pos 3 CountEventsOverTimeX"},
            {L"CountEventsOverTimeY(!1., !2., -1)", Num(kNaN), L"pos 3 CountEventsOverTimeY"},
            {L"CountEventsOverTimeY(!1., !2., !1.)", Num(kNaN), L"real 3 CountEventsOverTimeY"},
            {L"CountEventsOverTimeX(!1., 1, 1)", Num(kNaN), L"col 2 CountEventsOverTimeX"},
        },
        columns);
}

TEST_F(StepAndEventFunctions, InterpolateIntegerAndConstantFillColumns)
{
    const std::vector<SColumnValues> columns{
        {1, {kNaN, 2, kNaN, kNaN, 8, kNaN}}, {2, {kNaN, kNaN}}, {3, {-2.7, 2.7, kNaN}}, {4, {1, 2, 3, 4}}};
    ExpectCases(
        {
            {L"interpolate(!1.)", Col({2, 2, 4, 6, 8, 8})},
            {L"interpolate(!2.)", Col({kNaN, kNaN})},
            {L"interpolate(!4.)", Col({1, 2, 3, 4})},
            {L"interpolate(3)", Num(kNaN), L"col 1 interpolate"},
            {L"integer(!3.)", Col({-2, 2, kNaN})},
            {L"integer(-0.5)", Num(-0.0)},
            {L"integer(3.9)", Num(3)},
            {L"constant(9.81, 3)", Col({9.81, 9.81, 9.81})},
            {L"constant(9.81, !4.)", Col({9.81, 9.81, 9.81, 9.81})},
            {L"constant(9.81, 2.9)", Col({9.81, 9.81})},
            {L"constant(9.81, 0/0)", Col({})},
            {L"constant(9.81, -1)", Col({})},
            {L"constant(9.81, -0.5)", Col({})},
            {L"constant(!4., 3)", Num(kNaN), L"real 1 constant"},
        },
        columns);
}
} // namespace
