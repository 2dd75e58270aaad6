// The calibration equations: values, inverses, zeroing, and what each does
// with readings that are not numbers, with reverse and with too few
// coefficients.
#include "CalibrationTesting.h"
#include "ZIVADataCalibMotionSolvanta.h"
#include "ZIVADataCalibRotary.h"
#include "ZIVASensor.h"
#include "TestDeviceSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace CalibrationTesting;

namespace
{
std::unique_ptr<ZIVADataCalibration> Make(const SCalibrationRecord& record,
                                          const ZIVASensor* sensor = nullptr)
{
    return ZIVADataCalibration::MakeCalibration(record, sensor);
}

// Thermistor coefficients of a common 10 kΩ part.
const std::vector<double> kThermistor = {1.02119e-3, 2.22468e-4, 1.33342e-7};

// The Steinhart-Hart equation, 1/T = A + B ln R + C (ln R)^3, written out independently of the
// class under test. For 15000 ohms ln R is about 9.616 and the sum about 0.003279, which gives
// about 305 K.
double Kelvin(double resistance)
{
    const double l = std::log(resistance);
    return 1.0 / (kThermistor[0] + kThermistor[1] * l + kThermistor[2] * l * l * l);
}
} // namespace

class CalibrationEquations : public CalibrationTest
{
};

