// What a sensor tells its columns: its identity, its primary column, its
// calibration and the display units it shows or can switch to.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GParser.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "SUnitChange.h"
#include "ScopedCommaUser.h"
#include "TestBrains.h"
#include "TestDeviceSource.h"
#include "TestFolder.h"
#include "TraceCapture.h"
#include "ZIVADataCalibMotion.h"
#include "ZIVADataCalibMotionTarvik.h"
#include "ZIVADataCalibration.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// An entry built here names its two units but has no expression. That is enough for tests about
// labels and choices; a reading sent through such an entry comes out as NaN, as the "no equation"
// row of ConversionPerReading expects.
SUnitRecord Conversion(const std::wstring& from, const std::wstring& to)
{
    SUnitRecord entry;
    entry.fromUnits = from;
    entry.toUnits = to;
    return entry;
}
} // namespace

// The values that stand for "none" differ by kind: IDs of objects are 0, while the channel and the
// conversion index are -1, since 0 is a usable conversion index. Asking for the calibration record
// with a null pointer is allowed and just answers whether there is one.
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

    // The primary column is the first match in the list, so 17 is answered for 17 and 18. The IDs
    // need not belong to existing columns for this call.
    sensor.SetColumnMatches({{17, L""}, {18, L""}});
    EXPECT_EQ(17, sensor.GetPrimaryColumnID());
}

TEST(Sensor, CurrentUnitsComeFromTheConversionInUseElseFromTheCalibration)
{
    ZIVASensor sensor;
    // The plain and the pretty units are given different texts on purpose: "°C" must come back as
    // the units shown and "C" as the description, so mixing up the two fields fails the test.
    SCalibrationRecord calibration;
    calibration.units = L"C";
    calibration.prettyUnits = L"\u00B0C";
    sensor.SetCurrentCalibration(calibration);
    // Entries 0 and 2 both lead to °F, from different units. They are separate conversions when
    // picked by index but one choice in the list offered to the user.
    sensor.SetUnitConversionEntries(
        {Conversion(L"\u00B0C", L"\u00B0F"), Conversion(L"\u00B0C", L"K"), Conversion(L"K", L"\u00B0F")});

    SCalibrationRecord copy;
    EXPECT_TRUE(sensor.GetCurrentCalibrationRecord(&copy));
    EXPECT_EQ(L"\u00B0C", copy.prettyUnits);
    EXPECT_EQ(L"C", sensor.GetCalibrationDescription());

    // With three entries the indices 0 to 2 pick a conversion and show its target units. Both ends
    // are tried: 3 is the first index past the list, -1 the usual "none" and -7 some other
    // negative number, and these three fall back to the calibration's pretty units.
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

// Sensors that take columns of their own: every input, and the heat
// pulser, although it sits on a digital-output channel.
TEST(Sensor, InputsAndTheHeatPulserButNoOtherOutputTakeColumns)
{
    // The last two rows share channel kind 1 and channel type 2 and differ in the ID name alone,
    // so the heat pulser has to be recognised by its name and not by its channel.
    const struct
    {
        const wchar_t* idName;
        int channelKind;
        int channelType;
        bool expected;
    } cases[] = {
        {L"TMP", 0, 0, true},  // analog input
        {L"QPG", 1, 1, true},  // digital input
        {L"DCU", 1, 2, false}, // digital output
        {L"HP", 1, 2, true},   // heat pulser on a digital-output channel
    };
    for (const auto& c : cases)
    {
        SSensorRecord record;
        record.idName = c.idName;
        record.channelKind = c.channelKind;
        record.channelType = c.channelType;
        ZIVASensor sensor;
        sensor.SetSensorMapRecord(record);
        EXPECT_EQ(c.expected, sensor.IsInputOrHeatPulser()) << GTextUtils::ConvertWideToNarrow(c.idName);
    }
}

// A units text in a 7-byte field of smart-sensor memory: in parentheses
// while they fit, printable ASCII only, cut at the field's end.
TEST(Sensor, UnitsIntoASmartSensorField)
{
    // The field literals spell out their zero bytes because memcmp reads all 7. "abcde" just fits
    // with its parentheses (5 + 2 = 7). "abcdef" would need 8, so a leading space takes their
    // place, and "abcdefg" fills the field without even that. A full field has no terminating
    // zero. The degree and micro signs are dropped before the length counts, and a text left empty
    // by that gets no parentheses.
    const struct
    {
        const wchar_t* units;
        const char* field;
    } cases[] = {
        {L"", "\0\0\0\0\0\0\0"},     {L"m/s", "(m/s)\0\0"},
        {L"\u00B0C", "(C)\0\0\0\0"}, {L"abcde", "(abcde)"},
        {L"abcdef", " abcdef"},      {L"abcdefg", "abcdefg"},
        {L"abcdefghij", "abcdefg"},  {L"\u00B5\u00B5", "\0\0\0\0\0\0\0"},
    };
    for (const auto& c : cases)
    {
        unsigned char field[8];
        // The buffer is one byte longer than the field and filled with 0xAA. Bytes the copy fails
        // to clear would keep that pattern and break the comparison, and the eighth byte shows
        // whether the copy ran past the length it was given.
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

// Builds a record of equation type 1, which calibrates as k0 + k1 * x. The storage kinds used
// throughout are 0 for an unsaved session calibration, 1 for a smart-sensor page, 2 for the
// catalogue and 3 for the document. The ID value and the page index are left at their defaults, so
// tests that match by either must set it themselves.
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
    // The tree is put together from the inside out: x * 1.8 first, then the sum around it. A value
    // of 25 gives 45 and then 77, the figure ConversionPerReading expects.
    auto* product = new GTreeNode(GTreeNode::kTypeMultiply, 0.0, "");
    product->AddChild(new GTreeNode(GTreeNode::kTypeVariable, 0.0, "x"));
    product->AddChild(new GTreeNode(GTreeNode::kTypeNumber, 1.8, ""));
    auto* sum = new GTreeNode(GTreeNode::kTypeAdd, 0.0, "");
    sum->AddChild(product);
    sum->AddChild(new GTreeNode(GTreeNode::kTypeNumber, 32.0, ""));
    return GTreeNode::ShareTree(sum);
}

// The reverse conversion, (x - 32) / 1.8. Subtraction and division depend on the order of their
// children, so the left operand has to be added first: 77 gives 45 and then 25.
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

// Plain floating-point division of 25 by 0 would give infinity. The tests expect NaN from this
// tree, so a failed evaluation is told apart from a large result.
std::shared_ptr<GTreeNode> DivideByZeroTree()
{
    auto* quotient = new GTreeNode(GTreeNode::kTypeDivide, 0.0, "");
    quotient->AddChild(new GTreeNode(GTreeNode::kTypeVariable, 0.0, "x"));
    quotient->AddChild(new GTreeNode(GTreeNode::kTypeNumber, 0.0, ""));
    return GTreeNode::ShareTree(quotient);
}

// Adds the expression that Conversion leaves out. The tree is held by a shared pointer, so copies
// of the entry in several records refer to the same nodes.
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
    // Tests depend on the order and the numbers here. Index 1 must be "MV" for
    // ChangeCalibrationByIndex(1). The four calibrations carry ID value 10, equal to the base
    // auto-ID. With k1 = 10, a raw 0.37 on calibration "C" reads 3.7.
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
    // The two pages have the same units as "C" but other constants, k0 = 1 and k0 = 2, and their
    // own page index. A match by page can therefore be told from a match by units.
    SCalibrationRecord page0 = Linear(L"P0", 1.0, 10.0, L"\u00B0C", 1);
    page0.ddsIndex = 0;
    page0.idValue = 10;
    SCalibrationRecord page1 = Linear(L"P1", 2.0, 10.0, L"\u00B0C", 1);
    page1.ddsIndex = 1;
    page1.idValue = 10;
    record.calibrations = {celsius, millivolts, page0, page1};
    // Only °C and °F are connected. The units "mV" of the second calibration have no entry, so a
    // sensor calibrated with it has nothing to convert to.
    record.unitConversions = {Entry(L"\u00B0C", L"\u00B0F", FahrenheitTree()),
                              Entry(L"\u00B0F", L"\u00B0C", CelsiusTree())};
    return record;
}

// An application brain with a data set, the controller double as the
// acquisition controller, and a source the sensors stand on.
class SensorCalibration : public ::testing::Test
{
protected:
    // The world goes into the brain before the data set goes into the world, so the data set is
    // added to a tree that already hangs on the application brain. The fixture keeps plain
    // pointers to both and does not delete them itself.
    SensorCalibration()
    {
        mWorld = new GDataWorld(&mBrain);
        mBrain.InsertObject(mWorld, 0, false);
        mDataSet = new GDataSet(mWorld);
        mWorld->InsertObject(mDataSet, 0, false);
    }

    // Makes an empty column inside the fixture's data set. Tests pass its ID to the sensor, and
    // the sensor looks the column up by that ID, for instance to fetch its names when zeroing.
    GColumn* NewColumn(const std::wstring& name)
    {
        auto* column = new GColumn(mDataSet);
        column->SetName(name, false);
        mDataSet->InsertObject(column, 0, false);
        return column;
    }
    // The calibration passed in is a request, not the one that becomes current. The default asks
    // for "C" of kind 2 with both constants 0, and the sensor takes the catalogue's "C" with k1 =
    // 10.
    ZIVASensor& Made(const SSensorRecord& record = Catalogue(),
                     const SCalibrationRecord& wanted = Linear(L"C", 0, 0, L""))
    {
        // The vector holds pointers to the sensors rather than the sensors themselves. A reference
        // returned earlier therefore stays valid when a later call makes the vector grow, which
        // tests with two sensors rely on.
        mSensors.push_back(std::make_unique<ZIVASensor>(record, mSource.GetID(), 1, wanted));
        return *mSensors.back();
    }
    // Writes the calibration list as "name:kind", such as "C:2" or "P0:1". One comparison then
    // checks which calibrations there are, their storage kinds and their order.
    static std::vector<std::wstring> IDNames(const ZIVASensor& sensor)
    {
        std::vector<std::wstring> names;
        for (const SCalibrationRecord& record : sensor.GetCalibrationList())
            names.push_back(record.idName + L":" + std::to_wstring(record.storageKind));
        return names;
    }

    // Members are destroyed in reverse order of declaration, so the brain has to come first: the
    // world, the controller, the source and the sensors below are gone or finished while it still
    // exists.
    GApplicationBrain mBrain{TopLevelObjects(TopLevelObjects::kTemporaryObjects)};
    GDataWorld* mWorld;
    GDataSet* mDataSet;
    TestDUDBrain mController;
    // Takes the address of mController, so it must be declared after it. On destruction the scope
    // ends before the controller it points to.
    ScopedDUDBrain mControllerScope{&mController};
    TestDeviceSource mSource{33, nullptr};
    // Declared last, so the sensors are destroyed first, while their source, the controller and
    // the brain are still there.
    std::vector<std::unique_ptr<ZIVASensor>> mSensors;
};
} // namespace

TEST_F(SensorCalibration, ANewChannelSensorTakesItsBestMatchingCalibration)
{
    // No calibration is named here, so the helper's default request for "C" applies. The
    // constructor does the matching itself; the test calls no method to select a calibration.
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
    // Type code 11 marks a rotary sensor. The request is still for "C", yet the conversion
    // parameter must come from the catalogue entry named "RMS": the constructor fills it in
    // independently of the calibration chosen.
    rotary.typeCode = 11;
    SCalibrationRecord rms = Linear(L"RMS", 0.0, 0.25, L"m");
    rms.equationType = 14;
    rotary.calibrations.push_back(rms);
    EXPECT_EQ(std::vector<double>{0.25}, Made(rotary).GetConversionParameters());
}

