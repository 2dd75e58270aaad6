// Calibration records, the equation object the factory makes of them, the
// coefficient defaults and the numeric inverse.
#include "CalibrationTesting.h"
#include "ZIVADataCalibDropCounter.h"
#include "ZIVADataCalibExp.h"
#include "ZIVADataCalibGeometric.h"
#include "ZIVADataCalibHeatPulser.h"
#include "ZIVADataCalibLinear.h"
#include "ZIVADataCalibLog.h"
#include "ZIVADataCalibModExp.h"
#include "ZIVADataCalibModGeometric.h"
#include "ZIVADataCalibModLog.h"
#include "ZIVADataCalibModPower.h"
#include "ZIVADataCalibMotion.h"
#include "ZIVADataCalibMotionSolvanta.h"
#include "ZIVADataCalibMotionTarvik.h"
#include "ZIVADataCalibPower.h"
#include "ZIVADataCalibQuad.h"
#include "ZIVADataCalibReciprocalLog.h"
#include "ZIVADataCalibRotary.h"
#include "ZIVADataCalibSpectrometer.h"
#include "ZIVADataCalibSteinhartHart.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"
#include "TestDeviceSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

using namespace CalibrationTesting;

// The copies must be deep: a change to the original's lists after copying may not show up in
// either copy.
TEST(CalibrationRecord, DefaultsAndCopiesOwnTheirLists)
{
    const SCalibrationRecord record;
    EXPECT_EQ(0, record.equationType);
    EXPECT_TRUE(record.coefficients.empty());
    EXPECT_EQ(-1, record.ddsIndex);
    EXPECT_EQ(1, record.experimentType);
    EXPECT_EQ(-1, record.numPP);
    EXPECT_TRUE(record.trace);
    EXPECT_TRUE(record.liveReadouts);
    EXPECT_FALSE(record.stripChart);
    EXPECT_FALSE(record.setDistance);
    // The legal limits start as NaN, meaning unset, which has to be tested with isnan because NaN
    // does not compare equal even to itself.
    EXPECT_TRUE(std::isnan(record.legalMin));
    EXPECT_TRUE(std::isnan(record.legalMax));
    EXPECT_EQ(2, record.storageKind);
    const SColumnInfo column;
    EXPECT_EQ(3, column.decimalPlaces);
    EXPECT_TRUE(column.liveReadouts);
    // A column starts with trace off, whereas a record starts with it on.
    EXPECT_FALSE(column.trace);

    SCalibrationRecord original = Record(1, {1.0, 2.0});
    SColumnInfo calc;
    calc.name = L"Rate";
    original.calcColumns.push_back(calc);
    SCalibrationRecord constructed(original);
    SCalibrationRecord assigned;
    assigned = original;
    // The original is changed in three ways, through an element, a field of a nested column and
    // the length of a list, so that sharing at any of these levels is noticed.
    original.coefficients[0] = 9.0;
    original.calcColumns[0].name = L"Changed";
    original.calcColumns.push_back(calc);
    for (const SCalibrationRecord* copy : {&constructed, &assigned})
    {
        EXPECT_EQ((std::vector<double>{1.0, 2.0}), copy->coefficients);
        // The size is asserted before the first element is read, as indexing an empty vector is
        // undefined.
        ASSERT_EQ(1u, copy->calcColumns.size());
        EXPECT_EQ(L"Rate", copy->calcColumns[0].name);
    }
}

class CalibrationFactory : public CalibrationTest
{
};