TEST_F(CalibrationEquations, ValuesOfEachEquation)
{
    // Both limits are inclusive: a reading of 5.0 gives 1 + 2 * 5 = 11 and 0.0 gives 1, while
    // 5.0001 and -0.0001 give NaN.
    SCalibrationRecord limited = Record(1, {1.0, 2.0});
    limited.legalMin = 0.0;
    limited.legalMax = 5.0;
    SCalibrationRecord halfLimited = limited;
    // NaN stands for a limit that is not set. With the maximum gone, 5.0001 is calibrated as usual
    // to 1 + 2 * 5.0001 = 11.0002.
    halfLimited.legalMax = kNaN;
    // The resistance expected at a reading of 2.5 V. The readings 0 V and 5 V, and those below 0,
    // have no temperature and give NaN.
    const double k25 = Kelvin(15000.0);
    const struct
    {
        const char* name;
        SCalibrationRecord record;
        double raw;
        // Negates the finished value, offset included: the linear case gives -(1 + 2 * 3 + 0.5) =
        // -7.5, and motion gives -(1.715 + 0.285) = -2.
        bool reverse;
        // Not every equation uses it. The quadratic and power rows pass 9 and still expect the
        // bare results, -(1 + 4 + 12) = -17 and 2 * 2^3 = 16.
        double offset;
        // Motion is half the echo time times the speed of sound, 0.01 * 343 / 2 = 1.715 m.
        // Absorbance is -log10(raw / 4095), held at 3: a raw value of 1 would give about 3.6. The
        // modified equations work with 1/x and give 0 for a reading of 0.
        double expected;
    } cases[] = {
        {"linear", Record(1, {1.0, 2.0}), 3.0, false, 0.5, 7.5},
        {"linear reversed", Record(1, {1.0, 2.0}), 3.0, true, 0.5, -7.5},
        {"linear at the legal maximum", limited, 5.0, false, 0.0, 11.0},
        {"linear at the legal minimum", limited, 0.0, false, 0.0, 1.0},
        {"linear above the legal maximum", limited, 5.0001, false, 0.0, kNaN},
        {"linear below the legal minimum", limited, -0.0001, false, 0.0, kNaN},
        {"linear with one limit", halfLimited, 5.0001, false, 0.0, 11.0002},
        {"quadratic", Record(2, {1.0, 2.0, 3.0}), 2.0, true, 9.0, -17.0},
        {"power", Record(3, {2.0, 3.0}), 2.0, false, 9.0, 16.0},
        {"modified power", Record(4, {2.0, 3.0}), 2.0, true, 0.0, -18.0},
        {"log", Record(5, {1.0, 2.0}), std::exp(1.0), false, 0.0, 3.0},
        {"modified log", Record(6, {1.0, 2.0}), std::exp(-1.0), false, 0.0, 3.0},
        {"modified log of 0", Record(6, {1.0, 2.0}), 0.0, false, 0.0, 0.0},
        {"exponential", Record(7, {2.0, 1.0}), 1.0, false, 0.0, 2.0 * std::exp(1.0)},
        {"modified exponential", Record(8, {2.0, 1.0}), 0.5, false, 0.0, 2.0 * std::exp(2.0)},
        {"modified exponential of 0", Record(8, {2.0, 1.0}), 0.0, false, 0.0, 0.0},
        {"geometric", Record(9, {2.0, 1.0}), 2.0, false, 0.0, 8.0},
        {"modified geometric", Record(10, {2.0, 4.0}), 2.0, false, 0.0, 8.0},
        {"modified geometric of 0", Record(10, {2.0, 4.0}), 0.0, false, 0.0, 0.0},
        {"reciprocal log", Record(11, {0.5, 2.0, 1.0}), std::exp(2.0), true, 0.0, -0.5},
        {"thermistor at 0 V", Record(12, kThermistor, L"", L"K"), 0.0, false, 0.0, kNaN},
        {"thermistor at 5 V", Record(12, kThermistor, L"", L"K"), 5.0, false, 0.0, kNaN},
        {"thermistor below 0 V", Record(12, kThermistor, L"", L"K"), -1.0, false, 0.0, kNaN},
        {"thermistor in K", Record(12, kThermistor, L"", L"K"), 2.5, false, 0.0, k25},
        {"thermistor in C", Record(12, kThermistor, L"", L"C"), 2.5, false, 0.0, k25 - 273.15},
        {"thermistor in F", Record(12, kThermistor, L"", L"F"), 2.5, false, 0.0, (k25 - 273.15) * 1.8 + 32.0},
        {"thermistor in other units", Record(12, kThermistor, L"", L"kelvin"), 2.5, false, 0.0, k25},
        {"motion", Record(13), 0.01, false, 0.0, 1.715},
        {"motion in feet", Record(13, {}, L"MDFT"), 0.01, false, 0.0, 1.715 / 0.3048},
        {"motion with offset, reversed", Record(13), 0.01, true, 0.285, -2.0},
        {"heat pulser", Record(15), 3.2, false, 0.0, 3.2},
        {"heat pulser reversed", Record(15), 3.2, true, 0.0, -3.2},
        {"drop counter", Record(16, {0.0, 20.0}), 41.0, false, 0.0, 2.0},
        {"drop counter reversed", Record(16, {1.0, 20.0}), 41.0, true, 0.0, -3.0},
        {"spectrometer at full scale", Record(17), 4095.0, false, 0.0, 0.0},
        {"spectrometer at 1 %", Record(17), 40.95, false, 0.0, 2.0},
        {"spectrometer in the dark", Record(17), 0.0, false, 0.0, 3.0},
        {"spectrometer above 3", Record(17), 1.0, false, 0.0, 3.0},
    };
    // Some rows expect NaN, which is unequal even to itself, so a plain equality check could not
    // be used for this table.
    for (const auto& c : cases)
        ExpectValue(c.expected, Make(c.record)->CalibrateData(c.raw, c.reverse, c.offset), c.name);
    // Repeats the row in feet against a written-out number, so the check does not rest on the
    // division used in the table.
    EXPECT_NEAR(5.626640419947507, Make(Record(13, {}, L"MDFT"))->CalibrateData(0.01, false, 0.0), 1e-12);
}