TEST_F(SensorCalibration, AccessorsOfTheCurrentCalibration)
{
    // Without a calibration the accessors give empty texts and zeros instead of failing. The page
    // index is the exception at -1, because page 0 exists, as the catalogue's "P0" shows.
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
    // Setting coefficients has no effect when there is no calibration to hold them. The next line
    // proves it: 3.7 comes back unchanged, where k0 = 1 and k1 = 2 would have made it 8.4.
    none.SetCalibrationCoefficients({1.0, 2.0});
    EXPECT_EQ(3.7, none.CalibrateValue(3.7));
    // A missing calibration is reported as a text for the user, and fitting to points answers 0
    // instead of failing.
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_ERROR_NO_PTR"), none.CheckCalibrationPoints({}));
    EXPECT_EQ(0, none.CalibrateToPoints({{1.0, 2.0}}, L"V"));

    SCalibrationRecord record = Linear(L"Q", 0.0, 1.0, L"V");
    // Replaces the two constants by one. Equation type 1 needs two, so the count is still reported
    // as 2 and the missing slope reads 1, which leaves the input unscaled; a slope of 0 would
    // flatten every reading to k0.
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
    // With k0 = 1 and k1 = 2 a raw 3.0 gives 1 + 2 * 3 = 7.
    sensor.SetCalibrationCoefficients({1.0, 2.0});
    EXPECT_EQ(7.0, sensor.CalibrateValue(3.0));
}

TEST_F(SensorCalibration, AutoIDsAndTimeBasedCapability)
{
    // The base is 20 and the calibration's ID value is 21, so the result shows where it came from.
    // The calibration's value counts only when the sensor has several auto-IDs; with a single one
    // the base wins even though a calibration is set, and with none the answer is 0.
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

    // The channel type is not set in these rows, so the answer has to come from the channel kind,
    // the type code and the ID name.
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
        // These two answers follow the ID name. In this table each is expected to be true for
        // exactly one row, and both checks run on all the rows so that a wrong "yes" is caught as
        // well.
        EXPECT_EQ(std::wstring(k.idName) == L"MD", sensor.IsMotionDetector());
        EXPECT_EQ(std::wstring(k.idName) == L"HP", sensor.IsHeatPulser());
    }
}

TEST_F(SensorCalibration, DisplayRangeOfTheCurrentUnits)
{
    SSensorRecord record = Catalogue();
    // The limits correspond to each other: -20 °C is -4 °F and 120 °C is 248 °F, the range given
    // to the Fahrenheit calibration below. A range in the wrong units therefore stands out.
    record.calibrations[0].yMin = -20.0;
    record.calibrations[0].yMax = 120.0;
    SCalibrationRecord fahrenheit = Linear(L"F", 32.0, 18.0, L"\u00B0F");
    fahrenheit.idValue = 10;
    fahrenheit.yMin = -4.0;
    fahrenheit.yMax = 248.0;
    fahrenheit.numPlaces = 1;
    record.calibrations.push_back(fahrenheit);
    // The second Fahrenheit record repeats the units, the ID value and the range of the first and
    // changes the decimal places to 2. The range lookup cannot tell them apart, but the lookup of
    // decimal places can, and that is how the last match is checked below.
    fahrenheit.numPlaces = 2;
    fahrenheit.idName = L"F2";
    record.calibrations.push_back(fahrenheit);

    // The order of preference is: with a conversion in use, the catalogue calibration that has the
    // units shown and the sensor's ID value; then the current calibration's range; then a fixed
    // range. That last one is 0 to 5 without a conversion and 0 to 100 with one. ID value 11
    // belongs to no catalogue calibration, which forces the fallback.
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
        // The middle is halfway between the limits: -20 to 120 gives 50, and -4 to 248 gives 122.
        EXPECT_EQ(c.minimum + (c.maximum - c.minimum) / 2.0, sensor.GetDisplayRangeMiddle()) << c.name;
    }

    // Both start at -1 so that the values written on failure can be seen. A range that is not
    // found returns false and still stores 0 and 100, so a caller may use the limits without
    // looking at the result.
    double minimum = -1.0;
    double maximum = -1.0;
    EXPECT_FALSE(ZIVASensor::FindDisplayRange(record, 10, L"K", &minimum, &maximum));
    EXPECT_EQ(0.0, minimum);
    EXPECT_EQ(100.0, maximum);
    // Either output pointer may be null when the caller wants just the other limit.
    EXPECT_TRUE(ZIVASensor::FindDisplayRange(record, 10, L"\u00B0F", nullptr, &maximum));
    EXPECT_EQ(248.0, maximum);
    // The lookup of decimal places differs from that of the range: when nothing matches it leaves
    // the output as it was. The caller has to set its own default first.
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
    // The column is tied to the source by the same ID as the sensor, so a change of the source's
    // ID has to reach the column as well.
    primary->SetDataSourceID(oldSource);
    GColumn* second = NewColumn(L"Velocity");
    // An ID that belongs to no column. It stands in the match list as a value to be replaced.
    const int oldColumn = 876543;

    // Three kinds of ID are remapped: one the sensor does not use, one in its column list and its
    // source's. The last has the widest effect: the sensor's source, the class of its calibration
    // object and the data source of its primary column all change together.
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
        // The last row changes the column's data source, and the column is shared by the rows, so
        // it is put back at the start of each round.
        primary->SetDataSourceID(oldSource);
        ZIVASensor sensor;
        sensor.SetSourceID(oldSource);
        sensor.SetColumnMatches({{primary->GetID(), L""}, {oldColumn, L""}});
        SCalibrationRecord motion = Linear(L"MD", 0, 1, L"m");
        // Equation type 13 produces a motion calibration object. The class of that object also
        // depends on the source, which is why a new source ID means building it again.
        motion.equationType = 13;
        sensor.SetCurrentCalibration(motion);
        ASSERT_NE(nullptr, dynamic_cast<ZIVADataCalibMotion*>(sensor.GetCalibrationPtr()));

        // The replacement must suit the kind of ID: a column ID is replaced by a column, the
        // others by the new source. The pair holds the old ID first and then the new one.
        const int newID = c.oldID == oldColumn ? second->GetID() : tarvik.GetID();
        GStdObject::IDPair pair{c.oldID, newID};
        sensor.Message(557, &pair);
        EXPECT_EQ(c.columns, sensor.GetColumnIDs()) << c.name;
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
    // In pass-through the value comes back untouched, so it is compared exactly. The input 3.7
    // would otherwise have read 37.
    sensor.SetPassThrough(true);
    EXPECT_EQ(3.7, sensor.CalibrateValue(3.7));
    sensor.SetPassThrough(false);
    EXPECT_TRUE(std::isnan(sensor.CalibrateValue(kNaN)));
    // Reversing changes the sign and the offset is subtracted: 0.37 reads 3.7, becomes -3.7 and
    // then -4.7. Reversing also turns the calibration's direction round, since a rising input now
    // gives a falling reading.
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
    // Infinity passes through and leaves the zero pending. Taking it as the zero would make the
    // offset infinite and spoil the readings that follow.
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
    // The raw 2.5 used in the loop calibrates to 25 °C, and 77 °F after conversion. The list has
    // two entries, so index 2 is the first one past its end. A conversion that fails must give NaN
    // and not the unconverted 25, which would be a °C number shown as °F.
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
        // NaN compares unequal even to itself, so the rows that expect it need a test of their
        // own.
        if (std::isnan(c.expected))
        {
            EXPECT_TRUE(std::isnan(value)) << c.name << " gave " << value;
        }
        else
        {
            EXPECT_DOUBLE_EQ(c.expected, value) << c.name;
        }
        // GetCurrentConversion answers whether the index names an entry, not whether that entry
        // can be evaluated. The two rows that fail as NaN therefore still report a current
        // conversion.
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
    // The rows combine the three things to be undone. With Fahrenheit shown and no zero, a raw 0.5
    // reads 5 °C and shows as 41 °F, and un-calibrating 41 must lead back to 0.5.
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
        // The sensor is shared by the rows, so the offset left by a zeroed row is cleared before
        // the next one starts.
        sensor.SetZeroOffset(0.0);
        sensor.SetPassThrough(c.passThrough);
        if (c.zeroed)
        {
            sensor.SetPendingZero(true);
            // The result is dropped on purpose. The call is made for its side effect: it supplies
            // the reading that the pending zero waits for.
            sensor.CalibrateValue(0.31);
        }
        for (double raw : {0.0, 0.5, 4.2})
            EXPECT_NEAR(raw, sensor.UnCalibrateValue(sensor.CalibrateValue(raw)), 1e-12)
                << c.name << " " << raw;
    }
    sensor.SetPassThrough(false);
    // Infinity has no raw value to go back to and is returned as it is.
    EXPECT_EQ(kInf, sensor.UnCalibrateValue(kInf));
}

TEST_F(SensorCalibration, ZeroingMakesOneUnsavedCalibration)
{
    GColumn* column = NewColumn(L"Temperature");
    column->SetShortName(L"T");
    ZIVASensor& sensor = Made();
    // Zeroing copies the names of the sensor's primary column into the new calibration, so the
    // column has to be attached first. The names expected further down, "Temperature" and "T",
    // come from here and not from the catalogue's "Potential".
    sensor.SetSensorColumnIDs({column->GetID()});

    // ZeroSensor is given a calibrated reading, not a raw one: 0.3 reads 3.0, and afterwards the
    // same raw value must read 0. Unlike a pending zero, which sets an offset, this makes a new
    // calibration of kind 0 that appears in the list.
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
    // The value handed over is in °F, but the zero is set in the calibration's own units, below
    // the conversion. A raw 0.5 is now 0 °C and is therefore shown as 32, not 0.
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
    // Starts from an unsaved calibration, so the list has a session entry when it is kept in the
    // document. Keeping turns it into "___ExpFile___" of kind 3, which stands after the
    // catalogue's calibrations and before the smart-sensor pages, and the session entry is gone.
    sensor.ZeroSensor(sensor.CalibrateValue(0.3));
    // Both flags are switched on first so that the test can see them cleared. They concern units
    // and calibrations taken from smart-sensor pages, which no longer apply once the document's
    // calibration is chosen.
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

    // Keeping needs an analog channel and a catalogue entry that supports user calibrations. Each
    // row breaks one of the two conditions. The list and the current calibration then stay as they
    // were, but the two flags are cleared all the same.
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
    // The request has a name no calibration has, and units shared by "C" and both pages. Page
    // index 1 is the one thing that singles out "P1".
    SCalibrationRecord smart = Linear(L"X", 0, 0, L"\u00B0C", 1);
    smart.ddsIndex = 1;
    smart.idValue = 10;
    // Pages are searched only if the sensor has smart memory or is unknown; otherwise a request of
    // kind 1 is answered from the catalogue. In the row "kind 2 by name" the units "x" match
    // nothing, so the name alone must lead to "MV". A document request on a sensor without user
    // calibration is searched for as a catalogue one.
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
    // With neither smart memory nor an unknown sensor the constructor cannot honour the request
    // for a page. The requested storage kind must change to 2 as well, or the sensor would go on
    // asking for a page while using the catalogue's calibration.
    ZIVASensor& sensor = Made(record, smart);
    EXPECT_EQ(L"C", sensor.GetCalibrationIDName());
    EXPECT_EQ(2, sensor.GetRequestedStorageKind());
}

// What a document or another version can hand over: an unsaved calibration
// under another name, a smart-memory calibration without its page. Neither
// ends the program: the match fails and the choice is described, with a trace.
TEST_F(SensorCalibration, CalibrationsFromOutsideThatNoSessionMakesAreAnsweredNotFatal)
{
    SSensorRecord record = Catalogue();
    ZIVASensor sensor;
    sensor.SetSensorMapRecord(record);
    // Kind 0 is matched by its reserved session name. "C" exists in the catalogue, yet an unsaved
    // record of that name is refused: the storage kind decides which names are valid.
    const struct
    {
        const wchar_t* idName;
        bool matched;
    } unsaved[] = {{L"___Session___", true}, {L"C", false}, {L"", false}};
    for (const auto& c : unsaved)
    {
        // Made anew in each round, so the trace text belongs to this row alone. The message has to
        // appear exactly when the match fails.
        TraceCapture trace;
        SCalibrationRecord found;
        EXPECT_EQ(c.matched, sensor.FindBestMatchingCalibration(Linear(c.idName, 0, 1, L"V", 0), &found))
            << c.idName;
        EXPECT_EQ(!c.matched, trace.Text().find(L"not matched") != std::wstring::npos) << c.idName;
    }

    // Two records of kind 1, one with no page (-1) and one with page index 2. They have the same
    // units, so their descriptions can differ only by how the page and the name are treated.
    SCalibrationRecord pageless = Linear(L"S", 0, 1, L"V", 1);
    pageless.ddsIndex = -1;
    SCalibrationRecord paged = pageless;
    paged.ddsIndex = 2;
    paged.idName = L"T";
    TraceCapture trace;
    int current = -1;
    const std::vector<SCalibrationRecord> list = {pageless, paged};
    // Describes a list supplied by the caller instead of the sensor's own. The page-less record
    // must still get a line: dropping it would shift the later positions against the list.
    const std::vector<std::wstring> choices = sensor.GetCalibrationChoices(&current, 0, true, &list, nullptr);
    ASSERT_EQ(2u, choices.size());
    EXPECT_NE(choices[0], choices[1]);
    EXPECT_EQ(std::wstring::npos, choices[0].find(L"-1")) << "no page is shown as one";
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"without a page"));
}

