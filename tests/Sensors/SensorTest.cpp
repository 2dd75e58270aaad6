// What a sensor tells its columns: its identity, its primary column, its
// calibration and the display units it shows or can switch to.
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "TestBrains.h"
#include "TestDeviceSource.h"
#include "ZIVADataCalibMotion.h"
#include "ZIVADataCalibMotionTarvik.h"
#include "ZIVADataCalibration.h"
#include "ZIVASensor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
SUnitRecord Conversion(const std::wstring& from, const std::wstring& to)
{
    SUnitRecord entry;
    entry.fromUnits = from;
    entry.toUnits = to;
    return entry;
}
} // namespace

TEST(Sensor, ANewSensorIsOnNoChannelWithoutCalibrationOrColumns)
{
    ZIVASensor sensor;
    EXPECT_EQ(0, sensor.GetSourceID());
    EXPECT_EQ(-1, sensor.GetChannelIndex());
    EXPECT_FALSE(sensor.GetTrigger());
    EXPECT_EQ(0, sensor.GetPrimaryColumnID());
    EXPECT_FALSE(sensor.GetCurrentCalibrationRecord(nullptr));
    EXPECT_EQ(L"", sensor.GetCurrentUnits());
    EXPECT_EQ(L"", sensor.GetCalibrationDescription());
    EXPECT_EQ(-1, sensor.GetUnitConversionIndex());
    EXPECT_TRUE(sensor.GetUnitChoices().empty());

    sensor.SetSensorColumnIDs({17, 18});
    EXPECT_EQ(17, sensor.GetPrimaryColumnID());
}

TEST(Sensor, CurrentUnitsComeFromTheConversionInUseElseFromTheCalibration)
{
    ZIVASensor sensor;
    SCalibrationRecord calibration;
    calibration.units = L"C";
    calibration.prettyUnits = L"\u00B0C";
    sensor.SetCurrentCalibration(calibration);
    sensor.SetUnitConversionEntries(
        {Conversion(L"\u00B0C", L"\u00B0F"), Conversion(L"\u00B0C", L"K"), Conversion(L"K", L"\u00B0F")});

    SCalibrationRecord copy;
    EXPECT_TRUE(sensor.GetCurrentCalibrationRecord(&copy));
    EXPECT_EQ(L"\u00B0C", copy.prettyUnits);
    EXPECT_EQ(L"C", sensor.GetCalibrationDescription());

    const struct
    {
        int index;
        const wchar_t* units;
    } cases[] = {{-1, L"\u00B0C"}, {0, L"\u00B0F"}, {1, L"K"},
                 {2, L"\u00B0F"},  {3, L"\u00B0C"}, {-7, L"\u00B0C"}};
    for (const auto& c : cases)
    {
        sensor.SetUnitConversionIndex(c.index);
        EXPECT_EQ(c.units, sensor.GetCurrentUnits()) << c.index;
    }
    // Each target once, in list order.
    EXPECT_EQ((std::vector<std::wstring>{L"\u00B0F", L"K"}), sensor.GetUnitChoices());
}

// A units text in a 7-byte field of smart-sensor memory: in parentheses
// while they fit, printable ASCII only, cut at the field's end.
TEST(Sensor, UnitsIntoASmartSensorField)
{
    const struct
    {
        const wchar_t* units;
        const char* field;
    } cases[] = {
        {L"", "\0\0\0\0\0\0\0"},       {L"m/s", "(m/s)\0\0"}, {L"\u00B0C", "(C)\0\0\0\0"},
        {L"abcde", "(abcde)"},         {L"abcdef", " abcdef"}, {L"abcdefg", "abcdefg"},
        {L"abcdefghij", "abcdefg"},    {L"\u00B5\u00B5", "\0\0\0\0\0\0\0"},
    };
    for (const auto& c : cases)
    {
        unsigned char field[8];
        std::memset(field, 0xAA, sizeof field);
        ZIVASensor::CopyUnitsToDDSField(c.units, field, 7);
        EXPECT_EQ(0, std::memcmp(field, c.field, 7)) << GTextUtils::ConvertWideToNarrow(c.units);
        EXPECT_EQ(0xAA, field[7]) << "nothing beyond the field";
    }
}

// --- The sensor object and its calibration management ---

