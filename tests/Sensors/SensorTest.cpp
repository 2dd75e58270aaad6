// What a sensor tells its columns: its identity, its primary column, its
// calibration and the display units it shows or can switch to.
#include "ZIVASensor.h"

#include <gtest/gtest.h>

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