TEST_F(SensorCalibration, ChoicesFilteredByIDValue)
{
    std::vector<SCalibrationRecord> records;
    // Filtering for ID value 3 keeps the records with 3 and those with 0, which suit any value:
    // "A", "B", "D" and the nameless one. A user name is shown as it is. Without one, the text is
    // made of the pretty units and the range, hence "V (0->5)" for "B".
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
    // Record 3 is "D". In the filtered list "C" is missing, so the position reported has to be 2:
    // it counts the lines shown, not the places in the catalogue.
    sensor.SetCurrentCalibration(records[3]);
    int current = -1;
    std::vector<SCalibrationRecord> shown;
    EXPECT_EQ((std::vector<std::wstring>{L"Any", L"V (0->5)", L"mV"}),
              sensor.GetCalibrationChoices(&current, 3, false, nullptr, &shown));
    EXPECT_EQ(2, current);
    // The output list has four records but just three texts, because the nameless record is copied
    // out without one. It comes last here, so the positions of the others agree in both lists.
    ASSERT_EQ(4u, shown.size()) << "a nameless record is listed but has no text";
    EXPECT_EQ(L"", shown[3].idName);

    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    // One record of the document kind, described with its storage. The text is the user name, a
    // space and the phrase for the document, both taken from the text table so that the test does
    // not depend on the interface language.
    std::vector<SCalibrationRecord> given{records[0]};
    given[0].storageKind = 3;
    // Reset so that the check below can tell that the call reported no position. The position
    // found for the sensor's own list earlier would hide that.
    current = -1;
    EXPECT_EQ((std::vector<std::wstring>{L"Any" + space +
                                         GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_STORAGE_DESC_DOC")}),
              sensor.GetCalibrationChoices(&current, 0, true, &given, nullptr));
    EXPECT_EQ(-1, current) << "no position in a list the caller gave";
}

TEST_F(SensorCalibration, ColumnsAndLatestRunOnAChange)
{
    ZIVASensor& sensor = Made();
    // The controller double records its calls as text. This is the entry for a request to set up
    // the sensor's columns, and the sensor's ID is part of it.
    const std::string columns = "columns " + std::to_string(sensor.GetID()) + " 1 0 1";
    GColumn* data = NewColumn(L"Data");
    // Gives the latest data set a value, so there is a run that can be kept.
    data->AppendValue(1.0);
    mController.mLatestDataSet = mDataSet;

    // The order of the rows matters, since each starts from the calibration the previous one left:
    // "C", then "C" with other constants, "MV", "C" and "MV" again. The first row changes
    // constants alone and needs no new columns. A run is stored away before the columns change
    // only if the caller keeps runs and nothing is being collected.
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
        // Gives the request the column name the catalogue uses for this calibration, so the two
        // agree in their column layout.
        if (record.idName == L"MV")
            record.columnName = L"Millivolts";
        mController.mCollecting = c.collecting;
        // Drops what the earlier rows recorded, so that the comparison covers this change alone.
        mController.mRequests.clear();
        sensor.ChangeCalibration(record, true, c.keepRun);
        EXPECT_EQ(c.requests, mController.mRequests) << c.name;
    }
    mController.mCollecting = false;
}

TEST_F(SensorCalibration, ARecordNotInTheListIsStillMadeCurrent)
{
    ZIVASensor& sensor = Made();
    // A document record that the sensor's list does not contain. It becomes current and is used
    // for readings, 1 + 2 * 1 = 3, while the list stays as it was.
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
    // Whether two threads meet at the critical moment depends on timing, so one round would prove
    // little. The rounds are repeated to give many chances for both to see the zero as pending.
    for (int round = 0; round < 300; ++round)
    {
        // An offset that turns no reading of either thread into 0.
        sensor.SetZeroOffset(1000.0);
        sensor.SetPendingZero(true);
        std::atomic<int> ready{0};
        // Each thread writes its own element, so the array needs no lock. NaN is not equal to 0
        // and would not be counted if a thread failed to store a result.
        double results[2] = {kNaN, kNaN};
        auto work = [&](int index, double raw)
        {
            // Both threads count themselves in and spin until the other has arrived. Without this
            // the first could finish before the second has even started, and the two would not
            // compete for the zero.
            ready.fetch_add(1);
            while (ready.load() < 2)
            {
            }
            results[index] = sensor.CalibrateValue(raw);
        };
        std::thread first(work, 0, 0.1);
        std::thread second(work, 1, 0.3);
        // The results are plain doubles, so they may be read only after both threads have been
        // joined.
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
    // Two steps followed by one undo leave one entry in each list. Both must hold something
    // beforehand, or finding them empty afterwards would mean nothing.
    brain.RecordComboUndo(L"one", false, false);
    brain.RecordComboUndo(L"two", false, false);
    brain.DoAppUndo();
    ASSERT_FALSE(brain.GetUndoStack().empty());
    ASSERT_FALSE(brain.GetRedoStack().empty());
    // The sensor has neither a source nor columns. Emptying the lists therefore depends on the
    // change of calibration itself and not on any column being rebuilt.
    ZIVASensor sensor;
    sensor.SetSensorMapRecord(Catalogue());
    sensor.ChangeCalibration(Linear(L"MV", 0.0, 1000.0, L"mV"), false, true);
    EXPECT_EQ(L"MV", sensor.GetCalibrationIDName());
    EXPECT_TRUE(brain.GetUndoStack().empty());
    EXPECT_TRUE(brain.GetRedoStack().empty());
}

// --- The sensor in the document ---

namespace
{
// Parses the text of an equation into a shared tree, a shorter way than building the nodes by
// hand. The check is an EXPECT because the fatal ASSERT macros of GoogleTest can be used only in
// functions that return void.
std::shared_ptr<GTreeNode> Tree(const std::wstring& equation)
{
    GTreeNode* root = GParser::ParseEquation(equation);
    EXPECT_NE(nullptr, root) << GTextUtils::ConvertWideToNarrow(equation);
    return GTreeNode::ShareTree(root);
}

// A distance sensor in m with conversions m→cm, cm→ft and m→ft.
SSensorRecord Distance()
{
    // The conversions have fixed places: 0 is m to cm, 1 is cm to ft and 2 is m to ft. Two of them
    // lead to ft, so the target alone does not identify an entry and the units it starts from
    // count as well. User offsets are supported, which the reader checks before it accepts one.
    SSensorRecord record;
    record.idName = L"DST";
    record.longName = L"Distance";
    record.typeCode = 2;
    record.channelKind = 0;
    record.baseAutoID = 10;
    record.numAutoIDs = 1;
    record.userOffsetSupported = true;
    record.columnName = L"Distance";
    record.shortColumnName = L"d";
    SCalibrationRecord metres = Linear(L"M", 0.0, 2.0, L"m");
    metres.idValue = 10;
    record.calibrations = {metres};
    record.unitConversions = {Entry(L"m", L"cm", Tree(L"x*100")), Entry(L"cm", L"ft", Tree(L"x/30.48")),
                              Entry(L"m", L"ft", Tree(L"x/0.3048"))};
    return record;
}

class SensorDocument : public SensorCalibration
{
protected:
    // The sensor map is reached through static functions, so a catalogue loaded by one test would
    // still be there for the next. Discarding it keeps the tests independent of their order.
    ~SensorDocument() override { ZIVASensorMap::DiscardMap(); }

    // The block as the controller's writer leaves it, in the file locale.
    static std::wstring Written(ZIVASensor& sensor)
    {
        // The settings here decide the exact bytes. The file locale keeps the decimal point
        // whatever the user prefers, and the precision sets how many digits are written.
        std::wostringstream stream;
        stream.imbue(GFileNumberFacet::GetFileLocale());
        stream.precision(12);
        // The nesting depth is static and controls the indentation. It is set to 0 so that the
        // block starts at the left margin whatever was written before.
        GFileIO::sNestingDepth = 0;
        sensor.WriteToXDUDStream(stream);
        return stream.str();
    }
    // Reads the block into the sensor; false when the reader found damage.
    static bool ReadInto(ZIVASensor& sensor, const std::wstring& text)
    {
        // The opening tag is consumed here, because ReadFromFile starts with the reader already
        // inside the block. The result is false both for a text that does not open with a channel
        // tag and for one in which the reader noted damage.
        std::wistringstream stream(text);
        GFileIO reader(stream, 0, L"test");
        if (reader.GetNextTag() != GFileIO::kTagDUDChannel)
            return false;
        sensor.ReadFromFile(reader);
        return !reader.HasReadError();
    }
    static std::wstring Tag(int tag, const std::wstring& content)
    {
        // Puts content between the start and end tag of one element. Tags are built from the tag
        // numbers with the same formatter the writer uses, so the tests need not repeat their
        // spelling.
        return GFileIO::FormatStartTag(tag) + content + GFileIO::FormatEndTag(tag);
    }
    static std::wstring Block(const std::wstring& content)
    {
        return GFileIO::FormatStartTag(GFileIO::kTagDUDChannel) + content +
               GFileIO::FormatEndTag(GFileIO::kTagDUDChannel);
    }
    static std::wstring Calibration(const std::wstring& content)
    {
        return Tag(GFileIO::kTagDUDCalibration, content);
    }
    // A sensor read from the block, its catalogue entry preset (the
    // catalogue has no entry of its ID name unless a test loads one).
    std::unique_ptr<ZIVASensor> Read(const std::wstring& content, const SSensorRecord& record = Distance())
    {
        auto sensor = std::make_unique<ZIVASensor>();
        // The catalogue entry has to be set before reading. It decides what is accepted: whether
        // an offset is allowed, which ID value a calibration gets and which conversions an index
        // can name.
        sensor->SetSensorMapRecord(record);
        // Damage counts as a failure here. Tests that expect damage call ReadInto themselves and
        // look at its result.
        EXPECT_TRUE(ReadInto(*sensor, Block(content)));
        return sensor;
    }
    void LoadCatalogue(const std::string& sensors)
    {
        // Wraps the given sensor elements into a complete map and stores it in the test's own
        // folder, from which it is then loaded. The assertion ends just this helper if loading
        // fails; the calling test goes on.
        TestFolder::WriteBytes(mFolder.Path() / "sensormap.xml",
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SensorMap Version=\"1.0\">\n" +
                                   sensors + "</SensorMap>\n");
        ASSERT_TRUE(ZIVASensorMap::LoadMapFromFolder(mFolder.Wide("")));
    }

    // Channel 2, set up by hand, reversed with an offset, X4 on and reset
    // off, a document calibration with a calculated column, two matches,
    // m shown as ft, photogates in ft, a wavelength band and zero default.
    ZIVASensor& Golden()
    {
        // The values set below mostly differ from each other and from a new sensor's settings, so
        // a field that is lost or exchanged between writing and reading shows up.
        ZIVASensor& sensor = Made(Distance(), Linear(L"M", 0, 0, L"m"));
        sensor.SetChannelIndex(2);
        sensor.SetManualSetup(true);
        sensor.SetRequestedStorageKind(3);
        sensor.SetReverse(true);
        sensor.SetOffset(0.25);
        sensor.SetX4Mode(true);
        sensor.SetResetOnCollect(false);
        sensor.SetTrigger(true);
        // The record is named "M" and has kind 3. The name is written to the document as it
        // stands, but on reading it is replaced by the reserved document name.
        SCalibrationRecord calibration = Linear(L"M", 0.5, 2.0, L"m", 3);
        calibration.idValue = 10;
        calibration.userName = L"Distance (m)";
        calibration.shortColumnName = L"D";
        calibration.yMin = -1.5;
        calibration.yMax = 6.0;
        calibration.numPlaces = 2;
        // A column computed from the sensor's own. Its lower limit is the fraction 2.5, so a
        // reader that cut the range to whole numbers would be noticed.
        SColumnInfo speed;
        speed.name = L"Speed";
        speed.shortName = L"v";
        speed.units = L"m/s";
        speed.equation = L"derivative(\"Distance\")";
        speed.yMin = 2.5;
        speed.yMax = 10.0;
        speed.trace = true;
        speed.decimalPlaces = 2;
        calibration.calcColumns = {speed};
        sensor.SetCurrentCalibration(calibration);
        // Neither the column IDs nor the source ID 4242 set below belong to real objects. The
        // block stores them as plain numbers, and reading has to bring them back without looking
        // the objects up.
        sensor.SetColumnMatches({{501, L"Distance"}, {502, L"Speed"}});
        sensor.SetSourceID(4242);
        // Entry 2 converts m to ft directly. The block stores the index together with both units,
        // "2 m@ft", so an entry can also be found by its units.
        sensor.SetUnitConversionIndex(2);
        sensor.SetPhotogateUnits(L"ft");
        sensor.SetWavelength(450.0);
        sensor.SetWavelengthEnd(500.0);
        sensor.SetZeroDefault(true);
        return sensor;
    }

    TestFolder mFolder;
};

// The formats a reader depends on: -1 is written as the unsigned 32-bit number 4294967295; the
// coefficients begin with their count and end with a space, so "2 0.5 2 " means k0 = 0.5 and k1 =
// 2; a match holds the column ID, a line break and the tag. The column header names come from the
// catalogue entry, while the calibration keeps its own "Potential" and "D". A change to the writer
// that alters this text changes the document format.
const wchar_t* const kGoldenBlock =
    L"<DUDChannel>\n"
    L"  <DUDChannelIndex>2</DUDChannelIndex>\n"
    L"  <DUDChannelSensorIDName>DST</DUDChannelSensorIDName>\n"
    L"  <DUDChannelSensorAutoID>10</DUDChannelSensorAutoID>\n"
    L"  <DUDChannelManualSetup>1</DUDChannelManualSetup>\n"
    L"  <DUDChannelCalibrationStorage>3</DUDChannelCalibrationStorage>\n"
    L"  <DUDChannelReverse>1</DUDChannelReverse>\n"
    L"  <DUDChannelOffset>0.25</DUDChannelOffset>\n"
    L"  <DUDChannelX4Mode>1</DUDChannelX4Mode>\n"
    L"  <DUDChannelResetOnCollect>0</DUDChannelResetOnCollect>\n"
    L"  <DUDChannelTrigger>1</DUDChannelTrigger>\n"
    L"  <DUDCalibration>\n"
    L"    <DUDCalibrationUnits>m</DUDCalibrationUnits>\n"
    L"    <DUDCalibrationPrettyUnits>m</DUDCalibrationPrettyUnits>\n"
    L"    <DUDCalibrationIDName>M</DUDCalibrationIDName>\n"
    L"    <DUDCalibrationUserName>Distance (m)</DUDCalibrationUserName>\n"
    L"    <DUDCalibrationEquationType>1</DUDCalibrationEquationType>\n"
    L"    <DUDCalibrationIDValue>10</DUDCalibrationIDValue>\n"
    L"    <DUDCalibrationInterfaceOp>0</DUDCalibrationInterfaceOp>\n"
    L"    <DUDCalibrationCoefficients>2 0.5 2 </DUDCalibrationCoefficients>\n"
    L"    <DUDCalibrationYMin>-1.5</DUDCalibrationYMin>\n"
    L"    <DUDCalibrationYMax>6</DUDCalibrationYMax>\n"
    L"    <DUDCalibrationNumPlaces>2</DUDCalibrationNumPlaces>\n"
    L"    <DUDCalibrationDDSIndex>4294967295</DUDCalibrationDDSIndex>\n"
    L"    <DUDCalibrationRangeDesc></DUDCalibrationRangeDesc>\n"
    L"    <DUDCalibrationColumnName>Potential</DUDCalibrationColumnName>\n"
    L"    <DUDCalibrationShortColumnName>D</DUDCalibrationShortColumnName>\n"
    L"    <DUDCalibrationExperimentType>1</DUDCalibrationExperimentType>\n"
    L"    <DUDCalibrationTrace>1</DUDCalibrationTrace>\n"
    L"    <DUDCalcColumnCalibration>\n"
    L"      <DUDCalcColumnName>Speed</DUDCalcColumnName>\n"
    L"      <DUDCalcColumnShortName>v</DUDCalcColumnShortName>\n"
    L"      <DUDCalcColumnUnits>m/s</DUDCalcColumnUnits>\n"
    L"      <DUDCalcColumnEquation>derivative(\"Distance\")</DUDCalcColumnEquation>\n"
    L"      <DUDCalcColumnYMin>2.5</DUDCalcColumnYMin>\n"
    L"      <DUDCalcColumnYMax>10</DUDCalcColumnYMax>\n"
    L"      <DUDCalcColumnTrace>1</DUDCalcColumnTrace>\n"
    L"      <DUDCalcColumnDecimalPlaces>2</DUDCalcColumnDecimalPlaces>\n"
    L"    </DUDCalcColumnCalibration>\n"
    L"  </DUDCalibration>\n"
    L"  <DUDColumnHeaderName>Distance</DUDColumnHeaderName>\n"
    L"  <DUDColumnHeaderShortName>d</DUDColumnHeaderShortName>\n"
    L"  <DUDChannelMatch0>501\n"
    L"Distance</DUDChannelMatch0>\n"
    L"  <DUDChannelMatch1>502\n"
    L"Speed</DUDChannelMatch1>\n"
    L"  <DUDSensorSourceID>4242</DUDSensorSourceID>\n"
    L"  <DUDSensorConversionIndex>2 m@ft</DUDSensorConversionIndex>\n"
    L"  <DUDSensorPhotogateUnitsMeters>0</DUDSensorPhotogateUnitsMeters>\n"
    L"  <DUDSensorPhotogateUnits>ft</DUDSensorPhotogateUnits>\n"
    L"  <DUDSensorOceanOpticsWavelength>450</DUDSensorOceanOpticsWavelength>\n"
    L"  <DUDSensorOceanOpticsWavelengthEnd>500</DUDSensorOceanOpticsWavelengthEnd>\n"
    L"  <DUDChannelZeroDefault>1</DUDChannelZeroDefault>\n"
    L"</DUDChannel>\n";
} // namespace

TEST_F(SensorDocument, TheBlockIsWrittenByteForByteAndReadBackWithEverySetting)
{
    ZIVASensor& sensor = Golden();
    const std::wstring text = Written(sensor);
    EXPECT_EQ(kGoldenBlock, text);
    {
        // Switches the user's preference to a decimal comma for this block. A writer that followed
        // the preference would produce "0,25", and documents could no longer be exchanged between
        // users.
        ScopedCommaUser comma(*mBrain.GetPreferences());
        EXPECT_EQ(text, Written(sensor)) << "the same under a decimal comma";
    }

    // The scope above has ended, so the comma is set again for the rest of the test. Reading, too,
    // must take "0.25" with a point while the user's own numbers have a comma.
    ScopedCommaUser comma(*mBrain.GetPreferences());
    ZIVASensor back;
    back.SetSensorMapRecord(Distance());
    ASSERT_TRUE(ReadInto(back, text));
    EXPECT_EQ(2, back.GetChannelIndex());
    EXPECT_EQ(L"DST", back.GetIDName());
    EXPECT_TRUE(back.GetManualSetup());
    EXPECT_EQ(3, back.GetRequestedStorageKind());
    EXPECT_TRUE(back.GetReverse());
    EXPECT_EQ(0.25, back.GetOffset());
    EXPECT_TRUE(back.GetX4Mode());
    EXPECT_FALSE(back.GetResetOnCollect());
    EXPECT_TRUE(back.GetTrigger());
    ASSERT_EQ(2u, back.GetColumnMatches().size());
    EXPECT_EQ(501, back.GetColumnMatches()[0].columnID);
    EXPECT_EQ(L"Distance", back.GetColumnMatches()[0].matchTag);
    EXPECT_EQ(502, back.GetColumnMatches()[1].columnID);
    EXPECT_EQ(L"Speed", back.GetColumnMatches()[1].matchTag);
    EXPECT_EQ(4242, back.GetSourceID());
    EXPECT_EQ(2, back.GetUnitConversionIndex());
    EXPECT_EQ(L"ft", back.GetCurrentUnits());
    EXPECT_EQ(L"ft", back.GetPhotogateUnits());
    EXPECT_EQ(450.0, back.GetWavelength());
    EXPECT_EQ(500.0, back.GetWavelengthEnd());
    EXPECT_TRUE(back.GetZeroDefault());
    EXPECT_FALSE(back.GetUsePageUnits());

    SCalibrationRecord written;
    SCalibrationRecord read;
    ASSERT_TRUE(sensor.GetCurrentCalibrationRecord(&written));
    ASSERT_TRUE(back.GetCurrentCalibrationRecord(&read));
    // The name is left out of the comparison with the written record because the two differ by
    // design: "M" was written, and a calibration read from a document gets the reserved name.
    EXPECT_EQ(L"___ExpFile___", read.idName);
    EXPECT_EQ(3, read.storageKind);
    // The page index was written as 4294967295 and has to come back as -1, meaning no page.
    EXPECT_EQ(-1, read.ddsIndex);
    EXPECT_EQ(written.units, read.units);
    EXPECT_EQ(written.prettyUnits, read.prettyUnits);
    EXPECT_EQ(written.userName, read.userName);
    EXPECT_EQ(written.equationType, read.equationType);
    EXPECT_EQ(written.idValue, read.idValue);
    EXPECT_EQ(written.coefficients, read.coefficients);
    EXPECT_EQ(written.yMin, read.yMin);
    EXPECT_EQ(written.yMax, read.yMax);
    EXPECT_EQ(written.numPlaces, read.numPlaces);
    EXPECT_EQ(written.columnName, read.columnName);
    EXPECT_EQ(written.shortColumnName, read.shortColumnName);
    ASSERT_EQ(1u, read.calcColumns.size());
    const SColumnInfo& speed = read.calcColumns[0];
    EXPECT_EQ(L"Speed", speed.name);
    EXPECT_EQ(L"v", speed.shortName);
    EXPECT_EQ(L"m/s", speed.units);
    EXPECT_EQ(L"derivative(\"Distance\")", speed.equation);
    EXPECT_EQ(2.5, speed.yMin) << "a calculated column keeps its display range";
    EXPECT_EQ(10.0, speed.yMax);
    EXPECT_TRUE(speed.trace);
    EXPECT_EQ(2, speed.decimalPlaces);
}

TEST_F(SensorDocument, WritingLeavesOutWhatTheSensorLacks)
{
    // Just the opening tags are searched for. Finding neither shows that the element is missing
    // altogether and not merely empty.
    const std::wstring calibrationTag = GFileIO::FormatStartTag(GFileIO::kTagDUDCalibration);
    const std::wstring conversionTag = GFileIO::FormatStartTag(GFileIO::kTagDUDSensorConversionIndex);

    ZIVASensor bare;
    bare.SetSensorMapRecord(Distance());
    // The list has three entries, so 3 is the first index that names none. This is the boundary
    // where a comparison that is off by one would write it.
    bare.SetUnitConversionIndex(3);
    const std::wstring text = Written(bare);
    EXPECT_EQ(std::wstring::npos, text.find(calibrationTag)) << "no calibration object";
    EXPECT_EQ(std::wstring::npos, text.find(conversionTag)) << "an index at the end of the list";
    EXPECT_NE(std::wstring::npos, text.find(Tag(GFileIO::kTagDUDChannelCalibrationStorage, L"3")))
        << "an unsaved request is written as the document's";
    EXPECT_NE(std::wstring::npos, text.find(Tag(GFileIO::kTagDUDChannelIndex, L"4294967295")));
    bare.SetUnitConversionIndex(7);
    EXPECT_EQ(std::wstring::npos, Written(bare).find(conversionTag)) << "beyond the list";

    // Read back: no document calibration, the catalogue's is current.
    ZIVASensor back;
    // The block asks for the document's calibration but contains none. The catalogue's "M" then
    // becomes current while the request stays at 3, so the sensor has a usable calibration without
    // forgetting what was asked for.
    back.SetSensorMapRecord(Distance());
    ASSERT_TRUE(ReadInto(back, text));
    EXPECT_EQ(L"M", back.GetCalibrationIDName());
    EXPECT_EQ(3, back.GetRequestedStorageKind());
    EXPECT_EQ(-1, back.GetChannelIndex()) << "4294967295 is -1, not 0";
    EXPECT_EQ(-1, back.GetUnitConversionIndex());
}

// Only ten match tags exist; the tag numbers after them belong to other
// tags, which a further match would overwrite on reading.
TEST_F(SensorDocument, AtMostTenColumnMatchesAreWritten)
{
    ZIVASensor sensor;
    sensor.SetSensorMapRecord(Distance());
    std::vector<SColumnMatch> matches;
    // Twelve matches, with IDs 700 to 711. The first ten are written, and the trace has to mention
    // 710, the first that is left out.
    for (int i = 0; i < 12; ++i)
        matches.push_back({700 + i, L"M" + std::to_wstring(i)});
    sensor.SetColumnMatches(matches);
    // In the block these two settings come after the matches. They would be the ones to suffer if
    // an eleventh match were written under a tag number that belongs to something else, so both
    // are checked after reading.
    sensor.SetZeroDefault(true);
    sensor.SetSourceID(4242);
    TraceCapture traces;
    const std::wstring text = Written(sensor);
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"710"));

    ZIVASensor back;
    back.SetSensorMapRecord(Distance());
    ASSERT_TRUE(ReadInto(back, text));
    ASSERT_EQ(10u, back.GetColumnMatches().size());
    EXPECT_EQ(709, back.GetColumnMatches().back().columnID);
    EXPECT_EQ(L"M9", back.GetColumnMatches().back().matchTag);
    EXPECT_TRUE(back.GetZeroDefault());
    EXPECT_EQ(4242, back.GetSourceID());
}

