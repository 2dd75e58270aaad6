// Checking calibration points and fitting equations to them.
#include "AssertionTesting.h"
#include "CalibrationTesting.h"
#include "GTextUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace CalibrationTesting;

namespace
{
using Points = ZIVADataCalibration::CalibrationPoints;

// With no sensor given, a thermistor record gets the 15 kΩ and 5 V circuit, the same one Kelvin
// assumes.
std::unique_ptr<ZIVADataCalibration> Make(const SCalibrationRecord& record)
{
    return ZIVADataCalibration::MakeCalibration(record, nullptr);
}

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The message holds a placeholder for the smallest allowed gap, so the expected text needs the
// same substitution before it can be compared with a verdict.
std::wstring EqualValues()
{
    return GTextUtils::ReplaceAll(Text(L"ZUZI_CALIBRATION_ERROR_EQUAL_VALUES"),
                                  Text(L"ZUZI_CALIBRATION_ERROR_EQUAL_VALUES_SUB"), L"0.05");
}

// In record order, k0 to k2 of 1/T = k0 + k1 * l + k2 * l^3, where l is the natural logarithm of
// the resistance. The fit test makes its points from these values and then expects them back.
const std::vector<double> kThermistor = {1.02119e-3, 2.22468e-4, 1.33342e-7};

// The thermistor's temperature in kelvin at a reading on 15 kΩ and 5 V.
double Kelvin(double volts)
{
    // The reading is turned into the thermistor's resistance in a voltage divider: 2.5 V gives
    // 15000 ohms and about 305 K. The reading must lie strictly between 0 and 5 V, since 0 leads
    // to the logarithm of zero and 5 to a division by zero.
    const double l = std::log(volts * 15000.0 / (5.0 - volts));
    return 1.0 / (kThermistor[0] + kThermistor[1] * l + kThermistor[2] * l * l * l);
}
} // namespace

class CalibrationPoints : public CalibrationTest
{
};