TEST_F(CalibrationEquations, ClosedInversesGiveTheReadingBack)
{
    // The limits apply to readings being calibrated and not to the way back: a value of 0.1 lies
    // below the minimum of 0.5 and is still converted.
    SCalibrationRecord limited = Record(13);
    limited.legalMin = 0.5;
    limited.legalMax = 6.0;
    const struct
    {
        const char* name;
        SCalibrationRecord record;
        double value;
        bool reverse;
        double offset;
        // The inverse takes off reverse first, then the offset, then the equation. For the
        // reversed linear row -7.5 becomes 7.5, then 7, and (7 - 1) / 2 = 3. Where k1 is 0 there
        // is nothing to divide by, and the value comes back unchanged. The drop counter rows
        // follow (value - k0) * k1 + 1, here 2 * 20 + 1 = 41.
        double raw;
    } cases[] = {
        {"linear", Record(1, {1.0, 2.0}), 7.5, false, 0.5, 3.0},
        {"linear reversed", Record(1, {1.0, 2.0}), -7.5, true, 0.5, 3.0},
        {"linear without slope", Record(1, {1.0, 0.0}), 7.5, false, 0.5, 7.5},
        {"motion", Record(13), 1.715, false, 0.0, 0.01},
        {"motion in feet", Record(13, {}, L"MDFT"), 1.715 / 0.3048, false, 0.0, 0.01},
        {"motion reversed with offset", Record(13), -2.0, true, 0.285, 0.01},
        {"motion outside its limits", limited, 0.1, false, 0.0, 0.1 * 2.0 / 343.0},
        {"heat pulser reversed", Record(15), -3.2, true, 0.0, 3.2},
        {"drop counter", Record(16, {0.0, 20.0}), 2.0, false, 0.0, 41.0},
        {"drop counter reversed", Record(16, {1.0, 20.0}), -3.0, true, 0.0, 41.0},
        {"drop counter without k1", Record(16, {1.0, 0.0}), 2.0, false, 0.0, 2.0},
        {"spectrometer", Record(17), 2.0, false, 0.0, 40.95},
        {"spectrometer at 0", Record(17), 0.0, false, 0.0, 4095.0},
    };
    for (const auto& c : cases)
        ExpectValue(c.raw, Make(c.record)->UnCalibrateData(2, c.value, c.reverse, c.offset), c.name);
}

TEST_F(CalibrationEquations, MotionDetectorsOnTheirInterfaces)
{
    // The sources are created first because each sensor refers to its source only by ID.
    TestDeviceSource tarvik(32, nullptr);
    SolvantaSourceDouble solvanta(43, 1e-4);
    ZIVASensor onTarvik;
    onTarvik.SetSourceID(tarvik.GetID());
    ZIVASensor onSolvanta;
    onSolvanta.SetSourceID(solvanta.GetID());
    const struct
    {
        const char* name;
        const ZIVASensor* sensor;
        // Chosen so that both interfaces stand for the same echo time: 1000 counts of 1.6 µs and
        // 16 counts of 1e-4 s are both 0.0016 s.
        double counts;
    } cases[] = {{"Tarvik: 1.6 µs a count", &onTarvik, 1000.0},
                 {"Solvanta: the channel's tick", &onSolvanta, 16.0}};
    for (const auto& c : cases)
    {
        // With a sensor the raw values are counts of its interface; the motion rows without a
        // sensor in the tests above pass seconds.
        const auto motion = Make(Record(13), c.sensor);
        // About 0.2744 m at 343 m/s. Reversed with an offset of 0.5 this becomes -(0.2744 + 0.5) =
        // -0.7744.
        const double metres = 0.0016 * 343.0 / 2.0;
        ExpectValue(metres, motion->CalibrateData(c.counts, false, 0.0), c.name);
        ExpectValue(-metres - 0.5, motion->CalibrateData(c.counts, true, 0.5), c.name);
        ExpectValue(c.counts, motion->UnCalibrateData(6, metres, false, 0.0), c.name);
        ExpectValue(c.counts, motion->UnCalibrateData(6, -metres - 0.5, true, 0.5), c.name);
    }
}