namespace
{
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

SCalibrationRecord Linear(const std::wstring& idName, double k0, double k1, const std::wstring& units,
                          int storageKind = 2)
{
    SCalibrationRecord record;
    record.idName = idName;
    record.equationType = 1;
    record.coefficients = {k0, k1};
    record.units = units;
    record.prettyUnits = units;
    record.storageKind = storageKind;
    record.columnName = L"Potential";
    record.yMin = 0.0;
    record.yMax = 5.0;
    return record;
}

// °C to °F as x * 1.8 + 32; x / 0 for a conversion that always fails.
std::shared_ptr<GTreeNode> FahrenheitTree()
{
    auto* product = new GTreeNode(GTreeNode::kTypeMultiply, 0.0, "");
    product->AddChild(new GTreeNode(GTreeNode::kTypeVariable, 0.0, "x"));
    product->AddChild(new GTreeNode(GTreeNode::kTypeNumber, 1.8, ""));
    auto* sum = new GTreeNode(GTreeNode::kTypeAdd, 0.0, "");
    sum->AddChild(product);
    sum->AddChild(new GTreeNode(GTreeNode::kTypeNumber, 32.0, ""));
    return GTreeNode::ShareTree(sum);
}

std::shared_ptr<GTreeNode> CelsiusTree()
{
    auto* difference = new GTreeNode(GTreeNode::kTypeSubtract, 0.0, "");
    difference->AddChild(new GTreeNode(GTreeNode::kTypeVariable, 0.0, "x"));
    difference->AddChild(new GTreeNode(GTreeNode::kTypeNumber, 32.0, ""));
    auto* quotient = new GTreeNode(GTreeNode::kTypeDivide, 0.0, "");
    quotient->AddChild(difference);
    quotient->AddChild(new GTreeNode(GTreeNode::kTypeNumber, 1.8, ""));
    return GTreeNode::ShareTree(quotient);
}

std::shared_ptr<GTreeNode> DivideByZeroTree()
{
    auto* quotient = new GTreeNode(GTreeNode::kTypeDivide, 0.0, "");
    quotient->AddChild(new GTreeNode(GTreeNode::kTypeVariable, 0.0, "x"));
    quotient->AddChild(new GTreeNode(GTreeNode::kTypeNumber, 0.0, ""));
    return GTreeNode::ShareTree(quotient);
}

SUnitRecord Entry(const std::wstring& from, const std::wstring& to, std::shared_ptr<GTreeNode> tree)
{
    SUnitRecord entry = Conversion(from, to);
    entry.expression = std::move(tree);
    return entry;
}

// A temperature-like analog sensor: catalogue calibrations "C" (default)
// and "MV", two smart-sensor pages, and the conversions between °C and °F.
SSensorRecord Catalogue()
{
    SSensorRecord record;
    record.idName = L"TMP";
    record.longName = L"Temperature";
    record.typeCode = 2;
    record.channelKind = 0;
    record.baseAutoID = 10;
    record.numAutoIDs = 1;
    record.defaultCalibrationIDName = L"C";
    record.userCalibrationSupported = true;
    SCalibrationRecord celsius = Linear(L"C", 0.0, 10.0, L"\u00B0C");
    celsius.idValue = 10;
    SCalibrationRecord millivolts = Linear(L"MV", 0.0, 1000.0, L"mV");
    millivolts.idValue = 10;
    millivolts.columnName = L"Millivolts";
    SCalibrationRecord page0 = Linear(L"P0", 1.0, 10.0, L"\u00B0C", 1);
    page0.ddsIndex = 0;
    page0.idValue = 10;
    SCalibrationRecord page1 = Linear(L"P1", 2.0, 10.0, L"\u00B0C", 1);
    page1.ddsIndex = 1;
    page1.idValue = 10;
    record.calibrations = {celsius, millivolts, page0, page1};
    record.unitConversions = {Entry(L"\u00B0C", L"\u00B0F", FahrenheitTree()),
                              Entry(L"\u00B0F", L"\u00B0C", CelsiusTree())};
    return record;
}

// An application brain with a data set, the controller double as the
// acquisition controller, and a source the sensors stand on.
class SensorCalibration : public ::testing::Test
{
protected:
    SensorCalibration()
    {
        mWorld = new GDataWorld(&mBrain);
        mBrain.InsertObject(mWorld, 0, false);
        mDataSet = new GDataSet(mWorld);
        mWorld->InsertObject(mDataSet, 0, false);
    }

    GColumn* NewColumn(const std::wstring& name)
    {
        auto* column = new GColumn(mDataSet);
        column->SetName(name, false);
        mDataSet->InsertObject(column, 0, false);
        return column;
    }
    ZIVASensor& Made(const SSensorRecord& record = Catalogue(),
                     const SCalibrationRecord& wanted = Linear(L"C", 0, 0, L""))
    {
        mSensors.push_back(std::make_unique<ZIVASensor>(record, mSource.GetID(), 1, wanted));
        return *mSensors.back();
    }
    static std::vector<std::wstring> IDNames(const ZIVASensor& sensor)
    {
        std::vector<std::wstring> names;
        for (const SCalibrationRecord& record : sensor.GetCalibrationList())
            names.push_back(record.idName + L":" + std::to_wstring(record.storageKind));
        return names;
    }

    GApplicationBrain mBrain{TopLevelObjects(TopLevelObjects::kTemporaryObjects)};
    GDataWorld* mWorld;
    GDataSet* mDataSet;
    TestDUDBrain mController;
    ScopedDUDBrain mControllerScope{&mController};
    TestDeviceSource mSource{33, nullptr};
    std::vector<std::unique_ptr<ZIVASensor>> mSensors;
};
} // namespace