TEST_F(CalibrationPoints, Checks)
{
    const std::wstring wrongNumber = Text(L"ZUZI_CALIBRATION_ERROR_WRONG_NUM_POINTS");
    const std::wstring notANumber = Text(L"ZUZI_CALIBRATION_ERROR_NAN");
    const std::wstring tooLow = Text(L"ZUZI_CALIBRATION_ERROR_VOLTAGE_TOO_LOW");
    const std::wstring tooHigh = Text(L"ZUZI_CALIBRATION_ERROR_VOLTAGE_TOO_HIGH");
    const std::wstring equal = EqualValues();
    // Shows that the placeholder was really replaced; otherwise the expected text would still hold
    // the raw marker.
    EXPECT_NE(std::wstring::npos, equal.find(L"0.05"));
    const SCalibrationRecord thermistor = Record(12, kThermistor, L"", L"C");
    // An empty verdict means the points are accepted. The check and the fit have separate rules:
    // the drop counter's two points pass here, but its fit refuses them. In the two quadratic rows
    // with both faults, the verdict is that of the fault later in the list. The thermistor also
    // needs distinct temperatures, and 20.0 and 21.5 degrees still count as equal.
    const struct
    {
        const char* name;
        SCalibrationRecord record;
        Points points;
        std::wstring verdict;
    } cases[] = {
        {"linear, one point", Record(1), {{2.5, 60.0}}, L""},
        {"linear, two points", Record(1), {{0.0, 0.0}, {5.0, 100.0}}, L""},
        {"linear, no point", Record(1), {}, wrongNumber},
        {"linear, three points", Record(1), {{0.0, 0.0}, {1.0, 1.0}, {2.0, 2.0}}, wrongNumber},
        {"linear, readings 0.04 apart", Record(1), {{1.0, 0.0}, {1.04, 1.0}}, equal},
        {"linear, equal values", Record(1), {{1.0, 3.0}, {2.0, 3.0}}, equal},
        {"linear, not a number", Record(1), {{1.0, kNaN}, {2.0, 3.0}}, notANumber},
        {"quadratic, two points", Record(2), {{0.0, 0.0}, {1.0, 1.0}}, wrongNumber},
        {"quadratic, three points", Record(2), {{0.0, 0.0}, {1.0, 1.0}, {2.0, 4.0}}, L""},
        {"quadratic, readings 0.03 apart", Record(2), {{1.0, 0.0}, {1.03, 1.0}, {2.0, 4.0}}, equal},
        {"quadratic, not a number then equal", Record(2), {{kNaN, 0.0}, {1.0, 1.0}, {1.0, 4.0}}, equal},
        {"quadratic, equal then not a number", Record(2), {{1.0, 0.0}, {1.0, 1.0}, {2.0, kNaN}}, notANumber},
        {"motion", Record(13), {{0.01, 1.0}}, wrongNumber},
        {"motion, no point", Record(13), {}, wrongNumber},
        {"spectrometer", Record(17), {{0.01, 1.0}}, wrongNumber},
        {"plain", Record(0), {{0.01, 1.0}}, wrongNumber},
        {"drop counter, two points", Record(16), {{40.0, 2.0}, {80.0, 4.0}}, L""},
        {"thermistor", thermistor, {{1.0, 50.0}, {2.5, 25.0}, {4.0, 5.0}}, L""},
        {"thermistor, two points", thermistor, {{1.0, 50.0}, {2.5, 25.0}}, wrongNumber},
        {"thermistor at 5 V", thermistor, {{1.0, 50.0}, {2.5, 25.0}, {5.0, 5.0}}, tooHigh},
        {"thermistor at 0 V", thermistor, {{0.0, 50.0}, {2.5, 25.0}, {4.0, 5.0}}, tooLow},
        {"thermistor, 20.0 and 21.5 degrees", thermistor, {{1.0, 20.0}, {2.5, 21.5}, {4.0, 5.0}}, equal},
        {"thermistor, 0.05 V apart", thermistor, {{1.0, 50.0}, {1.05, 25.0}, {4.0, 5.0}}, equal},
        {"thermistor, not a number", thermistor, {{1.0, 50.0}, {kNaN, 25.0}, {4.0, 5.0}}, notANumber},
    };
    for (const auto& c : cases)
    {
        const auto made = Make(c.record);
        EXPECT_EQ(c.verdict, made->CheckCalibrationPoints(c.points)) << c.name;
        // Checking must leave the coefficients as they were, whether or not the points are
        // accepted.
        EXPECT_EQ(c.record.coefficients, made->GetCalibrationRecord().coefficients) << c.name;
    }
}