TEST_F(CalibrationEquations, MotionReadsTheAirTemperatureAtEveryCall)
{
    // The same object is used before and after the change of temperature, so a speed of sound
    // stored when it was made would fail the second half.
    const auto motion = Make(Record(13));
    ExpectValue(1.715, motion->CalibrateData(0.01, false, 0.0), "20 °C");
    Brain().GetPreferences()->mTemperature = 86.0;
    // 86 °F is (86 - 32) / 1.8 = 30 °C. The expected speeds, 343 m/s at 20 °C and 349 m/s at 30
    // °C, both fit 331 + 0.6 t.
    Brain().GetPreferences()->mTemperatureUnits = 1; // Fahrenheit: 30 °C
    ExpectValue(0.01 * 349.0 / 2.0, motion->CalibrateData(0.01, false, 0.0), "30 °C");
    ExpectValue(0.01, motion->UnCalibrateData(6, 0.01 * 349.0 / 2.0, false, 0.0), "30 °C");
}

TEST_F(CalibrationEquations, ZeroingMakesTheCurrentValueZero)
{
    // Linear: k0 moves, whatever coefficients the record came with.
    const struct
    {
        const char* name;
        std::vector<double> coefficients;
        bool reverse;
        // The current value, 7, is taken from k0, or added to it on reverse: 1 - 7 = -6 and 1 + 7
        // = 8. Missing coefficients are filled in as k0 = 0 and k1 = 1, so an empty record becomes
        // {-7, 1}.
        std::vector<double> zeroed;
    } cases[] = {
        {"linear", {1.0, 2.0}, false, {-6.0, 2.0}},
        {"linear reversed", {1.0, 2.0}, true, {8.0, 2.0}},
        {"linear without coefficients", {}, false, {-7.0, 1.0}},
        {"linear with k0 only", {3.0}, false, {-4.0, 1.0}},
    };
    for (const auto& c : cases)
    {
        const auto linear = Make(Record(1, c.coefficients));
        // The call returns the new k0 and also stores it in the record, which the next line reads
        // back.
        EXPECT_EQ(c.zeroed[0], linear->ZeroCalibration(7.0, c.reverse)) << c.name;
        EXPECT_EQ(c.zeroed, linear->GetCalibrationRecord().coefficients) << c.name;
    }
    const auto withoutCoefficients = Make(Record(1));
    withoutCoefficients->ZeroCalibration(7.0, false);
    // The zeroing gave the record both coefficients, so the equation now applies: -7 + 1 * 7 = 0.
    // Before that, the reading would have passed unchanged.
    EXPECT_EQ(0.0, withoutCoefficients->CalibrateData(7.0, false, 0.0));

    // Motion: nothing changes, the sensor keeps the negated reading.
    const auto motion = Make(Record(13));
    // Used as the offset, the returned -1.5 brings the current value of 1.5 to 0.
    EXPECT_EQ(-1.5, motion->ZeroCalibration(1.5, false));
    EXPECT_TRUE(motion->GetCalibrationRecord().coefficients.empty());
    // Plain objects and the other equations change nothing.
    const auto quad = Make(Record(2, {1.0, 2.0, 3.0}));
    EXPECT_EQ(0.0, quad->ZeroCalibration(4.0, false));
    EXPECT_EQ((std::vector<double>{1.0, 2.0, 3.0}), quad->GetCalibrationRecord().coefficients);
}