TEST_F(SensorCalibration, ANewChannelSensorTakesItsBestMatchingCalibration)
{
    ZIVASensor& sensor = Made();
    EXPECT_EQ(98, sensor.GetType());
    EXPECT_EQ(nullptr, sensor.GetParent());
    EXPECT_EQ(mSource.GetID(), sensor.GetSourceID());
    EXPECT_EQ(1, sensor.GetChannelIndex());
    EXPECT_EQ(2, sensor.GetRequestedStorageKind());
    EXPECT_EQ(L"C", sensor.GetCalibrationIDName());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_METERS"), sensor.GetPhotogateUnits());
    // A calibration of the same catalogue units replaces none of the list.
    EXPECT_EQ((std::vector<std::wstring>{L"C:2", L"MV:2", L"P0:1", L"P1:1"}), IDNames(sensor));
    // Made without updating: no columns asked for.
    EXPECT_TRUE(mController.mRequests.empty());

    // A rotary sensor with an "RMS" catalogue calibration converts with its k1.
    SSensorRecord rotary = Catalogue();
    rotary.typeCode = 11;
    SCalibrationRecord rms = Linear(L"RMS", 0.0, 0.25, L"m");
    rms.equationType = 14;
    rotary.calibrations.push_back(rms);
    EXPECT_EQ(std::vector<double>{0.25}, Made(rotary).GetConversionParameters());
}

TEST_F(SensorCalibration, AccessorsOfTheCurrentCalibration)
{
    ZIVASensor none;
    EXPECT_EQ(L"", none.GetCalibrationUnits());
    EXPECT_EQ(L"", none.GetCalibrationPrettyUnits());
    EXPECT_EQ(L"", none.GetCalibrationRangeDesc());
    EXPECT_EQ(0, none.GetCalibrationEquationType());
    EXPECT_EQ(0, none.GetCalibrationIDValue());
    EXPECT_EQ(0, none.GetCalibrationInterfaceOp());
    EXPECT_EQ(-1, none.GetCalibrationDDSIndex());
    EXPECT_EQ(0, none.GetNumCalibrationCoefficients());
    EXPECT_TRUE(none.GetCalibrationCoefficients().empty());
    none.SetCalibrationCoefficients({1.0, 2.0});
    EXPECT_EQ(3.7, none.CalibrateValue(3.7));
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_ERROR_NO_PTR"), none.CheckCalibrationPoints({}));
    EXPECT_EQ(0, none.CalibrateToPoints({{1.0, 2.0}}, L"V"));

    SCalibrationRecord record = Linear(L"Q", 0.0, 1.0, L"V");
    record.coefficients = {0.5};
    record.idValue = 12;
    record.interfaceOp = 3;
    record.ddsIndex = 2;
    record.rangeDesc = L"0->5";
    ZIVASensor sensor;
    sensor.SetCurrentCalibration(record);
    EXPECT_EQ(1, sensor.GetCalibrationEquationType());
    EXPECT_EQ(12, sensor.GetCalibrationIDValue());
    EXPECT_EQ(3, sensor.GetCalibrationInterfaceOp());
    EXPECT_EQ(2, sensor.GetCalibrationDDSIndex());
    EXPECT_EQ(L"0->5", sensor.GetCalibrationRangeDesc());
    EXPECT_EQ(2, sensor.GetNumCalibrationCoefficients());
    // A missing k1 reads 1.
    EXPECT_EQ((std::vector<double>{0.5, 1.0}), sensor.GetCalibrationCoefficients());
    sensor.SetCalibrationCoefficients({1.0, 2.0});
    EXPECT_EQ(7.0, sensor.CalibrateValue(3.0));
}

TEST_F(SensorCalibration, AutoIDsAndTimeBasedCapability)
{
    const struct
    {
        const char* name;
        int numAutoIDs;
        bool withCalibration;
        int expected;
    } autoIDs[] = {{"no auto-IDs", 0, true, 0},
                   {"several, no calibration", 3, false, 20},
                   {"several: the calibration's", 3, true, 21},
                   {"one: the base", 1, true, 20}};
    for (const auto& c : autoIDs)
    {
        ZIVASensor sensor;
        SSensorRecord record;
        record.baseAutoID = 20;
        record.numAutoIDs = static_cast<std::int16_t>(c.numAutoIDs);
        sensor.SetSensorMapRecord(record);
        if (c.withCalibration)
        {
            SCalibrationRecord calibration = Linear(L"A", 0, 1, L"V");
            calibration.idValue = 21;
            sensor.SetCurrentCalibration(calibration);
        }
        EXPECT_EQ(c.expected, sensor.GetAutoID()) << c.name;
    }

    const struct
    {
        const wchar_t* idName;
        int channelKind;
        int typeCode;
        bool timeBased;
    } kinds[] = {{L"TMP", 0, 2, true},  {L"QPG", 1, 7, false}, {L"MD", 1, 6, true},
                 {L"QDC", 1, 10, true}, {L"RMS", 1, 11, true}, {L"HP", 1, 4, false}};
    for (const auto& k : kinds)
    {
        ZIVASensor sensor;
        SSensorRecord record;
        record.idName = k.idName;
        record.channelKind = k.channelKind;
        record.typeCode = k.typeCode;
        sensor.SetSensorMapRecord(record);
        EXPECT_EQ(k.timeBased, sensor.IsTimeBasedCapable()) << GTextUtils::ConvertWideToNarrow(k.idName);
        EXPECT_EQ(std::wstring(k.idName) == L"MD", sensor.IsMotionDetector());
        EXPECT_EQ(std::wstring(k.idName) == L"HP", sensor.IsHeatPulser());
    }
}