TEST_F(SensorDocument, ReadingRepairsAndChecksWhatItReads)
{
    using T = GFileIO;
    // Variants of the catalogue entry, each with one field changed. The same text can then be read
    // against two entries, and the difference in the result is due to that field.
    SSensorRecord noOffset = Distance();
    noOffset.userOffsetSupported = false;
    SSensorRecord several = Distance();
    several.numAutoIDs = 3;
    SSensorRecord rms = Distance();
    rms.idName = L"RMS";
    // A calibration whose ID value 11 differs from the base auto-ID 10. With one auto-ID the
    // document's value is replaced by the base; with several it is kept, since it tells which of
    // them was meant.
    const std::wstring calibrationOf11 = Calibration(
        Tag(T::kTagDUDCalibrationUnits, L"m") + Tag(T::kTagDUDCalibrationIDValue, L"11") +
        Tag(T::kTagDUDCalibrationEquationType, L"1") + Tag(T::kTagDUDCalibrationDDSIndex, L"4294967295"));

    // Each row is a piece of the block, the catalogue entry it is read against and a function with
    // the expectations. For conversions, a stored index of -1 is looked up by its units, so "-1
    // m@ft" finds entry 2. An index past the list becomes -1 even if its units would match.
    const struct
    {
        const char* name;
        std::wstring content;
        SSensorRecord record;
        std::function<void(const ZIVASensor&)> check;
    } cases[] = {
        {"storage 0 reads as 3", Tag(T::kTagDUDChannelCalibrationStorage, L"0"), Distance(),
         [](const ZIVASensor& s) { EXPECT_EQ(3, s.GetRequestedStorageKind()); }},
        {"storage that is no number reads as 3", Tag(T::kTagDUDChannelCalibrationStorage, L"x"), Distance(),
         [](const ZIVASensor& s) { EXPECT_EQ(3, s.GetRequestedStorageKind()); }},
        {"offset kept where the catalogue allows one", Tag(T::kTagDUDChannelOffset, L"0.25"), Distance(),
         [](const ZIVASensor& s) { EXPECT_EQ(0.25, s.GetOffset()); }},
        {"offset dropped otherwise", Tag(T::kTagDUDChannelOffset, L"0.25"), noOffset,
         [](const ZIVASensor& s) { EXPECT_EQ(0.0, s.GetOffset()); }},
        {"one auto-ID: the base's ID value, the DDS index ignored", calibrationOf11, Distance(),
         [](const ZIVASensor& s)
         {
             // The document said 11. The sensor has a single auto-ID, so the calibration must
             // carry the base's 10 or it would match none of the catalogue's calibrations.
             EXPECT_EQ(10, s.GetCalibrationIDValue());
             EXPECT_EQ(-1, s.GetCalibrationDDSIndex());
             EXPECT_EQ(L"___ExpFile___", s.GetCalibrationIDName());
         }},
        {"several auto-IDs: the document's", calibrationOf11, several,
         [](const ZIVASensor& s) { EXPECT_EQ(11, s.GetCalibrationIDValue()); }},
        {"-1 finds the conversion by its units", Tag(T::kTagDUDSensorConversionIndex, L"-1 m@ft"), Distance(),
         [](const ZIVASensor& s) { EXPECT_EQ(2, s.GetUnitConversionIndex()); }},
        {"-1 with units of no entry", Tag(T::kTagDUDSensorConversionIndex, L"-1 m@yd"), Distance(),
         [](const ZIVASensor& s) { EXPECT_EQ(-1, s.GetUnitConversionIndex()); }},
        {"-1 without its separators", Tag(T::kTagDUDSensorConversionIndex, L"-1"), Distance(),
         [](const ZIVASensor& s) { EXPECT_EQ(-1, s.GetUnitConversionIndex()); }},
        {"an index beyond the list", Tag(T::kTagDUDSensorConversionIndex, L"3 m@ft"), Distance(),
         [](const ZIVASensor& s) { EXPECT_EQ(-1, s.GetUnitConversionIndex()); }},
        {"an index read as written", Tag(T::kTagDUDSensorConversionIndex, L"1 cm@ft"), Distance(),
         [](const ZIVASensor& s) { EXPECT_EQ(1, s.GetUnitConversionIndex()); }},
        {"RMSANGLE4X turns X4 on",
         Tag(T::kTagDUDChannelX4Mode, L"0") + Calibration(Tag(T::kTagDUDCalibrationIDName, L"RMSANGLE4X") +
                                                          Tag(T::kTagDUDCalibrationUnits, L"m")),
         Distance(), [](const ZIVASensor& s) { EXPECT_TRUE(s.GetX4Mode()); }},
        {"old rotary counts: k3 into k1",
         Calibration(Tag(T::kTagDUDCalibrationEquationType, L"1") + Tag(T::kTagDUDCalibrationUnits, L"m") +
                     Tag(T::kTagDUDCalibrationCoefficients, L"4 0 2 0 5 ")),
         rms,
         [](const ZIVASensor& s)
         {
             // The text "4 0 2 0 5 " is the count 4 followed by k0 = 0, k1 = 2, k2 = 0 and k3 = 5.
             // For the sensor named "RMS" the 5 is copied over the 2, and k3 itself stays in
             // place.
             SCalibrationRecord r;
             ASSERT_TRUE(s.GetCurrentCalibrationRecord(&r));
             EXPECT_EQ((std::vector<double>{0, 5, 0, 5}), r.coefficients);
         }},
        {"k3 of 0 stays",
         Calibration(Tag(T::kTagDUDCalibrationEquationType, L"1") + Tag(T::kTagDUDCalibrationUnits, L"m") +
                     Tag(T::kTagDUDCalibrationCoefficients, L"4 0 2 0 0 ")),
         rms,
         [](const ZIVASensor& s)
         {
             // Here k3 is 0, so k1 keeps its 2. Copying the 0 would give a slope of 0 and turn
             // every reading into the same value.
             SCalibrationRecord r;
             ASSERT_TRUE(s.GetCurrentCalibrationRecord(&r));
             EXPECT_EQ((std::vector<double>{0, 2, 0, 0}), r.coefficients);
         }},
        {"a calculated column's range keeps its fractions",
         Calibration(Tag(T::kTagDUDCalibrationUnits, L"m") +
                     Tag(T::kTagDUDCalcColumnCalibration,
                         Tag(T::kTagDUDCalcColumnYMin, L"2.5") + Tag(T::kTagDUDCalcColumnYMax, L"7"))),
         Distance(),
         [](const ZIVASensor& s)
         {
             // The column element holds nothing but its range, so the other fields show what the
             // reader assumes when a tag is missing: 3 decimal places and live readouts on.
             SCalibrationRecord r;
             ASSERT_TRUE(s.GetCurrentCalibrationRecord(&r));
             ASSERT_EQ(1u, r.calcColumns.size());
             EXPECT_EQ(2.5, r.calcColumns[0].yMin);
             EXPECT_EQ(7.0, r.calcColumns[0].yMax);
             EXPECT_EQ(3, r.calcColumns[0].decimalPlaces) << "the default";
             EXPECT_TRUE(r.calcColumns[0].liveReadouts) << "the default";
         }},
        {"old channel numbers", Tag(T::kTagDUDChannelNumber, L"12"), Distance(),
         [](const ZIVASensor& s) { EXPECT_EQ(6, s.GetChannelIndex()); }},
        {"an old channel number of no channel is passed over", Tag(T::kTagDUDChannelNumber, L"8"), Distance(),
         [](const ZIVASensor& s) { EXPECT_EQ(-1, s.GetChannelIndex()); }},
        {"a match with CR LF and a later Match0 restarting the list",
         Tag(T::kTagDUDChannelMatch0, L"5\r\nA") + Tag(T::kTagDUDChannelMatch1, L"6\r\nB") +
             Tag(T::kTagDUDChannelMatch0, L"7\nC") + Tag(T::kTagDUDChannelMatch1, L"7\nC"),
         Distance(),
         [](const ZIVASensor& s)
         {
             // The second Match0 empties the list, so the matches 5 and 6 are gone. The two that
             // follow are equal, and reading keeps both, unlike SetColumnMatches, which would drop
             // the second.
             ASSERT_EQ(2u, s.GetColumnMatches().size()) << "no duplicate check on reading";
             EXPECT_EQ(7, s.GetColumnMatches()[1].columnID);
             EXPECT_EQ(L"C", s.GetColumnMatches()[1].matchTag);
         }},
        {"meters flag then units text", Tag(T::kTagDUDSensorPhotogateUnitsMeters, L"0"), Distance(),
         [](const ZIVASensor& s) { EXPECT_EQ(L"ft", s.GetPhotogateUnits()); }},
        {"unknown tags are passed over", L"<Whatever>1</Whatever>" + Tag(T::kTagDUDChannelTrigger, L"1"),
         Distance(), [](const ZIVASensor& s) { EXPECT_TRUE(s.GetTrigger()); }},
    };
    for (const auto& c : cases)
    {
        // Names the row in messages that come from inside the check functions, which do not know
        // which row they belong to.
        SCOPED_TRACE(c.name);
        // The sensor is a temporary that lives until the end of this statement, so the reference
        // given to the check is valid for the whole call.
        c.check(*Read(c.content, c.record));
    }
}

