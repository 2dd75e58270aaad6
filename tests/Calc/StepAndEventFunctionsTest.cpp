// The functions that make columns row by row or from event rows: the
// stepped sequences, the photogate intervals, the event histogram,
// interpolate, integer and constant. Cases go through parsed equations over
// input columns.
#include "FunctionCases.h"
#include "SColumnValues.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
// The missing value. Inside Col it marks a blank row; as Num(kNaN) with a text it is the result of
// a call whose argument is refused.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class StepAndEventFunctions : public FunctionCaseFixture
{
protected:
    // These eight names are exactly the functions for which a case below expects a text about a
    // refused argument. The other functions called here, such as integer or UnblockedMidTimes,
    // have no such case.
    StepAndEventFunctions()
        : FunctionCaseFixture({"step", "stepColumnBased", "BlockedToBlocked", "PendulumPeriod",
                               "CountEventsOverTimeX", "CountEventsOverTimeY", "interpolate", "constant"})
    {
    }
};

// The arguments of step are start, increment, count, first row and gap. step(1, 1, 3, 2, 1) leaves
// one blank row so that the first value stands at row 2, then puts one blank after each of the
// three values, the last included: 1 + 3 * 2 = 7 rows. A fractional count is cut, so 2.9 gives two
// values.
TEST_F(StepAndEventFunctions, StepsPlaceRoundedValuesAfterBlankRows)
{
    // The blanks in columns 2 and 3 show that first row and gap count reference values, not rows.
    // With column 3, first 2 and gap 1, the 5 is passed over, 1 stands beside the 6, the 7 is
    // skipped and 2 stands beside the 8.
    const std::vector<SColumnValues> columns{
        {1, {1, 2, 3, 4, 5}}, {2, {5, kNaN, 7, 8}}, {3, {kNaN, 5, 6, 7, 8, 9}}, {4, {1, 2, 3, 4}}};
    // A refused case names the kind of failure, the position of the argument and the function:
    // "pos 4 step" belongs to the call whose fourth argument is 0.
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

// The arguments are the times, the gate that opens an interval and the gate that closes it. With
// columns 1 and 2 the gate is blocked at 0, 1 and 2, so BlockedToBlocked gives 1 at rows 3 and 5,
// and the mid times there are 0.5 and 1.5. One row can close an interval and open the next.
TEST_F(StepAndEventFunctions, PhotogateIntervalsStandAtTheRowThatClosesThem)
{
    // Columns 1, 3, 5 and 10 are times, the others gate states. Column 7 is never blocked, so it
    // yields blanks only. Column 9 is shorter than the times and differs from column 2, which
    // shows that the third argument closes the interval: opened at 0, closed at 0.1.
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
    // Differences of decimal times are not exact in binary: 1.12 - 1.0 is not the double written
    // 0.12. Cases whose results come out exactly go without the tolerance.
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

// X gives the start of each bin and Y the number of events in it. At width 2 the events at 0 and
// 1.2 fall into the bin from 0, those at 2.7 and 3.0 into the bin from 2. A bin includes its
// start: at width 1 the event at 3.0 opens a bin of its own.
TEST_F(StepAndEventFunctions, EventsAreCountedInBinsFromTheEarliestEvent)
{
    // Only a state of exactly 1 is an event. In column 4 that leaves the times 1 and 3, and the
    // bin between them stays in the result with a count of 0.
    const std::vector<SColumnValues> columns{{1, {0, 0.5, 1.2, 2.7, 3.0}},
                                             {2, {1, 0, 1, 1, 1}},
                                             {3, {0, 1, 2, 3, 4}},
                                             {4, {2, 1, 0.999, 1, 2}},
                                             {5, {0, 0, 0, 0, 0}},
                                             {6, {2, 0, 1}},
                                             {7, {1, 1, 1}},
                                             {8, {1e20, 1e20 + 163840}},
                                             {9, {0, 1}}};
    // The times in column 8 lie 163840 apart, which at width 1000 puts the second event at index
    // 163, hence 164 bins with one event at either end. Doubles near 1e20 are 16384 apart, so
    // adding 1000 to a start leaves it unchanged.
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
    // A row count for constant that is negative or NaN gives an empty column and no text, while
    // one that is too large, such as 1e9, is refused.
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
            {L"constant(9.81, 1e9)", Num(kNaN), L"rows 2 constant"},
            {L"constant(!4., 3)", Num(kNaN), L"real 1 constant"},
        },
        columns);
}
} // namespace