TEST_F(SensorCalibration, DisplayRangeOfTheCurrentUnits)
{
    SSensorRecord record = Catalogue();
    record.calibrations[0].yMin = -20.0;
    record.calibrations[0].yMax = 120.0;
    SCalibrationRecord fahrenheit = Linear(L"F", 32.0, 18.0, L"\u00B0F");
    fahrenheit.idValue = 10;
    fahrenheit.yMin = -4.0;
    fahrenheit.yMax = 248.0;
    fahrenheit.numPlaces = 1;
    record.calibrations.push_back(fahrenheit);
    fahrenheit.numPlaces = 2;
    fahrenheit.idName = L"F2";
    record.calibrations.push_back(fahrenheit);

    const struct
    {
        const char* name;
        bool withCalibration;
        std::vector<SUnitRecord> conversions;
        int index;
        int idValue;
        double minimum;
        double maximum;
    } cases[] = {
        {"nothing", false, {}, -1, 10, 0.0, 5.0},
        {"the calibration's", true, record.unitConversions, -1, 10, -20.0, 120.0},
        {"the catalogue's for the units shown", true, record.unitConversions, 0, 10, -4.0, 248.0},
        {"units of no catalogue calibration: the calibration's", true, record.unitConversions, 0, 11, -20.0,
         120.0},
        {"a conversion without calibration, units of none", false, record.unitConversions, 0, 11, 0.0, 100.0},
        {"an index beyond the list is no conversion", true, record.unitConversions, 5, 10, -20.0, 120.0},
    };
    for (const auto& c : cases)
    {
        ZIVASensor sensor;
        SSensorRecord copy = record;
        copy.unitConversions = c.conversions;
        copy.unitConversionIndex = c.index;
        sensor.SetSensorMapRecord(copy);
        sensor.SetIDValue(c.idValue);
        if (c.withCalibration)
            sensor.SetCurrentCalibration(record.calibrations[0]);
        EXPECT_EQ(c.minimum, sensor.GetDisplayRangeMin()) << c.name;
        EXPECT_EQ(c.maximum, sensor.GetDisplayRangeMax()) << c.name;
        EXPECT_EQ(c.minimum + (c.maximum - c.minimum) / 2.0, sensor.GetDisplayRangeMiddle()) << c.name;
    }

    double minimum = -1.0;
    double maximum = -1.0;
    EXPECT_FALSE(ZIVASensor::FindDisplayRange(record, 10, L"K", &minimum, &maximum));
    EXPECT_EQ(0.0, minimum);
    EXPECT_EQ(100.0, maximum);
    EXPECT_TRUE(ZIVASensor::FindDisplayRange(record, 10, L"\u00B0F", nullptr, &maximum));
    EXPECT_EQ(248.0, maximum);
    int places = -1;
    EXPECT_FALSE(ZIVASensor::FindDecimalPlaces(record, 11, L"\u00B0F", &places));
    EXPECT_EQ(-1, places);
    // The last match wins.
    EXPECT_TRUE(ZIVASensor::FindDecimalPlaces(record, 10, L"\u00B0F", &places));
    EXPECT_EQ(2, places);
}

