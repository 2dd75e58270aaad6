// The power operator, the random columns, subset, the logic functions, the
// row shift, the distances along a track and TTest, through parsed
// equations over input columns.
#include "FunctionCases.h"
#include "GMathEngine.h"
#include "GTreeValue.h"
#include "SColumnValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.141592653589793;
// WGS 84's equatorial radius, in kilometres.
constexpr double kEquatorialRadius = 6378.137;

class ExpressionFunctions : public FunctionCaseFixture
{
protected:
    ExpressionFunctions()
        : FunctionCaseFixture({"randInt", "randReal", "subset", "AND", "OR", "XOR", "NOT", "Value",
                               "GreatCircleDistance", "StraightLineDistance"})
    {
    }
};

TEST_F(ExpressionFunctions, PowerTakesFiniteOperandsInEveryShape)
{
    const std::vector<SColumnValues> columns{{1, {1, kNaN, -3}}, {2, {1, 2, 3, 4, 5}}, {3, {2, 0.5, -1}}};
    // Never a message, whatever the operands.
    ExpectCases(
        {
            {L"2^3", Num(8)},
            {L"(-8)^(1/3)", Num(kNaN)},
            {L"0^(-1)", Num(kInf)},
            {L"(1/0)^0", Num(kNaN)},
            {L"!1.^2", Col({1, kNaN, 9})},
            {L"2^!1.", Col({2, kNaN, 0.125})},
            {L"!2.^!3.", Col({1, std::sqrt(2.0), 1.0 / 3}, 1e-15)},
            {L"!3.^!2.", Col({2, 0.25, -1})},
            {L"10^400", Num(kInf)},
            {L"(10^400)^0", Num(kNaN)},
        },
        columns);
}

TEST_F(ExpressionFunctions, RandomColumnsDrawFifteenBitNumbersBetweenTheBounds)
{
    const std::vector<SColumnValues> columns{{1, std::vector<double>(20, 7)}, {2, {}}};
    // The values are the seeded generator's, each taken modulo 32768 first.
    std::srand(1);
    const GTreeValue integers = EvaluateEquation(L"randInt(6, 1, 4)", columns);
    std::srand(1);
    const GTreeValue reals = EvaluateEquation(L"randReal(1, 0, !1.)", columns);
    std::srand(1);
    ASSERT_EQ(4u, integers.Values.size());
    for (double value : integers.Values)
        EXPECT_EQ(1 + (std::rand() % 32768) % 6, value);
    std::srand(1);
    ASSERT_EQ(20u, reals.Values.size());
    for (double value : reals.Values)
    {
        EXPECT_EQ((std::rand() % 32768) / 32767.0, value);
        EXPECT_TRUE(value >= 0 && value <= 1);
    }

    // Bounds are rounded down, in either order.
    const GTreeValue many = EvaluateEquation(L"randInt(3.2, 1.9, 300)", columns);
    EXPECT_EQ((std::set<double>{1, 2, 3}), std::set<double>(many.Values.begin(), many.Values.end()));

    const double huge = 1e300;
    ExpectCases(
        {
            {L"randInt(!1., 1, 4)", Num(kNaN), L"real 1 randInt"},
            {L"randReal(0, !1., 4)", Num(kNaN), L"real 2 randReal"},
            {L"randInt(1, 6, 0)", Col({})},
            {L"randInt(1, 6, 0/0)", Col({})},
            {L"randInt(1, 6, 10^400)", Col({})},
            {L"randReal(0, 1, !2.)", Col({})},
            // A count below 0 makes nothing, rather than billions of values.
            {L"randInt(1, 6, -5)", Col({})},
            {L"randReal(0, 1, -0.5)", Col({})},
            // Bounds beyond any integer stay numbers; an infinite one gives NaN.
            {L"randInt(1e300, -1e300, 2)", Col({-huge, -huge})},
            {L"randInt(10^400, 1, 2)", Col({kNaN, kNaN})},
            {L"randReal(0, 10^400, 2)", Col({kNaN, kNaN})},
            {L"randInt(5, 5, 2.9)", Col({5, 5})},
            // A count an equation (a document's) chooses is no claim on all
            // memory: past the most rows a column may get, it is refused.
            {L"randInt(1, 6, 1e9)", Num(kNaN), L"rows 3 randInt"},
            {L"randReal(0, 1, 10000001)", Num(kNaN), L"rows 3 randReal"},
        },
        columns);
}

