// GMathEngine: the table of the equation language's functions, which the
// parser reads names and argument counts from and tree evaluation calls
// the routines through.
#include "GMathEngine.h"

#include "GParser.h"
#include "GTreeNode.h"

#include <array>
#include <utility>

namespace
{
using M = GMathEngine;

// The column a reference argument names: the parser's reference text in the
// argument node's name.
int ReferencedColumnID(const GTreeNode& node, std::size_t index)
{
    // The index counts arguments from 0, as the value array of the table's routines does, so the
    // first argument of a call is child 0 here and a[0] there. The child is looked up in the tree
    // because a routine that works on a column's identity needs the reference itself, and the
    // evaluated value passed beside the node is a separate input.
    const GTreeNode* child = node.GetChild(index);
    // An argument with no child node gives the ID 0 instead of a read through a null pointer. That
    // 0 is not filtered here: the table's entries hand it to their routine like any other ID. The
    // ID depends only on the text of the node's name, so it is looked up afresh on each evaluation
    // and nothing is cached between calls.
    return child ? GParser::GetColumnIDFromReference(child->GetName()) : 0;
}
} // namespace

// Builds the table on the first call and hands out the same list afterwards. A row holds the node
// type, the two name keys, the argument count and a captureless lambda that unpacks the value
// array. The lambdas index that array without a check, so a caller must supply as many values as
// the row's count: type 52 reads a[0] to a[6]. Some pass a[0] on with std::move, so the caller
// should not rely on its values after the call. A reader of the first key must allow for null, as
// in the row of type 81.
const std::vector<GMathEngine::SFunction>& GMathEngine::GetFunctions()
{
    // In the order of the node types, as the string tables keep the names.
    static const std::vector<SFunction> functions{
        {5, L"ZUZI_sin", L"ZUZI_sin_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return tv_sin(std::move(a[0])); }},
        {6, L"ZUZI_cos", L"ZUZI_cos_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return tv_cos(std::move(a[0])); }},
        {7, L"ZUZI_tan", L"ZUZI_tan_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return tv_tan(std::move(a[0])); }},
        {8, L"ZUZI_exp", L"ZUZI_exp_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_exp(a[0]); }},
        {9, L"ZUZI_ln", L"ZUZI_ln_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_ln(a[0]); }},
        {10, L"ZUZI_log", L"ZUZI_log_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_log(a[0]); }},
        {11, L"ZUZI_asin", L"ZUZI_asin_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return tv_asin(std::move(a[0])); }},
        {12, L"ZUZI_acos", L"ZUZI_acos_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return tv_acos(std::move(a[0])); }},
        {13, L"ZUZI_atan", L"ZUZI_atan_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return tv_atan(std::move(a[0])); }},
        {14, L"ZUZI_atan2", L"ZUZI_atan2_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_atan2(a[0], a[1]); }},
        {15, L"ZUZI_sqrt", L"ZUZI_sqrt_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_sqrt(a[0]); }},
        {16, L"ZUZI_sinh", L"ZUZI_sinh_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return tv_sinh(std::move(a[0])); }},
        {17, L"ZUZI_cosh", L"ZUZI_cosh_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return tv_cosh(std::move(a[0])); }},
        {18, L"ZUZI_tanh", L"ZUZI_tanh_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return tv_tanh(std::move(a[0])); }},
        {19, L"ZUZI_abs", L"ZUZI_abs_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_abs(a[0]); }},
        {20, L"ZUZI_ceil", L"ZUZI_ceil_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_ceil(a[0]); }},
        {21, L"ZUZI_collapse", L"ZUZI_collapse_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_collapse(a[0]); }},
        {22, L"ZUZI_collapseIndirect", L"ZUZI_collapseIndirect_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_collapseIndirect(a[0], a[1]); }},
        {23, L"ZUZI_systolic", L"ZUZI_systolic_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_systolic(a[0], a[1]); }},
        {24, L"ZUZI_diastolic", L"ZUZI_diastolic_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_diastolic(a[0], a[1]); }},
        {25, L"ZUZI_pulse", L"ZUZI_pulse_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_pulse(a[0], a[1]); }},
        {26, L"ZUZI_meanArterialPressure", L"ZUZI_meanArterialPressure_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_meanArterialPressure(a[0], a[1]); }},
        {27, L"ZUZI_Oscillations", L"ZUZI_Oscillations_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_Oscillations(a[0], a[1]); }},
        {28, L"ZUZI_OscillatoryPeaks", L"ZUZI_OscillatoryPeaks_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_OscillatoryPeaks(a[0], a[1]); }},
        {29, L"ZUZI_floor", L"ZUZI_floor_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_floor(a[0]); }},
        {30, L"ZUZI_round", L"ZUZI_round_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_round(a[0]); }},
        {31, L"ZUZI_sum", L"ZUZI_sum_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_sum(a[0]); }},
        {32, L"ZUZI_mean", L"ZUZI_mean_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_mean(a[0]); }},
        {33, L"ZUZI_median", L"ZUZI_median_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_median(a[0]); }},
        {34, L"ZUZI_stddev", L"ZUZI_stddev_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_stddev(a[0]); }},
        {35, L"ZUZI_modulo", L"ZUZI_modulo_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_modulo(a[0], a[1]); }},
        {36, L"ZUZI_min2", L"ZUZI_min2_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_min2(a[0], a[1]); }},
        {37, L"ZUZI_max2", L"ZUZI_max2_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_max2(a[0], a[1]); }},
        {38, L"ZUZI_min", L"ZUZI_min_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_min(a[0]); }},
        {39, L"ZUZI_max", L"ZUZI_max_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_max(a[0]); }},
        {40, L"ZUZI_dataSets", L"ZUZI_dataSets_ENGLISH", 1,
         [](const GTreeNode& node, GTreeValue*) { return M::tv_dataSets(ReferencedColumnID(node, 0)); }},
        {41, L"ZUZI_analysis", L"ZUZI_analysis_ENGLISH", 3,
         [](const GTreeNode& node, GTreeValue* a)
         { return M::tv_analysis(ReferencedColumnID(node, 0), a[1], a[2]); }},
        {42, L"ZUZI_smoothAve", L"ZUZI_smoothAve_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_smoothAve(a[0]); }},
        {43, L"ZUZI_smoothSG", L"ZUZI_smoothSG_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_smoothSG(a[0], a[1]); }},
        {44, L"ZUZI_derivative", L"ZUZI_derivative_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_derivative(a[0], a[1]); }},
        {45, L"ZUZI_derivativeSG", L"ZUZI_derivativeSG_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_derivativeSG(a[0], a[1]); }},
        {46, L"ZUZI_secondDerivative", L"ZUZI_secondDerivative_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_secondDerivative(a[0], a[1]); }},
        {47, L"ZUZI_secondDerivativeSG", L"ZUZI_secondDerivativeSG_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_secondDerivativeSG(a[0], a[1]); }},
        {48, L"ZUZI_derivativeTimeShift", L"ZUZI_derivativeTimeShift_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_derivativeTimeShift(a[0], a[1]); }},
        {49, L"ZUZI_secondDerivativeTimeShift", L"ZUZI_secondDerivativeTimeShift_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_secondDerivativeTimeShift(a[0], a[1]); }},
        {50, L"ZUZI_integral", L"ZUZI_integral_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_integral(a[0], a[1]); }},
        {51, L"ZUZI_delta", L"ZUZI_delta_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_delta(a[0]); }},
        {52, L"ZUZI_rate", L"ZUZI_rate_ENGLISH", 7,
         [](const GTreeNode&, GTreeValue* a)
         { return M::tv_rate(a[0], a[1], a[2], a[3], a[4], a[5], a[6]); }},
        {53, L"ZUZI_beatsPerMinute", L"ZUZI_beatsPerMinute_ENGLISH", 7,
         [](const GTreeNode&, GTreeValue* a)
         { return M::tv_beatsPerMinute(a[0], a[1], a[2], a[3], a[4], a[5], a[6]); }},
        {54, L"ZUZI_numRows", L"ZUZI_numRows_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_numRows(a[0]); }},
        {55, L"ZUZI_step", L"ZUZI_step_ENGLISH", 5,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_step(a[0], a[1], a[2], a[3], a[4]); }},
        {56, L"ZUZI_stepColumnBased", L"ZUZI_stepColumnBased_ENGLISH", 5,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_stepColumnBased(a[0], a[1], a[2], a[3], a[4]); }},
        {57, L"ZUZI_randInt", L"ZUZI_randInt_ENGLISH", 3,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_randInt(a[0], a[1], a[2]); }},
        {58, L"ZUZI_randReal", L"ZUZI_randReal_ENGLISH", 3,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_randReal(a[0], a[1], a[2]); }},
        {59, L"ZUZI_subset", L"ZUZI_subset_ENGLISH", 3,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_subset(a[0], a[1], a[2]); }},
        {60, L"ZUZI_constant", L"ZUZI_constant_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_constant(a[0], a[1]); }},
        {61, L"ZUZI_BlockedToBlocked", L"ZUZI_BlockedToBlocked_ENGLISH", 3,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_BlockedToBlocked(a[0], a[1], a[2]); }},
        {62, L"ZUZI_BlockedToUnblocked", L"ZUZI_BlockedToUnblocked_ENGLISH", 3,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_BlockedToUnblocked(a[0], a[1], a[2]); }},
        {63, L"ZUZI_UnblockedToBlocked", L"ZUZI_UnblockedToBlocked_ENGLISH", 3,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_UnblockedToBlocked(a[0], a[1], a[2]); }},
        {64, L"ZUZI_UnblockedToUnblocked", L"ZUZI_UnblockedToUnblocked_ENGLISH", 3,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_UnblockedToUnblocked(a[0], a[1], a[2]); }},
        {65, L"ZUZI_BlockedMidTimes", L"ZUZI_BlockedMidTimes_ENGLISH", 3,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_BlockedMidTimes(a[0], a[1], a[2]); }},
        {66, L"ZUZI_BlockedToUnblockedMidTimes", L"ZUZI_BlockedToUnblockedMidTimes_ENGLISH", 3,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_BlockedToUnblockedMidTimes(a[0], a[1], a[2]); }},
        {67, L"ZUZI_UnblockedToBlockedMidTimes", L"ZUZI_UnblockedToBlockedMidTimes_ENGLISH", 3,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_UnblockedToBlockedMidTimes(a[0], a[1], a[2]); }},
        {68, L"ZUZI_UnblockedMidTimes", L"ZUZI_UnblockedMidTimes_ENGLISH", 3,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_UnblockedMidTimes(a[0], a[1], a[2]); }},
        {69, L"ZUZI_PendulumPeriod", L"ZUZI_PendulumPeriod_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_PendulumPeriod(a[0], a[1]); }},
        {70, L"ZUZI_CountEventsOverTimeX", L"ZUZI_CountEventsOverTimeX_ENGLISH", 3,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_CountEventsOverTimeX(a[0], a[1], a[2]); }},
        {71, L"ZUZI_CountEventsOverTimeY", L"ZUZI_CountEventsOverTimeY_ENGLISH", 3,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_CountEventsOverTimeY(a[0], a[1], a[2]); }},
        {72, L"ZUZI_interpolate", L"ZUZI_interpolate_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_interpolate(a[0]); }},
        {73, L"ZUZI_integer", L"ZUZI_integer_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_integer(a[0]); }},
        {74, L"ZUZI_AND", L"ZUZI_AND_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_AND(a[0], a[1]); }},
        {75, L"ZUZI_OR", L"ZUZI_OR_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_OR(a[0], a[1]); }},
        {76, L"ZUZI_NOT", L"ZUZI_NOT_ENGLISH", 1,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_NOT(a[0]); }},
        {77, L"ZUZI_XOR", L"ZUZI_XOR_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_XOR(a[0], a[1]); }},
        {78, L"ZUZI_Value", L"ZUZI_Value_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_Value(a[0], a[1]); }},
        {79, L"ZUZI_GreatCircleDistance", L"ZUZI_GreatCircleDistance_ENGLISH", 2,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_GreatCircleDistance(a[0], a[1]); }},
        {80, L"ZUZI_StraightLineDistance", L"ZUZI_StraightLineDistance_ENGLISH", 3,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_StraightLineDistance(a[0], a[1], a[2]); }},
        {81, nullptr, L"ZUZI_TTest_ENGLISH", 4,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_TTest(a[0], a[1], a[2], a[3]); }}, // English only
        {82, L"ZUZI_ElectrophoresisInterpolate", L"ZUZI_ElectrophoresisInterpolate_ENGLISH", 3,
         [](const GTreeNode& node, GTreeValue* a) {
             // The first two arguments go in as column IDs taken from the child nodes, while the
             // third goes in as its evaluated value. The values keep their argument positions even
             // when some are not used, so the third is a[2] and not a[0]. The analysis row follows
             // the same pattern, with one ID and then a[1] and a[2]. Shifting the indices down
             // would pass the wrong argument.
             return M::tv_ElectrophoresisInterpolate(ReferencedColumnID(node, 0), ReferencedColumnID(node, 1),
                                                     a[2]);
         }},
        {94, L"ZUZI_period", L"ZUZI_period_ENGLISH", 5,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_period(a[0], a[1], a[2], a[3], a[4]); }},
        {95, L"ZUZI_amplitude", L"ZUZI_amplitude_ENGLISH", 5,
         [](const GTreeNode&, GTreeValue* a) { return M::tv_amplitude(a[0], a[1], a[2], a[3], a[4]); }},
    };
    // The reference stays valid after the return because the list is a function-local static, and
    // its elements never move because it is const. FindFunction depends on both: it keeps pointers
    // to the elements for the rest of the run. Returning a copy of the list instead would leave
    // those pointers aimed at a temporary that is already gone.
    return functions;
}

// Finds a row by its node type in constant time, through an array indexed by type instead of a
// search of the list. Type and list position differ: type 5 is at position 0, and type 94 is at
// position 78 because the numbers jump from 82 to 94. Null comes back for a number outside the
// array and also for one inside it that no row uses, such as 0, so a caller has to test the result
// before using it. The row belongs to the static table and must not be deleted.
const GMathEngine::SFunction* GMathEngine::FindFunction(int type)
{
    // The lambda is called on the spot, so the array is filled once, on the first lookup, and can
    // still be const. Later calls only read it. It gets its rows through GetFunctions, whose own
    // static is complete before that call returns, so it makes no difference whether the list or
    // this index is asked for first.
    static const std::array<const SFunction*, kFunctionTypeCount> byType = []
    {
        // The empty braces set each slot to null. They are needed because the node types have
        // gaps: no row fills slots 0 to 4 or 83 to 93, and without the braces those slots would
        // hold indeterminate pointers that a lookup would return as if they were rows.
        std::array<const SFunction*, kFunctionTypeCount> table{};
        // The loop variable has to be a reference, since its address is what gets stored: with a
        // copy, each slot would point to a loop variable that no longer exists. The slot comes
        // from the row's type, so the order of the rows has no effect on lookups. Two rows with
        // one type would leave the later one in the slot. A type must be at least 0 and below
        // kFunctionTypeCount, because the index is not checked; with the rows above, that constant
        // has to be at least 96.
        for (const SFunction& function : GetFunctions())
            table[static_cast<std::size_t>(function.type)] = &function;
        // Returning the local array is sound because its pointers lead to rows in the static list
        // and not to anything inside the lambda.
        return table;
    }();
    // The test comes before the conversion to an unsigned index, where -1 would turn into an
    // enormous number. The upper comparison includes equality because the last slot is
    // kFunctionTypeCount - 1.
    if (type < 0 || type >= kFunctionTypeCount)
        return nullptr;
    // The array's operator[] does no range check of its own, so this read relies on the test
    // above. For a type in a gap it returns the null left from the initialization: 81 gives the
    // row of tv_TTest, while 4 gives null, the same answer as for a number out of range.
    return byType[static_cast<std::size_t>(type)];
}