// A result of -1 has to leave the old coefficients in place, down to the surplus third one in the
// linear row. A result of 0 does not prove that anything was fitted: the spectrometer, quadratic
// and plain rows return 0 and keep what they had.
TEST_F(CalibrationPoints, Fits)
{
    // One linear point moves only the offset: with slope 20, a value of 60 at 2.5 V gives 60 - 20
    // * 2.5 = 10, and with no coefficients the default slope of 1 gives 57.5. Modified power is k0
    // * k1^x, so 2 at x = 0 and 6 at x = 1 give 2 and 3. The drop counter divides drops by volume,
    // 40 / 2 = 20, and resets k0 to 0.
    const struct
    {
        const char* name;
        SCalibrationRecord record;
        Points points;
        int result;
        std::vector<double> coefficients;
    } cases[] = {
        {"linear, two points", Record(1, {7.0, 1.0}), {{0.0, 0.0}, {5.0, 100.0}}, 0, {0.0, 20.0}},
        {"linear, one point keeps the slope", Record(1, {0.0, 20.0}), {{2.5, 60.0}}, 0, {10.0, 20.0}},
        {"linear, one point without coefficients", Record(1), {{2.5, 60.0}}, 0, {57.5, 1.0}},
        {"linear, equal readings", Record(1, {7.0, 2.0, 9.0}), {{1.0, 3.0}, {1.0, 5.0}}, -1, {7.0, 2.0, 9.0}},
        {"log", Record(5), {{1.0, 0.0}, {std::exp(1.0), 1.0}}, 0, {0.0, 1.0}},
        {"log of a reading of 0", Record(5, {1.0, 2.0}), {{0.0, 0.0}, {2.0, 1.0}}, -1, {1.0, 2.0}},
        {"log of a negative reading", Record(5, {1.0, 2.0}), {{-1.0, 0.0}, {2.0, 1.0}}, -1, {1.0, 2.0}},
        {"modified power", Record(4), {{0.0, 2.0}, {1.0, 6.0}}, 0, {2.0, 3.0}},
        {"modified power, a value of 0", Record(4, {1.0, 2.0}), {{0.0, 0.0}, {1.0, 6.0}}, -1, {1.0, 2.0}},
        {"modified power, opposite signs", Record(4, {1.0, 2.0}), {{0.0, -2.0}, {1.0, 6.0}}, -1, {1.0, 2.0}},
        {"modified power, equal readings", Record(4, {1.0, 2.0}), {{1.0, 2.0}, {1.0, 6.0}}, -1, {1.0, 2.0}},
        {"drop counter", Record(16, {5.0, 7.0}), {{40.0, 2.0}}, 0, {0.0, 20.0}},
        {"drop counter, two points", Record(16, {5.0, 7.0}), {{40.0, 2.0}, {80.0, 4.0}}, -1, {5.0, 7.0}},
        {"drop counter, no point", Record(16, {5.0, 7.0}), {}, -1, {5.0, 7.0}},
        {"drop counter, no drops", Record(16, {5.0, 7.0}), {{0.0, 2.0}}, -1, {5.0, 7.0}},
        {"drop counter, no volume", Record(16, {5.0, 7.0}), {{40.0, 0.0}}, -1, {5.0, 7.0}},
        {"drop counter, not a number", Record(16, {5.0, 7.0}), {{40.0, kNaN}}, -1, {5.0, 7.0}},
        {"motion", Record(13), {{0.01, 1.0}}, -1, {}},
        {"spectrometer", Record(17, {1.0}), {{0.01, 1.0}}, 0, {1.0}},
        {"quadratic", Record(2, {1.0, 2.0, 3.0}), {{0.0, 0.0}, {1.0, 1.0}, {2.0, 4.0}}, 0, {1.0, 2.0, 3.0}},
        {"plain", Record(0), {{0.01, 1.0}}, 0, {}},
    };
    for (const auto& c : cases)
    {
        const auto made = Make(c.record);
        EXPECT_EQ(c.result, made->CalibrateToPoints(c.points, L"")) << c.name;
        const std::vector<double> fitted = made->GetCalibrationRecord().coefficients;
        // The sizes must match before the loop, which indexes the expected list by the fitted
        // one's length.
        ASSERT_EQ(c.coefficients.size(), fitted.size()) << c.name;
        for (std::size_t i = 0; i < fitted.size(); ++i)
            EXPECT_NEAR(c.coefficients[i], fitted[i], 1e-12) << c.name << " k" << i;
    }
}

TEST_F(CalibrationPoints, TwoPointFitsTraceTheirError)
{
    TraceCapture traces;
    Make(Record(5))->CalibrateToPoints({{1.0, 0.0}, {std::exp(1.0), 1.0}}, L"");
    // The newline is part of the search, so an error such as 0.5 does not match. The two points
    // lie on y = ln x, which leaves no error.
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"RMSE on ZIVADataCalibLog::CalibrateToPoints: 0\n"))
        << traces.Text();
    // The capture still holds the first fit's text, but the class name in the search keeps that
    // from matching. Only the start of the line is compared here, so the error's value is left
    // open.
    Make(Record(4))->CalibrateToPoints({{0.0, 2.0}, {1.0, 6.0}}, L"");
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"RMSE on ZIVADataCalibModPower::CalibrateToPoints: "))
        << traces.Text();
}