TEST_F(SensorCalibration, RemappedIDs)
{
    TestDeviceSource tarvik(32, nullptr);
    const int oldSource = 987654;
    GColumn* primary = NewColumn(L"Position");
    primary->SetDataSourceID(oldSource);
    GColumn* second = NewColumn(L"Velocity");
    const int oldColumn = 876543;

    const struct
    {
        const char* name;
        int oldID;
        std::vector<int> columns;
        int sourceID;
        bool tarvikMotion;
        int primarySource;
    } cases[] = {
        {"an unrelated ID", 555555, {primary->GetID(), oldColumn}, oldSource, false, oldSource},
        {"a column's ID", oldColumn, {primary->GetID(), second->GetID()}, oldSource, false, oldSource},
        {"the source's ID", oldSource, {primary->GetID(), oldColumn}, tarvik.GetID(), true, tarvik.GetID()},
    };
    for (const auto& c : cases)
    {
        primary->SetDataSourceID(oldSource);
        ZIVASensor sensor;
        sensor.SetSourceID(oldSource);
        sensor.SetSensorColumnIDs({primary->GetID(), oldColumn});
        SCalibrationRecord motion = Linear(L"MD", 0, 1, L"m");
        motion.equationType = 13;
        sensor.SetCurrentCalibration(motion);
        ASSERT_NE(nullptr, dynamic_cast<ZIVADataCalibMotion*>(sensor.GetCalibrationPtr()));

        const int newID = c.oldID == oldColumn ? second->GetID() : tarvik.GetID();
        GStdObject::IDPair pair{c.oldID, newID};
        sensor.Message(557, &pair);
        EXPECT_EQ(c.columns, sensor.GetSensorColumnIDs()) << c.name;
        EXPECT_EQ(c.sourceID, sensor.GetSourceID()) << c.name;
        // The calibration object was rebuilt for the new source.
        EXPECT_EQ(c.tarvikMotion,
                  dynamic_cast<ZIVADataCalibMotionTarvik*>(sensor.GetCalibrationPtr()) != nullptr)
            << c.name;
        EXPECT_EQ(c.primarySource, primary->GetDataSourceID()) << c.name;
    }
}

TEST_F(SensorCalibration, CalibratingReadings)
{
    ZIVASensor& sensor = Made();
    // Linear k1 10: 0.37 V reads 3.7.
    EXPECT_DOUBLE_EQ(3.7, sensor.CalibrateValue(0.37));
    sensor.SetPassThrough(true);
    EXPECT_EQ(3.7, sensor.CalibrateValue(3.7));
    sensor.SetPassThrough(false);
    EXPECT_TRUE(std::isnan(sensor.CalibrateValue(kNaN)));
    sensor.SetReverse(true);
    sensor.SetOffset(1.0);
    EXPECT_DOUBLE_EQ(-4.7, sensor.CalibrateValue(0.37));
    EXPECT_TRUE(sensor.IsCalibrationIncreasing() == false);
    sensor.SetReverse(false);
    sensor.SetOffset(0.0);
    EXPECT_TRUE(sensor.IsCalibrationIncreasing());

    // A pending zero waits for a finite reading; that one reads exactly 0
    // and later ones shift by the same offset.
    sensor.SetPendingZero(true);
    EXPECT_TRUE(sensor.IsCalibrationIncreasing());
    EXPECT_TRUE(sensor.IsZeroPending()) << "asking the direction takes no zero";
    EXPECT_EQ(kInf, sensor.CalibrateValue(kInf));
    EXPECT_TRUE(sensor.IsZeroPending());
    EXPECT_EQ(0.0, sensor.CalibrateValue(0.37));
    EXPECT_FALSE(sensor.IsZeroPending());
    EXPECT_DOUBLE_EQ(-3.7, sensor.GetZeroOffset());
    EXPECT_DOUBLE_EQ(10.0 - 3.7, sensor.CalibrateValue(1.0));
    EXPECT_DOUBLE_EQ(20.0 - 3.7, sensor.CalibrateValue(2.0));
}

// Display units: every reading goes through the conversion in use, which
// fails as NaN; an index that names no entry converts nothing.
TEST_F(SensorCalibration, ConversionPerReading)
{
    ZIVASensor& sensor = Made();
    const struct
    {
        const char* name;
        std::vector<SUnitRecord> conversions;
        int index;
        double expected;
        bool current;
    } cases[] = {
        {"none", Catalogue().unitConversions, -1, 25.0, false},
        {"to Fahrenheit", Catalogue().unitConversions, 0, 77.0, true},
        {"beyond the list", Catalogue().unitConversions, 2, 25.0, false},
        {"far beyond the list", Catalogue().unitConversions, 1000, 25.0, false},
        {"x/0", {Entry(L"\u00B0C", L"\u00B0F", DivideByZeroTree())}, 0, kNaN, true},
        {"no equation", {Conversion(L"\u00B0C", L"\u00B0F")}, 0, kNaN, true},
    };
    for (const auto& c : cases)
    {
        sensor.SetUnitConversionEntries(c.conversions);
        sensor.SetUnitConversionIndex(c.index);
        const double value = sensor.CalibrateValue(2.5);
        if (std::isnan(c.expected))
        {
            EXPECT_TRUE(std::isnan(value)) << c.name << " gave " << value;
        }
        else
        {
            EXPECT_DOUBLE_EQ(c.expected, value) << c.name;
        }
        SUnitRecord entry;
        EXPECT_EQ(c.current, sensor.GetCurrentConversion(&entry)) << c.name;
        if (c.current)
        {
            EXPECT_EQ(c.conversions[std::size_t(c.index)].toUnits, entry.toUnits) << c.name;
        }
    }
    // A NaN from the conversion leaves a pending zero for the next number.
    sensor.SetPendingZero(true);
    EXPECT_TRUE(std::isnan(sensor.CalibrateValue(2.5)));
    EXPECT_TRUE(sensor.IsZeroPending());
}