// An offset that is no number is damage: the reader says so, the channel
// keeps no offset and what follows is still read.
TEST_F(SensorDocument, AnOffsetThatIsNoNumberIsReadAsNoneAndFlagsTheDamage)
{
    using T = GFileIO;
    // Besides the words for NaN and infinity the list has 1e999, which is written like a number
    // but is too large for a double.
    for (const wchar_t* offset : {L"nan", L"inf", L"-inf", L"1e999"})
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(offset));
        ZIVASensor sensor;
        sensor.SetSensorMapRecord(Distance());
        // Starts with a valid offset, so that the 0 expected below shows it was really reset and
        // not just left alone.
        sensor.SetOffset(0.5);
        EXPECT_FALSE(ReadInto(sensor, Block(Tag(T::kTagDUDChannelOffset, offset) +
                                            Tag(T::kTagDUDChannelTrigger, L"1"))))
            << "the damage is reported";
        EXPECT_EQ(0.0, sensor.GetOffset());
        // The trigger stands after the bad offset in the block. Reading it proves that the reader
        // continued behind the damage.
        EXPECT_TRUE(sensor.GetTrigger());
    }
    // The counterpart: an ordinary negative offset is read exactly and reports no damage, so the
    // check does not reject more than it should.
    ZIVASensor sound;
    sound.SetSensorMapRecord(Distance());
    EXPECT_TRUE(ReadInto(sound, Block(Tag(T::kTagDUDChannelOffset, L"-0.125"))));
    EXPECT_EQ(-0.125, sound.GetOffset());
}

