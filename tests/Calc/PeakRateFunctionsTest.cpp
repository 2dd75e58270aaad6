// The functions that measure a periodic signal over windows of x: the peak
// finder under rate and beatsPerMinute with its two thresholds, the rates
// themselves, period over the row window and amplitude. Cases go through
// parsed equations over input columns.
#include "BrainFixture.h"
#include "FunctionCases.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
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
constexpr double kPi = 3.141592653589793;

class PeakRates : public BrainFixture
{
protected:
    PeakRates()
    {
        Brain();
        GMathEngine::SetLastErrorText(L"");
    }
    ~PeakRates() override { GMathEngine::SetLastErrorText(L""); }

    // Messages that show the ordinal and the function plainly.
    void PlainMessages()
    {
        SetSetting("ZUZI_ARGUMENT_SHOULD_BE_COLUMN", "col #N @F");
        SetSetting("ZUZI_ARGUMENT_SHOULD_BE_REAL", "real #N @F");
        SetSetting("ZUZI_WRONG_ARGUMENT_NUMBER_SUB", "#N");
        SetSetting("ZUZI_WRONG_ARGUMENT_SUB", "@F");
        const char* ordinals[] = {"FIRST", "SECOND_NUM", "THIRD", "FOURTH", "FIFTH", "SIXTH", "SEVENTH"};
        for (int i = 0; i < 7; ++i)
            SetSetting(std::string("ZUZI_") + ordinals[i], std::to_string(i + 1));
        for (const char* name : {"rate", "beatsPerMinute", "period", "amplitude"})
            SetSetting(std::string("ZUZI_") + name, name);
    }

    // The equation (columns written as "!ID.") evaluated over the columns.
    static GTreeValue Evaluate(const std::wstring& equation, const std::vector<SColumnValues>& columns)
    {
        return EvaluateEquation(equation, columns);
    }
};

// A column equal to the expected one, NaN matching NaN.
void ExpectColumn(const std::vector<double>& expected, const GTreeValue& actual, const std::string& what,
                  double tolerance = 1e-12)
{
    ASSERT_FALSE(actual.IsScalar) << what;
    ASSERT_EQ(expected.size(), actual.Values.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(actual.Values[i])) << what << " [" << i << "] is " << actual.Values[i];
        else
            EXPECT_NEAR(expected[i], actual.Values[i], tolerance) << what << " [" << i << "]";
    }
}

void ExpectNumber(double expected, const GTreeValue& actual, const std::string& what)
{
    ASSERT_TRUE(actual.IsScalar) << what;
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual.Scalar)) << what << " is " << actual.Scalar;
    else
        EXPECT_EQ(expected, actual.Scalar) << what;
}

// NaN everywhere below the length but the given value at the rows.
std::vector<double> AtRows(std::size_t length, const std::vector<std::size_t>& rows, double value)
{
    std::vector<double> values(length, kNaN);
    for (std::size_t row : rows)
        values[row] = value;
    return values;
}

// --- The peak finder ---

TEST_F(PeakRates, PeaksAreCountedOncePerExcursionAtTheirFirstHighestPoint)
{
    const std::vector<double> x{0, 1, 2, 3, 4, 5, 6, 7, 8};
    struct Case
    {
        const char* what;
        std::vector<double> y;
        double level1;
        double level2;
        std::vector<unsigned> peaks;
        double rate;
        double swing;
    };
    const std::vector<Case> cases{
        {"three peaks", {0, 10, 0, 10, 0, 10, 0}, 40, 60, {1, 3, 5}, 0.5, 10},
        {"levels either way", {0, 10, 0, 10, 0, 10, 0}, 60, 40, {1, 3, 5}, 0.5, 10},
        {"a flat top counts once, at its first point", {0, 10, 10, 0, 0, 10, 0}, 40, 60, {1, 5}, 0.25, 10},
        // After the first rise the signal stays above the lower threshold
        // (4) until row 6: one excursion, whose highest point is row 3.
        {"a wobble between the thresholds", {0, 8, 5, 10, 5, 9, 0, 10, 0}, 40, 60, {3, 7}, 0.25, 10},
        {"one peak has no rate", {0, 10, 0, 2, 0}, 40, 60, {1}, 0, 10},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned> peaks{99};
        double swing = -1;
        EXPECT_EQ(c.rate, GMathEngine::PeakRateInRange(c.y, x, c.level1, c.level2, 0, 0,
                                                       static_cast<unsigned>(c.y.size() - 1), &peaks, &swing))
            << c.what;
        EXPECT_EQ(c.peaks, peaks) << c.what;
        EXPECT_EQ(c.swing, swing) << c.what;
    }

    // A swing not above the minimum gives 0 and leaves the outputs alone.
    std::vector<unsigned> peaks{99};
    double swing = -1;
    EXPECT_EQ(0, GMathEngine::PeakRateInRange(cases[0].y, x, 40, 60, 10, 0, 6, &peaks, &swing));
    EXPECT_EQ(std::vector<unsigned>{99}, peaks);
    EXPECT_EQ(-1, swing);
    // Only the range is searched: rows 2 to 4 hold one peak.
    EXPECT_EQ(0, GMathEngine::PeakRateInRange(cases[0].y, x, 40, 60, 0, 2, 4, &peaks, nullptr));
    EXPECT_EQ(std::vector<unsigned>{3}, peaks);
}