TEST_F(CalibrationEquations, RotaryStartsAtItsFirstReading)
{
    // With 360 counts to a revolution one count is one degree, so the differences between readings
    // can be read off directly.
    const SCalibrationRecord degrees = Record(14, {360.0, 1.0}, L"RMSANGLE_DEGREE");
    const auto rotary = Make(degrees);
    // The first call sets the origin, here 100, and every later result depends on it: 190 - 100 =
    // 90. Calling the inverse gives 90 + 100 = 190.
    EXPECT_EQ(0.0, rotary->CalibrateData(100.0, false, 0.0));
    EXPECT_EQ(90.0, rotary->CalibrateData(190.0, false, 0.0));
    EXPECT_EQ(-90.0, rotary->CalibrateData(190.0, true, 0.0));
    EXPECT_EQ(190.0, rotary->UnCalibrateData(11, 90.0, false, 0.0));
    EXPECT_EQ(190.0, rotary->UnCalibrateData(11, -90.0, true, 0.0));
    // Zeroing moves the origin by the current value.
    EXPECT_EQ(190.0, rotary->ZeroCalibration(90.0, false));
    EXPECT_EQ(0.0, rotary->CalibrateData(190.0, false, 0.0));
    EXPECT_EQ(100.0, rotary->ZeroCalibration(90.0, true));

    ZIVASensor sensor;
    // Set before the calibration is made from this sensor. In this mode a revolution has four
    // times as many counts, so a step of 90 counts is 90 / 4 = 22.5 degrees.
    sensor.SetX4Mode(true);
    const auto x4 = Make(degrees, &sensor);
    EXPECT_EQ(0.0, x4->CalibrateData(100.0, false, 0.0));
    EXPECT_EQ(22.5, x4->CalibrateData(190.0, false, 0.0));
    // Changing the mode makes the next reading the zero.
    dynamic_cast<ZIVADataCalibRotary&>(*x4).SetX4Mode(false);
    EXPECT_EQ(0.0, x4->CalibrateData(190.0, false, 0.0));
    // The new origin is 190 and the factor of four is gone: 280 - 190 = 90.
    EXPECT_EQ(90.0, x4->CalibrateData(280.0, false, 0.0));

    // A collection starts at zero only with the sensor's reset on collect.
    sensor.SetResetOnCollect(false);
    x4->PrepareForCollection(&sensor);
    // The origin of 190 survives the start of the collection, giving 370 - 190 = 180. With the
    // reset on, the same reading becomes the new origin and gives 0.
    EXPECT_EQ(180.0, x4->CalibrateData(370.0, false, 0.0));
    sensor.SetResetOnCollect(true);
    x4->PrepareForCollection(&sensor);
    EXPECT_EQ(0.0, x4->CalibrateData(370.0, false, 0.0));
}

TEST_F(CalibrationEquations, RotaryScaleByCalibration)
{
    // The arc cosine of -1 is pi.
    const double pi = std::acos(-1.0);
    const struct
    {
        const wchar_t* idName;
        const wchar_t* units;
        // One revolution is either an angle (2 pi, 360 or 1) or the distance pi * k1, here pi *
        // 0.05, about 0.157. The ID name decides first: RMSREV stays a distance although its units
        // are REV. For other names, units starting with REV select the angle.
        double perRevolution;
    } cases[] = {
        {L"RMS", L"m", pi * 0.05},   {L"RMSREV", L"REV", pi * 0.05}, {L"RMSANGLE_RAD", L"", 2 * pi},
        {L"RMSANGLE", L"", 2 * pi},  {L"RMSANGLE4X", L"", 2 * pi},   {L"RMSANGLE_DEGREE", L"", 360.0},
        {L"RMSANGLE_REV", L"", 1.0}, {L"OTHER", L"REV", 2 * pi},     {L"OTHER", L"REV1", 2 * pi},
        {L"OTHER", L"REV2", 2 * pi}, {L"OTHER", L"cm", pi * 0.05},
    };
    for (const auto& c : cases)
    {
        const auto rotary = Make(Record(14, {80.0, 0.05}, c.idName, c.units));
        // The reading of 0 only sets the origin; the 80 counts that follow are then one full
        // revolution.
        rotary->CalibrateData(0.0, false, 0.0);
        EXPECT_NEAR(c.perRevolution, rotary->CalibrateData(80.0, false, 0.0), 1e-12) << c.idName << c.units;
    }
}