// A document sensor of source -1 goes to the first Solvanta source, and
// stays unattached when there is none instead of ending the program.
TEST_F(SensorDocument, SourceMinusOneMeansTheSolvantaSource)
{
    // This is -1 as the writer puts it, an unsigned 32-bit number.
    const std::wstring content = Tag(GFileIO::kTagDUDSensorSourceID, L"4294967295");
    {
        TraceCapture traces;
        // No source has been added to the controller yet. The sensor ends up with source ID 0, the
        // value for no source, and the trace says why.
        EXPECT_EQ(0, Read(content)->GetSourceID());
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"without one"));
    }
    // A source of another type is added first, so taking simply the first source in the list would
    // be wrong. The second one of type 43 checks that the earlier of two candidates is chosen.
    TestDeviceSource other(32, nullptr);
    TestDeviceSource solvanta(43, nullptr);
    TestDeviceSource second(43, nullptr);
    mController.AddSource(&other);
    mController.AddSource(&solvanta);
    mController.AddSource(&second);
    EXPECT_EQ(solvanta.GetID(), Read(content)->GetSourceID());
    // A source ID other than -1 is taken as it stands, even though no source 4242 exists here.
    EXPECT_EQ(4242, Read(Tag(GFileIO::kTagDUDSensorSourceID, L"4242"))->GetSourceID());
}

TEST_F(SensorDocument, TheCatalogueEntryComesByNameOrByAutoID)
{
    // "TMP" and "DIG" share base ID 10 and differ in the kind of channel. A search by auto-ID must
    // therefore use the channel kind too, or it would find the wrong one of the two.
    LoadCatalogue(
        "<Sensor ID_Name=\"OHAUS\" Type=\"Analog5V\" CHType=\"analog-in\" BaseID=\"40\" "
        "NumAutoIDs=\"1\"/>\n"
        "<Sensor ID_Name=\"TMP\" Type=\"Analog5V\" CHType=\"analog-in\" BaseID=\"10\" NumAutoIDs=\"1\"/>\n"
        "<Sensor ID_Name=\"DIG\" Type=\"DigitalCount\" CHType=\"digital-in\" BaseID=\"10\" "
        "NumAutoIDs=\"1\"/>\n");
    using T = GFileIO;
    // The catalogue has no "OHAUS120", yet the sensor has to get the "OHAUS" entry and its name.
    // The base ID 40 on the next line shows that the whole entry was taken and not the name alone.
    EXPECT_EQ(L"OHAUS", Read(Tag(T::kTagDUDChannelSensorIDName, L"OHAUS120"))->GetIDName());
    EXPECT_EQ(40, Read(Tag(T::kTagDUDChannelSensorIDName, L"OHAUS120"))->GetSensorMapRecord().baseAutoID);
    // A name the catalogue lacks keeps the entry, named so.
    EXPECT_EQ(10, Read(Tag(T::kTagDUDChannelSensorIDName, L"NOPE"))->GetSensorMapRecord().baseAutoID);
    EXPECT_EQ(L"NOPE", Read(Tag(T::kTagDUDChannelSensorIDName, L"NOPE"))->GetIDName());

    SSensorRecord unknown = Distance();
    // Only a sensor marked as unknown is looked up by its auto-ID. Once found, it takes the
    // catalogue's name in place of its placeholder.
    unknown.unknown = true;
    unknown.idName = L"UNKNOWN_ANALOG1";
    EXPECT_EQ(L"TMP", Read(Tag(T::kTagDUDChannelSensorAutoID, L"10"), unknown)->GetIDName());
    // The same auto-ID on a digital channel now leads to "DIG" instead of "TMP".
    unknown.channelKind = 1;
    EXPECT_EQ(L"DIG", Read(Tag(T::kTagDUDChannelSensorAutoID, L"10"), unknown)->GetIDName())
        << "searched among the same channel kind";
    // No entry has auto-ID 99, so the placeholder name stays.
    EXPECT_EQ(L"UNKNOWN_ANALOG1", Read(Tag(T::kTagDUDChannelSensorAutoID, L"99"), unknown)->GetIDName());
    EXPECT_EQ(L"DST", Read(Tag(T::kTagDUDChannelSensorAutoID, L"10"))->GetIDName()) << "a known sensor stays";
}

// Cut at every tag boundary, the block reads without crashing.
TEST_F(SensorDocument, ABlockCutAtAnyTagReadsSafely)
{
    const std::wstring text = Written(Golden());
    // The search begins at position 1 because the block itself starts with a tag, and cutting
    // there would leave nothing to read. From then on each start tag and each end tag is a place
    // to cut, so the text can stop between elements or right after an element's content.
    for (std::size_t at = text.find(L'<', 1); at != std::wstring::npos; at = text.find(L'<', at + 1))
    {
        ZIVASensor sensor;
        sensor.SetSensorMapRecord(Distance());
        // The result is ignored. Whether a cut counts as damage is not the question here; the call
        // has to return.
        ReadInto(sensor, text.substr(0, at));
    }
}

// --- Display units ---

namespace
{
// Records the messages sent to the application brain: 573 and the unit
// changes of 328, each with its conversion evaluated at a few values.
class RecordingAppBrain : public GApplicationBrain
{
public:
    RecordingAppBrain() : GApplicationBrain(TopLevelObjects(TopLevelObjects::kTemporaryObjects)) {}
    // Records the message first and then passes it on, so the application brain still does its own
    // work and its answer reaches the sender.
    int Message(int message, void* data) override
    {
        if (message == 573)
            ++mRedraws;
        if (message == 328 && data)
            mChanges.push_back(*static_cast<const SUnitChange*>(data));
        return GApplicationBrain::Message(message, data);
    }
    int mRedraws = 0;
    std::vector<SUnitChange> mChanges;
};

// A temperature sensor calibrated in °C on the controller, with °C→°F,
// °C→K, °F→K and K→°F conversions; its primary column in data set A shows
// its units.
class SensorUnits : public ::testing::Test
{
protected:
    // Two data sets in one world: A receives the sensor's primary column and B plays the part of a
    // stored run. A switch of units has to reach columns in both.
    SensorUnits()
    {
        mWorld = new GDataWorld(&mBrain);
        mBrain.InsertObject(mWorld, 0, false);
        mA = new GDataSet(mWorld);
        mWorld->InsertObject(mA, 0, false);
        mB = new GDataSet(mWorld);
        mWorld->InsertObject(mB, mA->GetID(), true);
    }

    static double At(const GColumn* column, std::uint32_t row)
    {
        // The value starts as NaN. If the column has nothing to give and leaves it as it is, a
        // comparison with a number fails instead of passing by accident.
        double value = kNaN;
        column->GetValue(row, value, false);
        return value;
    }
    // Like the helper of the other fixture, but with the data set, the units and the values chosen
    // by the test. The units matter because a switch picks columns by name and units together.
    GColumn* NewColumn(GDataSet* set, const std::wstring& name, const std::wstring& units,
                       std::vector<double> values)
    {
        auto* column = new GColumn(set);
        column->SetName(name, false);
        column->SetUnits(units);
        set->InsertObject(column, 0, false);
        for (double value : values)
            column->AppendValue(value);
        return column;
    }
    // The slope is 1, so a raw value is already the temperature in °C. The conversions have fixed
    // places: 0 is °C to °F, 1 is °C to K, 2 is °F to K and 3 is K to °F. No entry leads to °C,
    // which tests about missing conversions make use of.
    static SSensorRecord Temperature()
    {
        SSensorRecord record;
        record.idName = L"TMP";
        record.longName = L"Temperature";
        record.typeCode = 2;
        SCalibrationRecord celsius = Linear(L"C", 0.0, 1.0, L"\u00B0C");
        // The °C calibration has no column name, while the other two keep "Potential" unless a
        // test changes it. Switching to °C therefore has no name to give to the columns.
        celsius.columnName = L"";
        celsius.yMin = -20.0;
        celsius.yMax = 120.0;
        SCalibrationRecord fahrenheit = Linear(L"F", 0.0, 1.0, L"\u00B0F");
        fahrenheit.yMin = -4.0;
        fahrenheit.yMax = 248.0;
        fahrenheit.numPlaces = 1;
        SCalibrationRecord kelvin = Linear(L"K", 0.0, 1.0, L"K");
        kelvin.yMin = 250.0;
        kelvin.yMax = 400.0;
        kelvin.numPlaces = 2;
        record.calibrations = {celsius, fahrenheit, kelvin};
        record.unitConversions = {Entry(L"\u00B0C", L"\u00B0F", Tree(L"x*1.8+32")),
                                  Entry(L"\u00B0C", L"K", Tree(L"x+273.15")),
                                  Entry(L"\u00B0F", L"K", Tree(L"(x-32)/1.8+273.15")),
                                  Entry(L"K", L"\u00B0F", Tree(L"(x-273.15)*1.8+32"))};
        return record;
    }
    // The sensor on the controller, showing °F, its primary column in A.
    ZIVASensor& Sensor(GColumn* primary, const SSensorRecord& record = Temperature())
    {
        // The column is marked as a sensor's input and tied to the source before the sensor is
        // added. The record then has to be set before the conversion index, since the index refers
        // to the record's list of conversions.
        primary->SetSensorInputColumn(true);
        primary->SetDataSourceID(mSource.GetID());
        ZIVASensor* sensor = mController.AddSensor(mSource.GetID(), 1, L"TMP", {primary->GetID()});
        sensor->SetSensorMapRecord(record);
        sensor->SetCurrentCalibration(record.calibrations[0]);
        // °F is shown from the start. Tests that need °C must set the index back to -1 before they
        // switch.
        sensor->SetUnitConversionIndex(0);
        return *sensor;
    }

    RecordingAppBrain mBrain;
    GDataWorld* mWorld;
    GDataSet* mA;
    GDataSet* mB;
    TestDUDBrain mController;
    ScopedDUDBrain mControllerScope{&mController};
    TestDeviceSource mSource{33, nullptr};
};
} // namespace

TEST_F(SensorUnits, SwitchingConvertsEveryColumnOfTheNameAndUnits)
{
    // Four columns to tell the selection apart. The first two have the sensor's name and units,
    // one in each data set, and must be converted. The third has other units and the fourth
    // another name, so both must stay as they are.
    GColumn* primary = NewColumn(mA, L"Temperature", L"\u00B0F", {32.0, 212.0});
    GColumn* stored = NewColumn(mB, L"Temperature", L"\u00B0F", {50.0});
    GColumn* otherUnits = NewColumn(mB, L"Temperature", L"\u00B0C", {10.0});
    GColumn* otherName = NewColumn(mA, L"Time", L"\u00B0F", {50.0});
    // Without a column name of its own the sensor's columns are named after
    // the calibration of the units shown.
    SSensorRecord record = Temperature();
    // With no name in the catalogue entry, the column name follows the calibration whose units are
    // shown. Switching to K must then rename the columns as well as convert them.
    record.columnName.clear();
    record.calibrations[1].columnName = L"Temperature";
    record.calibrations[2].columnName = L"Absolute temperature";
    record.calibrations[2].shortColumnName = L"Ta";
    ZIVASensor& sensor = Sensor(primary, record);
    ASSERT_EQ(L"\u00B0F", sensor.GetCurrentUnits());

    // Two different entries are at work. New readings start from the calibration's °C, so entry 1
    // becomes current. The values already stored are in °F and go through entry 2: 32 gives (32 -
    // 32) / 1.8 + 273.15 = 273.15.
    sensor.SwitchDisplayedUnits(L"K");
    EXPECT_EQ(1, sensor.GetUnitConversionIndex()) << "the entry from the calibration's units";
    EXPECT_EQ(L"K", sensor.GetCurrentUnits());
    EXPECT_EQ(L"(K)", sensor.GetCurrentUnitsText());
    EXPECT_NEAR(273.15, At(primary, 0), 1e-9) << "converted with the entry from the old units";
    EXPECT_NEAR(373.15, At(primary, 1), 1e-9);
    EXPECT_NEAR(283.15, At(stored, 0), 1e-9) << "a stored run's column of the same name and units";
    EXPECT_EQ(L"K", primary->GetUnits());
    EXPECT_EQ(L"K", stored->GetUnits());
    EXPECT_EQ(L"Absolute temperature", primary->GetName());
    EXPECT_EQ(L"Ta", primary->GetShortName());
    EXPECT_EQ(L"Absolute temperature", stored->GetName());
    EXPECT_EQ(L"Temperature", otherUnits->GetName());
    EXPECT_EQ(10.0, At(otherUnits, 0));
    EXPECT_EQ(50.0, At(otherName, 0));
    EXPECT_EQ(1, mBrain.mRedraws);
    // One change is announced for each converted column, but the redraw is asked for once. The
    // change carries the display ranges of the old and the new units and the decimal places of the
    // K calibration, so that graphs can rescale themselves.
    ASSERT_EQ(2u, mBrain.mChanges.size());
    const SUnitChange& change = mBrain.mChanges[0];
    EXPECT_EQ(-4.0, change.oldDisplayMin);
    EXPECT_EQ(248.0, change.oldDisplayMax);
    EXPECT_EQ(250.0, change.newDisplayMin);
    EXPECT_EQ(400.0, change.newDisplayMax);
    EXPECT_EQ(2, change.precision);
    EXPECT_NEAR(273.15, change.Convert(32.0), 1e-9);

    // Back to the calibration's own units: no entry °C→°C, so no
    // conversion is current; K→°C converts nothing either.
    sensor.SwitchDisplayedUnits(L"\u00B0C");
    EXPECT_EQ(-1, sensor.GetUnitConversionIndex());
    EXPECT_EQ(L"\u00B0C", sensor.GetCurrentUnits());
    EXPECT_NEAR(273.15, At(primary, 0), 1e-9);
    EXPECT_EQ(L"Absolute temperature", primary->GetName()) << "no name for °C: the names stay";
    EXPECT_EQ(2, mBrain.mRedraws) << "one redraw per switch, converted or not";
}