// --- rate and beatsPerMinute ---

namespace
{
// A 1 Hz sine sampled 100 times a second for 100 s.
std::vector<double> Seconds()
{
    std::vector<double> x;
    for (int k = 0; k < 10000; ++k)
        x.push_back(k / 100.0);
    return x;
}

std::vector<double> Sine(const std::vector<double>& x)
{
    std::vector<double> y;
    for (double t : x)
        y.push_back(std::sin(2 * kPi * t));
    return y;
}
} // namespace

TEST_F(PeakRates, RateGivesOneValuePerWindowAtTheFirstPointAfterIt)
{
    const std::vector<double> x = Seconds();
    const std::vector<double> y = Sine(x);
    std::vector<double> blank = y;
    blank[500] = kNaN;
    const std::vector<SColumnValues> columns{{1, y}, {2, x}, {3, blank}};

    // Width 0 is a tenth of the range, 9.999: windows end at rows 1000,
    // 2001, ... (the row that ends a window starts none), and the column
    // stops at the last rate. A window that ends on a rising edge counts it
    // as one more peak, so the later rates are a little above 1.
    std::vector<std::size_t> rows;
    for (std::size_t row = 1000; row <= 9008; row += 1001)
        rows.push_back(row);
    ExpectColumn(AtRows(9009, rows, 1), Evaluate(L"rate(!1., !2., 0, 40, 60, 0, 0)", columns), "consecutive",
                 0.025);
    ExpectColumn(AtRows(9009, rows, 1), Evaluate(L"rate(!1., !2., -5, 60, 40, 0, 20)", columns),
                 "a step beyond the width", 0.025);

    // A step of 2 starts each window of 10 at the first point 2 or more
    // after the last start.
    std::vector<std::size_t> overlapping;
    for (std::size_t row = 1000; row <= 9800; row += 200)
        overlapping.push_back(row);
    ExpectColumn(AtRows(9801, overlapping, 1), Evaluate(L"rate(!1., !2., 10, 40, 60, 0, 2)", columns),
                 "step 2", 0.025);

    // Positions count the rows kept: after a blank y every rate comes one
    // row earlier.
    std::vector<std::size_t> earlier;
    for (std::size_t row : rows)
        earlier.push_back(row - 1);
    ExpectColumn(AtRows(9008, earlier, 1), Evaluate(L"rate(!3., !2., 0, 40, 60, 0, 0)", columns),
                 "a blank row", 0.025);

    // A swing of 2 is not above a minimum of 3; a window wider than the
    // range leaves nothing to measure.
    ExpectColumn(AtRows(9009, rows, 0), Evaluate(L"rate(!1., !2., 0, 40, 60, 3, 0)", columns),
                 "minimum swing");
    ExpectColumn({}, Evaluate(L"rate(!1., !2., 100, 40, 60, 0, 0)", columns), "too wide");
}