TEST_F(CalibrationPoints, ThermistorFitRecoversItsCoefficients)
{
    // These readings stay inside 0 to 5 V and far enough apart, in volts and in temperature, to
    // pass the check that the fit depends on.
    const double volts[] = {1.0, 2.5, 4.0};
    const struct
    {
        const wchar_t* units;
        // A plain function pointer, so the conversions below have to be lambdas without captures.
        double (*toUnits)(double kelvin);
    } cases[] = {
        {L"K", [](double k) { return k; }},
        {L"C", [](double k) { return k - 273.15; }},
        {L"F", [](double k) { return (k - 273.15) * 1.8 + 32.0; }},
    };
    for (const auto& c : cases)
    {
        Points points;
        for (double v : volts)
            points.emplace_back(v, c.toUnits(Kelvin(v)));
        // The starting values are far from the true ones, so a fit that changed nothing would
        // fail. The units passed to the fit describe the points; the fitted equation answers in
        // kelvin whichever scale they came in.
        const auto made = Make(Record(12, {9.0, 9.0, 9.0}, L"", L"K"));
        ASSERT_EQ(L"", made->CheckCalibrationPoints(points)) << c.units;
        EXPECT_EQ(0, made->CalibrateToPoints(points, c.units)) << c.units;
        const std::vector<double> fitted = made->GetCalibrationRecord().coefficients;
        ASSERT_EQ(3u, fitted.size());
        // The tolerance is relative because the coefficients run from about 1e-3 down to 1e-7; an
        // absolute one that suited k0 could hide a large error in k2.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(kThermistor[i], fitted[i], std::fabs(kThermistor[i]) * 1e-6) << c.units << " k" << i;
        // The fitted equation gives the known temperatures back.
        EXPECT_NEAR(Kelvin(2.5), made->CalibrateData(2.5, false, 0.0), 1e-6) << c.units;
    }

    // Units it does not know, and points its check refuses, change nothing.
    Points points;
    for (double v : volts)
        points.emplace_back(v, Kelvin(v));
    // Unit names are matched by case: C is accepted above, while c is refused here.
    const struct
    {
        const char* name;
        Points points;
        const wchar_t* units;
    } refused[] = {
        {"units R", points, L"R"},
        {"units c", points, L"c"},
        {"a point at 5 V", {points[0], points[1], {5.0, 250.0}}, L"K"},
        {"two points", {points[0], points[1]}, L"K"},
    };
    for (const auto& r : refused)
    {
        // Three different starting values make a partial write or a swapped pair visible.
        const auto made = Make(Record(12, {9.0, 8.0, 7.0}, L"", L"K"));
        EXPECT_EQ(-1, made->CalibrateToPoints(r.points, r.units)) << r.name;
        EXPECT_EQ((std::vector<double>{9.0, 8.0, 7.0}), made->GetCalibrationRecord().coefficients) << r.name;
    }
}

// Whoever fits asks first; a fit against its count is an internal error.
TEST_F(CalibrationPoints, FitsAssertTheirPointCount)
{
    // The linear fit is given no points because one is a valid count for it; the fits below need
    // more and are given one. The expected text names the method, so an assertion raised elsewhere
    // does not pass for it.
    EXPECT_ASSERTION(Make(Record(1))->CalibrateToPoints({}, L""), "ZIVADataCalibLinear::CalibrateToPoints");
    EXPECT_ASSERTION(Make(Record(5))->CalibrateToPoints({{1.0, 1.0}}, L""),
                     "ZIVADataCalibLog::CalibrateToPoints");
    EXPECT_ASSERTION(Make(Record(4))->CalibrateToPoints({{1.0, 1.0}}, L""),
                     "ZIVADataCalibModPower::CalibrateToPoints");
    EXPECT_ASSERTION(Make(Record(12, kThermistor))->CalibrateToPoints({{1.0, 1.0}}, L""),
                     "ZIVADataCalibSteinhartHart::CalibrateToPoints");
}
