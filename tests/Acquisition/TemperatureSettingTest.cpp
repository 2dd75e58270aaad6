// The units of the temperature data: what the temperature-units button and
// the switch command are built on.
#include "BrainFixture.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GTextUtils.h"
#include "ZIVABrain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TemperatureSetting : public BrainFixture
{
protected:
    // A data set whose columns have the units, in order.
    void AddRun(const std::vector<std::wstring>& units)
    {
        GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Run");
        ASSERT_NE(nullptr, run);
        for (const std::wstring& unit : units)
            run->CreateColumn(L"Column")->SetUnits(unit);
    }
    static std::wstring Units(const wchar_t* key) { return GTextUtils::GetStringByKey(key); }
    int Setting() { return Brain().GetDUDBrainPtr()->GetCurrentTemperatureSetting(); }
};

TEST_F(TemperatureSetting, TheFirstTemperatureColumnGivesTheUnitsAndOthersMayMixThem)
{
    const std::wstring celsius = Units(L"ZUZI_SENSORMAP_UNITS_CELSIUS");
    const std::wstring fahrenheit = Units(L"ZUZI_SENSORMAP_UNITS_FARENHEIT");
    const std::wstring kelvin = Units(L"ZUZI_SENSORMAP_UNITS_KELVIN");
    const struct
    {
        const char* name;
        std::vector<std::vector<std::wstring>> runs;
        int setting;
    } cases[] = {
        {"none", {{L"s", L"m"}}, 0},
        {"Celsius", {{L"s", celsius}}, 2},
        {"Fahrenheit in two runs", {{L"s", fahrenheit}, {fahrenheit}}, 3},
        {"Kelvin", {{kelvin, L"m"}}, 4},
        {"mixed across runs", {{L"s", celsius}, {L"s", fahrenheit}}, 1},
        {"degrees written otherwise are no temperature", {{L"C", L"deg C"}}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DeleteBrain();
        for (const auto& run : c.runs)
            AddRun(run);
        EXPECT_EQ(c.setting, Setting());
    }
}
} // namespace