TEST_F(PeakRates, RateAndBeatsPerMinuteNameTheirFirstWrongArgument)
{
    PlainMessages();
    const std::vector<SColumnValues> columns{{1, {0, 1, 0, 1}}, {2, {0, 1, 2, 3}}};
    struct Case
    {
        const wchar_t* equation;
        const wchar_t* message;
    };
    const std::vector<Case> cases{
        {L"rate(1, 2, 0, 40, 60, 0, 0)", L"col 1 rate"},
        {L"rate(!1., 2, 0, 40, 60, 0, 0)", L"col 2 rate"},
        {L"rate(!1., !2., !1., 40, 60, 0, 0)", L"real 3 rate"},
        {L"rate(!1., !2., 0, !1., 60, 0, 0)", L"real 4 rate"},
        {L"rate(!1., !2., 0, 40, !1., 0, 0)", L"real 5 rate"},
        {L"rate(!1., !2., 0, 40, 60, !1., 0)", L"real 6 rate"},
        {L"rate(!1., !2., 0, 40, 60, 0, !1.)", L"real 7 rate"},
        {L"rate(!1., !2., !1., !1., 60, 0, 0)", L"real 3 rate"},
        {L"beatsPerMinute(!1., !2., 0, 40, 60, 0, !2.)", L"real 7 beatsPerMinute"},
    };
    for (const Case& c : cases)
    {
        GMathEngine::SetLastErrorText(L"");
        ExpectNumber(kNaN, Evaluate(c.equation, columns), GTextUtils::ConvertWideToNarrow(c.equation));
        EXPECT_EQ(c.message, GMathEngine::GetLastErrorText()) << GTextUtils::ConvertWideToNarrow(c.equation);
    }
}

TEST_F(PeakRates, BeatsPerMinuteReadsTheTimeColumnInSeconds)
{
    const std::vector<double> seconds = Seconds();
    const std::vector<double> y = Sine(seconds);
    std::vector<double> minutes;
    for (std::size_t k = 0; k < seconds.size(); ++k)
        minutes.push_back(k / 6000.0);
    GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Run 1");
    GColumn* signal = run->CreateColumn(L"Signal");
    GColumn* time = run->CreateColumn(L"Time");
    time->SetValues(0, minutes);
    time->SetUnits(L"min");
    // The rate the column's times give once converted to seconds.
    std::vector<double> converted = time->GetValidValues();
    for (double& t : converted)
        t *= 60;
    const std::vector<SColumnValues> columns{{signal->GetID(), y}, {time->GetID(), minutes}, {1, converted}};
    const std::wstring s = std::to_wstring(signal->GetID());
    const std::wstring t = std::to_wstring(time->GetID());

    const GTreeValue beats =
        Evaluate(L"beatsPerMinute(!" + s + L"., !" + t + L"., 10, 40, 60, 0, 0)", columns);
    const GTreeValue rates = Evaluate(L"rate(!" + s + L"., !1., 10, 40, 60, 0, 0)", columns);
    ASSERT_FALSE(rates.Values.empty());
    std::vector<double> expected = rates.Values;
    for (double& r : expected)
        r *= 60;
    ExpectColumn(expected, beats, "60 times the rate", 1e-9);
    // Windows of 10 s, not 10 min: a beat a second.
    ASSERT_GT(beats.Values.size(), 1000u);
    EXPECT_NEAR(60, beats.Values[1000], 1e-6);

    // An expression has no units to read: a NaN number and no message.
    ExpectNumber(kNaN, Evaluate(L"beatsPerMinute(!" + s + L"., !" + t + L".*1, 10, 40, 60, 0, 0)", columns),
                 "an expression as time");
    EXPECT_EQ(L"", GMathEngine::GetLastErrorText());
}

// --- period and amplitude ---

TEST_F(PeakRates, PeriodAveragesTheSpacingOfTheExtremesOfEachWindow)
{
    const std::vector<double> cycle{5, 8, 10, 8, 5, 2, 0, 2};
    std::vector<double> y;
    std::vector<double> square;
    std::vector<double> x;
    for (int i = 0; i < 40; ++i)
    {
        y.push_back(cycle[i % 8]);
        square.push_back(i % 8 < 4 ? 0 : 10);
        x.push_back(i);
    }
    const std::vector<SColumnValues> columns{{1, y},
                                             {2, x},
                                             {3, square},
                                             {4, std::vector<double>(y.begin(), y.begin() + 10)},
                                             {5, std::vector<double>(x.begin(), x.begin() + 9)}};

    // Window 0 covers rows 0..20: peaks at rows 2, 10 and 18 and no trough
    // (each 0 is the entry row of its excursion); one value for each start
    // row up to the one whose window reaches the last x.
    const GTreeValue periods = Evaluate(L"period(!1., !2., 25, 25, 20)", columns);
    ASSERT_FALSE(periods.IsScalar);
    ASSERT_EQ(40u, periods.Values.size());
    for (int row = 0; row < 20; ++row)
        EXPECT_TRUE(std::isnan(periods.Values[row])) << row;
    EXPECT_EQ(8, periods.Values[20]);
    for (int row = 21; row < 40; ++row)
        EXPECT_TRUE(std::isnan(periods.Values[row]) || periods.Values[row] == 8) << row;

    // Flat tops and bottoms record no extreme.
    ExpectColumn(AtRows(40, {}, 0), Evaluate(L"period(!3., !2., 25, 25, 20)", columns), "square wave");
    ExpectNumber(kNaN, Evaluate(L"period(!4., !5., 25, 25, 5)", columns), "10 rows against 9");
    ExpectColumn({}, Evaluate(L"period(!1., !2., 25, 25, 0.5)", columns), "narrower than a step");
    ExpectColumn({}, Evaluate(L"period(!1., !2., 25, 25, 0)", columns), "no width");
}

