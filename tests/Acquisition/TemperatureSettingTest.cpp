// The units of the temperature data: what the temperature-units button and
// the switch command are built on.
#include "BrainFixture.h"
#include "TraceCapture.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GParser.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUnitConversions.h"
#include "SUnitGroup.h"
#include "SUnitRecord.h"
#include "GTopLevelObjectFactory.h"
#include "ZIVABrain.h"
#include "ZIVASensorMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Both groups of tests build on these helpers. The setting is a plain number, and the cases below
// fix its meaning: 0 for no temperature column, 1 for mixed units, 2 for Celsius, 3 for Fahrenheit
// and 4 for Kelvin.
class TemperatureSetting : public BrainFixture
{
protected:
    // A data set whose columns have the units, in order.
    void AddRun(const std::vector<std::wstring>& units)
    {
        GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Run");
        // A failed ASSERT returns from this helper only, not from the test that called it, and it
        // needs a function returning void.
        ASSERT_NE(nullptr, run);
        for (const std::wstring& unit : units)
            run->CreateColumn(L"Column")->SetUnits(unit);
    }
    // Looked up by key, so that the tests compare with the program's own unit texts and not with
    // literals that could differ from them.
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
        // Each case starts without the columns of the case before; left in place, the Celsius run
        // would turn the Fahrenheit case into a mixed one, 1 instead of 3.
        DeleteBrain();
        for (const auto& run : c.runs)
            AddRun(run);
        EXPECT_EQ(c.setting, Setting());
    }
}

// The setting is kept from the columns that changed since it was last
// asked: each way a column's units or its place in the world change counts.
TEST_F(TemperatureSetting, TheSettingFollowsColumnsThatChangeLeaveAndComeBack)
{
    const std::wstring celsius = Units(L"ZUZI_SENSORMAP_UNITS_CELSIUS");
    const std::wstring fahrenheit = Units(L"ZUZI_SENSORMAP_UNITS_FARENHEIT");
    const std::wstring kelvin = Units(L"ZUZI_SENSORMAP_UNITS_KELVIN");
    AddRun({L"s", celsius});
    EXPECT_EQ(2, Setting());
    GDataSet* run = Brain().GetDataWorld()->GetDataSet(std::wstring(L"Run"));
    ASSERT_NE(nullptr, run);
    // It has no units yet, so it counts as no temperature and the answer stays 2 until Fahrenheit
    // is set beside the Celsius column.
    GColumn* other = run->CreateColumn(L"Outside");
    EXPECT_EQ(2, Setting()) << "a new column of other units";
    other->SetUnits(fahrenheit);
    EXPECT_EQ(1, Setting()) << "its units changed";
    // Out of its data set, alive (as an undo step keeps one), and back.
    run->RemoveChildByID(other->GetID());
    EXPECT_EQ(2, Setting()) << "taken out";
    ASSERT_TRUE(run->InsertObject(other, 0, true));
    EXPECT_EQ(1, Setting()) << "put back";
    other->SetUnits(celsius);
    EXPECT_EQ(2, Setting());
    // The setting is not asked between this change and the deletion, so the next question meets a
    // changed column that is gone. If it still counted, Celsius with Kelvin would give 1.
    other->SetUnits(kelvin);
    ASSERT_TRUE(GStdObject::DeleteChildByID(run, other->GetID()));
    EXPECT_EQ(2, Setting()) << "deleted";
    // More changes than are kept between two questions.
    GColumn* first = dynamic_cast<GColumn*>(run->GetChildPtrFromIndex(1));
    ASSERT_NE(nullptr, first);
    // With the extra column deleted, index 0 is the seconds column again and index 1 the Celsius
    // one.
    GColumn* time = dynamic_cast<GColumn*>(run->GetChildPtrFromIndex(0));
    // The change that matters comes first, so it is the oldest when the setting is asked; if it
    // were lost, the answer would still be 2. The loop begins with minutes on a column in seconds
    // and alternates, so each pass is a real change, and it ends on seconds.
    first->SetUnits(kelvin);
    for (int i = 0; i < 70000; ++i)
        time->SetUnits(i % 2 ? L"s" : L"min");
    EXPECT_EQ(4, Setting()) << "a change followed by more than are kept";
    // Another data set in its place.
    Brain().GetDataWorld()->DeleteAllDataSets();
    AddRun({fahrenheit});
    EXPECT_EQ(3, Setting()) << "a new run";
}

// The application brain notes the unit notices: the announcement (329)
// and each column's change (328).
class UnitsBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    int Message(int message, void* data) override
    {
        // Noted before the base class handles it, so a notice sent during that handling is listed
        // after the one that caused it.
        if (message == 328 || message == 329)
            mNotices.push_back(message);
        return GApplicationBrain::Message(message, data);
    }
    std::vector<int> mNotices;
};