// The comparison is on the exact dynamic class, so a more derived object would fail. Type 13 gives
// the general motion class here because no sensor is passed, and types outside 1 to 17 give the
// base class.
TEST_F(CalibrationFactory, EachEquationTypeMakesItsClass)
{
    const struct
    {
        int type;
        // A type_index can be stored and compared by value, which a type_info cannot be, as it is
        // not copyable.
        std::type_index made;
    } cases[] = {
        {1, typeid(ZIVADataCalibLinear)},
        {2, typeid(ZIVADataCalibQuad)},
        {3, typeid(ZIVADataCalibPower)},
        {4, typeid(ZIVADataCalibModPower)},
        {5, typeid(ZIVADataCalibLog)},
        {6, typeid(ZIVADataCalibModLog)},
        {7, typeid(ZIVADataCalibExp)},
        {8, typeid(ZIVADataCalibModExp)},
        {9, typeid(ZIVADataCalibGeometric)},
        {10, typeid(ZIVADataCalibModGeometric)},
        {11, typeid(ZIVADataCalibReciprocalLog)},
        {12, typeid(ZIVADataCalibSteinhartHart)},
        {13, typeid(ZIVADataCalibMotion)},
        {14, typeid(ZIVADataCalibRotary)},
        {15, typeid(ZIVADataCalibHeatPulser)},
        {16, typeid(ZIVADataCalibDropCounter)},
        {17, typeid(ZIVADataCalibSpectrometer)},
        {0, typeid(ZIVADataCalibration)},
        {-1, typeid(ZIVADataCalibration)},
        {18, typeid(ZIVADataCalibration)},
    };
    for (const auto& c : cases)
    {
        const SCalibrationRecord record = Record(c.type, {1.0, 2.0, 3.0});
        const std::unique_ptr<ZIVADataCalibration> made =
            ZIVADataCalibration::MakeCalibration(record, nullptr);
        // Must come before typeid, which throws when applied to a dereferenced null pointer.
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(c.made, std::type_index(typeid(*made))) << c.type;
        // The list is kept as given, even where the equation takes fewer: type 15 uses one
        // coefficient but keeps all three.
        EXPECT_EQ(record.coefficients, made->GetCalibrationRecord().coefficients) << c.type;
    }
    // A plain object lets every reading through.
    for (int type : {0, -1, 18})
    {
        const auto plain = ZIVADataCalibration::MakeCalibration(Record(type, {1.0, 2.0}), nullptr);
        // The comparison is exact, so 2.0003 would expose rounding to the raw grid. Neither the
        // reverse flag nor the last argument may alter a plain reading.
        for (double x : {-3.5, 0.0, 2.0003, 1e300})
        {
            EXPECT_EQ(x, plain->CalibrateData(x, false, 0.0)) << type;
            EXPECT_EQ(x, plain->CalibrateData(x, true, 7.0)) << type;
        }
        EXPECT_TRUE(std::isnan(plain->CalibrateData(kNaN, false, 0.0)));
    }
}

// The circuit is picked by the sensor's ID name. A different name and no sensor at all both lead
// to the 15 kΩ and 5 V defaults, so a null sensor is valid input.
TEST_F(CalibrationFactory, TheThermistorCircuitDependsOnTheSensor)
{
    ZIVASensor thermistor;
    thermistor.SetIDName(L"ZJQTMP");
    ZIVASensor other;
    other.SetIDName(L"TMP");
    const struct
    {
        const ZIVASensor* sensor;
        double bias;
        double reference;
    } cases[] = {{&thermistor, 10000.0, 2.5}, {&other, 15000.0, 5.0}, {nullptr, 15000.0, 5.0}};
    for (const auto& c : cases)
    {
        const auto made = ZIVADataCalibration::MakeCalibration(Record(12), c.sensor);
        // The factory returns the base type, and the circuit values can be read only through the
        // derived class.
        auto* steinhart = dynamic_cast<ZIVADataCalibSteinhartHart*>(made.get());
        ASSERT_NE(nullptr, steinhart);
        EXPECT_EQ(c.bias, steinhart->GetBiasResistance());
        EXPECT_EQ(c.reference, steinhart->GetReferenceVoltage());
    }
}

// A sensor holds just its source's ID, and the factory finds the source through it. The source
// objects must therefore live through the loop. An ID that matches no source gives the general
// motion class, not a failure.
TEST_F(CalibrationFactory, TheMotionVariantFollowsTheSensorsSource)
{
    TestDeviceSource tarvik(32, nullptr);
    SolvantaSourceDouble solvanta(43, 1e-4);
    SolvantaSourceDouble mini(44, 2e-4);
    TestDeviceSource wren(33, nullptr);
    ZIVASpectrometerSource spectrometer(nullptr);
    const struct
    {
        const char* name;
        int sourceID; // -1: no sensor
        std::type_index made;
        // Compared only in the rows that make the class with a tick, where it must equal the value
        // its source was built with.
        double tick;
    } cases[] = {
        {"Tarvik", tarvik.GetID(), typeid(ZIVADataCalibMotionTarvik), 0.0},
        {"Solvanta", solvanta.GetID(), typeid(ZIVADataCalibMotionSolvanta), 1e-4},
        {"Solvanta Mini", mini.GetID(), typeid(ZIVADataCalibMotionSolvanta), 2e-4},
        {"another source", wren.GetID(), typeid(ZIVADataCalibMotion), 0.0},
        {"a spectrometer", spectrometer.GetID(), typeid(ZIVADataCalibMotion), 0.0},
        {"a source that is gone", 987654, typeid(ZIVADataCalibMotion), 0.0},
        {"not attached", 0, typeid(ZIVADataCalibMotion), 0.0},
        {"no sensor", -1, typeid(ZIVADataCalibMotion), 0.0},
    };
    for (const auto& c : cases)
    {
        ZIVASensor sensor;
        sensor.SetSourceID(c.sourceID);
        sensor.SetChannelIndex(3);
        // A sourceID of -1 is only a marker in the table: the factory gets a null sensor for that
        // row, not a sensor with this ID.
        const auto made =
            ZIVADataCalibration::MakeCalibration(Record(13), c.sourceID < 0 ? nullptr : &sensor);
        EXPECT_EQ(c.made, std::type_index(typeid(*made))) << c.name;
        if (auto* onSolvanta = dynamic_cast<ZIVADataCalibMotionSolvanta*>(made.get()))
        {
            EXPECT_EQ(c.tick, onSolvanta->GetTick()) << c.name;
        }
    }
    // The tick must be asked for the sensor's own channel, which the loop set to 3.
    EXPECT_EQ(3, solvanta.mAskedChannel);
}