TEST_F(PeakRates, AmplitudeGivesTheSwingOfSuccessiveWindows)
{
    std::vector<double> halves;
    std::vector<double> squares;
    for (int i = 0; i <= 20; ++i)
    {
        halves.push_back(i * 0.5);
        squares.push_back(i * i);
    }
    const std::vector<SColumnValues> columns{{1, {0, 5, 0, 5, 0, 5}},
                                             {2, {0, 1, 2, 3, 4, 5}},
                                             {3, squares},
                                             {4, halves},
                                             {5, {3, 3, 3, 3, 3, 3}},
                                             {6, {0, kNaN, 5, 0, 5, 0, 5}},
                                             {7, {0, 0.5, 1, 2, 3, 4, 5}}};
    ExpectColumn({kNaN, kNaN, 5, kNaN, kNaN, 5}, Evaluate(L"amplitude(!1., !2., 25, 75, 2)", columns),
                 "width 2");
    // Width 0 is a tenth of the range of x, 1: windows of two rows,
    // (3j + 1)^2 - (3j)^2 at row 3j + 2.
    std::vector<double> expected(21, kNaN);
    for (int j = 0; j <= 6; ++j)
        expected[3 * j + 2] = 6 * j + 1;
    ExpectColumn(expected, Evaluate(L"amplitude(!3., !4., 25, 75, 0)", columns), "a tenth of the range");
    ExpectColumn({kNaN, kNaN, 0, kNaN, kNaN, 0}, Evaluate(L"amplitude(!5., !2., 25, 75, 2)", columns),
                 "flat");
    // Positions count the rows kept.
    ExpectColumn({kNaN, kNaN, 5, kNaN, kNaN, 5}, Evaluate(L"amplitude(!6., !7., 25, 75, 2)", columns),
                 "a blank row");
    ExpectColumn({}, Evaluate(L"amplitude(!1., !2., 25, 75, 10)", columns), "wider than the range");
}

TEST_F(PeakRates, PeriodAndAmplitudeCheckTheWidthAndLevelsFromTheLast)
{
    PlainMessages();
    const std::vector<SColumnValues> columns{{1, {0, 5, 0, 5}}, {2, {0, 1, 2, 3}}};
    struct Case
    {
        const wchar_t* equation;
        double result;
        const wchar_t* message;
    };
    const std::vector<Case> cases{
        {L"period(1, !2., 25, 25, 2)", 0, L"col 1 period"},
        {L"period(!1., 2, 25, 25, 2)", 0, L"col 2 period"},
        {L"period(!1., !2., !1., !1., !1.)", 0, L"real 5 period"},
        {L"period(!1., !2., !1., !1., 2)", 0, L"real 4 period"},
        {L"period(!1., !2., !1., 25, 2)", 0, L"real 3 period"},
        {L"amplitude(!1., !2., !1., 25, 2)", kNaN, L"real 3 amplitude"},
        {L"amplitude(!1., !2., 25, 25, !2.)", kNaN, L"real 5 amplitude"},
    };
    for (const Case& c : cases)
    {
        GMathEngine::SetLastErrorText(L"");
        ExpectNumber(c.result, Evaluate(c.equation, columns), GTextUtils::ConvertWideToNarrow(c.equation));
        EXPECT_EQ(c.message, GMathEngine::GetLastErrorText()) << GTextUtils::ConvertWideToNarrow(c.equation);
    }
}
} // namespace