// Units the catalogue gives no decimal places for show the sensor's
// resolution in them: a 0-5 V pressure sensor of 51.7 kPa/V resolves
// 258.5 kPa / 4096 = 0.0631 kPa, 0.000623 atm, so atm shows 4 places
// (12.63 kPa is 0.1246 atm, never 0). Places that would still show every
// value of a column as 0 give way to two digits of its largest value.
TEST_F(SensorUnits, NewUnitsShowTheSensorsResolutionAndNeverAColumnOfZeros)
{
    struct Case
    {
        const char* what;
        double value;
        // The places the catalogue gives atm; -2: none given.
        int cataloguePlaces;
        int places;
        const wchar_t* shown;
    };
    // Traced for the tiny values: 0.002 kPa is 0.0000197 atm, which 4 places would show as 0.0000,
    // so 6 places give it two digits. In the last row 0.2 kPa is 0.00197 atm; the catalogue's 2
    // places would show 0.00 and give way to 4.
    const Case cases[] = {{"no places for atm", 12.63, -2, 4, L"0.1246"},
                          {"no places, tiny values", 0.002, -2, 6, L"0.000020"},
                          {"the catalogue's places", 12.63, 2, 2, L"0.12"},
                          {"the catalogue's places, tiny values", 0.2, 2, 4, L"0.0020"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SSensorRecord record;
        record.idName = L"PRS";
        record.typeCode = 2;
        record.calibrations = {Linear(L"PRS_KPA", 0.0, 51.7, L"kPa")};
        // A calibration in atm is added just for the rows that name its decimal places. Without it
        // the sensor has to work them out from its range and resolution.
        if (c.cataloguePlaces != -2)
        {
            SCalibrationRecord atm = Linear(L"PRS_ATM", 0.0, 51.7 / 101.325, L"atm");
            atm.numPlaces = c.cataloguePlaces;
            record.calibrations.push_back(atm);
        }
        record.unitConversions = {Entry(L"kPa", L"atm", Tree(L"x/101.325")),
                                  Entry(L"atm", L"kPa", Tree(L"x*101.325"))};
        GColumn* primary = NewColumn(mA, L"Pressure", L"kPa", {c.value});
        ZIVASensor& sensor = Sensor(primary, record);
        // The helper leaves the sensor showing entry 0, which here is atm already. The index is
        // set back so that the switch starts from kPa, the units the column's values are in.
        sensor.SetUnitConversionIndex(-1);
        sensor.SwitchDisplayedUnits(L"atm");
        EXPECT_NEAR(c.value / 101.325, At(primary, 0), 1e-12);
        EXPECT_EQ(c.places, primary->GetPrecision());
        EXPECT_FALSE(primary->GetAutomaticDecimal());
        EXPECT_EQ(c.shown, primary->FormatValueString(At(primary, 0)));
        // The clearing up has an order: first the sensor that uses the column, then the column's
        // place in the data set, then the column itself. The next row can then begin with a single
        // pressure column.
        mController.mSensors.clear();
        mA->RemoveChildByID(primary->GetID());
        delete primary;
    }
}

// The zero offset is a difference of readings: an affine conversion turns
// -2 °C into -3.6 °F, not 28.4 °F.
TEST_F(SensorUnits, TheZeroOffsetIsConvertedAsADifference)
{
    SSensorRecord record = Temperature();
    // The offset comes from zeroing at the start of a collection, and a switch of units has to
    // carry it over to the new units.
    record.zeroAtCollection = true;
    GColumn* primary = NewColumn(mA, L"Temperature", L"\u00B0C", {});
    ZIVASensor& sensor = Sensor(primary, record);
    sensor.SetUnitConversionIndex(-1);
    sensor.SetZeroOffset(-2.0);
    // Only the factor of the conversion applies to a difference: -2 * 1.8 = -3.6. The constant 32
    // belongs to temperatures and cancels out between two of them.
    sensor.SwitchDisplayedUnits(L"\u00B0F");
    EXPECT_NEAR(-3.6, sensor.GetZeroOffset(), 1e-9);
    // A reading of 20 °C zeroed by -2 °C reads 18 °C, 64.4 °F.
    EXPECT_NEAR(64.4, sensor.CalibrateValue(20.0), 1e-9);
}

// A collection's worker calibrates readings while the user switches units
// on the main thread: every reading comes out in the old units or the new
// ones, never unconverted in between (and, under ThreadSanitizer, without a
// race on the conversion in use).
TEST_F(SensorUnits, AUnitSwitchDuringACollectionConvertsEveryReadingWhole)
{
    GColumn* primary = NewColumn(mA, L"Temperature", L"\u00B0C", {});
    ZIVASensor& sensor = Sensor(primary, Temperature());
    sensor.SetUnitConversionIndex(-1);
    // Switched once before the worker starts, so that °F and K are the only units in use while it
    // runs. A reading of 20, the unconverted value, then counts as a stray.
    sensor.SwitchDisplayedUnits(L"\u00B0F");
    std::atomic<bool> done{false};
    std::atomic<int> readings{0};
    // Strays are counted in an atomic and checked at the end on the main thread, so the worker
    // makes no assertions of its own.
    std::atomic<int> strays{0};
    std::thread worker(
        [&]
        {
            // 20 °C is 68 °F, and 293.15 K.
            while (!done)
            {
                const double value = sensor.CalibrateValue(20.0);
                if (std::fabs(value - 68.0) > 1e-9 && std::fabs(value - 293.15) > 1e-9)
                    ++strays;
                ++readings;
            }
        });
    // The loop runs for at least 200 switches and goes on until the worker has made 100 readings.
    // On a busy machine the worker may start late, and the switches alone could be over before it
    // has read anything.
    for (int i = 0; i < 200 || readings < 100; ++i)
        sensor.SwitchDisplayedUnits(i % 2 == 0 ? L"K" : L"\u00B0F");
    // The flag must be set before the join, since the worker runs until it sees it. After the join
    // the count of strays is final.
    done = true;
    worker.join();
    EXPECT_EQ(0, strays.load());
}

// A sensor without a primary column or a calibration has nothing to
// switch: it stays as it was instead of ending the program.
TEST_F(SensorUnits, ASensorWithoutColumnsOrCalibrationSwitchesNothing)
{
    // Two sensors, each lacking one thing: this one has a calibration but no column, the other a
    // column but no calibration. Both must keep index -1, and the value in the column must not
    // change.
    ZIVASensor* bare = mController.AddSensor(mSource.GetID(), 2, L"TMP", {});
    bare->SetSensorMapRecord(Temperature());
    bare->SetCurrentCalibration(Temperature().calibrations[0]);
    GColumn* primary = NewColumn(mA, L"Temperature", L"\u00B0C", {1.0});
    ZIVASensor* uncalibrated = mController.AddSensor(mSource.GetID(), 3, L"TMP", {primary->GetID()});
    uncalibrated->SetSensorMapRecord(Temperature());
    TraceCapture traces;
    for (ZIVASensor* sensor : {bare, uncalibrated})
    {
        sensor->SwitchDisplayedUnits(L"K");
        EXPECT_EQ(-1, sensor->GetUnitConversionIndex());
    }
    EXPECT_EQ(1.0, At(primary, 0));
    EXPECT_EQ(0, mBrain.mRedraws);
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"units not switched"));
}

TEST_F(SensorUnits, ChangingUnitsWithARangeAnnouncesTheRescaling)
{
    GColumn* primary = NewColumn(mA, L"Temperature", L"\u00B0F", {});
    ZIVASensor& sensor = Sensor(primary);
    sensor.SetUnitConversionIndex(-1); // °C shown

    // Nothing is announced when the old units are the ones already shown.
    sensor.ChangeUnitsWithRange(L"\u00B0C", 0.0, 10.0);
    EXPECT_TRUE(mBrain.mChanges.empty()) << "the units shown already";

    // From units with an entry to the current ones: that entry.
    sensor.SetUnitConversionIndex(0); // °F shown
    // The first argument names the units the graph had before, not those to change to. K to °F is
    // entry 3, so 273.15 must convert to 32. The range passed in is not needed when there is an
    // entry.
    sensor.ChangeUnitsWithRange(L"K", 0.0, 10.0);
    ASSERT_EQ(1u, mBrain.mChanges.size());
    EXPECT_EQ(primary->GetID(), mBrain.mChanges[0].columnID);
    EXPECT_EQ(L"K", mBrain.mChanges[0].conversion.fromUnits);
    EXPECT_NEAR(32.0, mBrain.mChanges[0].Convert(273.15), 1e-9);

    // Units with no entry: a straight rescaling of the old range onto the
    // current units' range (-4 to 248 °F).
    sensor.ChangeUnitsWithRange(L"V", 0.0, 5.0);
    ASSERT_EQ(2u, mBrain.mChanges.size());
    const SUnitChange& change = mBrain.mChanges[1];
    EXPECT_EQ(primary->GetID(), change.columnID);
    EXPECT_EQ(L"V", change.conversion.fromUnits);
    EXPECT_EQ(L"\u00B0F", change.conversion.toUnits);
    EXPECT_EQ(0.0, change.oldDisplayMin);
    EXPECT_EQ(5.0, change.oldDisplayMax);
    EXPECT_EQ(-4.0, change.newDisplayMin);
    EXPECT_EQ(248.0, change.newDisplayMax);
    EXPECT_EQ(1, change.precision);
    EXPECT_NEAR(-4.0, change.Convert(0.0), 1e-9);
    EXPECT_NEAR(248.0, change.Convert(5.0), 1e-9);
    EXPECT_NEAR(122.0, change.Convert(2.5), 1e-9);

    // An old range of no width gives no slope, as it would mean dividing by 0, so no change is
    // announced. The method leaves the redraw to its caller: the count is still 0 at the end.
    sensor.ChangeUnitsWithRange(L"V", 3.0, 3.0);
    EXPECT_EQ(2u, mBrain.mChanges.size()) << "an old range of no width";
    EXPECT_EQ(0, mBrain.mRedraws);
}