// Un-calibrating undoes the zero offset and the display conversion too:
// trigger levels come in the units shown.
TEST_F(SensorCalibration, UnCalibratingUndoesConversionAndZero)
{
    ZIVASensor& sensor = Made();
    const struct
    {
        const char* name;
        int index;
        bool zeroed;
        bool passThrough;
    } cases[] = {{"plain", -1, false, false},
                 {"Fahrenheit shown", 0, false, false},
                 {"zeroed", -1, true, false},
                 {"zeroed, Fahrenheit shown", 0, true, false},
                 {"an index beyond the list", 9, true, false},
                 {"pass-through", 0, true, true}};
    for (const auto& c : cases)
    {
        sensor.SetUnitConversionIndex(c.index);
        sensor.SetZeroOffset(0.0);
        sensor.SetPassThrough(c.passThrough);
        if (c.zeroed)
        {
            sensor.SetPendingZero(true);
            sensor.CalibrateValue(0.31);
        }
        for (double raw : {0.0, 0.5, 4.2})
            EXPECT_NEAR(raw, sensor.UnCalibrateValue(sensor.CalibrateValue(raw)), 1e-12)
                << c.name << " " << raw;
    }
    sensor.SetPassThrough(false);
    EXPECT_EQ(kInf, sensor.UnCalibrateValue(kInf));
}

TEST_F(SensorCalibration, ZeroingMakesOneUnsavedCalibration)
{
    GColumn* column = NewColumn(L"Temperature");
    column->SetShortName(L"T");
    ZIVASensor& sensor = Made();
    sensor.SetSensorColumnIDs({column->GetID()});

    sensor.ZeroSensor(sensor.CalibrateValue(0.3));
    EXPECT_EQ(L"___Session___", sensor.GetCalibrationIDName());
    EXPECT_NEAR(0.0, sensor.CalibrateValue(0.3), 1e-12);
    EXPECT_EQ((std::vector<std::wstring>{L"C:2", L"MV:2", L"P0:1", L"P1:1", L"___Session___:0"}),
              IDNames(sensor));
    SCalibrationRecord current;
    ASSERT_TRUE(sensor.GetCurrentCalibrationRecord(&current));
    // The catalogue has the units: the texts stay, the column's names come in.
    EXPECT_EQ(L"Temperature", current.columnName);
    EXPECT_EQ(L"T", current.shortColumnName);

    // Zeroing again (in °F shown) replaces the entry; the conversion stays.
    sensor.SetUnitConversionIndex(0);
    sensor.ZeroSensor(sensor.CalibrateValue(0.5));
    EXPECT_EQ(0, sensor.GetUnitConversionIndex());
    EXPECT_NEAR(0.0, sensor.CalibrateValue(0.5) - 32.0, 1e-9) << "0 °C shows as 32 °F";
    EXPECT_EQ((std::vector<std::wstring>{L"C:2", L"MV:2", L"P0:1", L"P1:1", L"___Session___:0"}),
              IDNames(sensor));

    // Choosing a catalogue calibration discards it.
    sensor.ChangeCalibrationByIndex(1, true);
    EXPECT_EQ(L"MV", sensor.GetCalibrationIDName());
    EXPECT_EQ((std::vector<std::wstring>{L"C:2", L"MV:2", L"P0:1", L"P1:1"}), IDNames(sensor));

    // Zeroing a calibration whose units the catalogue lacks rebuilds its texts.
    sensor.ChangeCalibration(Linear(L"OHM", 0.0, 2.0, L"ohm", 3), true, true);
    sensor.ZeroSensor(1.0);
    ASSERT_TRUE(sensor.GetCurrentCalibrationRecord(&current));
    EXPECT_EQ(L"ohm", current.prettyUnits);
    EXPECT_EQ(L"ohm", current.userName.substr(current.userName.size() - 3));
}