TEST_F(ExpressionFunctions, SubsetKeepsEveryNthFiniteValue)
{
    const std::vector<SColumnValues> columns{{1, {10, 20, kNaN, 30, 40, 50}}};
    ExpectCases(
        {
            // The blank row does not count toward the step.
            {L"subset(!1., 1, 2)", Col({10, kNaN, kNaN, 30, kNaN, 50})},
            {L"subset(!1., 1, -2)", Col({10, kNaN, kNaN, 30, kNaN, 50})},
            {L"subset(!1., 0, 10)", Col({10, kNaN, kNaN, kNaN, kNaN, kNaN})},
            {L"subset(!1., -1, 10)", Col({10, kNaN, kNaN, kNaN, kNaN, kNaN})},
            {L"subset(!1., -3, 2)", Col({kNaN, kNaN, kNaN, 30, kNaN, 50})},
            {L"subset(!1., 2, 0)", Col({kNaN, 20, kNaN, 30, 40, 50})},
            {L"subset(!1., 2, 0.5)", Col({kNaN, 20, kNaN, 30, 40, 50})},
            {L"subset(!1., 2, 0/0)", Col({kNaN, 20, kNaN, 30, 40, 50})},
            {L"subset(!1., 1e300, 1)", Col({kNaN, kNaN, kNaN, kNaN, kNaN, kNaN})},
            {L"subset(!1., 2.5, 1)", Num(kNaN), L"int 2 subset"},
            {L"subset(!1., !1., 1)", Num(kNaN), L"int 2 subset"},
            {L"subset(!1., 0/0, 1)", Num(kNaN), L"int 2 subset"},
            {L"subset(5, 1, 1)", Num(kNaN), L"col 1 subset"},
            {L"subset(!1., 1, !1.)", Num(kNaN), L"real 3 subset"},
        },
        columns);
}

TEST_F(ExpressionFunctions, LogicTakesExactTruthValuesUpToTheLongerColumn)
{
    const std::vector<SColumnValues> columns{
        {1, {1, 1, 0, 0}},       {2, {1, 0, 1, 0}},    {3, {1, 1, 1, 1, 1}}, {4, {1, 0, 1}},
        {5, {2, 1}},             {6, {0, kNaN}},       {7, {1, 0, 0.5, kNaN}},
        {8, {-0.0, 1, 0.999, 2}}};
    ExpectCases(
        {
            {L"AND(!1., !2.)", Col({1, 0, 0, 0})},
            {L"OR(!1., !2.)", Col({1, 1, 1, 0})},
            {L"XOR(!1., !2.)", Col({0, 1, 1, 0})},
            {L"AND(!3., !4.)", Col({1, 0, 1, kNaN, kNaN})},
            {L"OR(!4., !3.)", Col({1, 1, 1, kNaN, kNaN})},
            {L"OR(!5., !6.)", Col({kNaN, kNaN})},
            {L"NOT(!7.)", Col({0, 1, kNaN, kNaN})},
            // -0 is 0; 0.999 and 2 are neither.
            {L"NOT(!8.)", Col({1, 0, kNaN, kNaN})},
            {L"XOR(!8., !1.)", Col({1, 0, kNaN, kNaN})},
            {L"AND(!1., 1)", Num(0), L"col 2 AND"},
            {L"XOR(1, !1.)", Num(0), L"col 1 XOR"},
            {L"NOT(1)", Num(0), L"col 1 NOT"},
        },
        columns);
}