// X4 mode quarters the scale: 360 counts per revolution make 1 degree each, or 0.25 with the flag
// on. In the last row the flag is on, but the sensor is not passed, so the scale stays 1.
TEST_F(CalibrationFactory, TheRotaryTakesTheSensorsX4Flag)
{
    const SCalibrationRecord record = Record(14, {360.0, 1.0}, L"RMSANGLE_DEGREE");
    ZIVASensor sensor;
    const struct
    {
        const char* name;
        bool x4;
        bool withSensor;
        double scale;
    } cases[] = {{"X4 off", false, true, 1.0}, {"X4 on", true, true, 0.25}, {"no sensor", true, false, 1.0}};
    for (const auto& c : cases)
    {
        // The one sensor serves all rows, so the flag has to be set again on each pass.
        sensor.SetX4Mode(c.x4);
        const auto made = ZIVADataCalibration::MakeCalibration(record, c.withSensor ? &sensor : nullptr);
        auto* rotary = dynamic_cast<ZIVADataCalibRotary*>(made.get());
        ASSERT_NE(nullptr, rotary) << c.name;
        EXPECT_DOUBLE_EQ(c.scale, rotary->GetScale()) << c.name;
    }
}

TEST(CalibrationCoefficients, CountsDefaultsAndLiveCalibration)
{
    // Indexed by equation type from 0 to 18, so an entry added or removed in the middle shifts all
    // those after it.
    const unsigned counts[] = {0, 2, 3, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 0, 2, 1, 2, 0, 0};
    for (int type = 0; type <= 18; ++type)
        EXPECT_EQ(counts[type], ZIVADataCalibration::GetNumCoefficients(type)) << type;
    EXPECT_EQ(0u, ZIVADataCalibration::GetNumCoefficients(-1));

    // Missing coefficients are filled in by position and surplus ones are cut off: the quadratic's
    // {4} becomes {4, 1, 0}, and the thermistor's four values are reduced to three. An equation
    // that takes none gives an empty list, even when the record holds one.
    const struct
    {
        int type;
        std::vector<double> coefficients;
        std::vector<double> withDefaults;
    } cases[] = {
        {1, {}, {0.0, 1.0}},
        {2, {4.0}, {4.0, 1.0, 0.0}},
        {12, {4.0, 5.0, 6.0, 7.0}, {4.0, 5.0, 6.0}},
        {15, {}, {0.0}},
        {17, {1.0}, {}},
    };
    for (const auto& c : cases)
    {
        const auto made = ZIVADataCalibration::MakeCalibration(Record(c.type, c.coefficients), nullptr);
        EXPECT_EQ(c.withDefaults, made->GetCoefficientsWithDefaults()) << c.type;
    }

    for (int type = -1; type <= 18; ++type)
    {
        const auto made = ZIVADataCalibration::MakeCalibration(Record(type, {1.0, 2.0, 3.0}), nullptr);
        // Within the tested types, only 13 to 16, which are motion, rotary, heat pulser and drop
        // counter, refuse live calibration.
        EXPECT_EQ(type < 13 || type > 16, made->SupportsLiveCalibration()) << type;
    }
}