TEST_F(SensorCalibration, KeepingInTheDocument)
{
    ZIVASensor& sensor = Made();
    sensor.ZeroSensor(sensor.CalibrateValue(0.3));
    sensor.SetUsePageUnits(true);
    sensor.SetSelectSmartCalibrationWhenRead(true);
    sensor.KeepCalibrationInDocument();
    EXPECT_EQ((std::vector<std::wstring>{L"C:2", L"MV:2", L"___ExpFile___:3", L"P0:1", L"P1:1"}),
              IDNames(sensor));
    SCalibrationRecord current;
    ASSERT_TRUE(sensor.GetCurrentCalibrationRecord(&current));
    EXPECT_EQ(L"___ExpFile___", current.idName);
    EXPECT_EQ(3, current.storageKind);
    EXPECT_FALSE(sensor.GetUsePageUnits());
    EXPECT_FALSE(sensor.GetSelectSmartCalibrationWhenRead());
    // Kept again: still one document entry.
    sensor.ChangeCalibrationByIndex(1, true);
    sensor.KeepCalibrationInDocument();
    EXPECT_EQ((std::vector<std::wstring>{L"C:2", L"MV:2", L"___ExpFile___:3", L"P0:1", L"P1:1"}),
              IDNames(sensor));

    const struct
    {
        const char* name;
        int channelKind;
        bool userCalibration;
    } refusing[] = {{"a digital channel", 1, true}, {"no user calibration", 0, false}};
    for (const auto& c : refusing)
    {
        SSensorRecord record = Catalogue();
        record.channelKind = c.channelKind;
        record.userCalibrationSupported = c.userCalibration;
        ZIVASensor& other = Made(record);
        other.SetUsePageUnits(true);
        other.SetSelectSmartCalibrationWhenRead(true);
        other.KeepCalibrationInDocument();
        EXPECT_EQ((std::vector<std::wstring>{L"C:2", L"MV:2", L"P0:1", L"P1:1"}), IDNames(other)) << c.name;
        EXPECT_EQ(L"C", other.GetCalibrationIDName()) << c.name;
        EXPECT_FALSE(other.GetUsePageUnits()) << c.name;
        EXPECT_FALSE(other.GetSelectSmartCalibrationWhenRead()) << c.name;
    }
}

TEST_F(SensorCalibration, BestMatchingCalibration)
{
    SSensorRecord record = Catalogue();
    SCalibrationRecord smart = Linear(L"X", 0, 0, L"\u00B0C", 1);
    smart.ddsIndex = 1;
    smart.idValue = 10;
    const struct
    {
        const char* name;
        bool dds;
        bool unknown;
        bool userCalibration;
        SCalibrationRecord wanted;
        const wchar_t* found;
    } cases[] = {
        {"kind 1 without smart memory: the catalogue's", false, false, true, smart, L"C"},
        {"kind 1 with smart memory: its page", true, false, true, smart, L"P1"},
        {"kind 1 of an unknown sensor: its page", false, true, true, smart, L"P1"},
        {"kind 2 by name", false, false, true, Linear(L"MV", 0, 0, L"x"), L"MV"},
        {"by pretty units", false, false, true, Linear(L"none", 0, 0, L"MV", 3), L"MV"},
        {"kind 3 without user calibration searches kind 2", false, false, false,
         Linear(L"MV", 0, 0, L"mV", 3), L"MV"},
    };
    for (const auto& c : cases)
    {
        record.dds = c.dds;
        record.unknown = c.unknown;
        record.userCalibrationSupported = c.userCalibration;
        ZIVASensor sensor;
        sensor.SetSensorMapRecord(record);
        SCalibrationRecord found;
        ASSERT_TRUE(sensor.FindBestMatchingCalibration(c.wanted, &found)) << c.name;
        EXPECT_EQ(c.found, found.idName) << c.name;
    }
    // A smart-sensor calibration asked for and not found: the catalogue's is
    // made current and the request becomes a catalogue one.
    record.dds = false;
    record.unknown = false;
    ZIVASensor& sensor = Made(record, smart);
    EXPECT_EQ(L"C", sensor.GetCalibrationIDName());
    EXPECT_EQ(2, sensor.GetRequestedStorageKind());
}