TEST_F(ExpressionFunctions, ValueShiftsByWholeRows)
{
    const std::vector<SColumnValues> columns{{1, {10, 20, 30}}, {2, {}}};
    ExpectCases(
        {
            {L"Value(1, !1.)", Col({20, 30, kNaN})},
            {L"Value(-1, !1.)", Col({kNaN, 10, 20})},
            {L"Value(0, !1.)", Col({10, 20, 30})},
            {L"Value(2, !1.)", Col({30, kNaN, kNaN})},
            {L"Value(5, !1.)", Col({kNaN, kNaN, kNaN})},
            {L"Value(-3, !1.)", Col({kNaN, kNaN, kNaN})},
            // Shifts no integer holds: nothing to move, nothing converted.
            {L"Value(1e300, !1.)", Col({kNaN, kNaN, kNaN})},
            {L"Value(-1e300, !1.)", Col({kNaN, kNaN, kNaN})},
            {L"Value(10^400, !1.)", Col({kNaN, kNaN, kNaN})},
            {L"Value(1, !2.)", Col({})},
            {L"Value(1.5, !1.)", Num(0), L"int 1 Value"},
            {L"Value(!1., !1.)", Num(0), L"int 1 Value"},
            {L"Value(1, 5)", Num(0), L"col 2 Value"},
        },
        columns);
}

TEST_F(ExpressionFunctions, DistancesJoinConsecutiveValidPositions)
{
    // A degree along the equator (PROJ's geod), and its chord: the equator
    // is a circle of the equatorial radius.
    const double degree = 111.319490793274;
    const double chord = 2 * kEquatorialRadius * std::sin(0.5 * kPi / 180);
    const std::vector<SColumnValues> columns{
        {1, {0, 0}},        {2, {0, 1}},           {3, {0, 0, 0}},    {4, {0, kNaN, 1}},
        {5, {0, 500}},      {6, {0, 0}},           {7, {0, 90}},      {8, {0, 180}},
        {9, {10, 10}},      {10, {20, 20}},        {11, {8, 8}},      {12, {0, 1e-7}},
        {13, {100, 350}},   {14, {0, 0, 0}}};
    const double t = 1e-9;
    ExpectCases(
        {
            {L"GreatCircleDistance(!1., !2.)", Col({kNaN, degree}, t)},
            // A blank row is passed over without breaking the chain.
            {L"GreatCircleDistance(!3., !4.)", Col({kNaN, kNaN, degree}, t)},
            // Rows missing from the shorter column are invalid.
            {L"GreatCircleDistance(!3., !2.)", Col({kNaN, degree, kNaN}, t)},
            // A receiver standing still covers no distance.
            {L"GreatCircleDistance(!9., !10.)", Col({kNaN, 0})},
            {L"GreatCircleDistance(!11., !12.)", Col({kNaN, 0}, 1e-4)},
            {L"StraightLineDistance(!1., !6., !5.)", Col({kNaN, 0.5}, t)},
            {L"StraightLineDistance(!1., !7., !6.)", Col({kNaN, std::sqrt(2.0) * kEquatorialRadius}, t)},
            {L"StraightLineDistance(!1., !2., !6.)", Col({kNaN, chord}, t)},
            {L"StraightLineDistance(!1., !8., !6.)", Col({kNaN, 2 * kEquatorialRadius}, t)},
            {L"StraightLineDistance(!9., !10., !13.)", Col({kNaN, 0.25}, t)},
            {L"StraightLineDistance(!11., !12., !6.)", Col({kNaN, 0}, 1e-4)},
            {L"StraightLineDistance(!3., !4., !14.)", Col({kNaN, kNaN, chord}, t)},
            {L"GreatCircleDistance(1, !2.)", Num(0), L"col 1 GreatCircleDistance"},
            {L"StraightLineDistance(!1., !2., 3)", Num(0), L"col 3 StraightLineDistance"},
            {L"TTest(1, !1., 2, 3)", Num(0)},
        },
        columns);
    EXPECT_NEAR(111.3180, chord, 1e-4);
}

namespace
{
std::wstring ColumnArgument(int id)
{
    return L"!" + std::to_wstring(id) + L".";
}
} // namespace