TEST_F(CalibrationEquations, RotaryWithoutAScalePassesReadingsUnchanged)
{
    const struct
    {
        const char* name;
        SCalibrationRecord record;
    } cases[] = {
        {"no coefficients", Record(14, {}, L"RMSANGLE_DEGREE")},
        {"k0 = 0", Record(14, {0.0, 1.0}, L"RMSANGLE_DEGREE")},
        {"a distance without k1", Record(14, {360.0}, L"RMS")},
        {"a distance with k1 = 0", Record(14, {360.0, 0.0}, L"RMS")},
    };
    for (const auto& c : cases)
    {
        const auto rotary = Make(c.record);
        TraceCapture traces;
        // Neither an origin nor a sign is applied: 100 stays 100 although it is the first reading,
        // and 190 stays positive with reverse. The inverse returns its value in the same way.
        EXPECT_EQ(100.0, rotary->CalibrateData(100.0, false, 0.0)) << c.name;
        EXPECT_EQ(190.0, rotary->CalibrateData(190.0, true, 0.0)) << c.name;
        EXPECT_EQ(90.0, rotary->UnCalibrateData(11, 90.0, false, 0.0)) << c.name;
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"bad coefficient size in ZIVADataCalibRotary"))
            << c.name;
    }
    // An angle needs no k1.
    EXPECT_EQ(90.0,
              [&]
              {
                  // k0 alone is enough for degrees. The first reading sets the origin at 100, and
                  // 190 then gives 90.
                  const auto angle = Make(Record(14, {360.0}, L"RMSANGLE_DEGREE"));
                  angle->CalibrateData(100.0, false, 0.0);
                  return angle->CalibrateData(190.0, false, 0.0);
              }());
}

TEST_F(CalibrationEquations, SpectrometerFollowsItsSourcesFullScale)
{
    // Half of the 4095 that applies without a source, so a result of 0 at 2047.5 shows that the
    // full scale came from here.
    SpectrometerSourceDouble source(2047.5);
    TestDeviceSource other(32, nullptr);
    const auto absorbance = Make(Record(17));
    absorbance->SetSource(&source);
    EXPECT_NEAR(0.0, absorbance->CalibrateData(2047.5, false, 0.0), 1e-12);
    // The value changes without another SetSource, so the calibration has to ask the source again.
    // At a full scale of 4095 a raw value of 40.95 is 1 %, and -log10(0.01) = 2.
    source.mMax = 4095.0;
    EXPECT_NEAR(2.0, absorbance->CalibrateData(40.95, false, 0.0), 1e-12);
    EXPECT_NEAR(40.95, absorbance->UnCalibrateData(2, 2.0, false, 0.0), 1e-9);
    // Another source: the last full scale stays.
    source.mMax = 1000.0;
    // Setting the source again lets the calibration take over 1000. Neither a source of another
    // kind nor a null pointer may replace it, so a raw value of 1000 stays at 0.
    absorbance->SetSource(&source);
    absorbance->SetSource(&other);
    EXPECT_NEAR(0.0, absorbance->CalibrateData(1000.0, false, 0.0), 1e-12);
    absorbance->SetSource(nullptr);
    EXPECT_NEAR(0.0, absorbance->CalibrateData(1000.0, false, 0.0), 1e-12);
}

