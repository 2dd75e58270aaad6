// Columns that depend on other columns: input lists, the sensor column behind
// a calculated column, units that follow the inputs' units, and the matching
// of a newly found sensor to a column that waits for one.
#include "DataTestSupport.h"

#include "GCalcColumnSource.h"
#include "GTextUtils.h"
#include "SCalibrationRecord.h"
#include "SUnitRecord.h"
#include "ZIVASensor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
std::string N(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

// Columns made here join the base fixture's data set at once, while their sources live in the
// fixture, so a test can change an input and look at the calculated column straight away.
class ColumnDependents : public DataWorldTest
{
protected:
    GColumn* NewColumnWithUnits(const std::wstring& name, const std::wstring& units)
    {
        GColumn* column = NewColumn(name);
        column->SetUnits(units);
        return column;
    }
    // A calculated column of the data set over the inputs (IDs as given).
    GColumn* NewCalculatedColumn(const std::wstring& name, const std::wstring& units,
                                 const std::vector<int>& inputs,
                                 const std::wstring& equation = std::wstring())
    {
        GColumn* column = NewColumnWithUnits(name, units);
        auto source = std::make_unique<GCalcColumnSource>(nullptr);
        // The inputs matter just when no equation is given: they are then turned into one that
        // reads them. With an equation of its own the list is not used at all.
        source->SetEquation(equation.empty() ? EquationReading(inputs) : equation);
        source->SetOutputColumnID(column->GetID());
        column->SetDataSourceID(source->GetID());
        // The input list comes from the parsed equation, so the parse has to be done before the
        // column is asked about inputs or units.
        source->EnsureParsed();
        mSources.push_back(std::move(source));
        return column;
    }

    std::vector<std::unique_ptr<GCalcColumnSource>> mSources;
};

TEST_F(ColumnDependents, InputLists)
{
    GColumn* time = NewColumn(L"Time");
    GColumn* position = NewColumn(L"Position");
    GColumn* plain = NewColumn(L"Plain");
    // Position is read twice, to show that an input is listed once, at the place where it is first
    // read.
    GColumn* velocity =
        NewCalculatedColumn(L"Velocity", L"", {position->GetID(), time->GetID(), position->GetID()});
    GColumn* doubled = NewCalculatedColumn(L"Doubled", L"", {velocity->GetID()});

    EXPECT_EQ((std::vector<int>{position->GetID(), time->GetID()}), velocity->GetDependentColumnIDs())
        << "each column once, in the source's order";
    EXPECT_EQ(std::vector<int>{velocity->GetID()}, doubled->GetDependentColumnIDs()) << "direct inputs only";
    EXPECT_TRUE(plain->GetDependentColumnIDs().empty());
    // A column depends on itself although its input list is empty. The next check goes through
    // Velocity to reach Time, two steps away.
    EXPECT_TRUE(plain->DependsOnColumn(plain->GetID()));
    EXPECT_TRUE(doubled->DependsOnColumn(time->GetID()));
    EXPECT_FALSE(velocity->DependsOnColumn(plain->GetID()));
}

TEST_F(ColumnDependents, SensorColumnBehindACalculatedColumn)
{
    GColumn* plain = NewColumn(L"Plain");
    GColumn* input = NewColumn(L"Live");
    input->SetSensorInputColumn(true);
    GColumn* sensor = NewColumn(L"Sensor");
    sensor->SetSensorColumn(true);
    // The order of the inputs decides both answers below. With false just the sensor flag counts,
    // so the plain and the live input columns are passed over; with true the live input counts as
    // well and comes first.
    GColumn* calculated = NewCalculatedColumn(L"Sum", L"", {plain->GetID(), input->GetID(), sensor->GetID()});
    GColumn* overPlain = NewCalculatedColumn(L"Twice", L"", {plain->GetID()});

    EXPECT_EQ(sensor, calculated->GetDependentSensorColumn(false));
    EXPECT_EQ(input, calculated->GetDependentSensorColumn(true));
    EXPECT_EQ(nullptr, overPlain->GetDependentSensorColumn(true));
    EXPECT_EQ(nullptr, sensor->GetDependentSensorColumn(true)) << "a column is not its own input";
}

TEST_F(ColumnDependents, UnitsFollowTheInputs)
{
    // Units follow by replacing text. V does not occur in J, so changing it to mV does nothing
    // there; an input without units has no text to find, so giving it N leaves 1/s alone.
    struct Case
    {
        std::vector<std::wstring> inputUnits;
        std::wstring units;
        std::size_t changed;
        std::wstring newUnits;
        std::wstring result;
    } cases[] = {
        {{L"m", L"s"}, L"m/s", 1, L"min", L"m/min"},
        {{L"m", L"s"}, L"m/s", 0, L"km", L"km/s"},
        {{L"V", L"A"}, L"J", 0, L"mV", L"J"},
        // The longer units are replaced first: "mm" is not two "m".
        {{L"m", L"mm"}, L"mm/m", 0, L"cm", L"mm/cm"},
        {{L"mm", L"m"}, L"mm/m", 1, L"cm", L"mm/cm"},
        {{L"s", L""}, L"1/s", 1, L"N", L"1/s"},
        {{L"°C"}, L"°C/min", 0, L"K", L"K/min"},
    };
    // Not reset for each case, because the columns of earlier cases stay in the data set.
    int named = 0;
    for (const Case& c : cases)
    {
        std::vector<int> ids;
        std::vector<GColumn*> inputs;
        for (const std::wstring& units : c.inputUnits)
        {
            // The equation names its inputs, so each has a name of its own.
            inputs.push_back(NewColumnWithUnits(L"Input " + std::to_wstring(++named), units));
            ids.push_back(inputs.back()->GetID());
        }
        GColumn* calculated = NewCalculatedColumn(L"Result", c.units, ids);
        // Changing the input is the one trigger: the test does not tell or recalculate the
        // calculated column itself.
        inputs[c.changed]->SetUnits(c.newUnits);
        EXPECT_EQ(c.result, calculated->GetUnits())
            << N(c.units) << " after input " << c.changed << " became " << N(c.newUnits);
    }
}

TEST_F(ColumnDependents, UnitsFollowThroughChains)
{
    GColumn* position = NewColumnWithUnits(L"Position", L"m");
    GColumn* time = NewColumnWithUnits(L"Time", L"s");
    GColumn* velocity = NewCalculatedColumn(L"Velocity", L"m/s", {position->GetID(), time->GetID()});
    GColumn* acceleration =
        NewCalculatedColumn(L"Acceleration", L"m/s/s", {velocity->GetID(), time->GetID()});
    GColumn* unrelated = NewCalculatedColumn(L"Other", L"m", {time->GetID()});
    // A source that lists its own column is left alone.
    GColumn* looped = NewCalculatedColumn(L"Looped", L"m", {position->GetID()});
    // NewCalculatedColumn gave this column a GCalcColumnSource, so the cast holds. The equation is
    // replaced after the column exists because it has to name the column's own ID.
    auto* loopedSource = static_cast<GCalcColumnSource*>(looped->GetDataSourcePtr());
    loopedSource->SetEquation(EquationReading({looped->GetID(), position->GetID()}));
    loopedSource->EnsureParsed();

    // The change passes down two steps: Velocity goes from m/s to cm/s, and since Acceleration
    // reads Velocity its m/s/s turns into cm/s/s.
    position->SetUnits(L"cm");
    EXPECT_EQ(L"cm/s", velocity->GetUnits());
    EXPECT_EQ(L"cm/s/s", acceleration->GetUnits());
    EXPECT_EQ(L"m", unrelated->GetUnits()) << "units of an input it does not read";
    // The column is its own input, so its change would come back to itself; the call has to return
    // and leave the units as given.
    looped->SetUnits(L"mm");
    EXPECT_EQ(L"mm", looped->GetUnits());
}

// Inputs whose IDs begin alike (15 and 150) each keep their own part of the
// units, whichever order they come in.
TEST_F(ColumnDependents, InputsWhoseIDsBeginAlike)
{
    for (bool shortFirst : {true, false})
    {
        // Columns of the first round stay, so the second round needs other names for its inputs,
        // and other IDs below.
        const std::wstring round = shortFirst ? L"" : L" 2";
        GColumn* time = NewColumnWithUnits(L"Time" + round, L"s");
        GColumn* position = NewColumnWithUnits(L"Position" + round, L"m");
        const int base = shortFirst ? 770015 : 880015;
        time->SetID(base);
        // Ten times the base puts one digit behind it: 770015 and 7700150, so the longer ID begins
        // with the whole of the shorter one. Both IDs are set before the source is made, which
        // takes its inputs from them.
        position->SetID(base * 10);
        std::vector<int> inputs{time->GetID(), position->GetID()};
        if (!shortFirst)
            std::swap(inputs[0], inputs[1]);
        GColumn* velocity = NewCalculatedColumn(L"Velocity", L"m/s", inputs);

        position->SetUnits(L"km");
        EXPECT_EQ(L"km/s", velocity->GetUnits()) << "short ID first: " << shortFirst;
        time->SetUnits(L"h");
        EXPECT_EQ(L"km/h", velocity->GetUnits()) << "short ID first: " << shortFirst;
    }
}

// --- Matching a found sensor to a waiting column ---

class SensorMatching : public ColumnDependents
{
protected:
    // The calibration has two spellings of its units. Columns are compared with the pretty one,
    // °C, which GetCurrentUnits gives; conversions are looked up by the plain one, degC.
    SensorMatching()
    {
        mSensor.SetIDName(L"TMP-BTA");
        mSensor.SetSensorSubFamily(L"");
        mSensor.SetSensorFamily(L"Temperature");
        SCalibrationRecord calibration;
        calibration.units = L"degC";
        calibration.prettyUnits = L"°C";
        mSensor.SetCurrentCalibration(calibration);
    }
    // A column left behind by a removed sensor.
    GColumn* Waiting(const std::wstring& name, const SColumnInfo& former, const std::wstring& units)
    {
        GColumn* column = NewColumnWithUnits(name, units);
        // Flag and record work together: without the flag a column is not considered, however well
        // its record fits.
        column->SetMatchedToOldSensor(true);
        column->SetOldSensorRecord(former);
        return column;
    }
    static SUnitRecord Conversion(const std::wstring& from, const std::wstring& to)
    {
        SUnitRecord record;
        record.fromUnits = from;
        record.toUnits = to;
        return record;
    }

    ZIVASensor mSensor;
};

TEST_F(SensorMatching, PassesInOrder)
{
    // The index handed back is a place in this list. For K it is 2: entry 1 also leads to K but
    // starts from degF, which is not the calibration's unit.
    mSensor.SetUnitConversionEntries(
        {Conversion(L"degC", L"°F"), Conversion(L"degF", L"K"), Conversion(L"degC", L"K")});
    const std::wstring units = mSensor.GetCurrentUnits();
    ASSERT_EQ(L"°C", units);

    // In child order: the later passes' columns come first.
    GColumn* byFamily =
        Waiting(L"Family", SColumnInfo::FormerSensor(L"TMP-X", L"", L"Temperature", units, 0), units);
    GColumn* byFamilyConverted =
        Waiting(L"Family °F", SColumnInfo::FormerSensor(L"TMP-X", L"", L"Temperature", L"°F", 0), L"°F");
    GColumn* byIDConverted =
        Waiting(L"ID K", SColumnInfo::FormerSensor(L"TMP-BTA", L"", L"Other", L"K", 0), L"K");
    GColumn* byID = Waiting(L"ID", SColumnInfo::FormerSensor(L"TMP-BTA", L"", L"Other", units, 0), units);
    // Fits by ID, family, units and position, which would do for the first pass; it stays out
    // because it is not marked as waiting.
    GColumn* notWaiting = NewColumnWithUnits(L"Not waiting", units);
    notWaiting->SetOldSensorRecord(SColumnInfo::FormerSensor(L"TMP-BTA", L"", L"Temperature", units, 0));

    // Starts at a value that no answer uses, so the -1 for a match without conversion is seen to
    // be written.
    int index = 99;
    EXPECT_EQ(byID, GColumn::MatchOldSensorColumn(&mSensor, mDataSet, &index, 0, L""));
    EXPECT_EQ(-1, index);
    // Taking the best match out of the running uncovers the next pass: same ID with a conversion,
    // then same family with equal units, then same family with a conversion.
    byID->SetMatchedToOldSensor(false);
    EXPECT_EQ(byIDConverted, GColumn::MatchOldSensorColumn(&mSensor, mDataSet, &index, 0, L""));
    EXPECT_EQ(2, index) << "the last conversion from the calibration's units to the column's";
    // Without the index, conversions are not tried.
    EXPECT_EQ(byFamily, GColumn::MatchOldSensorColumn(&mSensor, mDataSet, nullptr, 0, L""));
    byIDConverted->SetMatchedToOldSensor(false);
    byFamily->SetMatchedToOldSensor(false);
    EXPECT_EQ(byFamilyConverted, GColumn::MatchOldSensorColumn(&mSensor, mDataSet, &index, 0, L""));
    EXPECT_EQ(0, index);
    EXPECT_EQ(nullptr, GColumn::MatchOldSensorColumn(&mSensor, mDataSet, nullptr, 0, L""));
    EXPECT_EQ(nullptr, GColumn::MatchOldSensorColumn(&mSensor, mDataSet, &index, 1, L""))
        << "nothing at position 1";
    // A search that finds nothing resets the index too.
    EXPECT_EQ(-1, index);
}

TEST_F(SensorMatching, Subfamilies)
{
    mSensor.SetUnitConversionEntries({Conversion(L"degC", L"°F")});
    const std::wstring units = mSensor.GetCurrentUnits();
    // An empty subfamily on both sides does not match by units ...
    GColumn* emptySubfamily =
        Waiting(L"Empty", SColumnInfo::FormerSensor(L"TMP-X", L"", L"Other", units, 0), units);
    EXPECT_EQ(nullptr, GColumn::MatchOldSensorColumn(&mSensor, mDataSet, nullptr, 0, L""));
    // ... but a conversion can match it.
    emptySubfamily->SetUnits(L"°F");
    int index = -5;
    EXPECT_EQ(emptySubfamily, GColumn::MatchOldSensorColumn(&mSensor, mDataSet, &index, 0, L""));
    EXPECT_EQ(0, index);

    // The sensor's subfamily now differs from the empty one of the first column, so that column
    // drops out and the equal subfamily matches without a conversion.
    mSensor.SetSensorSubFamily(L"Stainless");
    GColumn* sameSubfamily =
        Waiting(L"Same", SColumnInfo::FormerSensor(L"TMP-Y", L"Stainless", L"Other", units, 0), units);
    EXPECT_EQ(sameSubfamily, GColumn::MatchOldSensorColumn(&mSensor, mDataSet, &index, 0, L""));
    EXPECT_EQ(-1, index);
}

TEST_F(SensorMatching, Positions)
{
    const std::wstring units = mSensor.GetCurrentUnits();
    GColumn* further =
        Waiting(L"Rate", SColumnInfo::FormerSensor(L"TMP-BTA", L"", L"Temperature", units, 1), units);
    int index = 0;
    EXPECT_EQ(nullptr, GColumn::MatchOldSensorColumn(&mSensor, mDataSet, &index, 0, L"derivative(\"T\")"))
        << "a column at position 1 is never taken for position 0";
    EXPECT_EQ(further, GColumn::MatchOldSensorColumn(&mSensor, mDataSet, &index, 1, L""));

    // A further column of another kind of sensor matches by its equation.
    GColumn* byEquation =
        NewCalculatedColumn(L"Smoothed", L"x", {further->GetID()}, L"smooth(\"Temperature\")");
    byEquation->SetMatchedToOldSensor(true);
    // ID, family and units of the record all differ from the sensor's, so nothing but the equation
    // can match. The same column is refused for another equation and for an empty one.
    byEquation->SetOldSensorRecord(SColumnInfo::FormerSensor(L"OTHER", L"", L"Other", L"y", 2));
    EXPECT_EQ(byEquation,
              GColumn::MatchOldSensorColumn(&mSensor, mDataSet, &index, 2, L"smooth(\"Temperature\")"));
    EXPECT_EQ(nullptr, GColumn::MatchOldSensorColumn(&mSensor, mDataSet, &index, 2, L"smooth(\"Other\")"));
    EXPECT_EQ(nullptr, GColumn::MatchOldSensorColumn(&mSensor, mDataSet, &index, 2, L""));
}
} // namespace