// Distances of two-row tracks against values computed once with PROJ 9.1.1
// (Debian's proj-bin): geod +ellps=WGS84 -I -F "%.9f" for the surface, and
// for the straight line the distance between the Earth-centred coordinates
// that cs2cs +proj=longlat +datum=WGS84 +to +proj=geocent -f "%.9f" gives.
// From a millimetre to half the Earth, along the meridian and the equator,
// across the date line and near the pole: to a micrometre and 1e-12 of the
// distance. Equal positions are 0 apart (the altitudes' difference for the
// straight line).
TEST_F(ExpressionFunctions, DistancesAreThoseOfTheEllipsoid)
{
    const struct
    {
        double latitude[2];
        double longitude[2];
        double altitude[2];
        double surfaceMetres;
        double straightMetres; // NaN: not computed
    } cases[] = {
        {{48.8584, 48.8584}, {2.2945, 2.2945}, {35, 35}, 0, 0},
        {{48.8584, 48.8584}, {2.2945, 2.2945}, {35, 36.25}, 0, 1.25},
        {{45, 45.000000009}, {7, 7}, {0, 0}, 0.001000187, kNaN},
        {{45, 45.0000018}, {7, 7.0000014}, {100, 101.5}, 0.228472875, 1.517300730},
        {{-33.9, -33.900001}, {18.4, 18.400001}, {0, 0}, 0.144424071, kNaN},
        {{60, 60.000009}, {10, 10.000009}, {0, 0}, 1.121442513, kNaN},
        {{0, 1}, {0, 0}, {0, 0}, 110574.388557799, kNaN},
        {{0, 0}, {0, 1}, {0, 0}, 111319.490793274, kNaN},
        {{51.5007, -33.8568}, {-0.1246, 151.2153}, {35, 58}, 16988824.400148418, 12379147.057827890},
        {{0, 0.5}, {0, 179.5}, {0, 0}, 19936288.578965314, kNaN},
        {{0, 0}, {0, 180}, {0, 0}, 20003931.458625447, 12756274.0},
        {{10, 10}, {179.9, -179.9}, {0, 0}, 21927.872477937, kNaN},
        {{89.9, 89.9}, {0, 180}, {0, 0}, 22338.795682520, kNaN},
        {{0, 0}, {0, 90}, {0, 0}, kNaN, 9020047.848073646},
        {{90, -90}, {0, 0}, {0, 0}, kNaN, 12713504.628490},
        {{0, 0}, {0, 0}, {0, 500}, 0, 500},
    };
    std::vector<SColumnValues> columns;
    std::vector<Case> expectations;
    int id = 1;
    for (const auto& c : cases)
    {
        columns.push_back({id, {c.latitude[0], c.latitude[1]}});
        columns.push_back({id + 1, {c.longitude[0], c.longitude[1]}});
        columns.push_back({id + 2, {c.altitude[0], c.altitude[1]}});
        const std::wstring positions = ColumnArgument(id) + L", " + ColumnArgument(id + 1);
        auto kilometres = [](double metres) { return Col({kNaN, metres / 1000}, (1e-6 + 1e-12 * metres) / 1000); };
        if (!std::isnan(c.surfaceMetres))
            expectations.push_back({L"GreatCircleDistance(" + positions + L")", kilometres(c.surfaceMetres)});
        if (!std::isnan(c.straightMetres))
            expectations.push_back({L"StraightLineDistance(" + positions + L", " + ColumnArgument(id + 2) + L")",
                                    kilometres(c.straightMetres)});
        id += 3;
    }
    ExpectCases(expectations, columns);
}

// Ten steps of a track add up to the distance from its first position to
// its last, short steps too (geod, as above): 0.2 m along a meridian, 1 m
// along the equator, both geodesics.
TEST_F(ExpressionFunctions, ShortStepsAddUpToTheTrack)
{
    const struct
    {
        double latitude;
        double longitude;
        double latitudeStep;
        double longitudeStep;
        double metres;
    } tracks[] = {{51.5, -0.1, 0.0000018, 0, 2.002641008}, {0, 20, 0, 0.000009, 10.018754171}};
    for (const auto& t : tracks)
    {
        std::vector<double> latitude;
        std::vector<double> longitude;
        for (int i = 0; i <= 10; ++i)
        {
            latitude.push_back(t.latitude + i * t.latitudeStep);
            longitude.push_back(t.longitude + i * t.longitudeStep);
        }
        const GTreeValue steps = GMathEngine::tv_GreatCircleDistance(GTreeValue::MakeColumn(latitude),
                                                                     GTreeValue::MakeColumn(longitude));
        ASSERT_EQ(11u, steps.Values.size());
        double total = 0;
        for (int i = 1; i <= 10; ++i)
        {
            EXPECT_NEAR(t.metres / 10, 1000 * steps.Values[i], 1e-8) << i;
            total += steps.Values[i];
        }
        EXPECT_NEAR(t.metres, 1000 * total, 1e-8);
    }
}
} // namespace