TEST_F(CalibrationEquations, TooFewCoefficientsTraceAndPassTheReading)
{
    const struct
    {
        int type;
        const char* function;
        // Searched for letter by letter, so the spelling here has to match the message in the
        // class exactly.
        const wchar_t* text;
    } cases[] = {
        {1, "ZIVADataCalibLinear::CalibrateData", L"bad coeffecient size in ZIVADataCalibLinear"},
        {2, "ZIVADataCalibQuad::CalibrateData", L"bad coeffecient size in ZIVADataCalibQuad"},
        {3, "ZIVADataCalibPower::CalibrateData", L"bad coeffecient size in ZIVADataCalibPower"},
        {4, "ZIVADataCalibModPower::CalibrateData", L"bad coeffecient size in ZIVADataCalibModPower"},
        {5, "ZIVADataCalibLog::CalibrateData", L"bad coeffecient size in ZIVADataCalibLog"},
        {6, "ZIVADataCalibModLog::CalibrateData", L"bad coeffecient size in ZIVADataCalibModLog"},
        {7, "ZIVADataCalibExp::CalibrateData", L"bad coeefecient size in ZIVADataCalibExp"},
        {8, "ZIVADataCalibModExp::CalibrateData", L"bad coeffecient size in ZIVADataCalibModExp"},
        {9, "ZIVADataCalibGeometric::CalibrateData", L"bad coeffecient size in ZIVADataCalibGeometric"},
        {10, "ZIVADataCalibModGeometric::CalibrateData",
         L"bad coeffecient size in ZIVADataCalibModGepmetric"},
        {11, "ZIVADataCalibReciprocalLog::CalibrateData",
         L"bad coeffecient size in ZIVADataCalibReciprocalLog"},
        {12, "ZIVADataCalibSteinhartHart::CalibrateData",
         L"bad coefficient size in ZIVADataCalibSteinhartHart"},
        {16, "ZIVADataCalibDropCounter::CalibrateData", L"bad coefficient size in ZIVADataCalibDropCounter"},
    };
    for (const auto& c : cases)
    {
        // One coefficient fewer than the equation asks for is the closest case that must be
        // refused: one for the linear equation, two for the quadratic.
        const std::size_t needed = ZIVADataCalibration::GetNumCoefficients(c.type);
        const auto made = Make(Record(c.type, std::vector<double>(needed - 1, 2.0)));
        TraceCapture traces;
        // Reverse and offset are left out as well. Applied to the bare reading they would give
        // -(2.5 + 1) = -3.5.
        EXPECT_EQ(2.5, made->CalibrateData(2.5, true, 1.0)) << c.type;
        const std::wstring text = traces.Text();
        EXPECT_NE(std::wstring::npos, text.find(c.text)) << c.type;
        EXPECT_NE(std::wstring::npos,
                  text.find(std::wstring(c.function, c.function + std::strlen(c.function))))
            << c.type;
    }
    // The closed inverses guard the same way.
    for (int type : {1, 16})
    {
        // Both types need k0 and k1, so a single coefficient is one too few.
        const auto made = Make(Record(type, {2.0}));
        TraceCapture traces;
        EXPECT_EQ(2.5, made->UnCalibrateData(2, 2.5, false, 0.0)) << type;
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"::UnCalibrateData")) << type;
    }
}

TEST_F(CalibrationEquations, ReadingsThatAreNotNumbersPassEveryEquation)
{
    SpectrometerSourceDouble source(4095.0);
    for (int type = 0; type <= 17; ++type)
    {
        SCalibrationRecord record =
            Record(type, {1.0, 2.0, 3.0}, type == 14 ? L"RMSANGLE_DEGREE" : L"", L"K");
        record.legalMin = 0.0;
        record.legalMax = 5.0;
        const auto made = Make(record);
        // Called for all types, though only some of them make use of a source.
        made->SetSource(&source);
        for (double x : {kNaN, kInf, -kInf})
            for (bool reverse : {false, true})
            {
                // An infinite reading lies outside the limits 0 to 5, yet it comes back as itself
                // and not as NaN, so the check for such readings has to come before the limits. It
                // also comes before reverse, which would turn infinity into minus infinity.
                ExpectValue(x, made->CalibrateData(x, reverse, 0.5), "type " + std::to_string(type));
                ExpectValue(x, made->UnCalibrateData(2, x, reverse, 0.5),
                            "inverse of type " + std::to_string(type));
            }
    }
}

// Power, thermistor and absorbance values keep their sign on reverse.
TEST_F(CalibrationEquations, SomeEquationsIgnoreReverse)
{
    // The inputs give ordinary nonzero results, such as 2 * 2^3 = 16 for the power equation. With
    // a result of 0 a change of sign would go unnoticed.
    const struct
    {
        SCalibrationRecord record;
        double raw;
    } cases[] = {
        {Record(3, {2.0, 3.0}), 2.0},
        {Record(12, kThermistor, L"", L"C"), 2.5},
        {Record(17), 40.95},
    };
    for (const auto& c : cases)
    {
        const auto made = Make(c.record);
        // An exact comparison is right here because both calls must compute the same thing. The
        // modified power equation, in contrast, does follow reverse and gives -18 in the table of
        // values.
        EXPECT_EQ(made->CalibrateData(c.raw, false, 0.0), made->CalibrateData(c.raw, true, 0.0))
            << c.record.equationType;
    }
}