// The inverse looks for the pair of neighbouring grid points whose calibrated values enclose the
// value and returns the raw value of the lower one. The 0 to 5 V grid has steps of 5 / 4095, so
// 2.0003 lies between point 1638 at 2.0 and the next at about 2.0012. A value no pair encloses
// comes back as it was.
TEST(CalibrationInverse, TheGridPointAtOrBelowTheValueWithinTheRawRange)
{
    const auto plain = ZIVADataCalibration::MakeCalibration(Record(0), nullptr);
    const struct
    {
        int sensorType;
        double value;
        double raw;
    } cases[] = {
        {2, 2.0003, 2.0},                  // grid point 1638 is exactly 2.0
        {2, 0.0, 0.0},    {2, -0.5, -0.5}, // below the range: unchanged
        {2, 5.0, 5.0},                     // the top of the range is no pair's lower end
        {2, 7.25, 7.25},  {2, kNaN, kNaN},
    };
    for (const auto& c : cases)
        ExpectValue(c.raw, plain->UnCalibrateData(c.sensorType, c.value, false, 0.0), "five volts");

    // The ten-volt sensors' grid runs from -10 to 10 in 4095 steps.
    const auto tenVolt = ZIVADataCalibration::MakeCalibration(Record(0), nullptr);
    EXPECT_EQ(-10.0, tenVolt->UnCalibrateData(3, -9.999, false, 0.0));
    // Point 1023 lies at about -5.0037 and point 1024 at about -4.9988, so -5 belongs to the pair
    // that starts at 1023.
    EXPECT_DOUBLE_EQ(-10.0 + 1023 * 20.0 / 4095, tenVolt->UnCalibrateData(3, -5.0, false, 0.0));
    EXPECT_EQ(-10.5, tenVolt->UnCalibrateData(3, -10.5, false, 0.0));

    // A falling equation: y = 10 - 2x on 0 to 5 V.
    const auto falling = ZIVADataCalibration::MakeCalibration(Record(2, {10.0, -2.0, 0.0}), nullptr);
    // The value 6 falls at x = 2, exactly on point 1638, and is answered by the pair that starts
    // there. Here the calibrated values run down from 10 to 0, so the search may not assume that
    // they rise.
    EXPECT_DOUBLE_EQ(1638 * 5.0 / 4095, falling->UnCalibrateData(2, 6.0, false, 0.0));
    EXPECT_EQ(11.0, falling->UnCalibrateData(2, 11.0, false, 0.0));
}

TEST(CalibrationInverse, FollowsReplacedCoefficients)
{
    // y = 2x, then y = x: the tables of the first must not answer for the second.
    const auto quad = ZIVADataCalibration::MakeCalibration(Record(2, {0.0, 2.0, 0.0}), nullptr);
    EXPECT_EQ(2.0, quad->UnCalibrateData(2, 4.0, false, 0.0));
    // Without a rebuild of the tables after this call, the next lookup of 4 would still return 2.
    quad->SetCalibrationCoefficients({0.0, 1.0, 0.0});
    EXPECT_EQ((std::vector<double>{0.0, 1.0, 0.0}), quad->GetCalibrationRecord().coefficients);
    EXPECT_EQ(4.0, quad->UnCalibrateData(2, 4.0, false, 0.0));
}

// The reverse flag given to the inverse must match the one used for the calibration. With y = x
// the quadratic turns 2 into -2 on reverse, and the inverse must undo the sign before searching,
// as -2 lies outside the values its grid covers.
TEST(CalibrationInverse, UndoesTheReverseOfTheEquationsThatNegate)
{
    const struct
    {
        int type;
        std::vector<double> coefficients;
    } cases[] = {
        {2, {0.0, 1.0, 0.0}}, // negates on reverse
        {5, {1.0, 1.0}},      // negates on reverse
        {3, {1.0, 1.0}},      // never negates
        {0, {}},              // plain
    };
    for (const auto& c : cases)
    {
        const auto made = ZIVADataCalibration::MakeCalibration(Record(c.type, c.coefficients), nullptr);
        const double reversed = made->CalibrateData(2.0, true, 0.0);
        // The allowed error is one grid step, because the inverse returns a grid point and not an
        // interpolated reading.
        EXPECT_NEAR(2.0, made->UnCalibrateData(2, reversed, true, 0.0), 5.0 / 4095) << c.type;
        EXPECT_NEAR(2.0, made->UnCalibrateData(2, made->CalibrateData(2.0, false, 0.0), false, 0.0),
                    5.0 / 4095)
            << c.type;
    }
}