TEST_F(SensorUnits, ChoicesConversionsAndLiveReadouts)
{
    ZIVASensor empty;
    EXPECT_TRUE(empty.GetUnitChoices().empty());
    EXPECT_EQ(L"", empty.GetCurrentUnitsText());

    ZIVASensor lengths;
    // Both entries lead to ft, so ft is offered once. They remain separate when asked for by both
    // units, and an entry is not used backwards: there is none from ft to cm.
    lengths.SetUnitConversionEntries({Conversion(L"m", L"ft"), Conversion(L"cm", L"ft")});
    EXPECT_EQ(std::vector<std::wstring>{L"ft"}, lengths.GetUnitChoices());
    SUnitRecord found;
    EXPECT_TRUE(lengths.GetConversion(L"cm", L"ft", &found));
    EXPECT_EQ(L"cm", found.fromUnits);
    EXPECT_FALSE(lengths.GetConversion(L"ft", L"cm", &found));

    ZIVASensor temperature;
    temperature.SetSensorMapRecord(Temperature());
    EXPECT_NEAR(212.0, temperature.ConvertBetweenUnits(100.0, L"\u00B0C", L"\u00B0F"), 1e-9);
    // With no entry for the pair the value comes back unchanged, not as NaN. The caller cannot see
    // from the result that nothing was converted.
    EXPECT_EQ(5.0, temperature.ConvertBetweenUnits(5.0, L"\u00B0F", L"\u00B0C")) << "no such entry";

    // A digital output shows no live readout whatever else is set, and neither does a sensor
    // without a calibration. Otherwise the calibration's flag is enough. The preference counts for
    // motion detectors alone, as the second row shows, where it is on and has no effect.
    const struct
    {
        const char* name;
        const wchar_t* idName;
        int channelType;
        bool calibrated;
        bool liveFlag;
        bool preference;
        bool shows;
    } cases[] = {
        {"the calibration's flag", L"TMP", 0, true, true, false, true},
        {"no flag, not a motion detector", L"TMP", 0, true, false, true, false},
        {"motion detector, preference off", L"MD", 1, true, false, false, false},
        {"motion detector, preference on", L"MD", 1, true, false, true, true},
        {"USB motion detector, preference on", L"USB_MD", 1, true, false, true, true},
        {"digital output", L"MD", 2, true, true, true, false},
        {"no calibration", L"TMP", 0, false, true, true, false},
    };
    GPreferences& preferences = *mBrain.GetPreferences();
    // The preferences are changed in the loop and restored after it. The checks in between are
    // EXPECTs, which do not leave the function on failure, so the last line is reached even then.
    const bool saved = preferences.mEnableMDLiveReadouts;
    for (const auto& c : cases)
    {
        SSensorRecord record = Temperature();
        record.idName = c.idName;
        record.channelType = c.channelType;
        ZIVASensor sensor;
        sensor.SetSensorMapRecord(record);
        SCalibrationRecord calibration = record.calibrations[0];
        calibration.liveReadouts = c.liveFlag;
        // In the last row the flag is set in the record but the record is never made current, so
        // the sensor has no calibration to take it from.
        if (c.calibrated)
            sensor.SetCurrentCalibration(calibration);
        preferences.mEnableMDLiveReadouts = c.preference;
        EXPECT_EQ(c.shows, sensor.ShouldShowLiveReadout()) << c.name;
    }
    preferences.mEnableMDLiveReadouts = saved;
}

// --- Columns and names ---

namespace
{
// A source whose channels, built-in sensor and column naming the test sets.
class NamingSource : public TestDeviceSource
{
public:
    // With the defaults the first and the last channel are both 1, which makes it a source with a
    // single channel. Raising mLastChannel turns it into one with several, and names then have to
    // mention the channel.
    explicit NamingSource(int type) : TestDeviceSource(type, nullptr) {}
    int GetFirstChannelIndex() override { return 1; }
    int GetLastChannelIndex() override { return mLastChannel; }
    std::wstring GetChannelLongName(int channel) override { return L"Channel " + std::to_wstring(channel); }
    std::wstring GetBuiltInSensorIDName() const override { return mBuiltIn; }
    bool NamesColumnsAfterSource() override { return mNamesAfterSource; }
    int mLastChannel = 1;
    std::wstring mBuiltIn;
    bool mNamesAfterSource = false;
};
} // namespace

TEST_F(SensorCalibration, ColumnMatches)
{
    GColumn* a = NewColumn(L"A");
    a->SetMatchTag(L"Raw");
    GColumn* b = NewColumn(L"B");
    ZIVASensor sensor;
    // The same ID is given twice on purpose. This way of setting the columns keeps duplicates and
    // takes each match tag from the column itself, so the columns have to exist.
    sensor.SetSensorColumnIDs({a->GetID(), b->GetID(), a->GetID()});
    EXPECT_EQ((std::vector<int>{a->GetID(), b->GetID(), a->GetID()}), sensor.GetColumnIDs())
        << "no duplicate check";
    EXPECT_EQ(L"Raw", sensor.GetColumnMatches()[0].matchTag) << "the column's match tag";
    EXPECT_TRUE(sensor.HasColumnID(b->GetID()));
    // Removes both entries of the ID, not just the first. Removing an ID that is not in the list,
    // as below, changes nothing.
    sensor.RemoveColumnID(a->GetID());
    EXPECT_EQ(std::vector<int>{b->GetID()}, sensor.GetColumnIDs()) << "every entry of the ID";
    EXPECT_FALSE(sensor.HasColumnID(a->GetID()));
    sensor.RemoveColumnID(424242);
    EXPECT_EQ(1u, sensor.GetColumnIDs().size());

    // A match is a duplicate only if both its ID and its tag are already there. Of the three
    // calls, the second has a new tag and is appended, and the third repeats the first and is
    // ignored.
    sensor.AddColumnMatch({7, L"X"});
    sensor.AddColumnMatch({7, L"Y"});
    sensor.AddColumnMatch({7, L"X"});
    EXPECT_EQ((std::vector<int>{b->GetID(), 7, 7}), sensor.GetColumnIDs())
        << "another tag appends, the same not";
    // Replaces the whole list and drops the repeated match. The IDs need not belong to columns,
    // because the tags are given along with them.
    sensor.SetColumnMatches({{8, L"X"}, {8, L"X"}, {9, L""}});
    EXPECT_EQ((std::vector<int>{8, 9}), sensor.GetColumnIDs());

    // Unlike the calls that bring their own tags, this one needs the column to read its tag, so an
    // ID that belongs to no column is an assertion.
    EXPECT_ASSERTION(sensor.SetSensorColumnIDs({a->GetID(), 987654}), "ZIVASensor::SetSensorColumnIDs");
}

TEST_F(SensorCalibration, PrependedAndSpectrometerNames)
{
    NamingSource source(33);
    SSensorRecord record = Catalogue();
    ZIVASensor sensor;
    sensor.SetSensorMapRecord(record);
    sensor.SetChannelIndex(2);
    // The description is asked for rather than written out, so the expected names below hold
    // whatever text this kind of source gives.
    const std::wstring description = source.GetSourceDescription(false);

    // The prefix needs a source, a request for it and something to tell apart. With a single
    // channel the name is source and sensor. If the columns are named after the source, or the
    // sensor is built in, the source alone is enough. With four channels the channel's name goes
    // in between, even though the sensor is still built in.
    EXPECT_EQ(L"Temperature", sensor.GetPrependedName(true, false)) << "no source";
    sensor.SetSourceID(source.GetID());
    EXPECT_EQ(L"Temperature", sensor.GetPrependedName(false, true)) << "not prepended";
    EXPECT_EQ(description + L": Temperature", sensor.GetPrependedName(true, false)) << "a single channel";
    source.mNamesAfterSource = true;
    EXPECT_EQ(description, sensor.GetPrependedName(true, false)) << "columns named after the source";
    source.mNamesAfterSource = false;
    source.mBuiltIn = L"MD";
    EXPECT_EQ(description, sensor.GetPrependedName(true, false)) << "a built-in sensor";
    source.mLastChannel = 4;
    EXPECT_EQ(description + L": Channel 2: Temperature", sensor.GetPrependedName(true, false))
        << "four channels";

    // A spectrometer's wavelength sensor: the column name of its units at
    // its wavelength, in the interface language.
    record.idName = L"OO_WAVE";
    // The catalogue keeps a placeholder in both column names, and the sensor puts its wavelength
    // text there: 450 gives "A450.0" for the short name.
    SCalibrationRecord absorbance = Linear(L"ABS", 0, 1, L"abs");
    absorbance.columnName = L"Absorbance at %WAVELENGTH%";
    absorbance.shortColumnName = L"A%WAVELENGTH%";
    record.calibrations = {absorbance};
    sensor.SetSensorMapRecord(record);
    sensor.SetCurrentCalibration(absorbance);
    sensor.SetWavelength(450.0);
    // An end of 0 means a single wavelength. Any text with a dash needs an end that is set, as in
    // "450.0-500.0" further down.
    sensor.SetWavelengthEnd(0.0);
    EXPECT_EQ(L"450.0", sensor.GetWavelengthText());
    EXPECT_EQ(L"A450.0", sensor.GetSpectrometerColumnName(true));
    EXPECT_EQ(description + L": Channel 2: Absorbance at 450.0", sensor.GetPrependedName(true, true));
    sensor.SetWavelengthEnd(500.0);
    EXPECT_EQ(L"450.0-500.0", sensor.GetWavelengthText());
    EXPECT_EQ(L"Absorbance at 450.0-500.0", sensor.GetSpectrometerColumnName(false));
    // Units of no catalogue calibration: no name, the source alone.
    absorbance.prettyUnits = L"%T";
    sensor.SetCurrentCalibration(absorbance);
    EXPECT_EQ(L"", sensor.GetSpectrometerColumnName(false));
    EXPECT_EQ(description, sensor.GetPrependedName(true, true));

    // The template is built from the text table's English phrase, the form in which a name is
    // stored, and the result is the phrase of the interface language with the wavelength put in.
    EXPECT_EQ(
        L"Intensity at 5",
        ZIVASensor::BuildSpectrometerColumnName(
            GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_INTENSITY_AT_ENGLISH") + L" %WAVELENGTH%", L"5"));
}

TEST_F(SensorCalibration, PlainDigitalSensorsAndTheTrace)
{
    // A plain digital sensor is a digital input without special treatment. The motion detector and
    // the heat pulser have the same channel kind and type as the first row and are excluded by
    // name.
    const struct
    {
        const wchar_t* idName;
        int channelKind;
        int channelType;
        bool plain;
    } cases[] = {{L"QPG", 1, 1, true},
                 {L"TMP", 0, 0, false},
                 {L"OUT", 1, 2, false},
                 {L"MD", 1, 1, false},
                 {L"HP", 1, 1, false}};
    for (const auto& c : cases)
    {
        SSensorRecord record;
        record.idName = c.idName;
        record.channelKind = c.channelKind;
        record.channelType = c.channelType;
        ZIVASensor sensor;
        sensor.SetSensorMapRecord(record);
        EXPECT_EQ(c.plain, sensor.IsPlainDigitalSensor()) << GTextUtils::ConvertWideToNarrow(c.idName);
    }

    ZIVASensor sensor;
    sensor.SetIDName(L"MD");
    sensor.SetSourceID(12);
    sensor.SetTrigger(true);
    sensor.SetColumnMatches({{5, L"Position"}, {6, L"Velocity"}});
    TraceCapture traces;
    sensor.DebugTrace();
    // The trace is compared as text. The channel -1 appears as an unsigned number, and the matches
    // follow each other without a separator, so the tag "Position" runs into the next "Column ID".
    // Tools or tests that search the trace have to expect that form.
    EXPECT_NE(std::wstring::npos,
              traces.Text().find(L"        Sensor ChannelIndex: 4294967295 Name: MD SourceID 12 (Trigger)\n"
                                 L"        ColumnMatches: Column ID: 5 MatchTag: PositionColumn ID: 6 "
                                 L"MatchTag: Velocity\n"))
        << GTextUtils::ConvertWideToNarrow(traces.Text());
}

TEST_F(SensorCalibration, RotaryConversionParameterFromTheRMSCalibration)
{
    SSensorRecord rotary = Catalogue();
    rotary.typeCode = 11;
    SCalibrationRecord rms = Linear(L"RMS", 0.0, 0.25, L"m");
    rotary.calibrations.push_back(rms);
    ZIVASensor sensor;
    sensor.SetSensorMapRecord(rotary);
    // A value that the catalogue does not contain, so the 0.25 expected next can only have come
    // from the "RMS" calibration's k1.
    sensor.SetConversionParameters({9.0});
    sensor.UpdateRotaryConversionParameter();
    EXPECT_EQ(std::vector<double>{0.25}, sensor.GetConversionParameters());
    // Without k1 the parameters stay as they were.
    rms.coefficients = {0.0};
    sensor.SetConversionParameters({9.0});
    sensor.UpdateRotaryConversionParameterFrom(rms);
    EXPECT_EQ(std::vector<double>{9.0}, sensor.GetConversionParameters());
    // The "RMS" calibration is still in the catalogue with its 0.25. The parameters must stay at 9
    // because the type code no longer says rotary.
    rotary.typeCode = 2;
    sensor.SetSensorMapRecord(rotary);
    sensor.UpdateRotaryConversionParameter();
    EXPECT_EQ(std::vector<double>{9.0}, sensor.GetConversionParameters()) << "not a rotary sensor";
}