class ThermometerToggle : public TemperatureSetting
{
protected:
    // The probe converts between the three temperature units; the catalogue
    // takes the conversions when the brain loads it.
    ThermometerToggle()
    {
        // The pointer is to the fixture's own brain, kept under its derived type for access to the
        // notices. Tests of this class must not call DeleteBrain between cases, since the pointer
        // would be left behind.
        mBrain = &MakeBrainOf<UnitsBrain>();
        const std::wstring units[3] = {Units(L"ZUZI_SENSORMAP_UNITS_CELSIUS"),
                                       Units(L"ZUZI_SENSORMAP_UNITS_FARENHEIT"),
                                       Units(L"ZUZI_SENSORMAP_UNITS_KELVIN")};
        // From row to column: Celsius, Fahrenheit, Kelvin.
        const wchar_t* equations[3][3] = {{nullptr, L"x*1.8+32", L"x+273.15"},
                                          {L"(x-32)/1.8", nullptr, L"(x-32)/1.8+273.15"},
                                          {L"x-273.15", L"(x-273.15)*1.8+32", nullptr}};
        SUnitGroup temperature;
        temperature.name = L"Temperature";
        // Both indices also pick the unit names, so the table and the names must keep the same
        // order. The empty diagonal is skipped, which leaves six conversions, one for each
        // direction.
        for (int from = 0; from < 3; ++from)
            for (int to = 0; to < 3; ++to)
                if (equations[from][to])
                {
                    SUnitRecord conversion;
                    conversion.equation = equations[from][to];
                    conversion.fromUnits = units[from];
                    conversion.toUnits = units[to];
                    conversion.expression = GTreeNode::ShareTree(GParser::ParseEquation(conversion.equation));
                    temperature.conversions.push_back(conversion);
                }
        // The order matters: the old map goes first, and the new one is built only once the groups
        // it takes its conversions from are set.
        ZIVASensorMap::DisposeMap();
        GUnitConversions::SetUnitGroups({temperature});
        ZIVASensorMap::InitMap();
    }
    ~ThermometerToggle() override
    {
        DeleteBrain();
        // The groups are set through a static call and would outlast the fixture, so they are
        // emptied for the tests that follow.
        GUnitConversions::SetUnitGroups({});
    }
    ZIVABrain& C() { return *Brain().GetDUDBrainPtr(); }
    // A stored run's temperature column holding the value.
    GColumn* AddTemperature(const std::wstring& units, double value)
    {
        // Each call makes a run of its own, so the mixed case has its two units in separate runs.
        GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Run");
        GColumn* column = run ? run->CreateColumn(L"Temperature") : nullptr;
        if (column)
        {
            column->SetUnits(units);
            column->AppendValue(value);
        }
        return column;
    }
    static double Value(const GColumn* column)
    {
        double value = 0.0;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(column->GetValue(0, value, true));
        return value;
    }

    UnitsBrain* mBrain = nullptr;
};

TEST_F(ThermometerToggle, StoredRunsSwitchThroughTheProbesConversions)
{
    const std::wstring celsius = Units(L"ZUZI_SENSORMAP_UNITS_CELSIUS");
    const std::wstring fahrenheit = Units(L"ZUZI_SENSORMAP_UNITS_FARENHEIT");
    const std::wstring kelvin = Units(L"ZUZI_SENSORMAP_UNITS_KELVIN");
    const struct
    {
        const char* name;
        std::vector<std::pair<std::wstring, double>> columns;
        int setting;
        // Mixed, Fahrenheit and Kelvin all go to Celsius, and Celsius goes to Fahrenheit. In the
        // mixed case 20 stays as it is and 212 becomes (212-32)/1.8 = 100; -40 is the same in both
        // units.
        int next;
        std::wstring units;
        std::vector<double> values;
    } cases[] = {
        {"mixed", {{celsius, 20.0}, {fahrenheit, 212.0}}, 1, 2, celsius, {20.0, 100.0}},
        {"Fahrenheit", {{fahrenheit, 32.0}}, 3, 2, celsius, {0.0}},
        {"Kelvin only", {{kelvin, 273.15}}, 4, 2, celsius, {0.0}},
        {"Celsius", {{celsius, 100.0}, {celsius, -40.0}}, 2, 3, fahrenheit, {212.0, -40.0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<GColumn*> columns;
        for (const auto& [units, value] : c.columns)
            columns.push_back(AddTemperature(units, value));
        EXPECT_EQ(c.setting, C().GetCurrentTemperatureSetting());
        EXPECT_EQ(c.next, C().GetNextTemperatureSetting());
        // Setting the units of the new columns can leave notices too, and these would stand before
        // the announcement.
        mBrain->mNotices.clear();
        C().ChangeThermometerUnits();
        // Fatal, because front() on an empty vector is undefined.
        ASSERT_FALSE(mBrain->mNotices.empty());
        EXPECT_EQ(329, mBrain->mNotices.front()) << "the announcement comes before any switch";
        for (std::size_t i = 0; i < columns.size(); ++i)
        {
            EXPECT_EQ(c.units, columns[i]->GetUnits());
            EXPECT_NEAR(c.values[i], Value(columns[i]), 1e-9);
        }
        // The brain stays for all cases, so the old columns do too; in seconds they no longer
        // count towards the setting.
        for (GColumn* column : columns)
            column->SetUnits(L"s"); // out of the next case's way
    }
}

TEST_F(ThermometerToggle, WithoutATemperatureColumnOnlyATraceIsWritten)
{
    AddRun({L"s", L"m"});
    EXPECT_EQ(0, C().GetNextTemperatureSetting());
    mBrain->mNotices.clear();
    TraceCapture trace;
    C().ChangeThermometerUnits();
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"ChangeThermometerUnits: Unexpected temperature setting"));
    // Not even the announcement is sent, so the setting is checked before anything is told to the
    // brain.
    EXPECT_TRUE(mBrain->mNotices.empty());
}
} // namespace