TEST_F(SensorCalibration, ChoicesFilteredByIDValue)
{
    std::vector<SCalibrationRecord> records;
    const struct
    {
        const wchar_t* idName;
        int idValue;
        const wchar_t* userName;
        const wchar_t* pretty;
        const wchar_t* range;
    } list[] = {{L"A", 0, L"Any", L"V", L""},     {L"B", 3, L"", L"V", L"0->5"},
                {L"C", 4, L"Four", L"V", L""},    {L"D", 3, L"", L"mV", L""},
                {L"", 3, L"Nameless", L"V", L""}, {L"F", 5, L"Five", L"V", L""}};
    for (const auto& l : list)
    {
        SCalibrationRecord r = Linear(l.idName, 0, 1, l.pretty);
        r.idValue = l.idValue;
        r.userName = l.userName;
        r.rangeDesc = l.range;
        records.push_back(r);
    }
    SSensorRecord record = Catalogue();
    record.calibrations = records;
    ZIVASensor sensor;
    sensor.SetSensorMapRecord(record);
    sensor.SetCurrentCalibration(records[3]);
    int current = -1;
    std::vector<SCalibrationRecord> shown;
    EXPECT_EQ((std::vector<std::wstring>{L"Any", L"V (0->5)", L"mV"}),
              sensor.GetCalibrationChoices(&current, 3, false, nullptr, &shown));
    EXPECT_EQ(2, current);
    ASSERT_EQ(4u, shown.size()) << "a nameless record is listed but has no text";
    EXPECT_EQ(L"", shown[3].idName);

    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    std::vector<SCalibrationRecord> given{records[0]};
    given[0].storageKind = 3;
    current = -1;
    EXPECT_EQ((std::vector<std::wstring>{L"Any" + space +
                                         GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_STORAGE_DESC_DOC")}),
              sensor.GetCalibrationChoices(&current, 0, true, &given, nullptr));
    EXPECT_EQ(-1, current) << "no position in a list the caller gave";
}

TEST_F(SensorCalibration, ColumnsAndLatestRunOnAChange)
{
    ZIVASensor& sensor = Made();
    const std::string columns = "columns " + std::to_string(sensor.GetID()) + " 1 0 1";
    GColumn* data = NewColumn(L"Data");
    data->AppendValue(1.0);
    mController.mLatestDataSet = mDataSet;

    const struct
    {
        const char* name;
        SCalibrationRecord record;
        bool collecting;
        bool keepRun;
        std::vector<std::string> requests;
    } cases[] = {
        {"equal layout", Linear(L"C", 5.0, 1.0, L"\u00B0C"), false, true, {}},
        {"new units while collecting", Linear(L"MV", 0, 1000.0, L"mV"), true, true, {columns}},
        {"new units, latest run kept",
         Linear(L"C", 0, 10.0, L"\u00B0C"),
         false,
         true,
         {"store 0", "clear 1", columns}},
        {"not keeping the run", Linear(L"MV", 0, 1000.0, L"mV"), false, false, {columns}},
    };
    for (const auto& c : cases)
    {
        SCalibrationRecord record = c.record;
        if (record.idName == L"MV")
            record.columnName = L"Millivolts";
        mController.mCollecting = c.collecting;
        mController.mRequests.clear();
        sensor.ChangeCalibration(record, true, c.keepRun);
        EXPECT_EQ(c.requests, mController.mRequests) << c.name;
    }
    mController.mCollecting = false;
}

TEST_F(SensorCalibration, ARecordNotInTheListIsStillMadeCurrent)
{
    ZIVASensor& sensor = Made();
    SCalibrationRecord document = Linear(L"___ExpFile___", 1.0, 2.0, L"\u00B0C", 3);
    sensor.ChangeCalibration(document, false, true);
    EXPECT_EQ(L"___ExpFile___", sensor.GetCalibrationIDName());
    EXPECT_DOUBLE_EQ(3.0, sensor.CalibrateValue(1.0));
    EXPECT_EQ((std::vector<std::wstring>{L"C:2", L"MV:2", L"P0:1", L"P1:1"}), IDNames(sensor));
    // An unsaved record is added, once.
    sensor.ChangeCalibration(Linear(L"___Session___", 0, 1, L"V", 0), false, true);
    sensor.ChangeCalibration(Linear(L"___Session___", 0, 2, L"V", 0), false, true);
    EXPECT_EQ((std::vector<std::wstring>{L"C:2", L"MV:2", L"P0:1", L"P1:1", L"___Session___:0"}),
              IDNames(sensor));
    EXPECT_DOUBLE_EQ(2.0, sensor.CalibrateValue(1.0));
}

// Two workers calibrate while a zero is pending: exactly one reading takes
// it (run under ThreadSanitizer too).
TEST_F(SensorCalibration, APendingZeroIsTakenByExactlyOneThread)
{
    ZIVASensor& sensor = Made();
    for (int round = 0; round < 300; ++round)
    {
        // An offset that turns no reading of either thread into 0.
        sensor.SetZeroOffset(1000.0);
        sensor.SetPendingZero(true);
        std::atomic<int> ready{0};
        double results[2] = {kNaN, kNaN};
        auto work = [&](int index, double raw)
        {
            ready.fetch_add(1);
            while (ready.load() < 2)
            {
            }
            results[index] = sensor.CalibrateValue(raw);
        };
        std::thread first(work, 0, 0.1);
        std::thread second(work, 1, 0.3);
        first.join();
        second.join();
        EXPECT_EQ(1, (results[0] == 0.0) + (results[1] == 0.0))
            << "round " << round << ": " << results[0] << " " << results[1];
        EXPECT_FALSE(sensor.IsZeroPending());
    }
}

// A new calibration empties the undo and redo lists: an undo step would
// restore values calibrated by the old one.
class SensorCalibrationUndo : public BrainFixture
{
};

TEST_F(SensorCalibrationUndo, ChangingTheCalibrationEmptiesUndoAndRedo)
{
    GApplicationBrain& brain = Brain();
    brain.RecordComboUndo(L"one", false, false);
    brain.RecordComboUndo(L"two", false, false);
    brain.DoAppUndo();
    ASSERT_FALSE(brain.GetUndoStack().empty());
    ASSERT_FALSE(brain.GetRedoStack().empty());
    ZIVASensor sensor;
    sensor.SetSensorMapRecord(Catalogue());
    sensor.ChangeCalibration(Linear(L"MV", 0.0, 1000.0, L"mV"), false, true);
    EXPECT_EQ(L"MV", sensor.GetCalibrationIDName());
    EXPECT_TRUE(brain.GetUndoStack().empty());
    EXPECT_TRUE(brain.GetRedoStack().empty());
}
