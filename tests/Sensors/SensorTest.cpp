// What a sensor tells its columns: its identity, its primary column, its
// calibration and the display units it shows or can switch to.
#include "GTextUtils.h"
#include "ZIVASensor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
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
